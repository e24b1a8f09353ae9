#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace fx::ui {

// The checks an entry window runs when the focus leaves a field: the check sees the field's
// value, shows its message and says whether the value stands; a refused value keeps the focus
// in its field. Leaving towards a widget named to skip (the Cancel button, say) checks
// nothing. The check runs once the focus has settled, so a check may show a message box.
class LeaveChecks : public QObject
{
    Q_OBJECT

public:
    using Check = std::function<bool()>;

    explicit LeaveChecks(QObject *parent = nullptr);

    // `skip` are widgets that leaving towards runs no check of this field (besides the ones
    // named with skipTowards for every field).
    void add(QWidget *field, Check check, const QList<QWidget *> &skip = {});
    void skipTowards(QWidget *widget);
    bool has(QWidget *field) const { return m_fields.contains(field); }

    // Before a button acts: runs the check of the field that was just left or still has the
    // focus. False when it refused (the focus is back in the field).
    bool commit();
    // True while a check runs (its message box may move the focus).
    bool busy() const { return m_busy; }
    // Forgets a check that is waiting (the window was refilled).
    void clearPending() { m_pending = nullptr; }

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
    QPointer<QWidget> m_pending;
    bool m_busy = false;
};

} // namespace fx::ui
