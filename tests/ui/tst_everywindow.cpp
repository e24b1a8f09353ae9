// Every window of the program, opened on a sample company in a main window of a laptop's size
// (1366x850): no caption shows a literal "&", and every grid shows each of its headers whole;
// by the keyboard, no access key is used twice or taken from the menu bar, each reaches a field
// or a button, the tab order reads top to bottom and left to right, a page switched by its key
// takes the focus; and no caption is cut short at 1366x850 or 1280x800.
// With FX_WINDOW_SHOTS set to a folder it also saves a picture of each window at 1366x850,
// 1280x800 and 1920x1080 (scripts/window-shots runs it so).
#include "uitest.h"
#include "windowchecks.h"

#include "shell/session.h"
#include "store/assetfile.h"
#include "store/database.h"
#include "ui/common/accesskeys.h"
#include "ui/common/fields.h"
#include "ui/common/gridcolumns.h"
#include "ui/ledger/transactionwindow.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

namespace {

// What is wrong with a window by the rules every window follows; empty when nothing is.
QStringList faultsOf(QWidget *window)
{
    QStringList faults;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->isVisibleTo(window) && IsCaptionWithLiteralAccessKey(label))
            faults << QStringLiteral("caption shows \"&\": ") + label->text();
    }
    for (QTableView *grid : window->findChildren<QTableView *>()) {
        if (!grid->isVisibleTo(window) || !grid->model())
            continue;
        FitGridColumns(grid);
        QHeaderView *header = grid->horizontalHeader();
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (header->isSectionHidden(c) || header->sectionResizeMode(c) == QHeaderView::Fixed)
                continue;
            if (grid->columnWidth(c) < header->sectionSizeHint(c))
                faults << QStringLiteral("header clipped: ") + grid->model()->headerData(c, Qt::Horizontal).toString();
        }
    }
    return faults;
}

// The keyboard and caption rules, on every page of the window's page sets.
QStringList keyboardFaultsOf(QWidget *window, const QSet<QChar> &menuBar)
{
    const auto now = [&] { return AccessKeyFaults(window, menuBar) + TabOrderFaults(window) + ClippedCaptions(window); };
    QStringList faults = now();
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!ShownIn(tabs, window))
            continue;
        const int start = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            faults += now();
        }
        tabs->setCurrentIndex(start);
    }
    faults += TabSwitchFaults(window);
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    faults.removeDuplicates();
    return faults;
}

QString fileNameOf(QString caption)
{
    return caption.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
}

} // namespace

class tst_EveryWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { ClearUserSettings(); }
    void everyWindowOnASampleCompany_data();
    void everyWindowOnASampleCompany();
};

void tst_EveryWindow::everyWindowOnASampleCompany_data()
{
    QTest::addColumn<bool>("sbe");
    QTest::newRow("SBE") << true;
    QTest::newRow("Non-SBE") << false;
}

void tst_EveryWindow::everyWindowOnASampleCompany()
{
    QFETCH(bool, sbe);
    const QString shots = qEnvironmentVariable("FX_WINDOW_SHOTS");
    const QList<QSize> sizes = shots.isEmpty() ? QList<QSize>{} : QList<QSize>{{1366, 850}, {1280, 800}, {1920, 1080}};
    if (!shots.isEmpty())
        QDir().mkpath(shots);

    bool copyFailed = false;
    const QString path = EnsureSampleFile(sbe, &copyFailed);
    QVERIFY(!path.isEmpty());
    ShellFixture f;
    MainWindow &w = f.make();
    w.resize(1366, 850);
    activate(w);
    // The start-up work of the program: the report catalogue among it.
    for (const auto &task : f.registry.hooks.startupTasks)
        QVERIFY(task(w));
    QVERIFY(w.openAssetFile(path));
    // Windows that ask something first are answered No or Cancel.
    ScriptedDialogs dialogs;

    const auto shoot = [&](const QString &name) {
        for (const QSize &size : sizes) {
            w.resize(size);
            QCoreApplication::processEvents();
            const QString file = QDir(shots).filePath(QStringLiteral("%1-%2-%3x%4.png")
                                                          .arg(sbe ? QStringLiteral("sbe") : QStringLiteral("nonsbe"),
                                                               fileNameOf(name))
                                                          .arg(size.width())
                                                          .arg(size.height()));
            QVERIFY(w.grab().save(file));
        }
        w.resize(1366, 850);
    };

    QStringList faults;
    QStringList captions = f.registry.viewCaptions();
    captions.sort();
    for (const QString &caption : captions) {
        QMdiSubWindow *sub = w.OpenView(caption);
        if (!sub)
            continue;
        QCoreApplication::processEvents();
        for (const QString &fault : faultsOf(sub))
            faults << caption + QStringLiteral(": ") + fault;
        for (const QSize &size : {QSize(1366, 850), QSize(1280, 800)}) {
            w.resize(size);
            QCoreApplication::processEvents();
            for (const QString &fault : keyboardFaultsOf(sub->widget(), {}))
                faults << QStringLiteral("%1 (%2x%3): %4").arg(caption).arg(size.width()).arg(size.height()).arg(fault);
        }
        w.resize(1366, 850);
        shoot(caption);
        // The account window opened from the list: its captions too.
        if (caption == u"Account List") {
            child<QPushButton>(sub->widget(), "cmdEdit")->click();
            QCoreApplication::processEvents();
            bool seen = false;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->isVisible() && top->windowTitle() == u"Edit Account") {
                    seen = true;
                    for (const QString &fault : faultsOf(top))
                        faults << top->windowTitle() + QStringLiteral(": ") + fault;
                    if (!shots.isEmpty())
                        QVERIFY(top->grab().save(QDir(shots).filePath(QStringLiteral("%1-Edit-Account.png")
                                                                           .arg(sbe ? QStringLiteral("sbe") : QStringLiteral("nonsbe")))));
                    top->close();
                }
            }
            QVERIFY(seen);
        }
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    faults.removeDuplicates();
    for (const QString &fault : faults)
        qInfo("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults:\n").arg(faults.size()) + faults.join(u'\n')));

    // A sold asset says so above its pages; its depreciation page shows this year's figures.
    const qint64 sold = w.assetFile()->db().ScalarInt(QStringLiteral("SELECT Asset_Seq FROM tblAsset WHERE Asset_Sold = 1 LIMIT 1"));
    QVERIFY(sold > 0);
    QMdiSubWindow *asset = w.OpenView(QStringLiteral("Asset Information"), QVariantMap{{"asset", sold}, {"page", 1}});
    QVERIFY(asset);
    auto *status = child<QLabel>(asset->widget(), "lblStatus");
    QVERIFY(!status->isHidden());
    QVERIFY(status->text().startsWith(u"Sold on "));
    QVERIFY(!child<QLabel>(asset->widget(), "lblBookToDate")->text().isEmpty());
    shoot(QStringLiteral("Asset Information sold"));
    // The pooled or sold banner keeps its line: the pages do not move as it comes and goes.
    const int pagesTopSold = asset->widget()->findChild<QTabWidget *>()->y();
    const qint64 unsold = w.assetFile()->db().ScalarInt(
        QStringLiteral("SELECT Asset_Seq FROM tblAsset WHERE Asset_Sold = 0 AND Asset_Pooled = 0 AND Asset_Asset_Type = 128 LIMIT 1"));
    QVERIFY(unsold > 0);
    QMdiSubWindow *plain = w.OpenView(QStringLiteral("Asset Information"), QVariantMap{{"asset", unsold}, {"page", 1}});
    QVERIFY(plain);
    QCoreApplication::processEvents();
    QVERIFY(child<QLabel>(plain->widget(), "lblStatus")->isHidden());
    QCOMPARE(plain->widget()->findChild<QTabWidget *>()->y(), pagesTopSold);

    // A sale's figures show their captions whole.
    QMdiSubWindow *sale = w.OpenView(QStringLiteral("Asset Transaction"));
    QVERIFY(sale);
    auto *tran = qobject_cast<TransactionWindow *>(sale->widget());
    QVERIFY(tran);
    QVERIFY(tran->chooseAsset(unsold));
    tran->chooseType(TranVoluntaryDisposal);
    tran->dateField()->setValue(w.assetFile()->state().FinYearEnd);
    QVERIFY(tran->leaveDate());
    tran->amountField()->setValue(Money::fromUnits(1000));
    tran->leaveAmount();
    QCoreApplication::processEvents();
    bool shown = false;
    for (QLabel *label : sale->widget()->findChildren<QLabel *>())
        shown = shown || (label->isVisibleTo(sale->widget()) && label->text() == u"Assessable Gain / Capital Gain:");
    QVERIFY(shown);
    QStringList clipped;
    for (const QSize &size : {QSize(1366, 850), QSize(1280, 800)}) {
        w.resize(size);
        QCoreApplication::processEvents();
        clipped += ClippedCaptions(sale->widget());
    }
    w.resize(1366, 850);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
    f.prompter.answers << Answer::No << Answer::No << Answer::No;
}

FX_WIDGET_TEST_MAIN(tst_EveryWindow)
#include "tst_everywindow.moc"
