#pragma once

#include "reports/reportcatalogue.h"

#include <QString>

namespace fx {

// One report as its readable source file under resources/reports/ describes it:
//
//   [Report]                      the row's fields, one "Name: value" per line
//   Title: Asset List
//   Type: Asset
//   Description: ...
//   Header: Asset List            the printed title (Report_Header)
//   LargeBusiness: No
//   Ask: SelectedGroup SelectedAsset   prompt flags by name, blank-separated
//   SpecialCase: 1                optional; 0 or missing = none
//   ReportLevels: 3               optional
//   [SQL]                         Report_SQL_Report
//   [Excel]                       Report_SQL_Excel (optional)
//   [Subreport 1], [Subreport 2]  the linked sub-report queries (optional)
//   [Layout]                      the layout document (JSON), Report_Template
//
// Lines starting with "#" in the [Report] section are comments.
struct ReportSource
{
    ReportEntry entry;
    ReportRow row;
};

// Parses one source text; on a mistake returns nothing and sets `error`.
std::optional<ReportSource> ParseReportSource(const QString &text, QString *error);

// Builds the catalogue file at `outputPath` from every "*.report" file of `sourceFolder`
// (in file-name order, which becomes the table order). Returns an error text, or an empty
// text on success.
QString BuildReportCatalogue(const QString &sourceFolder, const QString &outputPath, const QString &version);

} // namespace fx
