/*
 * Turns a delimited file into records of one import kind and writes each one through the entry
 * rules' own save paths. ImportRecords reads every line, pads each split line to the width of the
 * line before it, maps it to fields and validates it. It then applies the record inside its own
 * UnitOfWork, committed only when applyRecord returns no refusal. applyRecord picks one apply
 * function per kind; the asset kinds drive an AssetEntryForm with a RecordPrompter that answers
 * every question and keeps the messages that become a line's refusal. Each line's result goes into
 * ImportLog, whose counts fill the ImportOutcome.
 */
#include "usecases/importactions.h"

#include "domain/assetentry.h"
#include "domain/cardentry.h"
#include "domain/groupentry.h"
#include "interchange/importlog.h"
#include "interchange/importlookups.h"
#include "interchange/importvalidation.h"
#include "ledger/accounts.h"
#include "store/assetfile.h"
#include "store/assetlistrebuild.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/prompter.h"

#include <cmath>

namespace fx::usecase {
namespace {

// Serves both as the action title given to RunAction and as the action named in the failure text
// the log records when an exception stops the import.
const QString kImporting = QStringLiteral("Importing the file");

// Collects what the entry rules say about one record and answers their questions Yes: an
// import takes each record as the file gives it, and a refusal becomes that line's error.
class RecordPrompter : public Prompter
{
public:
    // Every warning or error text the rules gave, in order; refusalOf and the card and account
    // paths use only the last one.
    QStringList messages;
    void message(const QString &text, MessageKind kind) override
    {
        // Information messages are dropped so they never become a line's refusal reason.
        if (kind != MessageKind::Information)
            messages << text;
    }
    Answer question(const QString &, Buttons buttons) override
    {
        // Ok-only and Ok/Cancel questions get Ok, every other button set gets Yes, so no record
        // waits on a person.
        return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
    }
    // No text or password is ever supplied; the rules get nothing back, as from a cancelled box.
    std::optional<QString> askText(const QString &, const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> askPassword(const QString &) override { return std::nullopt; }
};

// What applying one record came to: empty when written, else why the rules refused it.
using Refusal = QString;

// Picks the most specific reason it has: the form's last check message, else the prompter's last
// warning or error, else a fixed text, so a refused record never logs an empty error.
Refusal refusalOf(const AssetEntryForm &form, const RecordPrompter &prompter)
{
    if (!form.lastCheck.message.isEmpty())
        return form.lastCheck.message;
    return prompter.messages.isEmpty() ? QStringLiteral("The record was refused.") : prompter.messages.last();
}

// The entry form of one record. Its questions are answered Yes (RecordPrompter), the SBE pool
// disposal warning among them: accepted up front, so no save searches the transactions for it.
AssetEntryForm acceptingForm(AssetFile &file, Prompter &prompter)
{
    AssetEntryForm form(file, prompter);
    form.AcceptPoolDisposalWarning();
    return form;
}

// Applies one asset record to one AssetEntryForm. Members initialise in declared order, so
// prompter is built before form is made from it; moving form above prompter would hand the form an
// unconstructed prompter.
struct AssetApply
{
    AssetFile &file;
    const ImportRecord &r;
    const ImportValidation &v;
    RecordPrompter prompter;
    AssetEntryForm form = acceptingForm(file, prompter);

    Database &db() { return file.db(); }
    // Every date field is read through ImportDate with the file's Epoch.
    Day date(int field) const { return ImportDate(r[field], file.state().Epoch); }
    // True when validation raised that warning number for this record; a warned setting is not set
    // from the file.
    bool warned(int number) const { return v.warnings.count(number) != 0; }

    // The fields an update replaces, each only when the file carries it.
    void details()
    {
        // Pairs each card column with its card type, so a name is looked up only among the cards
        // of that type.
        const struct { int field, cardType; } cards[] = {{AfLocation, CardLocation}, {AfCostCentre, CardCostCentre},
                                                         {AfVendor, CardVendor}, {AfCustodian, CardCustodian},
                                                         {AfServiceProvider, CardServiceProvider}};
        for (const auto &c : cards) {
            if (r.has(c.field))
                form.SetCard(c.cardType, FindCardSeq(db(), r[c.field], c.cardType));
        }
        if (r.has(AfNextService))
            form.SetNextServiceDue(date(AfNextService));
        if (r.has(AfServiceContact))
            form.SetServiceContract(r[AfServiceContact]);
        if (r.has(AfSerialNumber))
            form.SetSerialNumber(r[AfSerialNumber]);
        if (r.has(AfWarranty))
            form.SetWarrantyDate(date(AfWarranty));
        if (r.has(AfPolicy))
            form.SetPolicy(PolicySeqByNumber(db(), r[AfPolicy]));
        if (r.has(AfMarketValue))
            form.SetReplacementValue(ImportAmount(r[AfMarketValue]).value_or(Money()));
    }

    // An existing asset keeps its kind, group, cost and depreciation settings; only the
    // description and the details the file carries are replaced.
    Refusal update(std::int64_t seq)
    {
        form.LoadAsset(seq);
        if (r.has(AfDescription))
            form.SetDescription(r[AfDescription]);
        details();
        return form.Save() ? Refusal() : refusalOf(form, prompter);
    }

    Refusal header()
    {
        // A header takes only an ID and a description; no cost or depreciation setting is made
        // before Save.
        form.NewAsset();
        form.SetAssetKind(AssetKindHeader);
        form.SetAssetId(r[AfAssetId]);
        form.SetDescription(r[AfDescription]);
        return form.Save() ? Refusal() : refusalOf(form, prompter);
    }

    // One side's settings that raised no warning; the group's stand for the others.
    bool side(int which, int methodField, int rateField, int lifeField, int basisField, int methodWarning,
              int rateWarning, int lifeWarning, int basisWarning)
    {
        // The book side takes any method by name; the tax side takes one only when it is in the
        // asset's allowedTaxMethods, otherwise the group's method stays.
        if (!warned(methodWarning)) {
            const int method = MethodNumberByName(r[methodField]);
            const std::vector<int> allowed = which == SideTax ? form.asset().allowedTaxMethods : std::vector<int>{};
            if (which == SideBook || std::find(allowed.begin(), allowed.end(), method) != allowed.end())
                form.SetMethod(which, method);
        }
        if (!warned(basisWarning))
            form.SetBasis(which, BasisNumberByName(r[basisField]));
        // A positive, unwarned life wins over the rate: with life 5 and rate 20 the life type is
        // set and the rate column is never read. A blank, zero or warned life falls through to the
        // rate.
        const std::optional<double> life = ImportNumber(r[lifeField]);
        if (!warned(lifeWarning) && life && *life > 0) {
            form.SetRateType(which, RateTypeLife);
            // LeaveLife and LeaveRate give false when the form rejects the value, which detail()
            // turns into the record's refusal.
            return form.LeaveLife(which, *life);
        }
        if (!warned(rateWarning)) {
            form.SetRateType(which, RateTypeRate);
            return form.LeaveRate(which, *ImportNumber(r[rateField]));
        }
        // With both rate and life warned the side keeps the group's figures and still counts as
        // accepted.
        return true;
    }

    Refusal detail()
    {
        form.NewAsset();
        form.SetAssetId(r[AfAssetId]);
        form.SetDescription(r[AfDescription]);
        if (!r[AfHeaderId].isEmpty())
            form.SetHeader(HeaderSeqById(db(), r[AfHeaderId]));
        // The group is applied before the sides, so side() replaces only the unwarned settings and
        // the group's values remain for the rest.
        form.ChooseGroup(GroupSeqByName(db(), r[AfGroup]));
        form.ApplyChosenGroup();
        // A rejected acquisition date refuses the record before tax, cost or depreciation are set.
        if (!form.LeaveAcquisitionDate(date(AfAcquired)))
            return refusalOf(form, prompter);
        // An empty tax code column, or a code that TaxSeqByCode maps to 0, leaves the form's tax
        // code as it is.
        if (const std::int64_t tax = r[AfTaxCode].isEmpty() ? 0 : TaxSeqByCode(db(), r[AfTaxCode]))
            form.SetTaxCode(tax);
        // Tax inclusive is on only for YES in any letter case; every other text, blank included,
        // turns it off.
        form.SetTaxInclusive(r[AfTaxInclusive].toUpper() == QLatin1String("YES"));
        form.SetCost(*Money::parse(r[AfPrice]));
        // The numbers are each side's method, rate, life and basis warning numbers in the order
        // side() takes them; the tax side runs only after the book side was accepted.
        if (!side(SideBook, AfBookMethod, AfBookRate, AfBookLife, AfBookCalculated, 15, 16, 49, 17)
            || !side(SideTax, AfTaxMethod, AfTaxRate, AfTaxLife, AfTaxCalculated, 19, 20, 50, 21))
            return refusalOf(form, prompter);
        if (r.has(AfCostLimit))
            form.SetCostLimit(Money::parse(r[AfCostLimit]).value_or(Money()));
        // A private use figure that does not parse is entered as 0.
        if (r.has(AfPrivateUse) && !form.LeavePrivateUse(ImportNumber(r[AfPrivateUse]).value_or(0)))
            return refusalOf(form, prompter);
        details();
        openingValues();
        return form.Save() ? Refusal() : refusalOf(form, prompter);
    }

    // Opening values of an asset from an earlier year; an empty column leaves them worked out.
    void openingValues()
    {
        // Only a prior-year asset has opening values; for any other asset the three columns are
        // ignored.
        if (!form.asset().IsPriorYearAsset())
            return;
        // A missing or unparseable column gives nothing, so that opening value keeps the figure
        // the form worked out.
        const auto given = [&](int field) { return r.has(field) ? ImportAmount(r[field]) : std::nullopt; };
        if (const std::optional<Money> book = given(AfBookOwdv))
            form.SetBookOpening(*book);
        if (const std::optional<Money> notional = given(AfTaxNotionalOwdv))
            form.SetNotionalOpening(*notional);
        if (const std::optional<Money> actual = given(AfTaxActualOwdv))
            form.SetReductionsOpening(form.ReductionsOpening() + (form.asset().taxActualOwdv - *actual));
    }
};

Refusal applyAsset(AssetFile &file, const ImportRecord &r, const ImportValidation &v)
{
    // prompter is value-initialised and form takes its default initialiser, so each record gets a
    // fresh form and an empty message list.
    AssetApply apply{file, r, v, {}};
    // An Asset ID already in the file always means an update, whatever the type column says.
    if (const std::int64_t seq = AssetSeqById(file.db(), r[AfAssetId]))
        return apply.update(seq);
    // HEADER is matched in any letter case; every other type, blank included, builds a detail
    // asset.
    if (r[AfAssetType].toUpper() == QLatin1String("HEADER"))
        return apply.header();
    return apply.detail();
}

Refusal applyBookOwdv(AssetFile &file, const ImportRecord &r)
{
    // Column 0 is the Asset ID and column 1 the book opening value.
    const std::int64_t seq = AssetSeqById(file.db(), r[0]);
    // An unknown Asset ID writes nothing yet returns no refusal, so the line is counted as
    // imported.
    if (seq == 0)
        return {};
    RecordPrompter prompter;
    AssetEntryForm form = acceptingForm(file, prompter);
    form.LoadAsset(seq);
    // An amount that does not parse sets the opening value to zero.
    form.SetBookOpening(ImportAmount(r[1]).value_or(Money()));
    return form.Save() ? Refusal() : refusalOf(form, prompter);
}

// A service line whose Asset ID matches no asset is refused: written with no asset it would
// belong to nothing and never be shown.
Refusal applyService(AssetFile &file, const ImportRecord &r)
{
    const std::int64_t asset = AssetSeqById(file.db(), r[0]);
    if (asset == 0)
        return QStringLiteral("The Asset ID \"%1\" matches no asset.").arg(r[0]);
    const Day date = ImportDate(r[1], file.state().Epoch);
    // Columns: 0 Asset ID, 1 date, 2 provider name, looked up only among service provider cards, 3
    // description; a null date is stored as SQL NULL.
    file.db().exec(QStringLiteral("INSERT INTO tblService (Service_Asset_Seq, Service_Date, Service_Provider_Seq,"
                                  " Service_Description) VALUES (?, ?, ?, ?)"),
                   {asset, date.isNull() ? SqlParam(nullptr) : SqlParam(date),
                    FindCardSeq(file.db(), r[2], CardServiceProvider), r[3]});
    return {};
}

// A group method by name; nothing leaves the column as it is.
std::optional<int> groupMethod(const QString &name)
{
    // This name is matched exactly before the general lookup and maps to MethodFullAtPurchase.
    if (name == QLatin1String("Full Depreciation at Purchase"))
        return MethodFullAtPurchase;
    const int method = MethodNumberByName(name);
    // Any number outside 0 to MethodPooledLowValue counts as unknown, so applyGroup keeps the
    // group's stored method.
    return method >= 0 && method <= MethodPooledLowValue ? std::optional<int>(method) : std::nullopt;
}

// A group's rate or life as the group window's boxes take it: an empty text is 0; otherwise
// nothing (and `refusal` says why) when the value is not one the window would keep.
std::optional<Money> groupFigure(const ImportRecord &r, int field, bool rate, Refusal &refusal)
{
    static const char *const kNames[] = {"Book Depreciation Rate", "Book Depreciation Life", "Tax Depreciation Rate",
                                         "Tax Depreciation Life"};
    const QString &text = r[field];
    // An empty box is 0, not an error.
    if (text.isEmpty())
        return Money();
    const std::optional<double> n = ImportNumber(text);
    QString problem;
    if (!n)
        problem = QStringLiteral("is not a number");
    else if (rate)
        problem = GroupRateProblem(*n);
    else if (!(*n >= 0 && *n <= TAsset::kLargestEffectiveLife))
        problem = QStringLiteral("is not a life of 0 to 9999.9999 years");
    if (!problem.isEmpty()) {
        // Field and rate pick the name: field 5 as a rate gives 0, 6 as a life 1, 9 as a rate 2
        // and 10 as a life 3, in kNames' order.
        const int name = (field >= 8 ? 2 : 0) + (rate ? 0 : 1);
        // The offending text is cut to 40 characters in the message.
        refusal = QStringLiteral("%1 \"%2\": %3").arg(QLatin1String(kNames[name]), text.left(40), problem);
        return std::nullopt;
    }
    // Rates and lives are kept x 10000, as amounts are.
    return Money::fromLongDouble(*n);
}

Refusal applyGroup(AssetFile &file, const ImportRecord &r)
{
    Database &db = file.db();
    Refusal refusal;
    std::optional<Money> figures[4];
    // All four figures are checked before anything is written, so a bad figure refuses the line
    // with no group created or changed. i gives field 5, 6, 9, 10: book rate, book life, tax rate,
    // tax life.
    for (int i = 0; i < 4; ++i) {
        figures[i] = groupFigure(r, (i < 2 ? 5 : 9) + i % 2, i % 2 == 0, refusal);
        if (!figures[i])
            return refusal;
    }
    std::int64_t group = GroupSeqByName(db, r[0]);
    // A name not yet in the file creates a group with zeroed settings; the updates below then fill
    // in each column.
    if (group == 0) {
        db.exec(QStringLiteral("INSERT INTO tblGroup (Group_Name, Group_Type, Group_Buildings, Group_Motor_Vehicles,"
                               " Group_Book_Method, Group_Book_Life, Group_Book_Rate, Group_Book_Calculated,"
                               " Group_Tax_Method, Group_Tax_Life, Group_Tax_Rate, Group_Tax_Calculated,"
                               " Group_Book_Rate_Type, Group_Tax_Rate_Type)"
                               " VALUES (?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1)"),
                {r[0]});
        group = db.lastInsertId();
    }
    // Column names come only from the literal tables below, never from the file; the value and
    // group go in as parameters.
    const auto setColumn = [&](const char *column, const SqlParam &value) {
        db.exec(QStringLiteral("UPDATE tblGroup SET %1 = ? WHERE Group_Seq = ?").arg(QLatin1String(column)), {value, group});
    };
    const struct { int field; const char *method, *rate, *life, *basis; } sides[] = {
        {4, "Group_Book_Method", "Group_Book_Rate", "Group_Book_Life", "Group_Book_Calculated"},
        {8, "Group_Tax_Method", "Group_Tax_Rate", "Group_Tax_Life", "Group_Tax_Calculated"}};
    for (const auto &s : sides) {
        // A method name that groupMethod cannot map leaves the stored method as it is.
        if (const std::optional<int> method = groupMethod(r[s.field]))
            setColumn(s.method, *method);
        // Book uses figures 0 and 1, tax 2 and 3; rate and life are always written, so an empty
        // column sets 0.
        const int first = s.field == 4 ? 0 : 2;
        setColumn(s.rate, *figures[first]);
        setColumn(s.life, *figures[first + 1]);
        // Basis comes from the column three after the method column, 7 for book and 11 for tax; a
        // negative number keeps the stored basis.
        if (const int basis = BasisNumberByName(r[s.field + 3]); basis >= 0)
            setColumn(s.basis, basis);
    }
    // Column 12 sets the type, and the two flags are written from it so they agree with it.
    const int type = GroupTypeFromName(r[12]);
    setColumn("Group_Type", type);
    setColumn("Group_Buildings", type == GroupBuildings);
    setColumn("Group_Motor_Vehicles", type == GroupMotorVehicles);

    // The posting accounts: asset at cost, accumulated depreciation, depreciation expense,
    // each by number among the accounts of its type, else that type's default account.
    const int accountTypes[] = {AccountAssetsAtCost, AccountAccumulatedDepreciation, AccountDepreciationExpense};
    // The old links are deleted first, so the group ends with exactly three links, one per type,
    // in this order.
    db.exec(QStringLiteral("DELETE FROM tblGroupAcc WHERE GroupAcc_Group_Seq = ?"), {group});
    for (int i = 0; i < 3; ++i) {
        // Columns 1 to 3 hold the account numbers for the three types.
        std::int64_t account = db.ScalarInt(
            QStringLiteral("SELECT Account_Seq FROM tblAccount WHERE Account_Type = ? AND Account_Number = ?"),
            {accountTypes[i], r[1 + i]});
        if (account == 0)
            account = db.ScalarInt(QStringLiteral("SELECT Account_Seq FROM tblAccount WHERE Account_Type = ? AND"
                                                  " Account_Default <> 0 ORDER BY Account_Seq"),
                                   {accountTypes[i]});
        db.exec(QStringLiteral("INSERT INTO tblGroupAcc (GroupAcc_Group_Seq, GroupAcc_Account_Seq) VALUES (?, ?)"),
                {group, account});
    }
    return {};
}

Refusal applyCard(AssetFile &file, const ImportRecord &r)
{
    Database &db = file.db();
    const int cardType = CardTypeFromName(r[2]);
    // The card is matched by name and first name joined by a space and trimmed, so a company with
    // no first name matches on its name alone.
    const std::int64_t existing = FindCardSeq(db, (r[0] + u' ' + r[1]).trimmed(), cardType);
    CardEntry card;
    if (existing != 0)
        card = LoadCardEntry(db, existing).value_or(CardEntry{});
    card.cardType = cardType;
    // Only columns the file carries overwrite a field, so an update keeps the rest of the card.
    const auto take = [&](int field, QString &target) {
        if (r.has(field))
            target = r[field];
    };
    take(0, card.name);
    take(1, card.firstName);
    const auto lines = [&](int first, QString &target) {
        // Three consecutive columns form one address; when any is present all three are joined
        // with CRLF, blank ones included.
        if (r.has(first) || r.has(first + 1) || r.has(first + 2))
            target = QStringList{r[first], r[first + 1], r[first + 2]}.join(QStringLiteral("\r\n"));
    };
    lines(3, card.address);
    take(6, card.city);
    take(7, card.state);
    take(8, card.postCode);
    lines(9, card.address2);
    take(12, card.city2);
    take(13, card.state2);
    take(14, card.postCode2);
    take(15, card.phone);
    take(16, card.mobile);
    take(17, card.fax);
    take(18, card.email);
    take(19, card.identifiers);
    take(20, card.salutation);
    take(21, card.contact);
    take(22, card.notes);
    // Address type follows the first name: an empty one makes a company, any other an individual.
    card.addressType = card.firstName.isEmpty() ? CardCompany : CardIndividual;
    RecordPrompter prompter;
    const CardSaveResult saved = SaveCard(db, prompter, card, existing != 0 ? EditMode::Edit : EditMode::New);
    if (saved.saved)
        return {};
    return prompter.messages.isEmpty() ? QStringLiteral("The card was refused.") : prompter.messages.last();
}

Refusal applyAccount(AssetFile &file, const ImportRecord &r)
{
    Database &db = file.db();
    // Column 2 names the type; the account is matched by name (column 1) and type, not by number.
    const int type = AccountTypeByName(r[2]);
    Account account;
    const std::int64_t existing = db.ScalarInt(
        QStringLiteral("SELECT Account_Seq FROM tblAccount WHERE Account_Name = ? AND Account_Type = ?"), {r[1], type});
    if (existing != 0)
        account = LoadAccount(db, existing).value_or(Account{});
    account.type = type;
    account.name = r[1];
    // The number is always replaced, so an import can renumber an account found by name.
    account.number = r[0];
    // The type's default class is used when there is one; otherwise the loaded class stays.
    account.accountClass = DefaultClassForType(type).value_or(account.accountClass);
    account.poolOrder = PoolOrderForType(type);
    // The ledger code and tax rate change only when the file has them; otherwise they are kept.
    if (r.has(3))
        account.ledgerCode = r[3];
    if (r.has(4))
        account.taxRate = r[4];
    RecordPrompter prompter;
    if (SaveAccount(db, prompter, account, existing != 0 ? EditMode::Edit : EditMode::New).saved)
        return {};
    return prompter.messages.isEmpty() ? QStringLiteral("The account was refused.") : prompter.messages.last();
}

Refusal applyRecord(AssetFile &file, ImportKind kind, const ImportRecord &r, const ImportValidation &v)
{
    // Each kind has one apply function; only the asset kind uses the validation result.
    switch (kind) {
    case ImportKind::Assets:
        return applyAsset(file, r, v);
    case ImportKind::ServiceLog:
        return applyService(file, r);
    case ImportKind::Groups:
        return applyGroup(file, r);
    case ImportKind::Cards:
        return applyCard(file, r);
    case ImportKind::Accounts:
        return applyAccount(file, r);
    case ImportKind::BookOwdv:
        return applyBookOwdv(file, r);
    }
    return {};
}

} // namespace

// Splits the first line whether or not it is a header, giving one entry per column to match fields
// against.
std::optional<QStringList> ImportFileColumns(const QString &path, const ImportOptions &options, QString *error)
{
    const std::optional<QStringList> lines = ReadImportLines(path, error);
    // An unreadable file and an empty file both give nothing; only the unreadable one fills error.
    if (!lines || lines->isEmpty())
        return std::nullopt;
    return SplitImportLine(lines->first(), options.delimiter);
}

ImportOutcome ImportRecords(AssetFile &file, Prompter &prompter, const ImportRequest &request)
{
    ImportOutcome out;
    // An empty logPath uses ImportLogPath(), and the outcome reports the path used.
    out.logPath = request.logPath.isEmpty() ? ImportLogPath() : request.logPath;
    // Missing mandatory matches stop before the file is read, and the status stays at its default
    // rather than Failed.
    if (!RequiredFieldsMatched(request.fields)) {
        prompter.message(MandatoryFieldsMessage(), MessageKind::Warning);
        return out;
    }
    QString error;
    const std::optional<QStringList> lines = ReadImportLines(request.path, &error);
    if (!lines || lines->isEmpty()) {
        prompter.message(lines ? QStringLiteral("The file %1 is empty.\nNothing was imported.").arg(request.path)
                               : error + QStringLiteral("\nNothing was imported."),
                         MessageKind::Error);
        out.status = ActionStatus::Failed;
        return out;
    }
    const ImportMessages messages;
    ImportLog log(messages);
    const int total = int(lines->size());
    out.status = RunAction(file.db(), prompter, kImporting, [&] {
        ProgressScope progress(prompter, QStringLiteral("Import Data"), 100);
        progress.label(QStringLiteral("Importing..."));
        // With a header the first expected width is the header's column count; without one it
        // starts at 0 and the first record sets it.
        qsizetype previousCount = request.options.headerFirst ? SplitImportLine(lines->first(), request.options.delimiter).size() : 0;
        try {
            for (int i = request.options.headerFirst ? 1 : 0; i < total; ++i) {
                const QString &line = lines->at(i);
                // An over-long line is logged cut to kImportLineLimit, counted as skipped and
                // never split.
                if (line.size() > kImportLineLimit) {
                    log.line(line.left(kImportLineLimit));
                    log.error(kImportLineTooLong);
                    ++log.skipped;
                    // The product is taken in 64 bits so a large line count cannot overflow; with
                    // 200 lines, i of 49 gives 25.
                    progress.step(int(qint64(i + 1) * 100 / total));
                    continue;
                }
                log.line(line);
                QStringList values = SplitImportLine(line, request.options.delimiter);
                // A short line is padded with empty values to the width of the line before it:
                // after a 5-column header a 3-value line gets two. A longer line widens the width
                // for the lines after it.
                while (values.size() < previousCount)
                    values << QString();
                previousCount = values.size();
                // A line with fewer than two values is logged but counted in none of the totals.
                if (values.size() >= 2) {
                    ImportRecord record = RecordFromFields(request.fields, values);
                    const ImportValidation v = ValidateImportRecord(file, request.kind, request.options, record);
                    Refusal refusal;
                    // Only a record that passed validation opens a unit of work, and commit is
                    // called only when nothing refused the record.
                    if (v.error == 0) {
                        UnitOfWork unit(file.db());
                        refusal = applyRecord(file, request.kind, record, v);
                        if (refusal.isEmpty())
                            unit.commit();
                    }
                    // Validation errors are reported first, then refusals, then warnings; a
                    // written record with warnings counts in withWarnings, not clean.
                    if (v.error != 0) {
                        log.error(v.error);
                        ++log.skipped;
                    } else if (!refusal.isEmpty()) {
                        log.failure(QStringLiteral("ERROR: ") + refusal + u'\t');
                        ++log.skipped;
                    } else if (!v.warnings.empty()) {
                        log.warnings(v.warnings);
                        ++log.withWarnings;
                    } else {
                        ++log.clean;
                    }
                }
                progress.step(int(qint64(i + 1) * 100 / total));
            }
            // The asset list is rebuilt once, after all lines, inside the same action.
            if (request.kind == ImportKind::Assets)
                RebuildAssetList(file.db());
        } catch (const std::exception &e) {
            // Nothing of the file stays: the log says so, and the guard shows the reason.
            log.abort(ActionFailureText(kImporting, QString::fromUtf8(e.what())));
            // The log is written before the rethrow, so the abort reason is on disk while the
            // exception still reaches RunAction.
            log.write(out.logPath);
            throw;
        }
        return true;
    });
    // The counts are copied whatever the status, so a failed run still reports what the log
    // counted.
    out.clean = log.clean;
    out.skipped = log.skipped;
    out.withWarnings = log.withWarnings;
    out.countLines = log.countLines();
    // The log is written here only for a done import; an aborted one already wrote it in the
    // catch.
    if (out.done()) {
        const QString failure = log.write(out.logPath);
        // A log that cannot be written only warns; the import stays done.
        if (!failure.isEmpty())
            prompter.message(QStringLiteral("The records were imported, but the log %1 could not be written: %2")
                                 .arg(out.logPath, failure),
                             MessageKind::Warning);
    }
    return out;
}

} // namespace fx::usecase
