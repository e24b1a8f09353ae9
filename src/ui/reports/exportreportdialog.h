#pragma once

#include "reports/exportwriters.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;

namespace fx {
class Prompter;
struct PreparedReport;
struct ReportBody;
class PagedReport;
}

namespace fx::ui {

enum class ExportDestination { DiskFile = 0, Application = 1, Email = 2 };

// The parts of an export that talk to the desktop, replaceable in tests.
struct ExportServices
{
    // The save dialog: folder, suggested name, filter, default suffix, title; empty on Cancel.
    std::function<QString(const QString &folder, const QString &name, const QString &filter, const QString &suffix,
                          const QString &title)>
        chooseFile;
    // Opens a file in its associated program; false when none could.
    std::function<bool(const QString &path)> openFile;
    // Starts a new mail message with the file attached; false when no mail handler took it.
    std::function<bool(const QString &path, const QString &subject)> mailFile;
};
ExportServices DesktopExportServices(QWidget *parent);

// The export of a report to a format and destination: the file name, the overwrite question,
// the writer, and opening or mailing the file. Returns the files written (none when
// cancelled or failed; a failure is shown through the prompter).
QStringList ExportReportTo(const PreparedReport &report, const ReportBody &body, const PagedReport &pages,
                           ReportExportFormat format, ExportDestination destination, int hostNumber, Prompter &prompter,
                           const ExportServices &services);

// "Export Report": the format and destination lists.
class ExportReportDialog : public QDialog
{
    Q_OBJECT

public:
    ExportReportDialog(const PreparedReport &report, const ReportBody &body, const PagedReport &pages, int hostNumber,
                       QWidget *parent = nullptr);

    QComboBox *formatList() const { return m_format; }
    QComboBox *destinationList() const { return m_destination; }
    static QStringList destinationEntries();

    void accept() override;

private:
    const PreparedReport &m_report;
    const ReportBody &m_body;
    const PagedReport &m_pages;
    int m_hostNumber;
    QComboBox *m_format = nullptr;
    QComboBox *m_destination = nullptr;
};

} // namespace fx::ui
