#pragma once

class QPrinter;
class QWidget;

namespace fx::ui {

// The printer the program prints on. The choice made in Print Setup is remembered by the
// program (never made the system's default printer).
QPrinter &ProgramPrinter();
// The printer setup dialog; true when the user accepted it.
bool RunPrintSetup(QWidget *parent);

} // namespace fx::ui
