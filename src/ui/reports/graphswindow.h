#pragma once

#include "register/choosers.h"
#include "reports/graphdata.h"
#include "store/userguide.h"
#include "ui/common/documentview.h"

#include <QImage>

class QChart;
class QChartView;
class QBarSet;
class QComboBox;
class QLabel;
class QLineSeries;
class QPieSeries;

namespace fx {
class AssetFile;
class Prompter;
} // namespace fx

namespace fx::ui {

class ChooserField;
class FileChooser;

// "Graphs": a pie of asset values by group or card role, or a time line of acquisitions or
// disposals by month with their running total. Any change of a choice redraws the chart. The
// chart can be copied to the clipboard or saved as a PNG or SVG file.
class GraphsWindow : public DocumentView
{
    Q_OBJECT

public:
    static constexpr HelpTopic kHelpTopic = HelpTopic::Graphs;

    GraphsWindow(AssetFile &file, Prompter &prompter, FileChooser &files, QWidget *parent = nullptr);

    // The argument: the chart type (0 "Pie Chart", 1 "Time Line"); none takes the file's
    // remembered choice.
    void setArgument(const QVariant &argument) override;
    void refresh() override { redraw(); }

    ChartType chartType() const;
    void setChartType(ChartType type);
    // "Show Values:", "Display:" and "Time Span:" by index into their lists.
    void setShowValues(int index);
    void setDisplay(int index);
    void setTimeSpan(TimeSpan span);
    // The group or card of the time line's selection (0: none); redraws.
    void setSelected(std::int64_t key);
    // The date the time spans count back from (today unless a test fixes it).
    void setToday(Day today);

    QComboBox *chartTypeBox() const { return m_type; }
    QComboBox *showValuesBox() const { return m_values; }
    QComboBox *displayBox() const { return m_display; }
    QComboBox *timeSpanBox() const { return m_span; }
    QLabel *selectorLabel() const { return m_selectLabel; }
    ChooserField *selector() const { return m_selector; }
    QChart *chart() const;
    QChartView *chartView() const { return m_view; }
    // The series of the chart drawn last (nothing for the other type).
    QPieSeries *pieSeries() const { return m_pie; }
    QBarSet *barSet() const { return m_bars; }
    QLineSeries *totalSeries() const { return m_total; }

    // The chart as drawn, as an image.
    QImage chartImage() const;
    void copyToClipboard();
    // Saves the chart as PNG or, for a name ending in ".svg", as SVG. Empty on success, else
    // the reason (also shown).
    QString saveChart(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void typeChanged();
    void displayChanged();
    void redraw();
    void drawPie();
    void drawTimeLine();
    ChooserList selectorList() const;
    bool leaveSelector();
    void chooseSelection();
    void saveClicked();

    AssetFile &m_file;
    Prompter &m_prompter;
    FileChooser &m_files;
    Day m_today;
    std::int64_t m_selected = 0;
    bool m_filling = false;

    QComboBox *m_type = nullptr;
    QComboBox *m_values = nullptr;
    QComboBox *m_display = nullptr;
    QLabel *m_spanLabel = nullptr;
    QComboBox *m_span = nullptr;
    QLabel *m_selectLabel = nullptr;
    ChooserField *m_selector = nullptr;
    QChartView *m_view = nullptr;
    QPieSeries *m_pie = nullptr;
    QBarSet *m_bars = nullptr;
    QLineSeries *m_total = nullptr;
};

} // namespace fx::ui
