#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;
class QStringListModel;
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

// Where a look-up field finds its records. A short list is held whole (FixedLookupSource); a
// long one (every asset) is read a few records at a time as the user types.
struct LookupSource
{
    // The record whose text equals the given one (letter case ignored).
    std::function<std::optional<LookupRecord>(const QString &text)> find;
    std::function<std::optional<LookupRecord>(std::int64_t seq)> ofKey;
    // Up to `limit` records in order whose text starts with `text` or, with `anywhere`, whose
    // text or note contains it (the first ones for an empty text).
    std::function<QList<LookupRecord>(const QString &text, bool anywhere, int limit)> search;
};
LookupSource FixedLookupSource(const QList<LookupRecord> &records);

// A list of records with a filter line: the chooser behind a look-up field's button. It shows
// the first kChooserRows records that match the filter.
class RecordChooser : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kChooserRows = 500;
    RecordChooser(const QString &title, const LookupSource &source, const QString &initial, QWidget *parent = nullptr);
    // The chosen record; nothing when none.
    std::optional<LookupRecord> chosen() const;

private:
    void refilter(const QString &text);

    LookupSource m_source;
    QList<LookupRecord> m_shown;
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

    // How many completions are offered for what has been typed.
    static constexpr int kCompletions = 50;
    void setRecords(const QList<LookupRecord> &records);
    void setSource(const LookupSource &source);
    // Shows a record by its key (none: empty text).
    void setSeq(std::int64_t seq);
    void setText(const QString &text);
    QString text() const;
    std::int64_t seq() const { return m_seq; }
    // The record whose text equals the field's (case-insensitive); nothing when none.
    std::optional<LookupRecord> match() const;
    QLineEdit *lineEdit() const { return m_edit; }
    void clear();

signals:
    // A record was chosen (typed exactly or picked in the chooser).
    void chosen(std::int64_t seq, const QString &text, const QString &note);

private:
    void openChooser();
    void onEditingFinished();
    void updateCompletions(const QString &typed);

    QString m_title;
    LookupSource m_source;
    QStringListModel *m_completions = nullptr;
    std::int64_t m_seq = 0;
    QLineEdit *m_edit = nullptr;
    QToolButton *m_button = nullptr;
    bool m_choosing = false;
};

} // namespace fx::ui
