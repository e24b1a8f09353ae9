#pragma once

#include <QVariant>
#include <QWidget>

class QAbstractButton;
class QKeyEvent;

namespace fx {
struct OpenFileState;
}

namespace fx::ui {

// Optional base of a document window opened by caption. A plain QWidget works as a view
// too; this base lets a view take the request it was opened with, offer the Edit menu's
// delete command and react to new display formats.
class DocumentView : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The request of the command that opened (or brought forward) the view, e.g. the choice
    // of a command centre chooser. Called after creation and again when the view is reused.
    virtual void setArgument(const QVariant &argument) { Q_UNUSED(argument) }
    // The Edit menu's delete command for this view.
    virtual bool canDeleteEntry() const { return false; }
    virtual void deleteEntry() {}
    // Called after the money formats or the pivot year changed (the fields are already
    // re-rendered).
    virtual void displayFormatsChanged(const OpenFileState &state) { Q_UNUSED(state) }
    // Called when the assets of the file changed.
    virtual void refresh() {}

    // Closes the document window that holds this view.
    void closeView();
};

// The keys of an entry window: Escape closes it without saving, Enter presses OK. True when
// the key was one of them.
bool HandleEntryKeys(QKeyEvent *event, DocumentView &view, QAbstractButton *ok);

} // namespace fx::ui
