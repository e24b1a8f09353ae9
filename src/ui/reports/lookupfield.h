#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QWidget>

#include <cstdint>

class QLineEdit;
class QListWidget;
class QToolButton;

namespace fx::ui {

// One record a look-up field can choose: its key, the text shown and typed, and a note
// (an asset's description).
struct LookupRecord
{
    std::int64_t seq = 0;
    QString text;
    QString note;
};

// A list of records with a filter line: the chooser behind a look-up field's button.
class RecordChooser : public QDialog
{
    Q_OBJECT

public:
    RecordChooser(const QString &title, const QList<LookupRecord> &records, const QString &initial, QWidget *parent = nullptr);
    // Index of the chosen record; -1 when none.
    int chosenIndex() const;

private:
    void refilter(const QString &text);

    QList<LookupRecord> m_records;
    QLineEdit *m_filter = nullptr;
    QListWidget *m_list = nullptr;
};

// A text field that completes as typed against a list of records and opens a chooser from its
// button; leaving it with text that matches no record opens the chooser too.
class LookupField : public QWidget
{
    Q_OBJECT

public:
    explicit LookupField(const QString &chooserTitle, QWidget *parent = nullptr);

    void setRecords(const QList<LookupRecord> &records);
    const QList<LookupRecord> &records() const { return m_records; }
    // Shows a record by its key (none: empty text).
    void setSeq(std::int64_t seq);
    void setText(const QString &text);
    QString text() const;
    std::int64_t seq() const { return m_seq; }
    // The record whose text equals the field's (case-insensitive); -1 when none.
    int matchIndex() const;
    QLineEdit *lineEdit() const { return m_edit; }
    void clear();

signals:
    // A record was chosen (typed exactly or picked in the chooser).
    void chosen(std::int64_t seq, const QString &text, const QString &note);

private:
    void openChooser();
    void onEditingFinished();

    QString m_title;
    QList<LookupRecord> m_records;
    std::int64_t m_seq = 0;
    QLineEdit *m_edit = nullptr;
    QToolButton *m_button = nullptr;
    bool m_choosing = false;
};

} // namespace fx::ui
