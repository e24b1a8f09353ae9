/*
 * Turns the JSON layout text stored for a report into a ReportLayout, builds a fallback layout
 * from a data set's own columns, and binds layout columns to data columns for display. ParseLayout
 * reads the top-level keys and uses Reader for key checks and column lists; Reader keeps only the
 * first error, and absent keys take defaults. ResolveColumns settles each Auto format and
 * alignment from the data column's kind. FieldFormats gathers those formats by field, and
 * ExpandTemplate passes them to FormatValue to fill "{Field}" references. declaredKinds merges the
 * explicit kinds with those that money and date formats imply.
 */
#include "reports/layout.h"

#include "store/codetables.h"
#include "store/day.h"
#include "store/money.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace fx {
namespace {

// Pairs a format's JSON spelling with its FieldFormat value.
struct FormatName
{
    const char *name;
    FieldFormat format;
};
// Names are matched exactly and case-sensitively by formatFromName, so a FieldFormat value without
// an entry here cannot be chosen in a layout.
constexpr FormatName kFormats[] = {
    {"auto", FieldFormat::Auto},       {"text", FieldFormat::Text},         {"money", FieldFormat::Money},
    {"moneyBlankZero", FieldFormat::MoneyBlankZero}, {"dollars", FieldFormat::Dollars},
    {"date", FieldFormat::Date},       {"assetId", FieldFormat::AssetId},   {"integer", FieldFormat::Integer},
    {"number", FieldFormat::Number},   {"percent", FieldFormat::Percent},   {"yesNo", FieldFormat::YesNo},
};

// Linear scan of kFormats; any name not in the table, including an empty string, gives nullopt.
std::optional<FieldFormat> formatFromName(const QString &name)
{
    for (const FormatName &f : kFormats) {
        if (name == QLatin1String(f.name))
            return f.format;
    }
    return std::nullopt;
}

// An empty name counts as Auto, so a column without "align" gets Auto; form items pass "left" as
// the default and so start left-aligned.
std::optional<Alignment> alignFromName(const QString &name)
{
    if (name.isEmpty() || name == u"auto")
        return Alignment::Auto;
    if (name == u"left")
        return Alignment::Left;
    if (name == u"right")
        return Alignment::Right;
    if (name == u"center")
        return Alignment::Center;
    return std::nullopt;
}

// Reads a JSON layout strictly: unknown keys are mistakes, so a typing error in a catalogue
// source fails the build instead of printing a wrong report.
class Reader
{
public:
    // Only the first failure is kept, so the reported message names the earliest mistake even if
    // later checks also fail.
    QString error;

    // Stops at the first key not in `allowed`; `where` prefixes the message, e.g. "groups: unknown
    // key \"heading2\"".
    bool keys(const QJsonObject &o, const QStringList &allowed, const QString &where)
    {
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!allowed.contains(it.key()))
                return fail(QStringLiteral("%1: unknown key \"%2\"").arg(where, it.key()));
        }
        return true;
    }
    // Always returns false, so callers can write `return fail(...)`.
    bool fail(const QString &message)
    {
        if (error.isEmpty())
            error = message;
        return false;
    }

    // Fills `c` from one column object. Missing keys take defaults: caption = field, weight 1.0,
    // format auto, 2 decimals, Auto alignment, no total. A value of the wrong JSON type also falls
    // back to its default, e.g. "weight": "2" gives 1.0.
    bool column(const QJsonValue &v, LayoutColumn &c, const QString &where)
    {
        if (!v.isObject())
            return fail(where + QStringLiteral(": a column must be an object"));
        const QJsonObject o = v.toObject();
        if (!keys(o, {QStringLiteral("field"), QStringLiteral("caption"), QStringLiteral("weight"),
                      QStringLiteral("format"), QStringLiteral("decimals"), QStringLiteral("align"),
                      QStringLiteral("total")},
                  where))
            return false;
        c.field = o.value(QStringLiteral("field")).toString();
        // A missing or empty field is an error; every other key is optional.
        if (c.field.isEmpty())
            return fail(where + QStringLiteral(": a column needs a field"));
        c.caption = o.value(QStringLiteral("caption")).toString(c.field);
        c.weight = o.value(QStringLiteral("weight")).toDouble(1.0);
        // A missing or non-string "format" reads as "auto"; an unknown string fails.
        const auto format = formatFromName(o.value(QStringLiteral("format")).toString(QStringLiteral("auto")));
        if (!format)
            return fail(where + QStringLiteral(": unknown format \"%1\"").arg(o.value(QStringLiteral("format")).toString()));
        c.format = *format;
        c.decimals = o.value(QStringLiteral("decimals")).toInt(2);
        const auto align = alignFromName(o.value(QStringLiteral("align")).toString());
        if (!align)
            return fail(where + QStringLiteral(": unknown alignment"));
        c.align = *align;
        c.total = o.value(QStringLiteral("total")).toBool(false);
        return true;
    }

    // An absent key leaves `out` untouched and succeeds; a present value that is not an array
    // (null included) fails. Columns are appended in order, and the first bad one ends the read.
    bool columns(const QJsonValue &v, QList<LayoutColumn> &out, const QString &where)
    {
        if (v.isUndefined())
            return true;
        if (!v.isArray())
            return fail(where + QStringLiteral(": columns must be a list"));
        for (const QJsonValue &item : v.toArray()) {
            LayoutColumn c;
            if (!column(item, c, where))
                return false;
            out << c;
        }
        return true;
    }
};

// Underscores become spaces and the ends are trimmed, e.g. "Book_Value_" gives "Book Value".
QString captionFor(const QString &field)
{
    QString s = field;
    s.replace(u'_', u' ');
    return s.trimmed();
}

} // namespace

// Explicit `kinds` win over formats. Otherwise the first column naming a field decides: money,
// moneyBlankZero and dollars imply Money, date implies Date, and every other format adds nothing.
// Main columns are checked before sub-report columns.
QHash<QString, ValueKind> ReportLayout::declaredKinds() const
{
    QHash<QString, ValueKind> out = kinds;
    auto add = [&out](const QList<LayoutColumn> &cols) {
        for (const LayoutColumn &c : cols) {
            if (out.contains(c.field))
                continue;
            switch (c.format) {
            case FieldFormat::Money:
            case FieldFormat::MoneyBlankZero:
            case FieldFormat::Dollars:
                out.insert(c.field, ValueKind::Money);
                break;
            case FieldFormat::Date:
                out.insert(c.field, ValueKind::Date);
                break;
            default:
                break;
            }
        }
    };
    add(columns);
    for (const LayoutSubreport &s : subreports)
        add(s.columns);
    return out;
}

// Empty or whitespace-only text yields a default ReportLayout, not an error. `error` is written
// only on failure and only when non-null.
std::optional<ReportLayout> ParseLayout(const QString &json, QString *error)
{
    ReportLayout layout;
    if (json.trimmed().isEmpty())
        return layout;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    auto fail = [error](const QString &message) -> std::optional<ReportLayout> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    // The message carries Qt's parser text and the byte offset of the mistake in the UTF-8 text.
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("%1 at offset %2").arg(parseError.errorString()).arg(parseError.offset));
    if (!doc.isObject())
        return fail(QStringLiteral("the layout must be an object"));
    const QJsonObject o = doc.object();
    // One Reader serves every section, so r.error holds whatever the latest failing check
    // recorded.
    Reader r;
    if (!r.keys(o,
                {QStringLiteral("orientation"), QStringLiteral("fontSize"), QStringLiteral("title"),
                 QStringLiteral("subtitles"), QStringLiteral("columns"), QStringLiteral("groups"),
                 QStringLiteral("detail"), QStringLiteral("summary"), QStringLiteral("levels"),
                 QStringLiteral("subreports"), QStringLiteral("form"), QStringLiteral("notes"),
                 QStringLiteral("kinds"), QStringLiteral("emptyText")},
                QStringLiteral("layout")))
        return fail(r.error);
    // Defaults to portrait; any other spelling, including different case, fails.
    const QString orientation = o.value(QStringLiteral("orientation")).toString(QStringLiteral("portrait"));
    if (orientation != u"portrait" && orientation != u"landscape")
        return fail(QStringLiteral("orientation must be portrait or landscape"));
    layout.landscape = orientation == u"landscape";
    // Defaults to 8 points when absent or not a number; values outside 5 to 20 inclusive fail.
    layout.fontSize = o.value(QStringLiteral("fontSize")).toDouble(8.0);
    if (layout.fontSize < 5 || layout.fontSize > 20)
        return fail(QStringLiteral("fontSize must be 5 to 20"));
    layout.title = o.value(QStringLiteral("title")).toString();
    // A non-array gives no subtitles, and a non-string entry becomes an empty subtitle.
    for (const QJsonValue &v : o.value(QStringLiteral("subtitles")).toArray())
        layout.subtitles << v.toString();
    if (!r.columns(o.value(QStringLiteral("columns")), layout.columns, QStringLiteral("columns")))
        return fail(r.error);
    // Each entry is checked for unknown keys. A non-object entry reads as an empty object and then
    // fails for its missing field. The heading defaults to a template of the field itself, e.g.
    // field Group_Name gives "{Group_Name}".
    for (const QJsonValue &v : o.value(QStringLiteral("groups")).toArray()) {
        const QJsonObject g = v.toObject();
        if (!r.keys(g, {QStringLiteral("field"), QStringLiteral("heading"), QStringLiteral("footer"), QStringLiteral("newPage")},
                    QStringLiteral("groups")))
            return fail(r.error);
        LayoutGroup group;
        group.field = g.value(QStringLiteral("field")).toString();
        if (group.field.isEmpty())
            return fail(QStringLiteral("groups: a group needs a field"));
        group.heading = g.value(QStringLiteral("heading")).toString(QStringLiteral("{") + group.field + QStringLiteral("}"));
        group.footer = g.value(QStringLiteral("footer")).toString();
        group.newPage = g.value(QStringLiteral("newPage")).toBool(false);
        layout.groups << group;
    }
    layout.detail = o.value(QStringLiteral("detail")).toBool(true);
    layout.summary = o.value(QStringLiteral("summary")).toString();
    layout.levels = o.value(QStringLiteral("levels")).toBool(false);
    // The count is checked before any entry is read.
    const QJsonArray subs = o.value(QStringLiteral("subreports")).toArray();
    if (subs.size() > 2)
        return fail(QStringLiteral("at most two subreports"));
    for (const QJsonValue &v : subs) {
        const QJsonObject s = v.toObject();
        if (!r.keys(s, {QStringLiteral("source"), QStringLiteral("link"), QStringLiteral("master"), QStringLiteral("title"),
                        QStringLiteral("columns"), QStringLiteral("footer")},
                    QStringLiteral("subreports")))
            return fail(r.error);
        LayoutSubreport sub;
        // Without "source", the first sub-report reads set 1 and the second set 2; an explicit
        // value must be 1 or 2.
        sub.source = s.value(QStringLiteral("source")).toInt(int(layout.subreports.size()) + 1);
        if (sub.source != 1 && sub.source != 2)
            return fail(QStringLiteral("subreports: source must be 1 or 2"));
        sub.link = s.value(QStringLiteral("link")).toString();
        // The link stays empty when absent; the master field defaults to Asset_Seq.
        sub.master = s.value(QStringLiteral("master")).toString(QStringLiteral("Asset_Seq"));
        sub.title = s.value(QStringLiteral("title")).toString();
        sub.footer = s.value(QStringLiteral("footer")).toString();
        if (!r.columns(s.value(QStringLiteral("columns")), sub.columns, QStringLiteral("subreports")))
            return fail(r.error);
        layout.subreports << sub;
    }
    // Form items need a positive width and height. Position defaults to 0,0, alignment to left,
    // and fontSize to 0.
    for (const QJsonValue &v : o.value(QStringLiteral("form")).toArray()) {
        const QJsonObject f = v.toObject();
        if (!r.keys(f, {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"), QStringLiteral("h"),
                        QStringLiteral("text"), QStringLiteral("bold"), QStringLiteral("fontSize"),
                        QStringLiteral("align"), QStringLiteral("box"), QStringLiteral("shade"), QStringLiteral("rule")},
                    QStringLiteral("form")))
            return fail(r.error);
        FormItem item;
        item.x = f.value(QStringLiteral("x")).toDouble();
        item.y = f.value(QStringLiteral("y")).toDouble();
        item.w = f.value(QStringLiteral("w")).toDouble();
        item.h = f.value(QStringLiteral("h")).toDouble();
        if (item.w <= 0 || item.h <= 0)
            return fail(QStringLiteral("form: an item needs a width and a height"));
        item.text = f.value(QStringLiteral("text")).toString();
        item.bold = f.value(QStringLiteral("bold")).toBool(false);
        item.fontSize = f.value(QStringLiteral("fontSize")).toDouble(0);
        const auto align = alignFromName(f.value(QStringLiteral("align")).toString(QStringLiteral("left")));
        if (!align)
            return fail(QStringLiteral("form: unknown alignment"));
        item.align = *align;
        item.box = f.value(QStringLiteral("box")).toBool(false);
        item.shade = f.value(QStringLiteral("shade")).toBool(false);
        item.rule = f.value(QStringLiteral("rule")).toBool(false);
        layout.form << item;
    }
    for (const QJsonValue &v : o.value(QStringLiteral("notes")).toArray())
        layout.notes << v.toString();
    // Maps field names to kind words; ValueKind(-1) marks a word outside the six known ones, so
    // the check below can reject it.
    const QJsonObject kinds = o.value(QStringLiteral("kinds")).toObject();
    for (auto it = kinds.begin(); it != kinds.end(); ++it) {
        const QString k = it.value().toString();
        const ValueKind kind = k == u"money" ? ValueKind::Money
                               : k == u"date" ? ValueKind::Date
                               : k == u"integer" ? ValueKind::Integer
                               : k == u"real" ? ValueKind::Real
                               : k == u"bool" ? ValueKind::Bool
                               : k == u"text" ? ValueKind::Text
                                              : ValueKind(-1);
        if (int(kind) < 0)
            return fail(QStringLiteral("kinds: unknown kind \"%1\"").arg(k));
        layout.kinds.insert(it.key(), kind);
    }
    // Missing means an empty string.
    layout.emptyText = o.value(QStringLiteral("emptyText")).toString();
    return layout;
}

// A substring test anywhere in the name, case-sensitive; "SUBTITLE_Date" also counts because it
// contains "TITLE_".
bool IsHeaderRoleColumn(const QString &name)
{
    return name.contains(QLatin1String("TITLE_")) || name.contains(QLatin1String("FILTER_"));
}

bool IsHiddenRoleColumn(const QString &name)
{
    return name.contains(QLatin1String("HIDDEN_")) || name.contains(QLatin1String("GROUP_"));
}

// A column is shown only when it has neither a header role nor a hidden role.
bool IsShownColumn(const QString &name)
{
    return !IsHeaderRoleColumn(name) && !IsHiddenRoleColumn(name);
}

// Every shown column in data order, captioned by captionFor, with totals on Money columns. Eight
// or more shown columns switch to landscape (7 stays portrait), and the "Total" summary line is
// added only when at least one column totals.
ReportLayout DefaultLayout(const DataTable &data)
{
    ReportLayout layout;
    for (const DataColumn &c : data.columns) {
        if (!IsShownColumn(c.name))
            continue;
        LayoutColumn col;
        col.field = c.name;
        col.caption = captionFor(c.name);
        col.total = c.kind == ValueKind::Money;
        layout.columns << col;
    }
    layout.landscape = layout.columns.size() > 7;
    if (std::any_of(layout.columns.cbegin(), layout.columns.cend(), [](const LayoutColumn &c) { return c.total; }))
        layout.summary = QStringLiteral("Total");
    return layout;
}

// An explicit numeric format decides alone; under Auto the kind decides. Date, Text, AssetId and
// YesNo are never numeric.
bool IsNumericDisplay(ValueKind kind, FieldFormat format)
{
    switch (format) {
    case FieldFormat::Money:
    case FieldFormat::MoneyBlankZero:
    case FieldFormat::Dollars:
    case FieldFormat::Integer:
    case FieldFormat::Number:
    case FieldFormat::Percent:
        return true;
    case FieldFormat::Auto:
        return kind == ValueKind::Money || kind == ValueKind::Integer || kind == ValueKind::Real;
    default:
        return false;
    }
}

bool ShowsTextAsIs(const ResolvedColumn &column)
{
    return column.format == FieldFormat::Text || (column.format == FieldFormat::Auto && column.kind == ValueKind::Text);
}

// Auto is first replaced by the format its kind implies. A null value gives an empty string for
// every format except Money, where it goes to FormatMoney as a raw value of 0.
QString FormatValue(const QVariant &value, ValueKind kind, FieldFormat format, int decimals)
{
    if (format == FieldFormat::Auto) {
        switch (kind) {
        case ValueKind::Money:
            format = FieldFormat::Money;
            break;
        case ValueKind::Date:
            format = FieldFormat::Date;
            break;
        case ValueKind::Bool:
            format = FieldFormat::YesNo;
            break;
        case ValueKind::Real:
            format = FieldFormat::Number;
            break;
        case ValueKind::Integer:
            format = FieldFormat::Integer;
            break;
        case ValueKind::Text:
            format = FieldFormat::Text;
            break;
        }
    }
    if (value.isNull() && format != FieldFormat::Money)
        return QString();
    switch (format) {
    case FieldFormat::Money:
        // The three money patterns are positive;negative sections, with a third section for zero
        // in the blank-zero and whole-dollar forms.
        return FormatMoney(Money::fromRaw(value.toLongLong()), QStringLiteral("#,0.00;(#,0.00)"));
    case FieldFormat::MoneyBlankZero:
        return FormatMoney(Money::fromRaw(value.toLongLong()), QStringLiteral("#,0.00;(#,0.00);#"));
    case FieldFormat::Dollars:
        return FormatMoney(Money::fromRaw(value.toLongLong()), QStringLiteral("#,0;(#,0);#"));
    case FieldFormat::Date: {
        // Dates arrive as an integer day count; a null Day shows blank.
        const Day d(std::int32_t(value.toLongLong()));
        return d.isNull() ? QString() : d.toString();
    }
    case FieldFormat::AssetId:
        return FormatAssetID(value.toString());
    case FieldFormat::Integer:
        return QString::number(value.toLongLong());
    case FieldFormat::Number:
        // A fixed English/Australia locale keeps grouping and the decimal point independent of the
        // machine's locale.
        return QLocale(QLocale::English, QLocale::Australia).toString(value.toDouble(), 'f', decimals);
    case FieldFormat::Percent:
        // The value is printed as it is, without scaling or grouping: 12.5 with 2 decimals gives
        // "12.50%".
        return QString::number(value.toDouble(), 'f', decimals) + u'%';
    case FieldFormat::YesNo:
        // Any non-zero integer reads as Yes.
        return value.toLongLong() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    case FieldFormat::Text:
    case FieldFormat::Auto:
        break;
    }
    // Text and any leftover Auto show the variant's own string form.
    return value.toString();
}

// Copies the text between matches and replaces each match. The pattern accepts {Name}, {Name:word}
// and {Name:word|word}, where words are letters and spaces.
QString ExpandTemplate(const QString &text, const DataTable &data, int row, int count,
                       const QHash<QString, FieldFormat> &formats)
{
    static const QRegularExpression ref(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)(?::([A-Za-z ]+)(?:\\|([A-Za-z ]+))?)?\\}"));
    QString out;
    qsizetype last = 0;
    auto it = ref.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString name = m.captured(1);
        // "count" is checked before column lookup, so a data column named count cannot be
        // referenced.
        if (name == u"count") {
            // "{count:asset}" counts in words: "1 asset", "2 assets"; "{count:entry|entries}".
            out += QString::number(count);
            if (!m.captured(2).isEmpty()) {
                // Without an explicit plural an "s" is added: {count:asset} gives "1 asset", "0
                // assets" or "2 assets"; {count:entry|entries} with 3 gives "3 entries".
                const QString plural = m.captured(3).isEmpty() ? m.captured(2) + u's' : m.captured(3);
                out += u' ' + (count == 1 ? m.captured(2) : plural);
            }
            continue;
        }
        const int c = data.columnIndex(name);
        // A name with no column keeps the whole match, braces and suffix included. For a known
        // column, any ":word" suffix is dropped.
        if (c < 0) {
            out += m.captured(0);
            continue;
        }
        const DataColumn &col = data.columns[c];
        // Fields without a resolved format use Auto, and decimals stay at the default 2.
        out += FormatValue(data.value(row, c), col.kind, formats.value(col.name, FieldFormat::Auto));
    }
    // Appends whatever follows the last match, or the whole text when nothing matched.
    out += text.mid(last);
    return out;
}

// A field missing from the data set keeps index -1 and is treated as Text, so an Auto format
// becomes Text.
QList<ResolvedColumn> ResolveColumns(const QList<LayoutColumn> &columns, const DataTable &data)
{
    QList<ResolvedColumn> out;
    for (const LayoutColumn &c : columns) {
        ResolvedColumn r;
        r.layout = c;
        r.index = data.columnIndex(c.field);
        r.kind = r.index >= 0 ? data.columns[r.index].kind : ValueKind::Text;
        r.format = c.format;
        if (r.format == FieldFormat::Auto) {
            switch (r.kind) {
            case ValueKind::Money:
                r.format = FieldFormat::Money;
                break;
            case ValueKind::Date:
                r.format = FieldFormat::Date;
                break;
            case ValueKind::Integer:
                r.format = FieldFormat::Integer;
                break;
            case ValueKind::Real:
                r.format = FieldFormat::Number;
                break;
            case ValueKind::Bool:
                r.format = FieldFormat::YesNo;
                break;
            case ValueKind::Text:
                r.format = FieldFormat::Text;
                break;
            }
        }
        // An explicit alignment wins; otherwise numeric displays go right and everything else,
        // dates included, goes left.
        r.align = c.align != Alignment::Auto ? c.align
                  : IsNumericDisplay(r.kind, r.format) ? Alignment::Right
                  : r.format == FieldFormat::Date ? Alignment::Left
                                                   : Alignment::Left;
        // A Money-kind column counts as money even when it is shown as Text or another format.
        r.moneyTotal = r.format == FieldFormat::Money || r.format == FieldFormat::MoneyBlankZero ||
                       r.format == FieldFormat::Dollars || r.kind == ValueKind::Money;
        out << r;
    }
    return out;
}

// Only columns found in the data set are included; when two columns share a field, the later one's
// format replaces the earlier.
QHash<QString, FieldFormat> FieldFormats(const QList<ResolvedColumn> &columns)
{
    QHash<QString, FieldFormat> formats;
    for (const ResolvedColumn &c : columns) {
        if (c.index >= 0)
            formats.insert(c.layout.field, c.format);
    }
    return formats;
}

} // namespace fx
