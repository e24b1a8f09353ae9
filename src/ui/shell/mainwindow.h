#pragma once

#include <QMainWindow>

#include <memory>

class QLabel;
class QMenu;
class QMdiArea;

namespace fx {
class AssetFile;
}

namespace fx::ui {

// The program's main window: the document area and the status bar with its panels.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QMdiArea *documentArea() const { return m_mdi; }
    AssetFile *assetFile() const { return m_file.get(); }

    // Opens a file through all its gates; false when it was refused.
    bool openAssetFile(const QString &path);
    void refreshStatusBar();

private:
    QMdiArea *m_mdi = nullptr;
    QLabel *m_yearPanel = nullptr;
    QLabel *m_filePanel = nullptr;
    QLabel *m_thirdPanel = nullptr;
    QMenu *m_reportsMenu = nullptr;
    std::unique_ptr<AssetFile> m_file;
};

} // namespace fx::ui
