/*
 * Exports a paged report in a chosen format and delivers it to a disk file, to the program that
 * opens it, or to a new mail message. ExportReportTo does the work and takes its file chooser,
 * opener and mailer as an ExportServices value. DesktopExportServices supplies the real ones,
 * while other callers can pass their own. The dialog only offers the format and destination lists
 * and calls ExportReportTo on OK, closing only when at least one file was written.
 */
#include "ui/reports/exportreportdialog.h"

#include "ui/common/dialogrunner.h"
#include "reports/renderer.h"
#include "reports/reportrunner.h"
#include "store/folders.h"
#include "store/prompter.h"
#include "ui/common/dialogprompter.h"
#include "ui/common/help.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace fx::ui {

namespace {

// A title made safe as a file name.
QString fileNameOf(const QString &title)
{
    // Each listed character becomes a dash, e.g. "Due: A/B" becomes "Due- A-B". A title that is
    // empty after trimming becomes "Report".
    QString name = title;
    for (QChar bad : {u'/', u'\\', u':', u'*', u'?', u'"', u'<', u'>', u'|'})
        name.replace(bad, u'-');
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("Report") : name;
}

} // namespace

ExportServices DesktopExportServices(QWidget *parent)
{
    ExportServices s;
    s.chooseFile = [parent](const QString &folder, const QString &name, const QString &filter, const QString &suffix,
                            const QString &title) {
        // A dialog object is used rather than a static getter so that the default suffix and the
        // overwrite option can be set before RunDialog shows it.
        QFileDialog dialog(parent, title, folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        // The overwrite question is the program's own.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.selectFile(name);
        // Cancel or an empty selection gives an empty path, which ExportReportTo treats as Cancel.
        if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    };
    s.openFile = [](const QString &path) { return OpenDocument(path); };
    s.mailFile = [](const QString &path, const QString &subject) {
        QUrl mail(QStringLiteral("mailto:"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("subject"), subject);
        // Mail programs differ in the name they read the attachment from.
        query.addQueryItem(QStringLiteral("attach"), path);
        // The "attach" item carries the plain path and "attachment" carries a file URL. The
        // subject is whatever the caller passes, which here is the report title.
        query.addQueryItem(QStringLiteral("attachment"), QUrl::fromLocalFile(path).toString());
        mail.setQuery(query);
        // ExportReportTo reads a false result as "no mail program could be started".
        return OpenUrl(mail);
    };
    return s;
}

QStringList ExportReportTo(const PreparedReport &report, const ReportBody &body, const PagedReport &pages,
                           ReportExportFormat format, ExportDestination destination, int hostNumber, Prompter &prompter,
                           const ExportServices &services)
{
    const ExportFormatInfo &info = ExportFormatInfoOf(format);
    const QString baseName = fileNameOf(report.title());
    QString path;
    if (destination == ExportDestination::DiskFile) {
        // Offers the Documents folder, falling back to the home folder when the platform reports
        // none.
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty())
            folder = QDir::homePath();
        const QString filter = QStringLiteral("%1 (*%2)").arg(info.entry, info.extension);
        // The extension includes its dot. With ".pdf", for example, the filter pattern is "*.pdf"
        // and mid(1) gives "pdf" as the default suffix.
        path = services.chooseFile ? services.chooseFile(folder, baseName + info.extension, filter, info.extension.mid(1),
                                                          QStringLiteral("Export report to ..."))
                                   : QString();
        if (path.isEmpty())
            return {};
        if (QFileInfo(path).suffix().isEmpty())
            path += info.extension;
        // The chooser was told not to ask about overwriting, so this is the single confirmation.
        // Any answer but Yes abandons the export with nothing written.
        if (QFileInfo::exists(path) &&
            prompter.question(QStringLiteral("The file you have selected already exists.\nSelect YES if you want to overwrite "
                                             "existing file, otherwise press NO."),
                              Buttons::YesNo) != Answer::Yes)
            return {};
    } else {
        // Application and Email write into a temporary folder named from the host number, without
        // asking. The name is appended to TempFolder's result with no separator added.
        path = TempFolder(QString::number(hostNumber)) + baseName + info.extension;
    }
    QString error;
    // ExportReport can return several files, and the first one is reported, opened or mailed. An
    // empty list means failure, with the reason in error.
    const QStringList written = ExportReport(report, body, pages, format, path, &error);
    if (written.isEmpty()) {
        prompter.message(QStringLiteral("The report could not be saved to %1.\n%2").arg(QDir::toNativeSeparators(path), error),
                         MessageKind::Error);
        return {};
    }
    if (destination == ExportDestination::DiskFile) {
        prompter.message(QStringLiteral("The report was saved to %1.").arg(QDir::toNativeSeparators(written.first())),
                         MessageKind::Information);
    } else if (destination == ExportDestination::Application) {
        // A missing opener counts as a failed open. The file stays written and the user is told
        // where it is.
        if (!services.openFile || !services.openFile(written.first()))
            prompter.message(QStringLiteral("The report was saved to %1, but no program could be found to open it.")
                                 .arg(QDir::toNativeSeparators(written.first())),
                             MessageKind::Warning);
    } else if (destination == ExportDestination::Email) {
        // A missing mailer counts as a failed mail. The file stays written so it can be attached
        // by hand.
        if (!services.mailFile || !services.mailFile(written.first(), report.title()))
            prompter.message(QStringLiteral("The report was saved to %1, but no mail program could be started. Attach the file "
                                            "to a message yourself.")
                                 .arg(QDir::toNativeSeparators(written.first())),
                             MessageKind::Warning);
    }
    // Returns the written files on success. An empty list on Cancel, a declined overwrite or a
    // failure keeps the dialog open.
    return written;
}

QStringList ExportReportDialog::destinationEntries()
{
    return {QStringLiteral("Disk File"), QStringLiteral("Application"), QStringLiteral("Email")};
}

ExportReportDialog::ExportReportDialog(const PreparedReport &report, const ReportBody &body, const PagedReport &pages,
                                       int hostNumber, QWidget *parent)
    : QDialog(parent), m_report(report), m_body(body), m_pages(pages), m_hostNumber(hostNumber)
{
    setWindowTitle(QStringLiteral("Export Report"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Select Report Format and Export Destination"), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    layout->addWidget(heading);
    auto *form = new QFormLayout;
    m_format = new QComboBox(this);
    for (const ExportFormatInfo &info : ExportFormats())
        m_format->addItem(info.entry, int(info.format));
    m_destination = new QComboBox(this);
    m_destination->addItems(destinationEntries());
    form->addRow(QStringLiteral("Format:"), m_format);
    form->addRow(QStringLiteral("Destination:"), m_destination);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ExportReportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ExportReportDialog::accept()
{
    DialogPrompter prompter(this);
    const auto format = ReportExportFormat(m_format->currentData().toInt());
    // The destination index is cast straight to ExportDestination, so destinationEntries must keep
    // Disk File, Application and Email in enum order.
    const auto destination = ExportDestination(m_destination->currentIndex());
    const QStringList written =
        ExportReportTo(m_report, m_body, m_pages, format, destination, m_hostNumber, prompter, DesktopExportServices(this));
    if (!written.isEmpty())
        QDialog::accept();
}

} // namespace fx::ui
