// One way in for every user action: the same entry through the asset window, through the use
// case and through fixarium-cli writes the same rows, and so does a posted disposal through the
// use case and the command line.
#include "uitest.h"

#include "store/codetables.h"
#include "store/database.h"
#include "ui/common/fields.h"
#include "ui/register/assetwindow.h"
#include "usecases/assetactions.h"
#include "usecases/transactionactions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace fx;
using namespace fx::test;
using namespace fx::ui;

// Lets AssetInput be a column of the data table and be read back with QFETCH in assetEntry.
Q_DECLARE_METATYPE(fx::usecase::AssetInput)

namespace {

// Every table an asset entry or a posting writes, each row as one text.
QStringList writtenRows(Database &db)
{
    // Rows are gathered table by table in the fixed order below, so the three lists compare only
    // when every way wrote the same rows to the same tables.
    QStringList rows;
    for (const char *table : {"tblAsset", "tblTransaction", "tblJournal", "tblHistory", "tblLife", "tblPrivateUse",
                              "tblPooling", "tblGeneralPooling", "tblLongLifePooling", "tblSoftwarePooling",
                              "tblPoolJournal", "tblBalance"}) {
        // Each table is sorted by its first column, so two files whose rows have the same keys
        // list them in the same order, whatever order they were written in.
        Statement s = db.prepareOnce(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
        while (s.next()) {
            QStringList cells;
            for (int c = 0; c < s.columnCount(); ++c)
                cells << s.columnName(c) + u'=' + s.toVariant(c).toString();
            rows << QLatin1String(table) + u' ' + cells.join(u' ');
        }
    }
    return rows;
}

// The yyyy-MM-dd form is what the command line gets for --acquired, e.g. 2015-10-15.
QString dateText(Day d)
{
    return d.toQDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Two decimals for rates, lives and private use, e.g. 25 gives "25.00" and a life of 3 gives
// "3.00". The window and the command line both get this same text.
QString number(double value)
{
    return QString::number(value, 'f', 2);
}

// The command line's words for an entry.
QStringList cliWords(const QString &path, const usecase::AssetInput &in)
{
    // These words are always passed; the optional ones below are added only when the input sets
    // them.
    QStringList w{QStringLiteral("asset"), QStringLiteral("add"), path, QStringLiteral("--id"), in.id,
                  QStringLiteral("--description"), in.description, QStringLiteral("--group"), in.group,
                  QStringLiteral("--acquired"), dateText(in.acquired), QStringLiteral("--cost"), in.cost.toPlain(2)};
    // Flags are left out when unset, so the command line applies its own defaults, as the use case
    // does when the field is empty.
    if (in.taxCode)
        w << QStringLiteral("--tax-code") << *in.taxCode;
    if (in.taxInclusive)
        w << QStringLiteral("--tax-inclusive");
    if (in.privateUse)
        w << QStringLiteral("--private-use") << number(*in.privateUse);
    // The book and tax settings share one set of flag names that differ only in their prefix, e.g.
    // a tax life of 3 gives "--tax-life 3.00".
    for (const auto &[side, s] : {std::pair{"book", &in.book}, std::pair{"tax", &in.tax}}) {
        const QString p = QStringLiteral("--%1-").arg(QLatin1String(side));
        if (s->method)
            w << p + QStringLiteral("method") << QString::number(*s->method);
        if (s->rate)
            w << p + QStringLiteral("rate") << number(*s->rate);
        if (s->life)
            w << p + QStringLiteral("life") << number(*s->life);
        if (s->openingValue)
            w << p + QStringLiteral("owdv") << s->openingValue->toPlain(2);
    }
    // An empty location adds no flag, matching the window, which then never opens the Details
    // page.
    if (!in.location.isEmpty())
        w << QStringLiteral("--location") << in.location;
    return w;
}

} // namespace

// Checks that the window, the use case and fixarium-cli write identical rows for each entry, and
// that the use case and command line post a disposal identically.
class tst_ActionParity : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row, so each row gets its own folder and files. Resetting the
    // prompter clears messages that an earlier row left, which the QCOMPAREs on messages would
    // otherwise see.
    void init();
    // The dialogs are dropped before the folder, and the folder removal deletes every file the row
    // made.
    void cleanup();
    void assetEntry_data();
    void assetEntry();
    void postedDisposal();

private:
    // A company file of the row's kind, automatic numbering off so every way keeps its ID.
    QString makeFile(const QString &name, bool sbe);
    // Types the input into a new entry the way a user would, and finishes with OK. With header
    // set, only the ID and description are filled in.
    void enterThroughWindow(AssetFile &file, const usecase::AssetInput &in, bool header);

    // A new folder is made per data row and per test function, so the three file names can be
    // reused.
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedPrompter m_prompter;
    ScriptedFileChooser m_files;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

// init and cleanup bracket each data row.
void tst_ActionParity::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_prompter = ScriptedPrompter();
}

void tst_ActionParity::cleanup()
{
    m_dialogs.reset();
    m_dir.reset();
}

// An SBE file gets neither large-business nor pooling; the others get both. For the same input,
// this is what makes the SBE rows pick different tax methods.
QString tst_ActionParity::makeFile(const QString &name, bool sbe)
{
    NewCompanyOptions options = CompanyOptions(2016, 6, sbe, !sbe);
    options.pooling = !sbe;
    auto file = MakeCompanyFile(m_dir->path(), options, name);
    // An empty path makes the QVERIFY in the test function fail before any entry is made.
    if (!file)
        return QString();
    SystemSettings settings = file->settings();
    settings.autoNumbering = 0;
    file->saveSettings(settings);
    // The card named Depot lets the detail row's location "Depot" be found in every file.
    file->db().exec(QStringLiteral("INSERT INTO tblCard (Card_Type, Card_Name) VALUES (1, 'Depot')"));
    return file->path();
}

void tst_ActionParity::enterThroughWindow(AssetFile &file, const usecase::AssetInput &in, bool header)
{
    AssetWindow w(file, m_prompter, m_files, false, false);
    activate(w);
    // Key 0 opens a blank entry, and the fields below are typed into it as a new asset.
    w.openAsset(0);
    // The header choice is clicked before typing, so the ID and name go into the header's fields.
    if (header)
        child<QRadioButton>(&w, "optHeader")->click();
    typeInto(child(&w, "txtAssetID"), in.id);
    // Moving focus after typing ends the edit the same way leaving the field does for a user, so
    // the value is taken before the next step.
    moveTo(child(&w, "txtName"));
    typeInto(child(&w, "txtName"), in.description);
    if (header) {
        moveTo(child<QPushButton>(&w, "cmdOK"));
        child<QPushButton>(&w, "cmdOK")->click();
        return;
    }
    typeInto(child(&w, "txtGroup"), in.group);
    moveTo(child(&w, "txtName"));
    // The acquisition fields are on their own page. The QCOMPARE stops the row if the page could
    // not be switched to.
    w.pages()->setCurrentIndex(int(EntryPage::Acquisition));
    QCOMPARE(w.pages()->currentIndex(), int(EntryPage::Acquisition));
    typeInto(child(&w, "txtDate"), in.acquired.toString());
    // The date is taken before the cost is typed. An unchosen method follows the cost, and the
    // cost has to come after the date.
    moveTo(child(&w, "txtCost"));
    if (in.taxCode) {
        typeInto(child(&w, "txtTaxCode"), *in.taxCode);
        moveTo(child(&w, "txtCost"));
    }
    auto *inclusive = child<QCheckBox>(&w, "chkTaxInclusive");
    // The box is clicked only when it is shown and its state differs, so one click makes it match
    // the input.
    if (inclusive->isVisible() && inclusive->isChecked() != in.taxInclusive)
        inclusive->click();
    typeInto(child(&w, "txtCost"), in.cost.toPlain(2));
    // Leaving the cost field makes the window take the cost before the depreciation settings are
    // set.
    moveTo(child(&w, "txtTaxCode"));
    if (in.privateUse) {
        typeInto(child(&w, "txtPrivateUse"), number(*in.privateUse));
        moveTo(child(&w, "txtTaxCode"));
    }
    // Widget names are built from a prefix and the side, e.g. "cboBookMethod", "txtTaxRate" or
    // "txtTaxLife".
    for (const auto &[name, s] : {std::pair{"Book", &in.book}, std::pair{"Tax", &in.tax}}) {
        auto widget = [name](const char *what) { return QByteArray(what) + name; };
        // setCurrentIndex alone does not emit activated, which a user's pick does, so it is
        // emitted here. The QVERIFY catches a method that findData could not find (-1).
        auto choose = [&](const QByteArray &comboName, int index) {
            auto *combo = child<QComboBox>(&w, comboName.constData());
            QVERIFY(index >= 0);
            combo->setCurrentIndex(index);
            emit combo->activated(index);
        };
        if (s->method) {
            auto *combo = child<QComboBox>(&w, (widget("cbo") + "Method").constData());
            choose(widget("cbo") + "Method", combo->findData(*s->method));
        }
        if (s->rate || s->life) {
            // Index 0 of the rate-type box chooses a rate and index 1 chooses a life. A rate wins
            // when both are set, as in cliWords.
            choose(widget("cbo") + "RateType", s->rate ? 0 : 1);
            const QByteArray box = widget("txt") + (s->rate ? "Rate" : "Life");
            typeInto(child(&w, box.constData()), number(s->rate ? *s->rate : *s->life));
            moveTo(child(&w, "txtTaxCode"));
        }
    }
    // The opening values are MoneyFields, so they are found by that type.
    for (const auto &[name, s] : {std::pair{"txtBookOpening", &in.book}, std::pair{"txtTaxOpening", &in.tax}}) {
        if (s->openingValue) {
            typeInto(child<MoneyField>(&w, name), s->openingValue->toPlain(2));
            moveTo(child(&w, "txtTaxCode"));
        }
    }
    if (!in.location.isEmpty()) {
        // The location field is on the Details page. Moving on to the cost centre field makes the
        // window take the location.
        w.pages()->setCurrentIndex(int(EntryPage::Details));
        typeInto(child(&w, "txtLocation"), in.location);
        moveTo(child(&w, "txtCostCentre"));
    }
    child<QPushButton>(&w, "cmdOK")->click();
}

void tst_ActionParity::assetEntry_data()
{
    // Each row is run through all three ways against three fresh files of the row's kind.
    QTest::addColumn<bool>("sbe");
    QTest::addColumn<bool>("header");
    QTest::addColumn<usecase::AssetInput>("input");
    QTest::addColumn<int>("taxMethod"); // the method every way writes; -1: not looked at
    // Each detail entry starts out tax inclusive with ID A-1, so a row only sets what it tests.
    auto entry = [](const char *group, Day acquired, const char *cost) {
        usecase::AssetInput in;
        in.id = QStringLiteral("A-1");
        in.description = QStringLiteral("Parity asset");
        in.group = QString::fromLatin1(group);
        in.acquired = acquired;
        in.cost = *Money::parse(QString::fromLatin1(cost));
        in.taxInclusive = true;
        return in;
    };
    usecase::AssetInput header;
    header.id = QStringLiteral("H-1");
    header.description = QStringLiteral("Head office");
    // The header row uses only an ID and a description. Its -1 means the tax method is not
    // checked.
    QTest::newRow("header") << false << true << header << -1;

    // The detail row has private use 25, a tax life of 3, and the location card that makeFile
    // inserts.
    usecase::AssetInput detail = entry("Computer Equipment", Day::fromYmd(2015, 10, 15), "3300");
    detail.privateUse = 25;
    detail.tax.life = 3;
    detail.location = QStringLiteral("Depot");
    QTest::newRow("detail with private use, life and card") << false << false << detail << -1;

    usecase::AssetInput exclusive = entry("Office Equipment", Day::fromYmd(2015, 9, 1), "2000");
    exclusive.taxInclusive = false;
    exclusive.book.method = int(MethodDiminishingValue);
    exclusive.book.rate = 30;
    QTest::newRow("tax exclusive, book by rate") << false << false << exclusive << -1;

    // No method is chosen here; the method written for a cost of 880 has to be the low-value pool
    // in all three ways.
    QTest::newRow("low-value pool") << false << false << entry("Office Equipment", Day::fromYmd(2015, 8, 1), "880")
                                    << int(MethodPooledLowValue);

    usecase::AssetInput general = entry("Plant and Equipment", Day::fromYmd(2015, 11, 1), "12000");
    general.tax.method = int(MethodPooledGeneral);
    general.privateUse = 10;
    // The general pool is chosen outright, so it has to stand even though the cost alone would
    // give another method.
    QTest::newRow("SBE general pool chosen below the write-off limit") << true << false << general
                                                                       << int(MethodPooledGeneral);
    // A method nobody chose follows the cost, which arrives after the date.
    QTest::newRow("SBE cheap drill written off") << true << false
                                                 << entry("Plant and Equipment", Day::fromYmd(2015, 11, 1), "500")
                                                 << int(MethodFullAtPurchase);
    // The same SBE group, left to follow the cost: 500 is written off at once, while 25000 goes
    // into the general pool.
    QTest::newRow("SBE dearer asset pooled") << true << false
                                             << entry("Plant and Equipment", Day::fromYmd(2015, 11, 1), "25000")
                                             << int(MethodPooledGeneral);

    // Acquired before the file's year, so the opening written-down values are entered on both
    // sides, with a tax code.
    usecase::AssetInput prior = entry("Plant and Equipment", Day::fromYmd(2014, 7, 1), "10000");
    prior.taxCode = QStringLiteral("N-T");
    prior.book.openingValue = Money::fromUnits(8500);
    prior.tax.openingValue = Money::fromUnits(7000);
    QTest::newRow("prior year with opening values") << false << false << prior << -1;

    QTest::newRow("car above the limit") << false << false << entry("Motor Vehicles", Day::fromYmd(2015, 9, 1), "80000")
                                         << -1;
}

// Each way writes to its own file, and each file's rows are read while it is still open.
void tst_ActionParity::assetEntry()
{
    QFETCH(bool, sbe);
    QFETCH(bool, header);
    QFETCH(usecase::AssetInput, input);
    QFETCH(int, taxMethod);
    const QString windowPath = makeFile(QStringLiteral("window.dat"), sbe);
    const QString useCasePath = makeFile(QStringLiteral("usecase.dat"), sbe);
    const QString cliPath = makeFile(QStringLiteral("cli.dat"), sbe);
    QVERIFY(!windowPath.isEmpty() && !useCasePath.isEmpty() && !cliPath.isEmpty());

    QStringList byWindow, byUseCase, byCli;
    {
        auto file = LoadAssetFile(windowPath, m_prompter);
        QVERIFY(file);
        enterThroughWindow(*file, input, header);
        // Messages are joined with '|', so any prompt the window raised shows in the failure text.
        QCOMPARE(m_prompter.messages.join(u'|'), QString());
        byWindow = writtenRows(file->db());
    }
    {
        auto file = LoadAssetFile(useCasePath, m_prompter);
        QVERIFY(file);
        // A header entry goes through EnterHeader with only its ID and description.
        const ActionResult r = header ? usecase::EnterHeader(*file, m_prompter, {input.id, input.description})
                                      : usecase::EnterAsset(*file, m_prompter, input);
        QCOMPARE(m_prompter.messages, QStringList());
        QVERIFY(r.done());
        // The first asset in a fresh file gets key 1.
        QCOMPARE(r.key, 1);
        byUseCase = writtenRows(file->db());
    }
    QString err;
    const QStringList words = header ? QStringList{QStringLiteral("asset"), QStringLiteral("header"), cliPath,
                                                   QStringLiteral("--id"), input.id, QStringLiteral("--description"),
                                                   input.description}
                                     : cliWords(cliPath, input);
    // The command line has to exit with 0 and write nothing to standard error.
    QCOMPARE(RunCliStatus(words, nullptr, &err), 0);
    QCOMPARE(err, QString());
    {
        auto file = LoadAssetFile(cliPath, m_prompter);
        QVERIFY(file);
        byCli = writtenRows(file->db());
        // The tax method is read only from the command line's file; the final comparisons make it
        // hold for the other two as well.
        if (taxMethod >= 0)
            QCOMPARE(file->db().ScalarInt(QStringLiteral("SELECT Asset_Tax_Depreciation_Method FROM tblAsset")), taxMethod);
    }
    // This guards against three empty lists comparing equal.
    QVERIFY(!byUseCase.isEmpty());
    QCOMPARE(byWindow, byUseCase);
    QCOMPARE(byCli, byUseCase);
}

// A disposal with a gain offset against a replacement asset: the use case and the command
// line post the same transaction, journal, history and balancing rows.
void tst_ActionParity::postedDisposal()
{
    // Only the use case and the command line are compared here; both files get the same two assets
    // first.
    const QString useCasePath = makeFile(QStringLiteral("usecase.dat"), false);
    const QString cliPath = makeFile(QStringLiteral("cli.dat"), false);
    usecase::AssetInput sold;
    sold.id = QStringLiteral("1");
    sold.description = QStringLiteral("Forklift");
    sold.group = QStringLiteral("Plant and Equipment");
    sold.acquired = Day::fromYmd(2015, 7, 1);
    sold.cost = Money::fromUnits(20000);
    usecase::AssetInput replacement = sold;
    replacement.id = QStringLiteral("2");
    replacement.description = QStringLiteral("New forklift");
    replacement.acquired = Day::fromYmd(2015, 8, 1);
    replacement.cost = Money::fromUnits(30000);
    // Both files get the sold forklift and its replacement through the use case, so only the
    // posting step differs between them.
    for (const QString &path : {useCasePath, cliPath}) {
        auto file = LoadAssetFile(path, m_prompter);
        QVERIFY(file);
        QVERIFY(usecase::EnterAsset(*file, m_prompter, sold).done());
        QVERIFY(usecase::EnterAsset(*file, m_prompter, replacement).done());
    }
    usecase::TransactionInput disposal;
    disposal.assetId = QStringLiteral("1");
    disposal.type = TranInvoluntaryDisposal;
    disposal.date = Day::fromYmd(2016, 3, 31);
    disposal.amount = Money::fromUnits(25000);
    disposal.balancingOffset = true;
    // 1000 of the gain is offset, and 600 of it is allocated to asset "2". These match --offset
    // 1000 and --allocate 2=600 below.
    disposal.balancing = usecase::BalancingInput{Money::fromUnits(1000), {{QStringLiteral("2"), Money::fromUnits(600)}}};
    QStringList byUseCase;
    {
        auto file = LoadAssetFile(useCasePath, m_prompter);
        QVERIFY(file);
        const ActionResult posted = usecase::PostTransaction(*file, m_prompter, disposal);
        QCOMPARE(m_prompter.messages, QStringList());
        QVERIFY(posted.done());
        QVERIFY(posted.key > 0);
        byUseCase = writtenRows(file->db());
    }
    QString err;
    // The command line gets the same disposal: type, date, sale amount 25000, offset and
    // allocation.
    QCOMPARE(RunCliStatus({QStringLiteral("post"), cliPath, QStringLiteral("--asset"), QStringLiteral("1"), QStringLiteral("--type"),
                     QString::number(TranInvoluntaryDisposal), QStringLiteral("--date"), QStringLiteral("2016-03-31"),
                     QStringLiteral("--sale-amount"), QStringLiteral("25000"), QStringLiteral("--balancing-offset"),
                     QStringLiteral("--offset"), QStringLiteral("1000"), QStringLiteral("--allocate"), QStringLiteral("2=600")},
                          nullptr, &err),
             0);
    QCOMPARE(err, QString());
    auto file = LoadAssetFile(cliPath, m_prompter);
    QVERIFY(file);
    const QStringList byCli = writtenRows(file->db());
    // At least three balancing rows show that the posting really reached the offset and
    // allocation, not just the sale.
    QVERIFY(byUseCase.filter(QStringLiteral("tblBalance ")).size() >= 3);
    QCOMPARE(byCli, byUseCase);
}

// Uses a QApplication because the test drives real widgets.
FX_WIDGET_TEST_MAIN(tst_ActionParity)
#include "tst_actionparity.moc"
