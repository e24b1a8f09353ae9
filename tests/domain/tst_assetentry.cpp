// The rules of the asset entry window without a window: what the page layout shows for an
// asset, and what the field checks accept, refuse or only warn about.
#include "testsupport.h"

#include "domain/assetentry.h"
#include "ledger/grouplist.h"
#include "store/codetables.h"

using namespace fx;
using namespace fx::test;

namespace {

// Turns an ISO date text such as 2015-09-01 into a Day, and an empty text into a default Day; the
// "no date" check row depends on that default.
Day date(const QString &text)
{
    return text.isEmpty() ? Day() : Day::fromQDate(QDate::fromString(text, Qt::ISODate));
}

// The layout as one text: the flags that are set, in a fixed order.
QString layoutText(const AssetEntryLayout &l)
{
    // Names are added in a fixed order, so each expected string in layout_data must list its flags
    // in this same order.
    QStringList on;
    auto flag = [&on](bool set, const char *name) {
        if (set)
            on << QLatin1String(name);
    };
    flag(l.header, "header");
    flag(l.typeChoice, "typeChoice");
    flag(l.groupEditable, "groupEditable");
    flag(l.writtenOff, "writtenOff");
    flag(l.dateCostEditable, "dateCost");
    flag(l.fuelBox, "fuelBox");
    flag(l.fuelLabel, "fuelLabel");
    flag(l.taxBlock, "taxBlock");
    flag(l.taxEditable, "taxEditable");
    // When the panel is neither editable nor read-only, neither name appears, as in the header and
    // buildings rows.
    flag(l.panel == EntryPanel::Editable, "panel");
    flag(l.panel == EntryPanel::ReadOnly, "readOnlyPanel");
    // The book side is listed first, then the tax side, and each name gets its side as a prefix,
    // giving names such as book.rates and tax.privateUse.
    for (const auto &[side, s] : {std::pair{"book", &l.book}, std::pair{"tax", &l.tax}}) {
        const QString p = QLatin1String(side) + u'.';
        auto sideFlag = [&](bool set, const char *name) {
            if (set)
                on << p + QLatin1String(name);
        };
        // A side counts as "rates" only when rate, life and basis are all shown. Life shown
        // without a rate is "lifeOnly", so the two names never appear together.
        sideFlag(s->rate && s->life && s->basis, "rates");
        sideFlag(s->rateEnabled, "rateEnabled");
        sideFlag(s->lifeEnabled, "lifeEnabled");
        sideFlag(s->life && !s->rate, "lifeOnly");
        sideFlag(s->prior, "prior");
        sideFlag(s->openingEditable, "openingEditable");
        // An opening value is reported as "opening" only when it is shown read-only; an editable
        // one appears only as openingEditable.
        sideFlag(s->opening && !s->openingEditable, "opening");
        sideFlag(s->privateUse, "privateUse");
        sideFlag(s->reductions, "reductions");
    }
    flag(l.carLimits, "carLimits");
    flag(l.lowValueBox, "lowValueBox");
    flag(l.futureBox, "futureBox");
    // An empty layout gives an empty string.
    return on.join(u' ');
}

} // namespace

// Each test row runs against a fresh temporary company file and a form that init has put into
// new-asset mode.
class tst_AssetEntry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void fieldChecks_data();
    void fieldChecks();
    void otherFieldsGoThroughTheForm();
    void taxMethodFollowsCostUntilChosen_data();
    void taxMethodFollowsCostUntilChosen();

private:
    // A new detail asset of a group, entered field by field as the window enters it.
    void enter(const QString &group, const QString &acquired, const QString &cost, int taxMethod);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AssetFile> m_file;
    // layout and fieldChecks compare the prompts recorded here, so it has to start empty for every
    // row.
    ScriptedPrompter m_prompter;
    std::unique_ptr<AssetEntryForm> m_form;
};

void tst_AssetEntry::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A financial year ending in June 2016, as the date rows show: 2016-06-30 stands and
    // 2016-07-01 is after the year end. The last two arguments follow the order of the ledger
    // tests' company(): not a small business, large.
    NewCompanyOptions options = CompanyOptions(2016, 6, false, true);
    options.pooling = true;
    m_file = MakeCompanyFile(m_dir->path(), options);
    QVERIFY(m_file);
    m_prompter = ScriptedPrompter();
    m_form = std::make_unique<AssetEntryForm>(*m_file, m_prompter);
    m_form->NewAsset();
}

// Teardown runs in reverse order of creation: the form was built over the file, and the file lives
// in the temporary directory.
void tst_AssetEntry::cleanup()
{
    m_form.reset();
    m_file.reset();
    m_dir.reset();
}

// Calls the form's setters in the same order as the window's pages. The group "header" only sets
// the asset kind, an empty group leaves the blank new asset, and a taxMethod below zero keeps the
// method the form chose.
void tst_AssetEntry::enter(const QString &group, const QString &acquired, const QString &cost, int taxMethod)
{
    if (group == u"header") {
        m_form->SetAssetKind(AssetKindHeader);
        return;
    }
    if (group.isEmpty())
        return;
    m_form->SetDescription(QStringLiteral("Test asset"));
    m_form->ChooseGroup(GroupWithName(m_file->db(), group));
    // A refused page change fails the row here, before the date and cost are entered.
    QCOMPARE(m_form->LeaveProfilePage(), AssetEntryForm::PageLeave::Allowed);
    // The date is skipped when empty, which gives the "group chosen, no date yet" row.
    if (!acquired.isEmpty())
        QVERIFY(m_form->LeaveAcquisitionDate(date(acquired)));
    // Every row passes a cost text that parses, using "0" when it has no cost.
    m_form->SetCost(*Money::parse(cost));
    if (taxMethod >= 0)
        m_form->SetMethod(SideTax, taxMethod);
}

void tst_AssetEntry::layout_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("acquired");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<int>("taxMethod"); // -1: the one the form chooses
    QTest::addColumn<QString>("expected");
    // The rate flags shared by rows whose book and tax rates are both editable.
    const QString editableRates = QStringLiteral("book.rates book.lifeEnabled tax.rates tax.lifeEnabled tax.privateUse");
    QTest::newRow("blank new asset") << "" << "" << "0" << -1 << "typeChoice groupEditable dateCost";
    QTest::newRow("header: ID, name and picture only") << "header" << "" << "0" << -1 << "header typeChoice";
    QTest::newRow("group chosen, no date yet") << "Office Equipment" << "" << "0" << -1 << "typeChoice groupEditable dateCost";
    QTest::newRow("this year's asset") << "Office Equipment" << "2015-09-01" << "5000" << -1
                                       << "typeChoice groupEditable dateCost taxBlock taxEditable panel " + editableRates
                                              + " futureBox";
    QTest::newRow("car: fuel box and limits") << "Motor Vehicles" << "2015-09-01" << "80000" << -1
                                              << "typeChoice groupEditable dateCost fuelBox taxBlock taxEditable panel "
                                                     + editableRates + " carLimits";
    // A date from 1999 drops the tax block and brings in the prior and opening flags and the
    // lowValueBox, where the 2014 row below keeps the tax block.
    QTest::newRow("before GST: no tax code") << "Office Equipment" << "1999-09-01" << "5000" << -1
                                             << "typeChoice groupEditable dateCost panel book.rates book.lifeEnabled"
                                                " book.prior book.openingEditable tax.rates tax.lifeEnabled tax.prior"
                                                " tax.openingEditable tax.privateUse lowValueBox";
    QTest::newRow("prior year: opening values") << "Office Equipment" << "2014-09-01" << "5000" << -1
                                                << "typeChoice groupEditable dateCost taxBlock taxEditable panel"
                                                   " book.rates book.lifeEnabled book.prior book.openingEditable"
                                                   " tax.rates tax.lifeEnabled tax.prior tax.openingEditable tax.privateUse"
                                                   " futureBox";
    QTest::newRow("buildings: no panel") << "Buildings" << "2015-09-01" << "500000" << -1
                                         << "typeChoice groupEditable dateCost taxBlock taxEditable";
    // Unlike the 5,000 row, a cost of 500 drops the tax rates and the futureBox.
    QTest::newRow("low cost: the low-value pool") << "Office Equipment" << "2015-09-01" << "500" << -1
                                                  << "typeChoice groupEditable dateCost taxBlock taxEditable panel"
                                                     " book.rates book.lifeEnabled tax.privateUse";
    // Choosing the non-depreciable method for tax also removes tax.privateUse.
    QTest::newRow("non-depreciable for tax") << "Office Equipment" << "2015-09-01" << "500" << int(MethodNonDepreciable)
                                             << "typeChoice groupEditable dateCost taxBlock taxEditable panel"
                                                " book.rates book.lifeEnabled";
}

void tst_AssetEntry::layout()
{
    QFETCH(QString, group);
    QFETCH(QString, acquired);
    QFETCH(QString, cost);
    QFETCH(int, taxMethod);
    QFETCH(QString, expected);
    enter(group, acquired, cost, taxMethod);
    QCOMPARE(layoutText(m_form->Layout()), expected);
    // None of these entries may show a prompt; a message here means a field check fired while
    // entering the row.
    QCOMPARE(m_prompter.messages, QStringList());
}

void tst_AssetEntry::fieldChecks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // A row stands only if the Leave call returns true and the asset then holds the value entered.
    QTest::addColumn<bool>("stands");   // the value is taken
    QTest::addColumn<QString>("message"); // shown when the field is left
    QTest::newRow("date in the year") << "date" << "2016-06-30" << true << "";
    QTest::newRow("no date") << "date" << "" << false << "Enter Acquisition Date";
    QTest::newRow("date after the year") << "date" << "2016-07-01" << false
                                         << "The date you have entered is after the financial year end date and may be in error.";
    QTest::newRow("rate") << "bookRate" << "25" << true << "";
    QTest::newRow("rate above 100") << "bookRate" << "150" << false << "Depreciation Rate cannot be more than 100%.";
    QTest::newRow("negative rate") << "taxRate" << "-5" << false << "Depreciation Rate cannot be less than 0%.";
    QTest::newRow("zero rate") << "taxRate" << "0" << false << "Please enter Depreciation Rate.";
    QTest::newRow("life") << "taxLife" << "8" << true << "";
    QTest::newRow("zero life") << "taxLife" << "0" << false << "The Effective Life must be a positive number.";
    // A warning row still stands: the value is kept and the message is shown as well. The tax side
    // here is diminishing value, which warns below 2 years, while the book side, prime cost, warns
    // below 1 year.
    QTest::newRow("short diminishing-value life: a warning") << "taxLife" << "1.5" << true
                                                             << "The Effective Life of this asset is less than 2 years and may be in error.";
    QTest::newRow("short prime-cost life: a warning") << "bookLife" << "0.5" << true
                                                      << "The Effective Life of this asset is less than 1 year and may be in error.";
    QTest::newRow("private use") << "privateUse" << "40" << true << "";
    QTest::newRow("private use above 100") << "privateUse" << "120" << false
                                           << "Please enter percentage value between 0% and 100%";
}

void tst_AssetEntry::fieldChecks()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, stands);
    QFETCH(QString, message);
    // Furniture: prime cost for book, diminishing value for tax.
    enter(QStringLiteral("Furniture and Fittings"), QStringLiteral("2015-09-01"), QStringLiteral("5000"), -1);
    // Read after the Leave call, so that each comparison sees what the form kept.
    const TAsset &a = m_form->asset();
    bool taken = false;
    if (field == u"date") {
        taken = m_form->LeaveAcquisitionDate(date(value));
        // A refused date must leave a different date on the asset. The "no date" row compares
        // against the default Day.
        QCOMPARE(a.dateAcquired == date(value), stands);
    } else if (field == u"privateUse") {
        taken = m_form->LeavePrivateUse(value.toDouble());
        QCOMPARE(a.privateUse == value.toDouble(), stands);
    } else {
        // The field name picks the side by its prefix and the check by its suffix. For example,
        // "taxLife" gives SideTax and LeaveLife, and "bookRate" gives SideBook and LeaveRate.
        const int side = field.startsWith(u"book") ? SideBook : SideTax;
        const bool rate = field.endsWith(u"Rate");
        taken = rate ? m_form->LeaveRate(side, value.toDouble()) : m_form->LeaveLife(side, value.toDouble());
        // The asset field that matches the chosen side and check.
        const double now = side == SideBook ? (rate ? a.bookRate : a.bookLife) : (rate ? a.taxRate : a.taxLife);
        QCOMPARE(now == value.toDouble(), stands);
    }
    QCOMPARE(taken, stands);
    // An empty message means no prompt at all; every other row expects exactly one.
    QCOMPARE(m_prompter.messages, message.isEmpty() ? QStringList() : QStringList{message});
}

// The fields the window has no rule for still reach the asset only through the form, and the
// effective-life changes come back as the life in force.
void tst_AssetEntry::otherFieldsGoThroughTheForm()
{
    enter(QStringLiteral("Office Equipment"), QStringLiteral("2015-09-01"), QStringLiteral("5000"), -1);
    m_form->SetSerialNumber(QStringLiteral("SN-1"));
    m_form->SetCustomField(2, QStringLiteral("blue"));
    m_form->SetCustomField(4, QStringLiteral("ignored"));
    m_form->SetWarrantyDate(Day::fromYmd(2017, 1, 1));
    m_form->SetServiceContract(QStringLiteral("C-7"));
    m_form->SetReplacementValue(Money::fromUnits(6000));
    const TAsset &a = m_form->asset();
    QCOMPARE(a.serialNo, QStringLiteral("SN-1"));
    // Custom field numbers count from one, so number 2 is stored at index 1.
    QCOMPARE(a.customField[1], QStringLiteral("blue"));
    // Writing number 4 leaves index 2 empty.
    QCOMPARE(a.customField[2], QString());
    QCOMPARE(a.warrantyDate, Day::fromYmd(2017, 1, 1));
    QCOMPARE(a.serviceContact, QStringLiteral("C-7"));
    QCOMPARE(a.replacementValue, Money::fromUnits(6000));

    // A new asset starts with a single life entry on the tax side. It is edited in place through
    // this reference.
    TLifeList &lives = m_form->LifeListForEditing(SideTax);
    QCOMPARE(int(lives.entries.size()), 1);
    lives.entries.back().Years = 8.0;
    lives.entries.back().Rate = 25.0;
    // The asset's tax life and rate are compared only after this call hands the edited list back
    // to the form.
    m_form->LifeListEdited(SideTax);
    QCOMPARE(a.taxLife, 8.0);
    QCOMPARE(a.taxRate, 25.0);
}

void tst_AssetEntry::taxMethodFollowsCostUntilChosen_data()
{
    QTest::addColumn<QStringList>("steps"); // "cost X" or "method M", in order after the date
    QTest::addColumn<int>("expected");
    // 500 is below the write-off limit, so the asset is written off at purchase.
    QTest::newRow("cheap: written off") << QStringList{"cost 500"} << int(MethodFullAtPurchase);
    QTest::newRow("dearer: pooled") << QStringList{"cost 500", "cost 25000"} << int(MethodPooledGeneral);
    // The method follows the cost in both directions until a method is chosen.
    QTest::newRow("cheaper again: written off") << QStringList{"cost 25000", "cost 500"} << int(MethodFullAtPurchase);
    QTest::newRow("chosen pool kept when the cost drops")
        << QStringList{"cost 25000", "method 5", "cost 500"} << int(MethodPooledGeneral);
    // Once a method step has run, later cost steps leave the method unchanged.
    QTest::newRow("choosing the shown method keeps it too")
        << QStringList{"cost 25000", "method 5", "cost 400", "cost 300"} << int(MethodPooledGeneral);
}

// A small business's new asset: until the user chooses a tax method, the method follows the
// cost (full depreciation below the write-off limit, else the pool); a choice stands.
void tst_AssetEntry::taxMethodFollowsCostUntilChosen()
{
    QFETCH(QStringList, steps);
    QFETCH(int, expected);
    // The form is reset before the file it was built over. The new small-business file goes into
    // the same temporary directory under its own name.
    m_form.reset();
    m_file.reset();
    m_file = MakeCompanyFile(m_dir->path(), CompanyOptions(2016, 6, true, false), QStringLiteral("sbe.dat"));
    QVERIFY(m_file);
    // The run depends on the flag sts being set in this file's settings.
    QVERIFY(m_file->settings().sts);
    m_form = std::make_unique<AssetEntryForm>(*m_file, m_prompter);
    m_form->NewAsset();
    // The cost starts at 0, so only the steps below decide the method.
    enter(QStringLiteral("Plant and Equipment"), QStringLiteral("2015-11-01"), QStringLiteral("0"), -1);
    for (const QString &step : steps) {
        // The text after the first space, for example "25000" from "cost 25000".
        const QString value = step.section(u' ', 1);
        // Any step that does not start with "cost" is treated as a method step.
        if (step.startsWith(u"cost"))
            m_form->SetCost(*Money::parse(value));
        else
            m_form->SetMethod(SideTax, value.toInt());
    }
    QCOMPARE(m_form->asset().taxMethod, expected);
}

FX_TEST_MAIN(tst_AssetEntry)
#include "tst_assetentry.moc"
