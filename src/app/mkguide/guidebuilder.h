#pragma once

#include "store/userguide.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace fx {

// The user guide is Markdown in docs/guide/: "chapters.txt" names the chapter files in order.
// A heading may carry a section id, "## Asset List {#asset-list}", which Help opens. Two
// directives stand alone on a line:
//   <!-- include README.md "The command line" -->  the body of that "## " section of the file
//                                                   (relative to the repository root)
//   <!-- statutory tables -->                       the built-in statutory tables and sources
// Any other comment on a line of its own is a note for the guide's writers and is left out.

struct GuideHeading
{
    QString id; // empty for a heading without one
    QString title;
    int level = 1;
};

struct AssembledGuide
{
    QString markdown;                  // the whole guide, directives resolved, ids removed
    std::vector<GuideHeading> headings; // every heading in order
};

// Reads and joins the chapters. Nothing and `error` set on a missing file, an unknown
// directive or section, or an id used twice.
std::optional<AssembledGuide> AssembleGuide(const QString &guideFolder, const QString &repositoryRoot, QString *error);

// The statutory tables as Markdown: one table per data file with every period and its source.
QString StatutoryTablesMarkdown();

struct RenderedGuide
{
    QByteArray pdf;
    int pageCount = 0;
    std::vector<GuideSection> sections; // every heading with an id, at its page
};

// Lays the guide out on A4 pages (a title page, the contents, then the chapters, each chapter
// on a new page) and writes it as PDF.
std::optional<RenderedGuide> RenderGuide(const AssembledGuide &guide, const QString &version, QString *error);

// Assembles and renders the guide and writes the PDF and, beside it, its section index
// (UserGuideSectionsPath's format). Empty on success, else the reason.
QString BuildUserGuide(const QString &guideFolder, const QString &repositoryRoot, const QString &pdfPath,
                       const QString &sectionsPath, const QString &version);

} // namespace fx
