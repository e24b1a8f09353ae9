#pragma once

#include "reports/reportrunner.h"

#include <QString>

namespace fx {
class Prompter;
class ReportCatalogue;
}

namespace fx::cli {

enum class Output { Pdf, Csv, Xlsx };

// The report front end of the command line: writes the prepared report to a file.
class FileFrontEnd : public ReportFrontEnd
{
public:
    FileFrontEnd(Output output, const QString &path, bool debug, Prompter &prompter);

    bool written = false;

    bool showFilters(const ReportEntry &) override { return true; }
    bool choosePrinter() override { return false; }
    void showDebug(const QString &sql) override;
    void output(const std::shared_ptr<PreparedReport> &report) override;

private:
    Output m_output;
    QString m_path;
    bool m_debug;
    Prompter &m_prompter;
};

// Opens the installed report catalogue; throws std::runtime_error when it cannot be read.
void OpenCatalogue(ReportCatalogue &catalogue, bool insurance);

} // namespace fx::cli
