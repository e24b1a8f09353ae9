#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace fx {
class Prompter;
}

namespace fx::ui {

// The checks an entry window runs when the focus leaves a field: the check sees the field's
// value, shows its message and says whether the value stands; a refused value keeps the focus
// in its field. Leaving towards a widget named to skip (the Cancel button, say) checks
// nothing. The check runs once the focus has settled, so a check may show a message box.
// A date box left holding text that is no date is refused before its check runs, with a
// message (through the prompter given) saying what is wrong with the date.
class LeaveChecks : public QObject
{
    Q_OBJECT

public:
    using Check = std::function<bool()>;

    explicit LeaveChecks(QObject *parent = nullptr, Prompter *prompter = nullptr);

    // `skip` are widgets that leaving towards runs no check of this field (besides the ones
    // named with skipTowards for every field).
    void add(QWidget *field, Check check, const QList<QWidget *> &skip = {});
    void skipTowards(QWidget *widget);
    bool has(QWidget *field) const { return m_fields.contains(field); }
    // The field was left and its check has not run yet: what it shows is still to be taken.
    bool isPending(const QWidget *field) const;

    // Before a button acts: runs the checks of the fields just left and (with `focusedToo`) of
    // the field that still has the focus. False when one refused (the focus is back in it).
    bool commit(bool focusedToo = true);
    // True while a check runs (its message box may move the focus).
    bool busy() const { return m_busy; }
    // Forgets the checks that are waiting (the window shows another record).
    void clearPending() { m_pending.clear(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        Check check;
        QList<QWidget *> skip;
    };
    QWidget *registeredField(QWidget *widget) const;
    bool run(QWidget *field, QWidget *towards);

    QHash<QWidget *, Entry> m_fields;
    QList<QPointer<QWidget>> m_skip;
    // Fields left whose checks have not run yet, in the order they were left.
    QList<QPointer<QWidget>> m_pending;
    bool m_busy = false;
    Prompter *m_prompter = nullptr;
};

} // namespace fx::ui
