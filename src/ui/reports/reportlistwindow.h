#pragma once

#include "reports/reportcatalogue.h"
#include "ui/common/documentview.h"


#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace fx {
struct OpenFileState;
}

namespace fx::ui {

// "Reports": the catalogue by type, one tab each. Selecting a report shows its description;
// Display previews it, Print prints it, Excel extracts it, Filters (or a double-click) opens
// its parameter dialog without running it.
class ReportListWindow : public DocumentView
{
    Q_OBJECT

public:
    enum class Action { Display, Print, Excel, Filters };

    ReportListWindow(const ReportCatalogue &catalogue, const OpenFileState &state, QWidget *parent = nullptr);

    // What the buttons do; by default the desktop program's RunReport.
    std::function<void(Action, const QString &title)> onAction;

    // Opened with a report type (the Reports chooser's pick): shows that type's tab.
    void setArgument(const QVariant &argument) override;

    QTabWidget *tabs() const { return m_tabs; }
    QTableWidget *grid(int tab) const;
    // The titles a tab lists.
    QStringList titlesOnTab(const QString &type) const;
    QString selectedTitle() const;
    bool selectReport(const QString &title);

    QPushButton *displayButton() const { return m_display; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *excelButton() const { return m_excel; }
    QPushButton *filtersButton() const { return m_filters; }
    QLabel *descriptionLabel() const { return m_description; }

    // The entries a file shows on a tab: large-business reports only for a large business or a
    // year in which the pools apply.
    static bool appliesTo(const ReportEntry &entry, const OpenFileState &state);
    static bool poolsTabAvailable(const OpenFileState &state);

private:
    void refreshButtons();
    void act(Action action);

    const ReportCatalogue &m_catalogue;
    QTabWidget *m_tabs = nullptr;
    QList<QTableWidget *> m_grids;
    QLabel *m_description = nullptr;
    QPushButton *m_display = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_excel = nullptr;
    QPushButton *m_filters = nullptr;
};

} // namespace fx::ui
