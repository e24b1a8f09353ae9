#pragma once

class QEvent;
class QObject;
class QTabWidget;
class QWidget;

namespace fx::ui {

// Alt with a letter that both the menu bar and the active document window use goes to the
// window: its caption's field takes the focus, its button is pressed, its page is shown. The
// menu bar keeps the letters no window control uses (and F10 and Alt alone reach it always).
// True when the event was taken so.
bool RouteMenuBarKeyToDocument(QObject *watched, QEvent *event);

// A page of `tabs` switched to while the focus is not on it (its access key pressed from a
// button below the pages, or from a field of another page) takes the focus on its first
// field, so typing goes there. The focus on the tab bar itself stays (arrows go on through the
// tabs).
void KeepFocusOnSwitchedPage(QTabWidget *tabs);

// The first control on `page` that Tab reaches, or nullptr.
QWidget *FirstFieldOf(QWidget *page);

} // namespace fx::ui
