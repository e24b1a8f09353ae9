// The pieces every window shares: the date box and its reading of typed dates, the masked
// box, the grid set-up (column widths, amounts, remembered widths), captions' access keys
// and pop-up lists kept on screen.
#include "uitest.h"

#include "ui/common/accesskeys.h"
#include "ui/common/fields.h"
#include "ui/common/gridcolumns.h"
#include "ui/common/leavechecks.h"
#include "ui/common/popupplacement.h"
#include "ui/common/printer.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPrinterInfo>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

namespace {

// A window with a field and a box after it to move the focus to.
template<typename Field>
struct FieldAndNext
{
    QWidget window;
    Field *field = nullptr;
    QLineEdit *next = nullptr;
    explicit FieldAndNext(Field *made)
    {
        auto *layout = new QHBoxLayout(&window);
        made->setParent(&window);
        field = made;
        next = new QLineEdit(&window);
        layout->addWidget(field);
        layout->addWidget(next);
    }
};

} // namespace

class tst_CommonWidgets : public QObject
{
    Q_OBJECT

private slots:
    void init() { ClearUserSettings(); }

    void typedDates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("pivot");
        QTest::addColumn<QString>("expected"); // dd/mm/yyyy, "" for the null date, "-" for no date

        QTest::newRow("dd/mm/yyyy") << "15/08/2015" << 30 << "15/08/2015";
        QTest::newRow("d/m/yy") << "15/8/15" << 30 << "15/08/2015";
        QTest::newRow("run together") << "15082015" << 30 << "15/08/2015";
        QTest::newRow("run together, two-digit year") << "150815" << 30 << "15/08/2015";
        QTest::newRow("dashes") << "15-08-2015" << 30 << "15/08/2015";
        QTest::newRow("points") << "15.08.2015" << 30 << "15/08/2015";
        QTest::newRow("spaces around") << "  1/7/2016 " << 30 << "01/07/2016";
        QTest::newRow("year first") << "2015-08-15" << 30 << "15/08/2015";
        QTest::newRow("above the pivot is 19xx") << "1/7/98" << 30 << "01/07/1998";
        QTest::newRow("at the pivot is 20xx") << "1/7/30" << 30 << "01/07/2030";
        QTest::newRow("another pivot") << "1/7/25" << 20 << "01/07/1925";
        QTest::newRow("leap day") << "29022016" << 30 << "29/02/2016";
        QTest::newRow("empty is no date at all") << "" << 30 << "";
        QTest::newRow("no such day") << "31/02/2015" << 30 << "-";
        QTest::newRow("no leap day") << "29022015" << 30 << "-";
        QTest::newRow("month 13") << "15/13/2015" << 30 << "-";
        QTest::newRow("three-digit year") << "15/08/201" << 30 << "-";
        QTest::newRow("seven digits") << "1508201" << 30 << "-";
        QTest::newRow("words") << "yesterday" << 30 << "-";
    }

    void typedDates()
    {
        QFETCH(QString, typed);
        QFETCH(int, pivot);
        QFETCH(QString, expected);
        const std::optional<Day> day = ParseTypedDay(typed, pivot);
        if (expected == u"-") {
            QVERIFY(!day);
            return;
        }
        QVERIFY(day);
        QCOMPARE(day->isNull() ? QString() : day->toString(), expected);
    }

    // Leaving the box shows the date in full, or marks text that is no date and says what form
    // is expected; a date put in afterwards clears the mark.
    void dayFieldSaysWhatIsExpected()
    {
        FieldAndNext<DayField> f(new DayField);
        DayField *field = f.field;
        QLineEdit *next = f.next;
        field->setPivot(30);
        activate(f.window);

        typeInto(field, QStringLiteral("15082015"));
        moveTo(next);
        QCOMPARE(field->text(), QStringLiteral("15/08/2015"));
        QCOMPARE(field->value(), Day::fromYmd(2015, 8, 15));
        QVERIFY(field->problem().isEmpty());

        typeInto(field, QStringLiteral("31/02/2015"));
        moveTo(next);
        QCOMPARE(field->text(), QStringLiteral("31/02/2015"));
        QVERIFY(!field->isValidText());
        QVERIFY(field->value().isNull());
        QCOMPARE(field->problem(), QStringLiteral("\"31/02/2015\" is not a date. February 2015 has 28 days."));

        field->setValue(Day::fromYmd(2016, 6, 30));
        QVERIFY(field->problem().isEmpty());
        QVERIFY(field->isValidText());
    }

    // A text that is no date is told what is wrong with it, not only that a date is wanted.
    void datesSayWhatIsWrong_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no 31st") << "31/02/2025" << "\"31/02/2025\" is not a date. February 2025 has 28 days.";
        QTest::newRow("no leap day") << "29/02/2025"
                                     << "\"29/02/2025\" is not a date. 2025 is not a leap year: February 2025 has 28 days.";
        QTest::newRow("run together") << "31042025" << "\"31042025\" is not a date. April 2025 has 30 days.";
        QTest::newRow("year first") << "2025-06-31" << "\"2025-06-31\" is not a date. June 2025 has 30 days.";
        QTest::newRow("month 13") << "15/13/2025"
                                  << "\"15/13/2025\" is not a date. There is no month 13: type the day first, then the "
                                     "month (dd/mm/yyyy).";
        QTest::newRow("month in words") << "1 Oct 2024"
                                        << "\"1 Oct 2024\" is not a date. Type the month as a number: 1/10/2024 rather "
                                           "than 1 Oct 2024.";
        QTest::newRow("no year") << "8/10"
                                 << "\"8/10\" is not a date. The year is missing: type the date as dd/mm/yyyy, with the year "
                                    "after the month.";
        QTest::newRow("three-digit year") << "15/08/201"
                                          << "\"15/08/201\" is not a date. The year has two or four digits: type the "
                                             "date as dd/mm/yyyy.";
        QTest::newRow("a date") << "15/08/2015" << "";
        QTest::newRow("empty") << "" << "";
    }
    void datesSayWhatIsWrong()
    {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        QCOMPARE(TypedDayProblem(typed, 30), problem);
    }

    // A window's date box left with a text that is no date is refused with what is wrong, and
    // its own check (which would only ask for a date) does not run.
    void leavingABadDateSaysWhy()
    {
        FieldAndNext<DayField> f(new DayField);
        DayField *field = f.field;
        QLineEdit *next = f.next;
        ScriptedPrompter prompter;
        auto *checks = new LeaveChecks(&f.window, &prompter);
        int checked = 0;
        checks->add(field, [&] {
            ++checked;
            return !field->value().isNull();
        });
        activate(f.window);
        typeInto(field, QStringLiteral("29/02/2025"));
        moveTo(next);
        QCOMPARE(prompter.messages, QStringList{TypedDayProblem(QStringLiteral("29/02/2025"), 0)});
        QCOMPARE(checked, 0);
        QCOMPARE(QApplication::focusWidget(), field);
        typeInto(field, QStringLiteral("28/02/2025"));
        moveTo(next);
        QCOMPARE(checked, 1);
        QCOMPARE(prompter.messages.size(), 1);
    }

    // A minus in an amount box that takes no negatives is refused with a word; where negatives
    // are allowed it is taken.
    void minusInAnAmount_data()
    {
        QTest::addColumn<bool>("allowNegative");
        QTest::addColumn<QString>("value");
        QTest::newRow("no negatives") << false << "500.0000";
        QTest::newRow("negatives allowed") << true << "-500.0000";
    }
    void minusInAnAmount()
    {
        QFETCH(bool, allowNegative);
        QFETCH(QString, value);
        FieldAndNext<MoneyField> f(new MoneyField(nullptr, 0, allowNegative));
        MoneyField *field = f.field;
        QLineEdit *next = f.next;
        activate(f.window);
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("-"));
        QCOMPARE(field->problem(), allowNegative ? QString() : NegativeAmountProblem());
        QCOMPARE(field->toolTip(), field->problem());
        QTest::keyClicks(field, QStringLiteral("500"));
        QVERIFY(field->problem().isEmpty());
        moveTo(next);
        QCOMPARE(field->value().toPlain(), value);
    }

    // A click beyond what was typed in a masked box puts the caret where typing goes on.
    void maskedBoxTakesTypingWhereTheCaretIs()
    {
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        QLineEdit *abn = MakeMaskedEdit(QStringLiteral("99 999 999 999"), &window);
        layout->addWidget(abn);
        activate(window);
        abn->setFocus();
        QTest::keyClicks(abn, QStringLiteral("5300"));
        // A click far to the right, in the empty part.
        QTest::mouseClick(abn, Qt::LeftButton, {}, QPoint(abn->width() - 4, abn->height() / 2));
        QTest::keyClicks(abn, QStringLiteral("4"));
        QCOMPARE(MaskedEditText(abn), QStringLiteral("53 004"));
        // A click in the typed part stays where it was put: typing replaces that digit.
        abn->setCursorPosition(1);
        QTest::keyClicks(abn, QStringLiteral("1"));
        QCOMPARE(MaskedEditText(abn), QStringLiteral("51 004"));
    }

    void amountTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("amount");
        QTest::newRow("money format") << "$42,012.75" << true;
        QTest::newRow("plain decimal") << "42012.75" << true;
        QTest::newRow("negative") << "-$1,000.00" << true;
        QTest::newRow("brackets") << "($3.00)" << true;
        QTest::newRow("whole dollars") << "$500" << true;
        QTest::newRow("an id of digits") << "1001" << false;
        QTest::newRow("a date") << "15/08/2015" << false;
        QTest::newRow("a rate") << "12.50%" << false;
        QTest::newRow("a name") << "Business Cheque Account" << false;
        QTest::newRow("a version") << "4.0.0.1" << false;
    }

    void amountTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, amount);
        QCOMPARE(IsAmountText(text), amount);
    }

    // Columns fit their headers and content in a grid of a laptop's width; amounts are right-
    // aligned, a long text column gives way first, and a width the user drags is kept for the
    // window's grid next time.
    void gridColumnsFit()
    {
        QStandardItemModel model(0, 4);
        model.setHorizontalHeaderLabels({QStringLiteral("Account Number"), QStringLiteral("Account Name"),
                                         QStringLiteral("Pending Balancing Charge"), QStringLiteral("D")});
        for (int r = 0; r < 30; ++r) {
            model.appendRow({new QStandardItem(QStringLiteral("1-%1").arg(1000 + r)),
                             new QStandardItem(QStringLiteral("Business Cheque Account with a rather long name number %1").arg(r)),
                             new QStandardItem(QStringLiteral("$1,042,012.75")), new QStandardItem(QStringLiteral("Yes"))});
        }
        const auto makeWindow = [&model](QWidget &window) {
            window.setWindowTitle(QStringLiteral("Account List"));
            auto *layout = new QHBoxLayout(&window);
            auto *view = new QTableView(&window);
            view->setObjectName(QStringLiteral("grid"));
            view->setModel(&model);
            SetUpGridColumns(view);
            layout->addWidget(view);
            window.resize(700, 400);
            activate(window);
            FitGridColumns(view);
            return view;
        };
        QWidget window;
        QTableView *view = makeWindow(window);
        QHeaderView *header = view->horizontalHeader();
        int total = 0;
        for (int c = 0; c < model.columnCount(); ++c) {
            QVERIFY2(view->columnWidth(c) >= header->sectionSizeHint(c), qPrintable(model.headerData(c, Qt::Horizontal).toString()));
            total += view->columnWidth(c);
        }
        const QAbstractItemView *asView = view;
        QVERIFY(view->columnWidth(0) >= asView->sizeHintForColumn(0));
        QVERIFY(view->columnWidth(2) >= asView->sizeHintForColumn(2));
        // The long names gave way so that every column is in view.
        QVERIFY(total <= view->viewport()->width());
        QVERIFY(view->columnWidth(1) < asView->sizeHintForColumn(1));

        QStyleOptionViewItem option;
        option.initFrom(view);
        auto *delegate = qobject_cast<GridItemDelegate *>(view->itemDelegate());
        QVERIFY(delegate);
        QStyleOptionViewItem amount = option;
        delegate->initStyleOption(&amount, model.index(0, 2));
        QCOMPARE(amount.displayAlignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QStyleOptionViewItem name = option;
        delegate->initStyleOption(&name, model.index(0, 1));
        QVERIFY(!(name.displayAlignment & Qt::AlignRight));
        // A selected grey row is drawn in the selection's text colour.
        model.item(0, 1)->setForeground(QColor(0x80, 0x80, 0x80));
        QStyleOptionViewItem selected = option;
        selected.state |= QStyle::State_Selected;
        delegate->initStyleOption(&selected, model.index(0, 1));
        QCOMPARE(selected.palette.color(QPalette::Text), option.palette.color(QPalette::HighlightedText));

        // The user drags the name column wider; the next window of that caption keeps it.
        QTest::mousePress(header->viewport(), Qt::LeftButton);
        header->resizeSection(1, 333);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton);
        QWidget again;
        QTableView *second = makeWindow(again);
        QCOMPARE(second->columnWidth(1), 333);
    }

    // A caption whose field sits in a row of its own form still shows its key as an underline,
    // and a caption without any field loses the "&" rather than showing it; value labels keep
    // theirs.
    void accessKeysRender()
    {
        QWidget window;
        auto *form = new QFormLayout(&window);
        auto *typeRow = new QHBoxLayout;
        auto *type = new QComboBox(&window);
        typeRow->addWidget(new QLabel(QStringLiteral("Asset"), &window));
        typeRow->addWidget(type);
        form->addRow(QStringLiteral("Account T&ype"), typeRow);
        auto *lonely = new QLabel(QStringLiteral("C&lass:"), &window);
        form->addRow(lonely);
        auto *value = new QLabel(QStringLiteral("R&D Equipment"), &window);
        form->addRow(QStringLiteral("Name"), value);
        QCOMPARE(window.findChildren<QLabel *>().size(), 5);
        QLabel *typeCaption = qobject_cast<QLabel *>(form->itemAt(0, QFormLayout::LabelRole)->widget());
        QVERIFY(IsCaptionWithLiteralAccessKey(typeCaption));

        FixAccessKeys(&window);
        QCOMPARE(typeCaption->buddy(), type);
        QCOMPARE(typeCaption->text(), QStringLiteral("Account T&ype"));
        QCOMPARE(lonely->text(), QStringLiteral("Class:"));
        QCOMPARE(value->text(), QStringLiteral("R&D Equipment"));
        for (QLabel *label : window.findChildren<QLabel *>())
            QVERIFY(!IsCaptionWithLiteralAccessKey(label));
    }

    // A list opened from a box at the foot of the screen opens above it, wholly on screen.
    void popupStaysOnScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget anchor;
        anchor.setGeometry(screen.right() - 100, screen.bottom() - 40, 120, 30);
        anchor.show();
        QListWidget list;
        list.resize(300, 200);
        PlacePopupBelow(&list, &anchor, 30);
        const QRect placed(list.pos(), list.size());
        QVERIFY2(screen.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())));
        QCOMPARE(placed.bottom(), anchor.mapToGlobal(QPoint(0, 0)).y() - 1);
        QCOMPARE(placed.height(), 200);
    }

    // Print Setup on a machine without printers says so instead of showing an empty list.
    void printSetupWithoutPrinters()
    {
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("this machine has a printer");
        ScriptedPrompter prompter;
        ScriptedDialogs dialogs;
        QVERIFY(!RunPrintSetup(nullptr, prompter));
        QCOMPARE(prompter.messages, QStringList{QStringLiteral("No printer is installed; reports can still be exported to PDF")});
        QVERIFY(dialogs.titles.isEmpty());
    }
};

FX_WIDGET_TEST_MAIN(tst_CommonWidgets)
#include "tst_commonwidgets.moc"
