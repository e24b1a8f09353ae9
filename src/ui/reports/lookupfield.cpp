/*
 * Provides look-up sources and the two widgets that use them: a field that completes typed text
 * and resolves it to a record key, and a chooser dialog that lists matching records.
 * FixedLookupSource answers the four source queries over an in-memory list. The field calls
 * complete as the user types, find when editing finishes and ofKey to show a key, and it opens the
 * chooser when no record matches. The chooser calls scan again and again through a zero-interval
 * single-shot timer, passing each part's reached position back as the next after. It stops at the
 * end of the records or once kChooserRows records are shown.
 */
#include "ui/reports/lookupfield.h"

#include "ui/common/dialogrunner.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace fx::ui {

// Each lambda captures the list by value, so the source keeps working after the caller's list is
// gone.
LookupSource FixedLookupSource(const QList<LookupRecord> &records)
{
    LookupSource source;
    source.find = [records](const QString &text) -> std::optional<LookupRecord> {
        for (const LookupRecord &r : records) {
            // The match is exact with letter case ignored; when several records have the same
            // text, the first one wins.
            if (r.text.compare(text, Qt::CaseInsensitive) == 0)
                return r;
        }
        return std::nullopt;
    };
    source.ofKey = [records](std::int64_t seq) -> std::optional<LookupRecord> {
        for (const LookupRecord &r : records) {
            if (r.seq == seq)
                return r;
        }
        return std::nullopt;
    };
    source.complete = [records](const QString &text, int limit) {
        QList<LookupRecord> out;
        for (const LookupRecord &r : records) {
            // The check comes before each record, so at most limit records are returned, and a
            // limit of zero returns none.
            if (out.size() >= limit)
                break;
            if (r.text.startsWith(text, Qt::CaseInsensitive))
                out << r;
        }
        return out;
    };
    source.scan = [records](const QString &text, const QVariant &after, int rows) {
        LookupPart part;
        // For this source the position is a plain index into the list, and null starts at index 0.
        const qsizetype from = after.isNull() ? 0 : after.toLongLong();
        // With 4500 records and rows 2000, the parts cover indexes 0–1999, 2000–3999 and
        // 4000–4499; only the third leaves reached null.
        const qsizetype to = std::min<qsizetype>(records.size(), from + rows);
        for (qsizetype i = from; i < to; ++i) {
            const LookupRecord &r = records[i];
            // An empty filter matches every record; otherwise a record matches when its text or
            // its note contains the filter, with case ignored.
            if (text.isEmpty() || r.text.contains(text, Qt::CaseInsensitive) || r.note.contains(text, Qt::CaseInsensitive))
                part.matches << r;
        }
        // Reached stays null once the last index has been looked at, and that tells the chooser to
        // stop reading.
        if (to < records.size())
            part.reached = qlonglong(to);
        return part;
    };
    return source;
}

// Filling starts before the dialog is shown: refilter, called at the end, reads the first part at
// once and queues the rest.
RecordChooser::RecordChooser(const QString &title, const LookupSource &source, const QString &initial, QWidget *parent)
    : QDialog(parent), m_source(source)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    m_filter = new QLineEdit(this);
    m_filter->setPlaceholderText(QStringLiteral("Look for"));
    m_filter->setText(initial);
    m_list = new QListWidget(this);
    m_list->setUniformItemSizes(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_filter);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    // With an interval of 0, each later part is read after pending events are handled, so typing
    // and painting go on between parts.
    m_reader = new QTimer(this);
    m_reader->setSingleShot(true);
    m_reader->setInterval(0);
    connect(m_reader, &QTimer::timeout, this, &RecordChooser::readPart);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_filter, &QLineEdit::textChanged, this, &RecordChooser::refilter);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    refilter(initial);
    resize(420, 380);
}

void RecordChooser::refilter(const QString &text)
{
    // The pending read and the old position are dropped, so a part scanned for the old text never
    // lands in the new list.
    m_reader->stop();
    m_list->clear();
    m_shown.clear();
    m_text = text;
    m_reached = QVariant();
    // The first part at once, so the list opens filled; the rest while the window answers.
    readPart();
}

void RecordChooser::readPart()
{
    // Without a scan function the list stays empty and no timer starts.
    if (!m_source.scan)
        return;
    const LookupPart part = m_source.scan(m_text, m_reached, kRowsPerPart);
    for (const LookupRecord &r : part.matches) {
        // Matches in this part beyond kChooserRows are dropped.
        if (m_shown.size() >= kChooserRows)
            break;
        auto *item = new QListWidgetItem(r.note.isEmpty() ? r.text : r.text + QStringLiteral("  -  ") + r.note, m_list);
        // The item stores its index into m_shown, and chosen uses it to return the whole record,
        // note included.
        item->setData(Qt::UserRole, int(m_shown.size()));
        m_shown << r;
    }
    // The first row is selected only when nothing is current, so a row the user picked survives
    // later parts.
    if (m_list->count() > 0 && !m_list->currentItem())
        m_list->setCurrentRow(0);
    m_reached = part.reached;
    // Another part is queued only while the source has more records and the list is not yet full.
    if (!m_reached.isNull() && m_shown.size() < kChooserRows)
        m_reader->start();
}

bool RecordChooser::reading() const
{
    return m_reader->isActive();
}

std::optional<LookupRecord> RecordChooser::chosen() const
{
    const QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return std::nullopt;
    // QList::value gives a default record for an index out of range.
    return m_shown.value(item->data(Qt::UserRole).toInt());
}

LookupField::LookupField(const QString &chooserTitle, QWidget *parent) : QWidget(parent), m_title(chooserTitle)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_edit = new QLineEdit(this);
    m_button = new QToolButton(this);
    m_button->setText(QStringLiteral("..."));
    m_button->setToolTip(chooserTitle);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    // Focus given to the widget goes to the line edit.
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, &LookupField::openChooser);
    connect(m_edit, &QLineEdit::editingFinished, this, &LookupField::onEditingFinished);
    // The completions are read for what has been typed, before the line completes it.
    m_completions = new QStringListModel(this);
    auto *completer = new QCompleter(m_completions, m_edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Inline completion writes the rest of the first completion into the line as selected text.
    completer->setCompletionMode(QCompleter::InlineCompletion);
    m_edit->setCompleter(completer);
    // textEdited fires only for the user's edits, not for setText, so text set by code does not
    // reread completions.
    connect(m_edit, &QLineEdit::textEdited, this, &LookupField::updateCompletions);
}

void LookupField::setRecords(const QList<LookupRecord> &records)
{
    setSource(FixedLookupSource(records));
}

void LookupField::setSource(const LookupSource &source)
{
    m_source = source;
    // Completions from the previous source are cleared.
    m_completions->setStringList({});
}

void LookupField::updateCompletions(const QString &typed)
{
    QStringList texts;
    // Empty text offers no completions.
    if (!typed.isEmpty() && m_source.complete) {
        for (const LookupRecord &r : m_source.complete(typed, kCompletions))
            texts << r.text;
    }
    m_completions->setStringList(texts);
}

void LookupField::setSeq(std::int64_t seq)
{
    // The field is cleared first, so a key of 0, a missing ofKey or an unknown key leaves empty
    // text and key 0.
    m_seq = 0;
    m_edit->clear();
    if (seq == 0 || !m_source.ofKey)
        return;
    if (const auto r = m_source.ofKey(seq)) {
        m_seq = seq;
        m_edit->setText(r->text);
    }
}

void LookupField::setText(const QString &text)
{
    m_edit->setText(text);
    // The key follows the text: it is 0 when no record has exactly this text.
    const auto r = match();
    m_seq = r ? r->seq : 0;
}

QString LookupField::text() const
{
    // Surrounding spaces are ignored, both for matching and for callers.
    return m_edit->text().trimmed();
}

std::optional<LookupRecord> LookupField::match() const
{
    const QString t = text();
    if (t.isEmpty() || !m_source.find)
        return std::nullopt;
    return m_source.find(t);
}

void LookupField::clear()
{
    m_seq = 0;
    m_edit->clear();
}

void LookupField::onEditingFinished()
{
    // This guards against re-entry while the chooser is open, for example when the edit loses
    // focus to it.
    if (m_choosing)
        return;
    if (text().isEmpty()) {
        m_seq = 0;
        return;
    }
    // An exact match replaces the typed text with the record's own spelling and emits chosen.
    if (const auto r = match()) {
        m_seq = r->seq;
        m_edit->setText(r->text);
        emit chosen(m_seq, r->text, r->note);
        return;
    }
    // Unmatched text opens the chooser with that text as its filter; cancelling leaves the text
    // and the key as they were.
    openChooser();
}

void LookupField::openChooser()
{
    m_choosing = true;
    RecordChooser chooser(m_title, m_source, text(), this);
    // A choice is applied only when the dialog is accepted with a row current.
    if (RunDialog(chooser) == QDialog::Accepted) {
        if (const auto r = chooser.chosen()) {
            m_seq = r->seq;
            m_edit->setText(r->text);
            emit chosen(m_seq, r->text, r->note);
        }
    }
    m_choosing = false;
}

} // namespace fx::ui
