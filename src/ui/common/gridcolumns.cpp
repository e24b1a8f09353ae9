/*
 * Fits table-view columns to their content and to the view, keeps widths the user drags in the
 * settings store, and right-aligns cells that read as amounts. SetUpGridColumns attaches one
 * GridColumnKeeper per view, found again by its object name, and swaps a plain QStyledItemDelegate
 * for GridItemDelegate. The keeper gathers model changes, resizes and shows into one deferred
 * fit(). fit() starts from saved or content widths and may first widen the enclosing document
 * window once. It then shrinks the widest text columns or gives the spare room to one column.
 * Saved widths are keyed by window caption, grid object name and column header.
 */
#include "ui/common/gridcolumns.h"

#include "store/codetables.h"
#include "store/money.h"
#include "store/settings.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <numeric>

namespace fx::ui {
namespace {

// Settings group of remembered widths; each value is named "caption|grid name|header".
const QString kGridColumnsKey = QStringLiteral("SOFTWARE/Tesmoor Software Solutions/Fixarium Pro v4/Grid Columns");
// A text column given way to keeps at least this much of its content in view.
constexpr int kNarrowestText = 120;

// Watches one grid: fits its columns when its rows or its size change and remembers the
// widths the user drags.
class GridColumnKeeper : public QObject
{
public:
    // The keeper is a child of the view, so it goes when the view does. The filters watch viewport
    // resizes, the view's show and mouse presses on the header.
    explicit GridColumnKeeper(QTableView *view) : QObject(view), m_view(view)
    {
        setObjectName(QStringLiteral("gridColumnKeeper"));
        QHeaderView *header = view->horizontalHeader();
        // A change in section count is taken as a cue that the model may have been replaced.
        connect(header, &QHeaderView::sectionCountChanged, this, [this] { watchModel(); });
        connect(header, &QHeaderView::sectionResized, this, &GridColumnKeeper::sectionResized);
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
        header->viewport()->installEventFilter(this);
        watchModel();
    }

    void fit()
    {
        // Cleared first so that changes arriving after this point schedule a fresh fit.
        m_pending = false;
        QAbstractItemModel *model = m_view->model();
        QHeaderView *header = m_view->horizontalHeader();
        if (!model || model->columnCount() == 0)
            return;
        // Set while this code resizes sections, so sectionResized does not store them as user
        // widths.
        m_fitting = true;
        header->setStretchLastSection(false);
        const int columns = model->columnCount();
        const QAbstractItemView *asView = m_view;
        const QString window = windowKey();
        struct Want
        {
            int column;
            int width;
            int least; // the header's own width
            bool flexible;
        };
        std::vector<Want> wants;
        int fixed = 0;
        for (int c = 0; c < columns; ++c) {
            if (header->isSectionHidden(c))
                continue;
            // Fixed columns keep their size and only take room from the rest.
            if (header->sectionResizeMode(c) == QHeaderView::Fixed) {
                fixed += header->sectionSize(c);
                continue;
            }
            header->setSectionResizeMode(c, QHeaderView::Interactive);
            const int least = header->sectionSizeHint(c);
            const int saved = savedWidth(window, c);
            if (saved > 0) {
                // A saved width is kept as it is: not flexible, so it never shrinks or takes spare
                // room.
                wants.push_back({c, saved, std::min(saved, least), false});
                continue;
            }
            const int content = std::max(least, asView->sizeHintForColumn(c));
            // Amount columns are never flexible, so only text columns give way or take spare room.
            wants.push_back({c, content, least, !isAmountColumn(c)});
        }
        if (wants.empty()) {
            m_fitting = false;
            return;
        }
        const int room = m_view->viewport()->width() - fixed;
        int total = std::accumulate(wants.begin(), wants.end(), 0, [](int sum, const Want &w) { return sum + w.width; });
        // growWindow is true only when the window was resized; the resulting viewport Resize
        // schedules another fit, so this pass stops.
        if (total > room && growWindow(total - room)) {
            m_fitting = false;
            return; // the grid fits again at its new size
        }
        // Too wide for the grid: the widest text columns give way, down to their header or a
        // readable width.
        while (total > room) {
            // Example: room 500; text A 400 wide (least 80), text B 250 (least 60), amount C 100.
            // The total is 750 and the excess 250. A can give 400-120=280 and B 130, so A gives
            // 250 and becomes 150. When no column can give, the loop stops and the columns stay
            // wider than the viewport.
            auto widest = std::max_element(wants.begin(), wants.end(), [](const Want &a, const Want &b) {
                const int roomA = a.flexible ? a.width - std::max(a.least, kNarrowestText) : 0;
                const int roomB = b.flexible ? b.width - std::max(b.least, kNarrowestText) : 0;
                return roomA < roomB;
            });
            const int canGive = widest->flexible ? widest->width - std::max(widest->least, kNarrowestText) : 0;
            if (canGive <= 0)
                break;
            const int give = std::min(canGive, total - room);
            widest->width -= give;
            total -= give;
        }
        // Room to spare: the widest text column takes it, else the last column.
        if (total < room) {
            auto taker = std::max_element(wants.begin(), wants.end(), [](const Want &a, const Want &b) {
                // Columns that are not flexible rank -1, so any text column wins. With none, the
                // last visible non-fixed column takes the spare room.
                return (a.flexible ? a.width : -1) < (b.flexible ? b.width : -1);
            });
            if (!taker->flexible)
                taker = wants.end() - 1;
            taker->width += room - total;
        }
        for (const Want &w : wants)
            header->resizeSection(w.column, w.width);
        m_fitting = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((watched == m_view->viewport() && event->type() == QEvent::Resize) ||
            (watched == m_view && event->type() == QEvent::Show))
            schedule();
        // A section resized between a press and a release on the header is the user's doing.
        if (watched == m_view->horizontalHeader()->viewport()) {
            // A double-click on a section edge also resizes, so it counts as the user's doing too.
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
                m_userResizing = true;
            else if (event->type() == QEvent::MouseButtonRelease)
                m_userResizing = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Once, when the grid first fits in a document window: the window widens (within the
    // document area) so the columns need not give way.
    bool growWindow(int wanted)
    {
        // Only a visible view uses up the one attempt; after it, later fits never grow the window
        // again, even when this attempt failed.
        if (m_grown || !m_view->isVisible())
            return false;
        m_grown = true;
        QMdiSubWindow *sub = nullptr;
        // The nearest QMdiSubWindow among the ancestors.
        for (QWidget *w = m_view->parentWidget(); w && !sub; w = w->parentWidget())
            sub = qobject_cast<QMdiSubWindow *>(w);
        QMdiArea *area = sub ? sub->mdiArea() : nullptr;
        if (!area || sub->isMaximized() || sub->isMinimized())
            return false;
        const int areaWidth = area->viewport()->width();
        const int grow = std::min(wanted, areaWidth - sub->width());
        if (grow <= 0)
            return false;
        // Example: area 1000, window 700 wide at x 400, wanted 250. Then grow = min(250, 300) =
        // 250 and x = min(400, 50) = 50, so the window moves left to keep its right edge inside
        // the area.
        const int x = std::min(sub->x(), areaWidth - sub->width() - grow);
        sub->setGeometry(std::max(0, x), sub->y(), sub->width() + grow, sub->height());
        return true;
    }

    void watchModel()
    {
        QAbstractItemModel *model = m_view->model();
        // Signals are rewired only for a different model; the QPointer becomes null if the old
        // model is destroyed.
        if (model != m_model) {
            if (m_model)
                disconnect(m_model, nullptr, this, nullptr);
            m_model = model;
            if (model) {
                connect(model, &QAbstractItemModel::modelReset, this, &GridColumnKeeper::schedule);
                connect(model, &QAbstractItemModel::layoutChanged, this, &GridColumnKeeper::schedule);
                connect(model, &QAbstractItemModel::rowsInserted, this, &GridColumnKeeper::schedule);
                connect(model, &QAbstractItemModel::rowsRemoved, this, &GridColumnKeeper::schedule);
                connect(model, &QAbstractItemModel::dataChanged, this, &GridColumnKeeper::schedule);
                connect(model, &QAbstractItemModel::headerDataChanged, this, &GridColumnKeeper::schedule);
            }
        }
        schedule();
    }

    void schedule()
    {
        // Many signals in a row collapse into one fit on the next event-loop turn.
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, &GridColumnKeeper::fit);
    }

    // A column whose filled cells are all amounts.
    bool isAmountColumn(int column) const
    {
        const QAbstractItemModel *model = m_view->model();
        bool any = false;
        // Only the first 200 rows are sampled, and empty cells are skipped. A column with no
        // filled cells is not an amount column.
        for (int r = 0, n = std::min(model->rowCount(), 200); r < n; ++r) {
            const QString text = model->index(r, column).data().toString();
            if (text.isEmpty())
                continue;
            if (!IsAmountText(text))
                return false;
            any = true;
        }
        return any;
    }

    // Only a width dragged by the user is remembered; the program's own sizing is not.
    void sectionResized(int column, int, int newSize)
    {
        // Resizes made by fit() or without a mouse press on the header are not stored.
        if (m_fitting || !m_userResizing)
            return;
        const QString window = windowKey();
        // A grid with no caption to key on keeps nothing.
        if (!window.isEmpty())
            WriteSettingText(kGridColumnsKey, window + u'|' + headerText(column), QString::number(newSize));
    }

    int savedWidth(const QString &window, int column) const
    {
        // Without a caption the result is 0, which fit() reads as no saved width, as it does any
        // value of 0 or less.
        return window.isEmpty() ? 0 : ReadSettingInt(kGridColumnsKey, window + u'|' + headerText(column));
    }

    QString headerText(int column) const
    {
        const QString text = m_view->model()->headerData(column, Qt::Horizontal).toString();
        // An untitled column falls back to its index, so its key stays distinct.
        return text.isEmpty() ? QString::number(column) : text;
    }

    // The window the grid belongs to (its document window's caption) and the grid's name.
    QString windowKey() const
    {
        QString caption;
        for (const QWidget *w = m_view; w; w = w->parentWidget()) {
            // The title comes from the first document window or top-level window up the chain.
            if (qobject_cast<const QMdiSubWindow *>(w) || w->isWindow()) {
                caption = w->windowTitle();
                break;
            }
        }
        if (caption.isEmpty())
            return QString();
        // '/', '\' and '|' are removed so the caption cannot split the settings path or clash with
        // the '|' joiner.
        caption.remove(u'/').remove(u'\\').remove(u'|');
        return caption + u'|' + m_view->objectName();
    }

    QTableView *m_view;
    QPointer<QAbstractItemModel> m_model;
    bool m_fitting = false;
    bool m_pending = false;
    bool m_userResizing = false;
    bool m_grown = false;
};

} // namespace

bool IsAmountText(const QString &text)
{
    static const QRegularExpression amount(
        QStringLiteral("^\\(?-?\\$?\\s?-?(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d{1,4})?\\)?( ?(CR|DR|Cr|Dr))?$"));
    const QString t = text.trimmed();
    // Without '$' or '.', text is not an amount, so "42" and "1,000" are plain. "$1,234.50",
    // "(12.5) CR" and "-$3" match the pattern.
    if (!t.contains(u'$') && !t.contains(u'.'))
        return false;
    return amount.match(t).hasMatch();
}

void GridItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The amount alignment applies only when the model gives no alignment of its own.
    if (!index.data(Qt::TextAlignmentRole).isValid() && IsAmountText(option->text))
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    // Selected cells draw their text in the highlighted-text colour.
    if (option->state & QStyle::State_Selected)
        option->palette.setBrush(QPalette::Text, option->palette.brush(QPalette::HighlightedText));
}

MoneyDelegate::MoneyDelegate(QObject *parent, int tag) : GridItemDelegate(parent), m_tag(tag) {}

QString MoneyDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    // '$' and ',' are stripped before parsing; text that still is no amount is shown unchanged.
    QString plain = value.toString().trimmed();
    plain.remove(u'$').remove(u',');
    if (const auto amount = Money::parse(plain))
        return FormatMoney(*amount, m_format);
    return GridItemDelegate::displayText(value, locale);
}

void MoneyDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    GridItemDelegate::initStyleOption(option, index);
    // Always right-aligned, whatever the model asks.
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

void SetUpGridColumns(QTableView *view)
{
    // A view gets at most one keeper, so calling this again does nothing.
    if (view->findChild<QObject *>(QStringLiteral("gridColumnKeeper"), Qt::FindDirectChildrenOnly))
        return;
    view->setWordWrap(false);
    // A window's own delegate stays; the plain one becomes the grid delegate.
    if (view->itemDelegate() && view->itemDelegate()->metaObject() == &QStyledItemDelegate::staticMetaObject)
        view->setItemDelegate(new GridItemDelegate(view));
    new GridColumnKeeper(view);
}

void FitGridColumns(QTableView *view)
{
    // Fits at once rather than deferred; does nothing for a view SetUpGridColumns never set up.
    if (auto *keeper = static_cast<GridColumnKeeper *>(
            view->findChild<QObject *>(QStringLiteral("gridColumnKeeper"), Qt::FindDirectChildrenOnly)))
        keeper->fit();
}

} // namespace fx::ui
