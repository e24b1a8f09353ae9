/*
 * Saves a prepared report to a file for the command line. The writer is picked by the Output given
 * at construction: an XLSX extract, CSV rows, or laid-out PDF pages. Any error text from a writer
 * is shown once through the prompter and leaves written false. Only a save that ends with no error
 * text sets written. OpenCatalogue turns a database error on opening the catalogue into a
 * runtime_error that carries the installation message.
 */
#include "reportfile.h"

#include "reports/exportwriters.h"
#include "reports/extract.h"
#include "reports/renderer.h"
#include "reports/reportcatalogue.h"
#include "store/database.h"
#include "store/prompter.h"

#include <cstdio>

namespace fx::cli {

FileFrontEnd::FileFrontEnd(Output output, const QString &path, bool debug, Prompter &prompter)
    : m_output(output), m_path(path), m_debug(debug), m_prompter(prompter)
{
}

void FileFrontEnd::showDebug(const QString &sql)
{
    // SQL goes to standard error only in debug mode, with a blank line after each statement.
    if (m_debug)
        std::fprintf(stderr, "%s\n\n", sql.toUtf8().constData());
}

void FileFrontEnd::output(const std::shared_ptr<PreparedReport> &report)
{
    QString error;
    switch (m_output) {
    case Output::Xlsx:
        error = SaveReportExtract(*report, m_path);
        break;
    case Output::Csv:
        // Rows straight to the file: no page is laid out.
        SaveReportCsv(*report, m_path, &error);
        break;
    case Output::Pdf:
        // Laid out and painted a page at a time over the streamed rows.
        if (!SaveReportPdf(*report, m_path, &error) && error.isEmpty())
            error = QStringLiteral("The file could not be written.");
        break;
    }
    if (!error.isEmpty()) {
        m_prompter.message(QStringLiteral("The report could not be saved to %1.\n%2").arg(m_path, error), MessageKind::Error);
        return;
    }
    written = true;
}

void OpenCatalogue(ReportCatalogue &catalogue, bool insurance)
{
    try {
        catalogue.open(MasterCataloguePath(), insurance);
    } catch (const DbError &e) {
        throw std::runtime_error(QStringLiteral("Installation damaged. Contact Support.\n%1").arg(e.message()).toStdString());
    }
}

} // namespace fx::cli
