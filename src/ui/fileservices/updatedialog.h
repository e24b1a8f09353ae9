#pragma once

#include "fileservices/updatecheck.h"
#include "fileservices/updatepackage.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace fx {
class Prompter;
class SecretStore;
struct ShellSettings;
struct StartupSwitches;
} // namespace fx

namespace fx::ui {

// "Program Updates": downloads the update package and checks its signature; a verified
// package is saved and the user is told where. Nothing is installed or run.
class UpdateDownloadDialog : public QDialog
{
    Q_OBJECT

public:
    UpdateDownloadDialog(const UpdateSettings &settings, const NetworkOptions &network, bool skipDownload,
                         Prompter &prompter, QWidget *parent = nullptr);

    QListWidget *log() const { return m_log; }
    QProgressBar *bar() const { return m_bar; }
    QPushButton *downloadButton() const { return m_download; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Where the verified package was saved (empty until then).
    QString savedPath() const { return m_saved; }
    // Where packages are saved; the application-data folder's "qvupdate" unless set.
    void setFolder(const QString &folder) { m_folder = folder; }

    void download();

private:
    UpdateSettings m_settings;
    NetworkOptions m_network;
    bool m_skipDownload;
    Prompter &m_prompter;
    QString m_folder;
    QString m_saved;
    QListWidget *m_log = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_download = nullptr;
    QPushButton *m_cancel = nullptr;
};

// Runs the download dialog; true when a verified package was saved.
bool RunUpdateDownload(QWidget *parent, Prompter &prompter, const UpdateSettings &settings, const NetworkOptions &network,
                       bool skipDownload);

// The update check of the start-up (silent unless there is a new version) and of Setup >
// "Check for program updates" (every message): settings from the preferences, the proxy's
// password from the secret store. No address set: no request at all.
UpdateCheckResult RunUpdateCheck(QWidget *parent, Prompter &prompter, const ShellSettings &shell, SecretStore &secrets,
                                 const StartupSwitches &switches, bool interactive);

} // namespace fx::ui
