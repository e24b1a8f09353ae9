#include "ui/reports/lookupfield.h"

#include "ui/common/dialogrunner.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace fx::ui {

RecordChooser::RecordChooser(const QString &title, const QList<LookupRecord> &records, const QString &initial, QWidget *parent)
    : QDialog(parent), m_records(records)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    m_filter = new QLineEdit(this);
    m_filter->setPlaceholderText(QStringLiteral("Look for"));
    m_filter->setText(initial);
    m_list = new QListWidget(this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_filter);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_filter, &QLineEdit::textChanged, this, &RecordChooser::refilter);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    refilter(initial);
    resize(420, 380);
}

void RecordChooser::refilter(const QString &text)
{
    m_list->clear();
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        const LookupRecord &r = m_records[i];
        if (!text.isEmpty() && !r.text.contains(text, Qt::CaseInsensitive) && !r.note.contains(text, Qt::CaseInsensitive))
            continue;
        auto *item = new QListWidgetItem(r.note.isEmpty() ? r.text : r.text + QStringLiteral("  -  ") + r.note, m_list);
        item->setData(Qt::UserRole, int(i));
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

int RecordChooser::chosenIndex() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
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
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, &LookupField::openChooser);
    connect(m_edit, &QLineEdit::editingFinished, this, &LookupField::onEditingFinished);
}

void LookupField::setRecords(const QList<LookupRecord> &records)
{
    m_records = records;
    QStringList texts;
    for (const LookupRecord &r : records)
        texts << r.text;
    auto *completer = new QCompleter(texts, m_edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    m_edit->setCompleter(completer);
}

void LookupField::setSeq(std::int64_t seq)
{
    m_seq = 0;
    m_edit->clear();
    for (const LookupRecord &r : m_records) {
        if (r.seq == seq && seq != 0) {
            m_seq = seq;
            m_edit->setText(r.text);
            return;
        }
    }
}

void LookupField::setText(const QString &text)
{
    m_edit->setText(text);
    const int i = matchIndex();
    m_seq = i >= 0 ? m_records[i].seq : 0;
}

QString LookupField::text() const
{
    return m_edit->text().trimmed();
}

int LookupField::matchIndex() const
{
    const QString t = text();
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        if (m_records[i].text.compare(t, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void LookupField::clear()
{
    m_seq = 0;
    m_edit->clear();
}

void LookupField::onEditingFinished()
{
    if (m_choosing)
        return;
    if (text().isEmpty()) {
        m_seq = 0;
        return;
    }
    const int i = matchIndex();
    if (i >= 0) {
        m_seq = m_records[i].seq;
        m_edit->setText(m_records[i].text);
        emit chosen(m_seq, m_records[i].text, m_records[i].note);
        return;
    }
    openChooser();
}

void LookupField::openChooser()
{
    m_choosing = true;
    RecordChooser chooser(m_title, m_records, text(), this);
    if (RunDialog(chooser) == QDialog::Accepted) {
        const int i = chooser.chosenIndex();
        if (i >= 0) {
            m_seq = m_records[i].seq;
            m_edit->setText(m_records[i].text);
            emit chosen(m_seq, m_records[i].text, m_records[i].note);
        }
    }
    m_choosing = false;
}

} // namespace fx::ui
