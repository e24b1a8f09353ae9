#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;
class QStringListModel;
class QTimer;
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
struct LookupPart
{
    QList<LookupRecord> matches;
    QVariant reached; // where the next part starts; null when the end was reached
};
struct LookupSource
{
    // The record whose text equals the given one (letter case ignored).
    std::function<std::optional<LookupRecord>(const QString &text)> find;
    std::function<std::optional<LookupRecord>(std::int64_t seq)> ofKey;
    // Up to `limit` records in order whose text starts with `text`.
    std::function<QList<LookupRecord>(const QString &text, int limit)> complete;
    // The records whose text or note contains `text` (all for an empty text), a part at a
    // time: up to `rows` records looked at from where the last part stopped (`after`, null at
    // first).
    std::function<LookupPart(const QString &text, const QVariant &after, int rows)> scan;
};
LookupSource FixedLookupSource(const QList<LookupRecord> &records);

// A list of records with a filter line: the chooser behind a look-up field's button. It shows
// the first kChooserRows records that match the filter, read a part at a time while the
// window answers.
class RecordChooser : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kChooserRows = 500;
    static constexpr int kRowsPerPart = 2000;
    RecordChooser(const QString &title, const LookupSource &source, const QString &initial, QWidget *parent = nullptr);
    // The chosen record; nothing when none.
    std::optional<LookupRecord> chosen() const;
    // True while parts of the list are still being read.
    bool reading() const;

private:
    void refilter(const QString &text);
    void readPart();

    LookupSource m_source;
    QList<LookupRecord> m_shown;
    QString m_text;
    QVariant m_reached;
    QTimer *m_reader = nullptr;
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
