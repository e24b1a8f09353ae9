// A bookkeeper's year without the mouse: an asset entered, sold and the year ended with key
// events only, from the menus (Alt and a letter, then the items' letters) to the last Enter of
// the end-of-year assistant.
#include "uitest.h"

#include "store/assetfile.h"
#include "store/database.h"
#include "ui/yearend/endofyeardialog.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

namespace {

// Presses Alt with the menu's letter, then the letters of the items down to the command.
void pressMenu(QWidget *window, char menu, const QByteArray &items)
{
    QTest::keyClick(window, menu, Qt::AltModifier);
    QCoreApplication::processEvents();
    for (char c : items) {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup) {
            qWarning("no menu open for %c", c);
            return;
        }
        QTest::keyClick(popup, c);
        QCoreApplication::processEvents();
    }
}

// Types into whatever has the focus, as the keyboard does.
void typeHere(const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus) {
        qWarning("nothing has the focus");
        return;
    }
    QTest::keyClicks(focus, text);
    QCoreApplication::processEvents();
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus) {
        qWarning("nothing has the focus");
        return;
    }
    QTest::keyClick(focus, key, modifiers);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void alt(char letter)
{
    press(Qt::Key(QChar(letter).toUpper().unicode()), Qt::AltModifier);
}

// The name of the field with the focus (the named field round the box of a composite field).
QString focusName()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty())
            return w->objectName();
    }
    return QString();
}

// The title of the document window in front.
QString activeTitle(MainWindow &w)
{
    QMdiSubWindow *sub = w.documentArea()->activeSubWindow();
    return sub ? sub->windowTitle() : QString();
}

} // namespace

class tst_KeyboardYear : public QObject
{
    Q_OBJECT

private slots:
    void init() { ClearUserSettings(); }
    void assetSaleAndYearEndByKeys();
};

void tst_KeyboardYear::assetSaleAndYearEndByKeys()
{
    QTemporaryDir dir;
    QString path;
    {
        auto file = MakeCompanyFile(dir.path(), CompanyOptions(2016, 6, false, false));
        QVERIFY(file);
        path = file->path();
    }
    ShellFixture f;
    f.prompter.defaultAnswer = Answer::Yes;
    MainWindow &w = f.make();
    w.resize(1366, 850);
    activate(w);
    QVERIFY(w.openAssetFile(path));
    QCoreApplication::processEvents();

    // The asset: Command Centre > Acquisitions > Asset List, New.
    pressMenu(&w, 'c', "al");
    QTRY_COMPARE(activeTitle(w), QStringLiteral("Asset List"));
    alt('n');
    QTRY_COMPARE(activeTitle(w), QStringLiteral("Asset Information"));
    alt('m');
    QCOMPARE(focusName(), QStringLiteral("txtName"));
    typeHere(QStringLiteral("Press"));
    alt('g');
    QCOMPARE(focusName(), QStringLiteral("txtGroup"));
    typeHere(QStringLiteral("Plant and Equipment"));
    press(Qt::Key_Tab);
    alt('a');
    QCOMPARE(focusName(), QStringLiteral("txtDate"));
    typeHere(QStringLiteral("01/08/2015"));
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("txtCost"));
    typeHere(QStringLiteral("11000"));
    press(Qt::Key_Tab);
    // Alt+E is the Edit menu's letter too: in the window it reaches "Acquisition Date".
    alt('e');
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(focusName(), QStringLiteral("txtDate"));
    press(Qt::Key_Tab);
    alt('o');
    QTRY_COMPARE(w.assetFile()->db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Description = 'Press'")), 1);
    const QString assetId = w.assetFile()->db().ScalarText(QStringLiteral("SELECT Asset_ID FROM tblAsset"));

    // The sale: Command Centre > Transactions > Assets Transactions; asset, type, date, amount.
    pressMenu(&w, 'c', "tr");
    QTRY_COMPARE(activeTitle(w), QStringLiteral("Asset Transaction"));
    QCOMPARE(focusName(), QStringLiteral("txtAssetId"));
    typeHere(assetId);
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("cboType"));
    typeHere(QStringLiteral("Voluntary"));
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("txtDate"));
    typeHere(QStringLiteral("31/12/2015"));
    press(Qt::Key_Tab);
    for (int guard = 0; guard < 10 && focusName() != u"txtAmount"; ++guard)
        press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("txtAmount"));
    typeHere(QStringLiteral("12100"));
    press(Qt::Key_Tab);
    for (int guard = 0; guard < 20 && focusName() != u"cmdOK"; ++guard)
        press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("cmdOK"));
    press(Qt::Key_Space);
    QTRY_COMPARE(w.assetFile()->db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblTransaction WHERE Transaction_Type = 3")), 1);

    // The year end: File > Start New Year, then Enter through the assistant to Finish.
    ScriptedDialogs dialogs;
    dialogs.steps << [&](QDialog &dialog) {
        activate(dialog);
        for (int guard = 0; guard < 30 && dialog.isVisible(); ++guard) {
            QTest::keyClick(&dialog, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        return dialog.result();
    };
    const int yearBefore = w.assetFile()->state().CurrentYear;
    pressMenu(&w, 'f', "y");
    QTRY_VERIFY(w.assetFile() && w.assetFile()->state().CurrentYear == yearBefore + 1);
    QVERIFY2(dialogs.titles.contains(QStringLiteral("Start a New Year")), qPrintable(dialogs.titles.join(u',')));
}

FX_WIDGET_TEST_MAIN(tst_KeyboardYear)
#include "tst_keyboardyear.moc"
