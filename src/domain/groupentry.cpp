/*
 * Holds the asset-group window's rules over tblGroup. A GroupEntry starts from NewGroupEntry or
 * LoadGroupEntry. ApplyGroupType resets the methods when the type changes, and the life and rate
 * boxes convert into each other through GroupRateFromLife and GroupLifeFromRate. SaveGroup checks
 * the name and the visible sides, reduces the entry with GroupAsWritten to what the file keeps for
 * its type, and writes it in one unit of work; it also renames the group in the asset list or
 * adopts the scratch accounts for a new group. DeleteGroup refuses while assets use the group, and
 * otherwise removes the group's account links together with it.
 */
#include "domain/groupentry.h"

#include "ledger/groupaccounts.h"
#include "register/assetlist.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/prompter.h"

namespace fx {
namespace {

// Two decimals, half to even, as the boxes show them.
double twoDecimals(long double value)
{
    // For example, 200 / 3 = 66.666… becomes 66.67.
    return RoundToCents(value).toDouble();
}

// Lives and rates are kept as value x 10000.
Money stored(double value)
{
    return Money::fromLongDouble(value);
}

} // namespace

GroupEntry NewGroupEntry()
{
    GroupEntry g;
    g.groupType = GroupGeneral;
    // The book side starts as diminishing value in life mode with no life or rate entered; the tax
    // side copies it.
    g.book = {MethodDiminishingValue, RateTypeLife, 0, 0, BasisDaily};
    g.tax = g.book;
    return g;
}

std::optional<GroupEntry> LoadGroupEntry(Database &db, std::int64_t groupKey)
{
    Statement q = db.prepare(QStringLiteral(
        "SELECT Group_Seq, Group_Name, Group_Type, Group_Book_Method, Group_Book_Rate_Type, Group_Book_Life, Group_Book_Rate,"
        " Group_Book_Calculated, Group_Tax_Method, Group_Tax_Rate_Type, Group_Tax_Life, Group_Tax_Rate, Group_Tax_Calculated"
        " FROM tblGroup WHERE Group_Seq = ?"));
    q.bind(1, groupKey);
    if (!q.next())
        return std::nullopt;
    GroupEntry g;
    g.key = q.toInt(0);
    g.name = q.toText(1);
    g.groupType = int(q.toInt(2));
    // Each side is five consecutive columns in the order method, rate type, life, rate,
    // calculated: book starts at column 3 and tax at column 8. Life and rate are kept scaled, so
    // they are read as Money and converted back to double.
    auto side = [&](int first) {
        GroupSide s;
        s.method = int(q.toInt(first));
        s.rateType = int(q.toInt(first + 1));
        s.life = q.toMoney(first + 2).toDouble();
        s.rate = q.toMoney(first + 3).toDouble();
        s.calculated = int(q.toInt(first + 4));
        return s;
    };
    g.book = side(3);
    g.tax = side(8);
    return g;
}

std::vector<int> GroupTypeChoices(bool softwarePoolEra)
{
    // Software is offered only when softwarePoolEra is set.
    std::vector<int> types{GroupGeneral, GroupBuildings, GroupMotorVehicles};
    if (softwarePoolEra)
        types.push_back(GroupSoftware);
    return types;
}

bool GroupInUse(Database &db, std::int64_t groupKey)
{
    // Key 0, an unsaved group, always counts as not in use and needs no query.
    return groupKey != 0
           && db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Group_Seq = ?"), {groupKey}) > 0;
}

void ApplyGroupType(GroupEntry &entry, int groupType)
{
    // Only the methods change here; life and rate stay as entered until GroupAsWritten clears the
    // ones the method does not use.
    entry.groupType = groupType;
    switch (groupType) {
    case GroupBuildings:
        entry.book.method = MethodNonDepreciable;
        entry.tax.method = MethodNonDepreciable;
        break;
    case GroupSoftware:
        entry.book.method = MethodDiminishingValue;
        entry.tax.method = MethodNonDepreciable;
        break;
    default:
        entry.book.method = MethodDiminishingValue;
        entry.tax.method = MethodDiminishingValue;
        break;
    }
}

bool GroupTaxOnSoftwarePage(int groupType)
{
    return groupType == GroupSoftware;
}

bool GroupPanelShown(int groupType)
{
    return groupType != GroupBuildings;
}

bool GroupSideShowsRates(int method)
{
    return method == MethodDiminishingValue || method == MethodPrimeCost;
}

std::optional<double> GroupRateFromLife(int method, double life)
{
    // Diminishing value uses 200 / life and prime cost 100 / life: DV life 8 gives 25.00, PC life
    // 3 gives 33.33. DV under 2 years or PC under 1 year gives no rate, which GroupLifeWarning
    // reports.
    if (method == MethodDiminishingValue && life >= 2)
        return twoDecimals(200.0L / life);
    if (method == MethodPrimeCost && life >= 1)
        return twoDecimals(100.0L / life);
    return std::nullopt;
}

std::optional<double> GroupLifeFromRate(int method, double rate)
{
    // A zero or negative rate gives no life. For example, DV rate 25 gives 8.00 and PC rate 40
    // gives 2.50.
    if (rate <= 0)
        return std::nullopt;
    if (method == MethodDiminishingValue)
        return twoDecimals(200.0L / rate);
    if (method == MethodPrimeCost)
        return twoDecimals(100.0L / rate);
    return std::nullopt;
}

QString GroupLifeWarning(int method, double life)
{
    // DV life 1.5 warns and PC life 0.5 warns; any other method returns no warning.
    if (method == MethodDiminishingValue && life < 2)
        return QStringLiteral("The Effective Life of this group is less than 2 years and may be in error.");
    if (method == MethodPrimeCost && life < 1)
        return QStringLiteral("The Effective Life of this group is less than 1 year and may be in error.");
    return QString();
}

QString GroupRateProblem(double rate)
{
    // Both ends are allowed: 0 and 100 pass, 100.01 does not.
    if (rate < 0 || rate > 100)
        return QStringLiteral("Please enter percentage value between 0% and 100%");
    return QString();
}

GroupEntry GroupAsWritten(const GroupEntry &entry)
{
    GroupEntry g = entry;
    // Methods other than diminishing value and prime cost keep no life or rate.
    auto rule = [](GroupSide &s) {
        if (!GroupSideShowsRates(s.method))
            s.life = s.rate = 0;
    };
    auto nothing = [](GroupSide &s, int method, int rateType) {
        s = {method, rateType, 0, 0, BasisDaily};
    };
    switch (g.groupType) {
    case GroupBuildings:
        // Buildings keep only their rate types; both methods become non-depreciable, life and rate
        // go to zero, and calculated is reset.
        nothing(g.book, MethodNonDepreciable, g.book.rateType);
        nothing(g.tax, MethodNonDepreciable, g.tax.rateType);
        break;
    case GroupSoftware:
        rule(g.book);
        // Software's tax side is always written as the pooled software method in life mode,
        // whatever was entered.
        nothing(g.tax, MethodPooledSoftware, RateTypeLife);
        break;
    default:
        rule(g.book);
        rule(g.tax);
        break;
    }
    return g;
}

namespace {

// The checks of one side: the enabled box must hold a usable value.
GroupField checkSide(Prompter &prompter, const GroupSide &s, bool book)
{
    // A side whose method has no rate boxes passes unchecked.
    if (!GroupSideShowsRates(s.method))
        return GroupField::None;
    const QString side = book ? QStringLiteral("Book") : QStringLiteral("Tax");
    if (s.rateType == RateTypeRate) {
        QString problem;
        if (s.rate <= 0)
            problem = QStringLiteral("Enter Rate (%) for %1.").arg(side);
        else if (s.rate > 100)
            problem = QStringLiteral("Invalid Rate (%) for %1.").arg(side);
        if (!problem.isEmpty()) {
            prompter.message(problem, MessageKind::Warning);
            return book ? GroupField::BookRate : GroupField::TaxRate;
        }
    } else if (!(s.rate > 0)) {
        // In life mode the life is judged by its rate: a side with no positive rate is sent back
        // to the life box.
        prompter.message(QStringLiteral("Enter Effective Life (Years) for %1.").arg(side), MessageKind::Warning);
        return book ? GroupField::BookLife : GroupField::TaxLife;
    }
    return GroupField::None;
}

} // namespace

GroupSaveResult SaveGroup(Database &db, Prompter &prompter, const GroupEntry &entry, EditMode mode)
{
    GroupSaveResult result;
    const QString name = entry.name.trimmed();
    if (name.isEmpty()) {
        prompter.message(QStringLiteral("Asset Group Name cannot be left blank."), MessageKind::Warning);
        result.field = GroupField::Name;
        return result;
    }
    // Buildings skip the checks because they have no panel. For software only the book side is
    // checked, because GroupAsWritten fixes its tax side.
    if (GroupPanelShown(entry.groupType)) {
        result.field = checkSide(prompter, entry.book, true);
        if (result.field == GroupField::None && !GroupTaxOnSoftwarePage(entry.groupType))
            result.field = checkSide(prompter, entry.tax, false);
        if (result.field != GroupField::None)
            return result;
    }

    GroupEntry g = GroupAsWritten(entry);
    g.name = name;
    InUnitOfWork(db, [&] {
        std::optional<GroupEntry> before;
        // In edit mode the stored row decides between update and insert; a group deleted meanwhile
        // is inserted again under a new key.
        if (mode == EditMode::Edit)
            before = LoadGroupEntry(db, g.key);
        // Group_Buildings and Group_Motor_Vehicles are flags derived from the type. Lives and
        // rates go in scaled, the form that LoadGroupEntry reads back as Money.
        const SqlParams values{g.name,
                               g.groupType,
                               g.groupType == GroupBuildings,
                               g.groupType == GroupMotorVehicles,
                               g.book.method,
                               stored(g.book.life),
                               stored(g.book.rate),
                               g.book.calculated,
                               g.tax.method,
                               stored(g.tax.life),
                               stored(g.tax.rate),
                               g.tax.calculated,
                               g.book.rateType,
                               g.tax.rateType};
        if (before) {
            SqlParams params = values;
            params.push_back(static_cast<long long>(g.key));
            db.exec(QStringLiteral("UPDATE tblGroup SET Group_Name = ?, Group_Type = ?, Group_Buildings = ?,"
                                   " Group_Motor_Vehicles = ?, Group_Book_Method = ?, Group_Book_Life = ?, Group_Book_Rate = ?,"
                                   " Group_Book_Calculated = ?, Group_Tax_Method = ?, Group_Tax_Life = ?, Group_Tax_Rate = ?,"
                                   " Group_Tax_Calculated = ?, Group_Book_Rate_Type = ?, Group_Tax_Rate_Type = ?"
                                   " WHERE Group_Seq = ?"),
                    params);
            // Only a changed name reaches the asset list; result.renamed reports it.
            if (before->name != g.name) {
                RenameGroupInAssetList(db, g.key, g.name);
                result.renamed = true;
            }
        } else {
            // A new group, or one deleted meanwhile: appended, with the prepared accounts.
            db.exec(QStringLiteral("INSERT INTO tblGroup (Group_Name, Group_Type, Group_Buildings, Group_Motor_Vehicles,"
                                   " Group_Book_Method, Group_Book_Life, Group_Book_Rate, Group_Book_Calculated,"
                                   " Group_Tax_Method, Group_Tax_Life, Group_Tax_Rate, Group_Tax_Calculated,"
                                   " Group_Book_Rate_Type, Group_Tax_Rate_Type) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    values);
            g.key = db.lastInsertId();
            // Only a group saved as new takes the scratch accounts; a group re-inserted from an
            // edit does not.
            if (mode == EditMode::New)
                AdoptScratchGroupAccounts(db, g.key);
        }
    });
    result.saved = true;
    result.key = g.key;
    return result;
}

bool DeleteGroup(Database &db, Prompter &prompter, std::int64_t groupKey)
{
    // The name is read only for the question; the deletion itself goes by the key.
    const QString name = db.ScalarText(QStringLiteral("SELECT Group_Name FROM tblGroup WHERE Group_Seq = ?"), {groupKey});
    if (prompter.question(QStringLiteral("Do you want to delete Asset Group ") + name + QStringLiteral("?"), Buttons::YesNo)
        != Answer::Yes)
        return false;
    // This check runs after the user answers yes, so a refusal follows the question.
    if (GroupInUse(db, groupKey)) {
        prompter.message(QStringLiteral("This Asset Group has Assets and cannot be deleted."), MessageKind::Warning);
        return false;
    }
    // The group goes with its account links, so no set points at a group that is gone.
    InUnitOfWork(db, [&] {
        db.exec(QStringLiteral("DELETE FROM tblGroupAcc WHERE GroupAcc_Group_Seq = ?"), {groupKey});
        db.exec(QStringLiteral("DELETE FROM tblGroup WHERE Group_Seq = ?"), {groupKey});
    });
    return true;
}

} // namespace fx
