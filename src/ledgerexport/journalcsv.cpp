/*
 * Turns the export's journals into the text of one of two CSV layouts. Each record goes through
 * record(), which quotes every field with CsvField and ends the line in CR LF. Text taken from the
 * journals first passes through InertCsvText and amounts through CsvAmount. LedgerJournalsCsv
 * writes the header record, then one record per journal line, and returns the text as UTF-8.
 */
#include "ledgerexport/journalcsv.h"

namespace fx {
namespace {

// The CR LF follows the last record too, so the file ends in a line break.
QString record(const QStringList &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &f : fields)
        out << CsvField(f);
    return out.join(u',') + QStringLiteral("\r\n");
}

// The parse must succeed, with no exponent letter, no blank text and no spaces around it. For
// example, "-12.50" counts as plain, but "-1e3" parses and is still refused.
bool isPlainNumber(const QString &text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok && !text.contains(u'e', Qt::CaseInsensitive) && !text.trimmed().isEmpty() && text == text.trimmed();
}

} // namespace

QStringList LedgerCsvFormatNames()
{
    return {QStringLiteral("Cloud ledger manual journals (CSV)"), QStringLiteral("Plain journal CSV")};
}

QString CsvField(const QString &text)
{
    // Text without a comma, quote or line break goes out bare; a"b becomes "a""b".
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString InertCsvText(const QString &text)
{
    if (text.isEmpty())
        return text;
    const QChar first = text.front();
    const bool active = first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r';
    // "-42.10" stays as it is, while "-SUM(A1)" becomes "'-SUM(A1)".
    if (!active || isPlainNumber(text))
        return text;
    return u'\'' + text;
}

QString CsvAmount(Money amount)
{
    return RoundToCents(amount).toPlain(2);
}

QByteArray LedgerJournalsCsv(const std::vector<LedgerJournal> &journals, LedgerCsvFormat format)
{
    QString text;
    // The amount keeps its sign in a single column, and the narration and date repeat on every
    // line of a journal.
    if (format == LedgerCsvFormat::Cloud) {
        text += record({QStringLiteral("Narration"), QStringLiteral("Date"), QStringLiteral("Description"),
                        QStringLiteral("AccountCode"), QStringLiteral("TaxRate"), QStringLiteral("Amount")});
        for (const LedgerJournal &j : journals) {
            const QString narration = InertCsvText(j.narration);
            const QString date = j.date.toString();
            for (const LedgerJournalLine &l : j.lines)
                text += record({narration, date, InertCsvText(l.description), InertCsvText(l.ledgerCode),
                                InertCsvText(l.taxRate), CsvAmount(l.amount)});
        }
    } else {
        text += record({QStringLiteral("Date"), QStringLiteral("Account Code"), QStringLiteral("Account Name"),
                        QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Description"),
                        QStringLiteral("Reference")});
        for (const LedgerJournal &j : journals) {
            const QString date = j.date.toString();
            const QString reference = InertCsvText(j.reference);
            for (const LedgerJournalLine &l : j.lines) {
                // A positive amount goes under Debit and any other amount under Credit, negated,
                // with the other column zero. For example, -150 writes Credit "150.00".
                const bool debit = l.amount > Money();
                text += record({date, InertCsvText(l.ledgerCode), InertCsvText(l.accountName),
                                CsvAmount(debit ? l.amount : Money()), CsvAmount(debit ? Money() : -l.amount),
                                InertCsvText(l.description), reference});
            }
        }
    }
    return text.toUtf8();
}

} // namespace fx
