/*
 * Loads and saves the company settings row of tblSystem (the row with System_Seq = 1) as a
 * SystemSettings value. visitColumns pairs each column name with the field it fills, and every
 * user walks that one list. columnNames builds the SELECT and SET column lists from it once.
 * Reader copies each column of a fetched row into its field, and the save lambda gathers the field
 * values in the same order as the placeholders. So a column added to visitColumns is read and
 * written with no other change, as long as Reader has an overload for its field's type and
 * SqlParams accepts its value.
 */
#include "store/systemsettings.h"

#include "store/database.h"

#include <QStringList>

namespace fx {
namespace {

// Visits every column of tblSystem's settings row with its name: the one list that reading
// and writing share.
template<typename Settings, typename F>
void visitColumns(Settings &s, F &&f)
{
    // The order of these calls is the order of the columns in the SELECT and of the ? placeholders
    // in the UPDATE. Saving lines up only because both come from this walk, so each name must sit
    // beside the field it belongs to.
    f("System_Company_Name", s.companyName);
    f("System_Address", s.address);
    f("System_ABN", s.abn);
    f("System_ABN_Branch", s.abnBranch);
    f("System_ACN", s.acn);
    f("System_TFN", s.tfn);
    f("System_Phone", s.phone);
    f("System_Current_Year", s.currentYear);
    f("System_Month", s.month);
    f("System_Fin_Year_Start", s.finYearStart);
    f("System_Business_Size", s.businessSize);
    f("System_STS", s.sts);
    f("System_Epoch", s.epoch);
    f("System_Pooling", s.pooling);
    f("System_Pooling_Limit", s.poolingLimit);
    f("System_Pooling_Start_Year", s.poolingStartYear);
    f("System_Pool_Rate_1", s.poolRates[0]);
    f("System_Pool_Rate_2", s.poolRates[1]);
    f("System_Pool_Rate_3", s.poolRates[2]);
    f("System_Full_Depreciation_Limit", s.fullDepreciationLimit);
    f("System_WDV_Date", s.wdvDate);
    f("System_Custom_Field_1", s.customFields[0]);
    f("System_Custom_Field_2", s.customFields[1]);
    f("System_Custom_Field_3", s.customFields[2]);
    f("System_Custom_List_1", s.customLists[0]);
    f("System_Custom_List_2", s.customLists[1]);
    f("System_Custom_List_3", s.customLists[2]);
    f("System_Rolled", s.rolled);
    // The 26 identifiers map in order: identifiers[0] is System_A and identifiers[25] is System_Z.
    f("System_A", s.identifiers[0]);
    f("System_B", s.identifiers[1]);
    f("System_C", s.identifiers[2]);
    f("System_D", s.identifiers[3]);
    f("System_E", s.identifiers[4]);
    f("System_F", s.identifiers[5]);
    f("System_G", s.identifiers[6]);
    f("System_H", s.identifiers[7]);
    f("System_I", s.identifiers[8]);
    f("System_J", s.identifiers[9]);
    f("System_K", s.identifiers[10]);
    f("System_L", s.identifiers[11]);
    f("System_M", s.identifiers[12]);
    f("System_N", s.identifiers[13]);
    f("System_O", s.identifiers[14]);
    f("System_P", s.identifiers[15]);
    f("System_Q", s.identifiers[16]);
    f("System_R", s.identifiers[17]);
    f("System_S", s.identifiers[18]);
    f("System_T", s.identifiers[19]);
    f("System_U", s.identifiers[20]);
    f("System_V", s.identifiers[21]);
    f("System_W", s.identifiers[22]);
    f("System_X", s.identifiers[23]);
    f("System_Y", s.identifiers[24]);
    f("System_Z", s.identifiers[25]);
    f("System_TODO_At_Start", s.todoAtStart);
    f("System_Currency_In_Windows", s.currencyInWindows);
    f("System_Auto_Numbering", s.autoNumbering);
    f("System_Filter_Before_Print", s.filterBeforePrint);
    f("System_Tax_On_Schedule", s.taxOnSchedule);
    f("System_Prompt_Backup", s.promptBackup);
    f("System_Prompt_Session", s.promptSession);
    f("System_Open_Password", s.openPassword);
    f("System_To_Do_List", s.todoListChoice);
    f("System_Asset_Inquiry", s.assetInquiryChoice);
    f("System_Graphs", s.graphsChoice);
    f("System_Reports_Item", s.reportsItem);
    f("System_Reports_Name", s.reportsName);
    f("System_PageWidth", s.pageWidth);
    f("System_PageHeight", s.pageHeight);
    f("System_Top", s.top);
    f("System_Left", s.left);
    f("System_Bottom", s.bottom);
    f("System_Right", s.right);
    f("System_Across", s.across);
    f("System_Down", s.down);
    f("System_Country_Index", s.countryIndex);
    // The data version is held as Money; ReadDataVersion in the conversion uses its raw integer.
    f("System_Data_Version", s.dataVersion);
    f("System_Rec_ScanLoaded", s.recScanLoaded);
    f("System_Rec_RecLoaded", s.recRecLoaded);
    f("System_GeneralPool_Limit", s.generalPoolLimit);
    f("System_GeneralPool_Rate_1", s.generalPoolRates[0]);
    f("System_GeneralPool_Rate_2", s.generalPoolRates[1]);
    f("System_GeneralPool_Rate_3", s.generalPoolRates[2]);
    f("System_GeneralPool_Full", s.generalPoolFull);
    f("System_LongLifePool_Limit", s.longLifePoolLimit);
    f("System_LongLifePool_Rate_1", s.longLifePoolRates[0]);
    f("System_LongLifePool_Rate_2", s.longLifePoolRates[1]);
    f("System_LongLifePool_Rate_3", s.longLifePoolRates[2]);
    f("System_LongLifePool_Full", s.longLifePoolFull);
    f("System_SoftwarePooling_Year_1_Rate", s.softwarePoolRates[0]);
    f("System_SoftwarePooling_Year_2_Rate", s.softwarePoolRates[1]);
    f("System_SoftwarePooling_Year_3_Rate", s.softwarePoolRates[2]);
    f("System_SoftwarePooling_Year_4_Rate", s.softwarePoolRates[3]);
}

// Reads each setting from the column of its name.
struct Reader
{
    // Holds a reference to the statement, so a Reader is only valid while q lives and sits on a
    // fetched row, as in LoadSystemSettings.
    const Statement &q;
    // Overload resolution on the field's type picks the conversion. A field whose type has no
    // overload here fails to compile rather than being skipped.
    void operator()(const char *name, QString &v) const { v = q.toText(QLatin1String(name)); }
    // The statement's integer is narrowed to int by the cast.
    void operator()(const char *name, int &v) const { v = int(q.toInt(QLatin1String(name))); }
    void operator()(const char *name, bool &v) const { v = q.toBool(QLatin1String(name)); }
    void operator()(const char *name, Day &v) const { v = q.toDay(QLatin1String(name)); }
    void operator()(const char *name, Money &v) const { v = q.toMoney(QLatin1String(name)); }
};

// Builds the column list once by walking a default SystemSettings and keeping only the names. The
// function-local static is initialised on the first call, once even under concurrent first calls,
// and the same list is returned from then on.
const QStringList &columnNames()
{
    static const QStringList names = [] {
        QStringList n;
        SystemSettings s;
        // The field argument is ignored; the default SystemSettings exists only to give
        // visitColumns fields to bind.
        visitColumns(s, [&n](const char *name, const auto &) { n << QLatin1String(name); });
        return n;
    }();
    return names;
}

} // namespace

// Selects every listed column of row System_Seq = 1. With no such row, the defaults declared in
// SystemSettings come back rather than an error.
SystemSettings LoadSystemSettings(Database &db)
{
    SystemSettings s;
    Statement q = db.prepare(QStringLiteral("SELECT ") + columnNames().join(QStringLiteral(", "))
                             + QStringLiteral(" FROM tblSystem WHERE System_Seq = 1"));
    if (!q.next())
        return s;
    // Each field is overwritten from q's current row in the order of visitColumns.
    visitColumns(s, Reader{q});
    return s;
}

// Updates every listed column of row System_Seq = 1 in one statement; when that row does not
// exist, the UPDATE changes nothing.
void SaveSystemSettings(Database &db, const SystemSettings &s)
{
    QStringList sets;
    // Each name gets its own placeholder, giving "System_Company_Name = ?, System_Address = ?, …".
    for (const QString &name : columnNames())
        sets << name + QStringLiteral(" = ?");
    SqlParams values;
    // Values are pushed in the same visit order, so the nth value binds to the nth placeholder.
    // Because s is const, each auto parameter is a const reference to a field.
    visitColumns(s, [&values](const char *, const auto &v) { values.push_back(v); });
    db.exec(QStringLiteral("UPDATE tblSystem SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE System_Seq = 1"),
            values);
}

} // namespace fx
