/*
 * Keeps one program-wide QPrinter, created on first use and set to the printer name saved in the
 * settings if that printer is still installed. RunPrintSetup lets the user pick another printer
 * and saves its name back.
 */
#include "ui/common/printer.h"

#include "store/prompter.h"
#include "store/settings.h"
#include "ui/common/dialogrunner.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace fx::ui {
namespace {

// Kept apart from the Settings key, whose mere presence changes the update-check default.
const QString kPrintingKey = QStringLiteral("SOFTWARE/Tesmoor Software Solutions/Fixarium Pro v4/Printing");
const QString kPrinterName = QStringLiteral("Printer");

} // namespace

QPrinter &ProgramPrinter()
{
    // Allocated once and never deleted, so the returned reference stays valid for the program's
    // lifetime.
    static QPrinter *printer = [] {
        auto *p = new QPrinter(QPrinter::HighResolution);
        const QString remembered = ReadSettingText(kPrintingKey, kPrinterName);
        // A saved name whose printer has gone is ignored, leaving QPrinter's default.
        if (!remembered.isEmpty() && QPrinterInfo::availablePrinterNames().contains(remembered))
            p->setPrinterName(remembered);
        return p;
    }();
    return *printer;
}

QString NoPrinterMessage()
{
    return QStringLiteral("No printer is installed; reports can still be exported to PDF");
}

bool RunPrintSetup(QWidget *parent, Prompter &prompter)
{
    // The system's dialog would offer an empty list of printers.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        prompter.message(NoPrinterMessage(), MessageKind::Information);
        return false;
    }
    QPrinter &printer = ProgramPrinter();
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    // Clears every option, so the dialog only picks the printer.
    dialog.setOptions({});
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    // The name is saved only when the dialog is accepted.
    WriteSettingText(kPrintingKey, kPrinterName, printer.printerName());
    return true;
}

} // namespace fx::ui
