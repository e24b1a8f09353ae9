#pragma once

class QWidget;

namespace fx::ui {

// The rules every window of the program follows, applied in one place so each window gains
// them without code of its own: captions show their access keys as underlines, and grids fit
// their columns, right-align amounts, keep selected rows readable and remember widths; a page
// switched to by its key takes the focus; and (once installed) the active document window's
// access keys win over the menu bar's.
void ApplyWindowRules(QWidget *root);

// Applies the rules to every window and document window as it is first shown. Called once
// by the main window; calling it again does nothing.
void InstallWindowRules();

} // namespace fx::ui
