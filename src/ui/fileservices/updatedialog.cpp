/*
 * Runs the update check and the dialog that downloads an update package. RunUpdateCheck builds a
 * request from the stored settings and the running version. It asks for network options only when
 * the version-service address is usable, then passes download and wait-cursor callbacks to
 * CheckForUpdates. The download callback opens UpdateDownloadDialog. Its download() fetches the
 * package with progress shown and closes accepted only when the package was saved.
 */
#include "ui/fileservices/updatedialog.h"

#include "shell/shellsettings.h"
#include "shell/switches.h"
#include "store/prompter.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/waitcursor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx::ui {
namespace {

// A non-interactive check waits at most ten seconds for an answer.
constexpr int kStartupTimeoutMs = 10000;

} // namespace

UpdateDownloadDialog::UpdateDownloadDialog(const UpdateSettings &settings, const NetworkOptions &network, bool skipDownload,
                                           Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_network(network), m_skipDownload(skipDownload), m_prompter(prompter),
      m_folder(UpdatePackageFolder())
{
    setWindowTitle(QStringLiteral("Program Updates"));
    // The package is only saved: the text says so rather than promising an installation.
    auto *text = new QLabel(QStringLiteral("The latest program update will be downloaded to your computer and its "
                                           "signature checked. It is not installed: you install it when you are ready."),
                            this);
    text->setWordWrap(true);
    m_log = new QListWidget(this);
    m_log->addItem(QStringLiteral("New program update is available for download"));
    m_log->addItem(QStringLiteral("Press 'Download' button to start."));
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    auto *buttons = new QDialogButtonBox(this);
    m_download = buttons->addButton(QStringLiteral("&Download"), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    m_download->setDefault(true);
    connect(m_download, &QPushButton::clicked, this, &UpdateDownloadDialog::download);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(text);
    layout->addWidget(m_log, 1);
    layout->addWidget(m_bar);
    layout->addWidget(buttons);
    resize(480, 320);
}

void UpdateDownloadDialog::download()
{
    // Both buttons are disabled first, so neither can be pressed again during the download; every
    // path below ends the dialog with accept or reject.
    m_download->setEnabled(false);
    m_cancel->setEnabled(false);
    WaitCursor wait;
    // With the skip switch the dialog rejects without using the network, so RunUpdateDownload
    // returns false.
    if (m_skipDownload) {
        reject();
        return;
    }
    m_log->addItem(QStringLiteral("Downloading %1...").arg(UpdatePackageFileName(m_settings.package)));
    const UpdateDownload result =
        DownloadUpdatePackage(m_settings, m_network, m_folder, [this](qint64 received, qint64 total) {
            if (total > 0)
                m_bar->setValue(int(received * 100 / total));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    if (!result.saved) {
        m_log->addItem(QStringLiteral("Error downloading updates."));
        // A refused signature is reported as an error; any other failure as a warning.
        m_prompter.message(result.error, result.signatureRefused ? MessageKind::Error : MessageKind::Warning);
        reject();
        return;
    }
    m_bar->setValue(100);
    // The last log line is the "Downloading ..." entry added above, so " Done" completes it.
    QListWidgetItem *last = m_log->item(m_log->count() - 1);
    last->setText(last->text() + QStringLiteral(" Done"));
    m_saved = result.path;
    m_prompter.message(PackageSavedMessage(result.path));
    accept();
}

bool RunUpdateDownload(QWidget *parent, Prompter &prompter, const UpdateSettings &settings, const NetworkOptions &network,
                       bool skipDownload)
{
    UpdateDownloadDialog dialog(settings, network, skipDownload, prompter, parent);
    // Both an accepted dialog and a saved path are needed; the skip switch and failures give
    // false.
    return RunDialog(dialog) == QDialog::Accepted && !dialog.savedPath().isEmpty();
}

UpdateCheckResult RunUpdateCheck(QWidget *parent, Prompter &prompter, const ShellSettings &shell, SecretStore &secrets,
                                 const StartupSwitches &switches, bool interactive)
{
    UpdateCheckRequest request;
    request.interactive = interactive;
    request.settings = ReadUpdateSettings();
    request.programVersion = RunningProgramVersion();
    // Usable means a non-empty address for which UpdateAddressProblem reports nothing.
    const bool usable = !request.settings.versionService.isEmpty()
                        && UpdateAddressProblem(request.settings.versionService).isEmpty();
    if (!usable && !interactive)
        return UpdateCheckResult::NotConfigured; // no address: no request, not even for a proxy password
    // An interactive check with an unusable address still goes to CheckForUpdates, with default
    // network options and no proxy prompt.
    if (usable) {
        const std::optional<NetworkOptions> network = UpdateNetworkOptions(shell.proxy, secrets, prompter);
        // Without network options the check stops here and reports no answer.
        if (!network)
            return UpdateCheckResult::NoAnswer;
        request.network = *network;
    }
    // An interactive check keeps the timeout that came with the network options.
    if (!interactive)
        request.network.timeoutMs = kStartupTimeoutMs;
    // Captures request, parent, prompter and switches by reference. They stay valid because the
    // callback is used only inside CheckForUpdates, the last statement, and request.network
    // already holds the timeout set above.
    request.download = [&] {
        return RunUpdateDownload(parent, prompter, request.settings, request.network, switches.skipWebUpdateDownload);
    };
    // Override cursors stack in Qt, so each true call has to be matched by a false call to restore
    // the cursor.
    request.waiting = [](bool waiting) {
        if (waiting)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    return CheckForUpdates(request, prompter);
}

} // namespace fx::ui
