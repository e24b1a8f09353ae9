/*
 * Builds the Graphs window: combo boxes for chart type, values, display and time span, a selector
 * field for a time line's group or card, and a chart view drawn from the asset database. A chart
 * type change refills the value and display lists and resets the span, then runs displayChanged,
 * which clears the selection and calls redraw. redraw empties the chart and hands off to drawPie
 * or drawTimeLine, so m_pie, m_bars and m_total point only into the chart drawn last. chartImage
 * renders the view for the clipboard and PNG output, and saveChart writes PNG or SVG bytes through
 * WriteFileSafely, showing any failure through the prompter.
 */
#include "ui/reports/graphswindow.h"

#include "register/assetlistview.h"
#include "register/choosers.h"
#include "shell/textexport.h"
#include "store/codetables.h"
#include "store/assetfile.h"
#include "store/folders.h"
#include "store/prompter.h"
#include "store/safefile.h"
#include "ui/common/dialogbuttons.h"
#include "ui/common/filechooser.h"
#include "ui/common/help.h"
#include "ui/common/leavechecks.h"
#include "ui/common/waitcursor.h"
#include "ui/register/chooserwidgets.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QSvgGenerator>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace fx::ui {
namespace {

// A combo box given an object name for lookup and sized to its longest entry, so long captions are
// not clipped.
QComboBox *comboBox(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

// Signals are blocked so neither the clear nor the new index fires currentIndexChanged. Callers
// such as typeChanged draw once themselves afterwards instead of once per refilled box.
void refill(QComboBox *box, const QStringList &items)
{
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(0);
}

// Which cards a time line's "Display:" selects from; 0 for groups.
int cardTypeOf(TimeLineDisplay display)
{
    switch (display) {
    case TimeLineDisplay::Location:
        return CardLocation;
    case TimeLineDisplay::CostCentre:
        return CardCostCentre;
    case TimeLineDisplay::Vendor:
        return CardVendor;
    case TimeLineDisplay::Custodian:
        return CardCustodian;
    // AssetGroups lands here as 0. selectorList and the completion check for AssetGroups before
    // they ask for a card type.
    default:
        return 0;
    }
}

} // namespace

// m_today starts at the real date, so time spans count back from it until setToday changes it. The
// constructor wires each choice to its handler before the first fill. It then selects the file's
// remembered chart type with m_type blocked and calls typeChanged once to fill the dependent lists
// and draw.
GraphsWindow::GraphsWindow(AssetFile &file, Prompter &prompter, FileChooser &files, QWidget *parent)
    : DocumentView(parent), m_file(file), m_prompter(prompter), m_files(files), m_today(Day::today())
{
    setWindowTitle(QStringLiteral("Graphs"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_type = comboBox(this, "cboChartType");
    m_type->addItems(ChartTypeCaptions());
    m_values = comboBox(this, "cboShowValues");
    m_display = comboBox(this, "cboDisplay");
    m_span = comboBox(this, "cboTimeSpan");
    m_span->addItems(TimeSpanCaptions());
    m_selector = new ChooserField(this);
    m_selector->lineEdit()->setObjectName(QStringLiteral("txtSelect"));
    // The width of 30 'M' characters in the current font leaves room for long group or card names.
    m_selector->setMinimumWidth(m_selector->fontMetrics().horizontalAdvance(QString(30, u'M')));

    auto *controls = new QGridLayout;
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    controls->addWidget(label(QStringLiteral("&Chart Type:"), m_type), 0, 0);
    controls->addWidget(m_type, 0, 1);
    controls->addWidget(label(QStringLiteral("Show &Values:"), m_values), 1, 0);
    controls->addWidget(m_values, 1, 1);
    controls->addWidget(label(QStringLiteral("&Display:"), m_display), 0, 2);
    controls->addWidget(m_display, 0, 3);
    m_spanLabel = label(QStringLiteral("&Time Span:"), m_span);
    controls->addWidget(m_spanLabel, 1, 2);
    controls->addWidget(m_span, 1, 3);
    // The caption stays empty here. displayChanged later sets it to the chosen display's name, for
    // example "Select Location:".
    m_selectLabel = label(QString(), m_selector->lineEdit());
    m_selectLabel->setObjectName(QStringLiteral("lblSelect"));
    controls->addWidget(m_selectLabel, 2, 2);
    controls->addWidget(m_selector, 2, 3);
    // Column 4 takes the spare width, which keeps the controls packed at the left. Column 1 is
    // held at 320 pixels.
    controls->setColumnStretch(4, 1);
    controls->setColumnMinimumWidth(1, 320);

    m_view = new QChartView(new QChart, this);
    m_view->setObjectName(QStringLiteral("chart"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumSize(640, 380);

    QPushButton *copy = MakeButton(this, "cmdCopy", QStringLiteral("Cop&y"));
    QPushButton *save = MakeButton(this, "cmdSave", QStringLiteral("&Save As..."));
    QPushButton *help = MakeButton(this, "cmdHelp", QStringLiteral("&Help"));
    QPushButton *close = MakeButton(this, "cmdClose", QStringLiteral("Cl&ose"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(m_view, 1);
    layout->addLayout(MakeButtonRow({copy, save}, {help, close}));

    // When focus leaves the selector's edit, leaveSelector runs; its false result comes from
    // LeaveListField.
    auto *checks = new LeaveChecks(this, &m_prompter);
    checks->skipTowards(close);
    checks->add(m_selector->lineEdit(), [this] { return leaveSelector(); });
    // For the AssetGroups display a typed prefix is completed from group names, otherwise from
    // cards of the display's card type. An empty string means there was no match.
    m_selector->setCompletion([this](const QString &typed) {
        const auto display = TimeLineDisplay(m_display->currentIndex());
        const auto hit = display == TimeLineDisplay::AssetGroups ? FindGroupByName(m_file.db(), typed)
                                                                 : FindCardByName(m_file.db(), cardTypeOf(display), typed);
        return hit ? hit->text : QString();
    });
    connect(m_selector, &ChooserField::chooserRequested, this, &GraphsWindow::chooseSelection);
    connect(m_type, &QComboBox::currentIndexChanged, this, &GraphsWindow::typeChanged);
    connect(m_values, &QComboBox::currentIndexChanged, this, &GraphsWindow::redraw);
    connect(m_display, &QComboBox::currentIndexChanged, this, &GraphsWindow::displayChanged);
    connect(m_span, &QComboBox::currentIndexChanged, this, &GraphsWindow::redraw);
    connect(copy, &QPushButton::clicked, this, &GraphsWindow::copyToClipboard);
    connect(save, &QPushButton::clicked, this, &GraphsWindow::saveClicked);
    connect(help, &QPushButton::clicked, this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    connect(close, &QPushButton::clicked, this, &GraphsWindow::closeView);
    InstallHelpKey(this, [this] { OpenHelp(m_prompter, kHelpTopic); });
    resize(980, 620);
    {
        const QSignalBlocker block(m_type);
        setChartType(ChartType(std::clamp(file.settings().graphsChoice, 0, 1)));
    }
    typeChanged();
}

void GraphsWindow::setArgument(const QVariant &argument)
{
    // An invalid variant keeps the current type. A valid one is clamped but not blocked, so a
    // changed index runs typeChanged through the signal.
    if (argument.isValid())
        setChartType(ChartType(std::clamp(argument.toInt(), 0, 1)));
}

ChartType GraphsWindow::chartType() const
{
    // currentIndex is -1 on an empty box; std::max turns that into the first type. The draw
    // methods use the same guard for their boxes.
    return ChartType(std::max(m_type->currentIndex(), 0));
}

void GraphsWindow::setChartType(ChartType type)
{
    m_type->setCurrentIndex(int(type));
}

void GraphsWindow::setShowValues(int index)
{
    m_values->setCurrentIndex(index);
}

void GraphsWindow::setDisplay(int index)
{
    m_display->setCurrentIndex(index);
}

void GraphsWindow::setTimeSpan(TimeSpan span)
{
    m_span->setCurrentIndex(int(span));
}

// m_selected takes the key even when it is not in the current display's list; in that case the
// field shows blank text. The chart is redrawn either way.
void GraphsWindow::setSelected(std::int64_t key)
{
    m_selected = key;
    const ChooserList list = selectorList();
    const int row = ChooserRowOfKey(list, key);
    m_selector->setText(row >= 0 ? list.rows[std::size_t(row)].text : QString());
    redraw();
}

void GraphsWindow::setToday(Day today)
{
    m_today = today;
    redraw();
}

// Pie value captions depend on the financial year start. The span is reset quietly and hidden for
// pies, and displayChanged then does the only redraw, because refill blocks the other boxes'
// signals.
void GraphsWindow::typeChanged()
{
    const bool pie = chartType() == ChartType::Pie;
    refill(m_values, pie ? PieValueCaptions(m_file.state().FinYearStart) : TimeLineValueCaptions());
    refill(m_display, pie ? PieDisplayCaptions() : TimeLineDisplayCaptions());
    {
        const QSignalBlocker block(m_span);
        m_span->setCurrentIndex(0);
    }
    m_spanLabel->setVisible(!pie);
    m_span->setVisible(!pie);
    displayChanged();
}

void GraphsWindow::displayChanged()
{
    // A new display starts without a selection.
    m_selected = 0;
    m_selector->setText(QString());
    // Only time lines offer a selector, and display index 0 never shows one.
    const bool selecting = chartType() == ChartType::TimeLine && m_display->currentIndex() > 0;
    m_selectLabel->setText(selecting ? QStringLiteral("Select ") + m_display->currentText() + QLatin1Char(':') : QString());
    m_selectLabel->setVisible(selecting);
    m_selector->setVisible(selecting);
    redraw();
}

ChooserList GraphsWindow::selectorList() const
{
    const auto display = TimeLineDisplay(m_display->currentIndex());
    return display == TimeLineDisplay::AssetGroups ? GroupChooserList(m_file.db())
                                                   : CardChooserList(m_file.db(), cardTypeOf(display));
}

// LeaveListField may rewrite m_selected from the typed text; a false result refuses the focus
// move. The chart is redrawn only when the key changed, so merely passing through the field does
// not reload data.
bool GraphsWindow::leaveSelector()
{
    const std::int64_t before = m_selected;
    if (!LeaveListField(this, m_prompter, m_selector, selectorList(), m_selected))
        return false;
    if (m_selected != before)
        redraw();
    return true;
}

void GraphsWindow::chooseSelection()
{
    // The chart is redrawn only when ChooseListEntry reports that an entry was chosen.
    if (ChooseListEntry(this, m_prompter, m_selector, selectorList(), m_selected))
        redraw();
}

QChart *GraphsWindow::chart() const
{
    return m_view->chart();
}

void GraphsWindow::redraw()
{
    // m_display stays empty until typeChanged first fills it, so any redraw before then draws
    // nothing.
    if (m_display->count() == 0)
        return;
    const WaitCursor wait;
    QChart *c = chart();
    // removeAllSeries deletes the series objects, which would leave m_pie, m_bars and m_total
    // dangling; they are nulled below. Axes stay on the chart after series removal, so they are
    // removed too, or each time line would add another pair.
    c->removeAllSeries();
    for (QAbstractAxis *axis : c->axes())
        c->removeAxis(axis);
    m_pie = nullptr;
    m_bars = nullptr;
    m_total = nullptr;
    if (chartType() == ChartType::Pie)
        drawPie();
    else
        drawTimeLine();
}

void GraphsWindow::drawPie()
{
    // The legend sits at the right, and the title joins the two captions, e.g. "Display: Value".
    const auto which = PieValue(std::max(m_values->currentIndex(), 0));
    m_pie = new QPieSeries;
    m_pie->setPieSize(0.6); // room for the labels beside the pie
    for (const PieSlice &s : LoadPieSlices(m_file.db(), PieDisplay(std::max(m_display->currentIndex(), 0))))
        m_pie->append(PieSliceLabel(s, which), s.value(which).toDouble());
    // Labels of thin slices would print over each other; the legend names every slice.
    for (QPieSlice *slice : m_pie->slices())
        slice->setLabelVisible(slice->percentage() >= 0.03);
    QChart *c = chart();
    c->addSeries(m_pie);
    c->setTitle(m_display->currentText() + QStringLiteral(": ") + m_values->currentText());
    c->legend()->setVisible(true);
    c->legend()->setAlignment(Qt::AlignRight);
}

void GraphsWindow::drawTimeLine()
{
    const auto display = TimeLineDisplay(std::max(m_display->currentIndex(), 0));
    // Until a group or card is chosen the time line shows every asset.
    const std::vector<TimeLineMonth> months =
        LoadTimeLineMonths(m_file.db(), m_selected != 0 ? display : TimeLineDisplay::AllAssets, m_selected);
    const OpenFileState &state = m_file.state();
    const TimeLinePeriod period =
        TimeLinePeriodFor(TimeSpan(std::max(m_span->currentIndex(), 0)), state.FinYearStart, state.FinYearEnd, m_today);
    const std::vector<TimeLinePoint> points =
        TimeLinePoints(months, TimeLineValue(std::max(m_values->currentIndex(), 0)), period);

    m_bars = new QBarSet(m_values->currentText());
    m_total = new QLineSeries;
    m_total->setName(QStringLiteral("Running Total"));
    QStringList labels;
    double top = 0;
    // Each point adds a bar, a running-total point at x = i that lines up with category i, and a
    // category label. top tracks the larger of the values and totals, so neither the bars nor the
    // line are cut off.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TimeLinePoint &p = points[i];
        *m_bars << p.value.toDouble();
        m_total->append(double(i), p.runningTotal.toDouble());
        labels << p.label;
        top = std::max({top, p.value.toDouble(), p.runningTotal.toDouble()});
    }
    auto *bars = new QBarSeries;
    bars->append(m_bars);
    QChart *c = chart();
    c->addSeries(bars);
    c->addSeries(m_total);
    auto *x = new QBarCategoryAxis;
    x->append(labels);
    auto *y = new QValueAxis;
    // The 1.05 factor adds 5% headroom: a top of 2000 gives 2100 before applyNiceNumbers rounds
    // it. When no value is positive, the range 0..1 keeps the axis valid. Labels show whole
    // dollars.
    y->setRange(0, top > 0 ? top * 1.05 : 1);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("$%.0f"));
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    // Both series attach to both axes, so the bars and the running-total line share one scale.
    for (QAbstractSeries *series : {static_cast<QAbstractSeries *>(bars), static_cast<QAbstractSeries *>(m_total)}) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    QString title = m_values->currentText() + QStringLiteral(": ") + m_span->currentText();
    if (m_selected != 0)
        title += QStringLiteral(" (") + m_selector->text() + QLatin1Char(')');
    c->setTitle(title);
    c->legend()->setVisible(true);
    c->legend()->setAlignment(Qt::AlignBottom);
}

QImage GraphsWindow::chartImage() const
{
    // The image is at least 640 by 380 even when the view is smaller. The white fill gives a plain
    // background where the render leaves pixels untouched.
    const QSize size = m_view->size().expandedTo(QSize(640, 380));
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    m_view->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), m_view->viewport()->rect());
    return image;
}

void GraphsWindow::copyToClipboard()
{
    QApplication::clipboard()->setImage(chartImage());
}

// The chart is rendered into memory first, so the file is written once, through WriteFileSafely. A
// name ending in ".svg" in any letter case gets SVG; every other name gets PNG. Empty bytes count
// as a drawing failure and are reported without touching the file. The returned message starts
// with the target path.
QString GraphsWindow::saveChart(const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        const QSize size = m_view->size().expandedTo(QSize(640, 380));
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(windowTitle());
        QPainter painter(&svg);
        m_view->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), m_view->viewport()->rect());
        painter.end();
    } else if (!chartImage().save(&buffer, "PNG")) {
        bytes.clear();
    }
    QString error = bytes.isEmpty() ? QStringLiteral("the picture could not be drawn") : WriteFileSafely(path, bytes);
    if (!error.isEmpty()) {
        error = QStringLiteral("The graph could not be saved to ") + path + QStringLiteral(":\n") + error;
        m_prompter.message(error, MessageKind::Error);
    }
    return error;
}

void GraphsWindow::saveClicked()
{
    const auto path = m_files.saveFile(this, QStringLiteral("Save Graph As"), DocumentsFolder(), QStringLiteral("Graph.png"),
                                       QStringLiteral("PNG picture (*.png)|*.png|SVG drawing (*.svg)|*.svg"),
                                       QStringLiteral("png"));
    // No path or an empty path means the save dialog was cancelled.
    if (!path || path->isEmpty())
        return;
    // Any answer other than Yes to the overwrite question leaves an existing file as it is.
    if (QFileInfo::exists(*path) && m_prompter.question(ExportOverwriteQuestion(), Buttons::YesNo) != Answer::Yes)
        return;
    saveChart(*path);
}

void GraphsWindow::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape closes the window. Escape with a modifier, like any other key, goes to
    // DocumentView.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeView();
        return;
    }
    DocumentView::keyPressEvent(event);
}

} // namespace fx::ui
