/*
 * Validates a field when the focus leaves it, but only on the next event-loop turn. By then the
 * check may show a message box and knows where the focus went. The event filter queues each field
 * that was left; a zero timer or commit() takes it off the queue and calls run(). run() skips the
 * check when the focus went towards a skip widget, refuses text that is no date, otherwise calls
 * the field's check, and puts the focus back on a refusal. m_busy stops the filter from queueing
 * anything while a check's own dialog moves the focus.
 */
#include "ui/common/leavechecks.h"

#include "store/prompter.h"
#include "ui/common/fields.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace fx::ui {
namespace {

// Null on either side gives false.
bool within(const QWidget *target, const QWidget *widget)
{
    return target && widget && (target == widget || widget->isAncestorOf(target));
}

} // namespace

LeaveChecks::LeaveChecks(QObject *parent, Prompter *prompter) : QObject(parent), m_prompter(prompter) {}

void LeaveChecks::add(QWidget *field, Check check, const QList<QWidget *> &skip)
{
    // Adding a field again replaces its check and its skip list.
    m_fields.insert(field, {std::move(check), skip});
    field->installEventFilter(this);
    // Removes the entry when the field is destroyed, so the hash never keeps a pointer to a
    // deleted widget.
    connect(field, &QObject::destroyed, this, [this, field] { m_fields.remove(field); });
}

void LeaveChecks::skipTowards(QWidget *widget)
{
    m_skip << widget;
}

QWidget *LeaveChecks::registeredField(QWidget *widget) const
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (m_fields.contains(w))
            return w;
    }
    return nullptr;
}

bool LeaveChecks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !m_busy) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A popup (a list opening) or another top-level window taking the focus is not leaving.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            QPointer<QWidget> field = static_cast<QWidget *>(watched);
            // Removing before appending keeps one entry per field and moves a field left again to
            // the end, so the order fields were left in is kept.
            m_pending.removeAll(field);
            m_pending << field;
            QTimer::singleShot(0, this, [this, field] {
                // The field may be gone, or commit() or clearPending() may have taken it off
                // already; then the timer does nothing.
                if (!field || !m_pending.contains(field))
                    return;
                m_pending.removeAll(field);
                run(field, QApplication::focusWidget());
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

bool LeaveChecks::run(QWidget *field, QWidget *towards)
{
    const auto entry = m_fields.constFind(field);
    if (entry == m_fields.constEnd())
        return true;
    // A window that is closing checks nothing.
    if (auto *owner = qobject_cast<QWidget *>(parent()); owner && !owner->isVisible())
        return true;
    // A null destination (from commit, or with the focus nowhere) matches no skip widget, so the
    // check runs.
    if (towards) {
        for (const QPointer<QWidget> &w : m_skip) {
            if (within(towards, w))
                return true;
        }
        for (QWidget *w : entry->skip) {
            if (within(towards, w))
                return true;
        }
    }
    m_busy = true;
    bool ok = false;
    // A date field whose text is no date is refused here, with ok still false, and its check is
    // never called.
    auto *day = qobject_cast<DayField *>(field);
    if (day && m_prompter && !day->isValidText()) {
        m_prompter->message(TypedDayProblem(day->text(), day->pivot()), MessageKind::Warning);
    } else {
        const Check check = entry->check;
        ok = check();
    }
    // A hidden or disabled field cannot take the focus back, so the refusal is only reported.
    if (!ok && field->isVisible() && field->isEnabled()) {
        field->setFocus(Qt::OtherFocusReason);
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->selectAll();
    }
    m_busy = false;
    return ok;
}

bool LeaveChecks::isPending(const QWidget *field) const
{
    for (const QPointer<QWidget> &p : m_pending) {
        if (p == field)
            return true;
    }
    return false;
}

bool LeaveChecks::commit(bool focusedToo)
{
    // The fields left before, in order (each stays pending until its own check runs, so what
    // it shows is kept meanwhile), then the one that still has the focus.
    while (!m_pending.isEmpty()) {
        const QPointer<QWidget> field = m_pending.takeFirst();
        if (field && !run(field, nullptr)) {
            // The first refusal drops the fields still waiting and leaves the focus in the refused
            // one.
            m_pending.clear();
            return false;
        }
    }
    // registeredField walks up the parents, so focus in a child of a registered field runs that
    // field's check.
    QWidget *focused = registeredField(QApplication::focusWidget());
    return !focusedToo || !focused || run(focused, nullptr);
}

} // namespace fx::ui
