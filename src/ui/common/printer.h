#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace fx {
class Prompter;
}

namespace fx::ui {

// The printer the program prints on. The choice made in Print Setup is remembered by the
// program (never made the system's default printer).
QPrinter &ProgramPrinter();
// The printer setup dialog; true when the user accepted it. Without any printer it says so
// instead of showing an empty list.
bool RunPrintSetup(QWidget *parent, Prompter &prompter);
// What Print Setup says on a machine without printers.
QString NoPrinterMessage();

} // namespace fx::ui
