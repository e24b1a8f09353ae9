#pragma once

class QWidget;

namespace fx {
class Prompter;
}

namespace fx::ui {

// Opens the user guide at the page of a view's help number. When the guide is missing the
// user is told where it was looked for.
void ShowHelp(int helpNumber, Prompter &prompter);

} // namespace fx::ui
