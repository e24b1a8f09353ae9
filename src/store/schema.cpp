/*
 * Describes every table of the asset file as data. buildSchema lists each table's columns, each
 * with a ColumnKind, and then its indexes; AssetFileSchema builds that list once and hands out the
 * same vector for the rest of the program; AssetFileTable and TableDef::column find a table or a
 * column in it by name, ignoring case. ColumnDeclaration turns one column into SQLite DDL, and
 * createSql and createIndexSql join these into CREATE TABLE and CREATE INDEX statements. Money,
 * Decimal, Date and Bool are all stored as INTEGER NOT NULL DEFAULT 0, and Text as nullable TEXT
 * COLLATE NOCASE.
 */
#include "store/schema.h"

// The tables of the asset file. Column order is binding: several tables take rows
// inserted without a column list.

namespace fx {
namespace {

using K = ColumnKind;

std::vector<TableDef> buildSchema()
{
    // The order of the push_back calls below is the order in which AssetFileSchema returns the 32
    // tables.
    std::vector<TableDef> t;
    // System_Seq is an Integer flagged primaryKey, so ColumnDeclaration makes it INTEGER PRIMARY
    // KEY without AUTOINCREMENT, and the table has no index. The repair in repairs.cpp reads
    // System_Current_Year and System_Pooling_Limit with no WHERE clause, so the row it gets is not
    // chosen by System_Seq. System_Pooling_Limit is Money, while System_GeneralPool_Limit and
    // System_LongLifePool_Limit are Integer. All three are INTEGER columns in SQLite, but values
    // read through the Money kind and through the Integer kind are handled differently in code.
    t.push_back({QStringLiteral("tblSystem"),
                 {
                     {QStringLiteral("System_Seq"), K::Integer, 0, true},
                     {QStringLiteral("System_Company_Name"), K::Text, 50},
                     {QStringLiteral("System_Address"), K::Text},
                     {QStringLiteral("System_ABN"), K::Text, 15},
                     {QStringLiteral("System_ABN_Branch"), K::Text, 11},
                     {QStringLiteral("System_ACN"), K::Text, 15},
                     {QStringLiteral("System_TFN"), K::Text, 15},
                     {QStringLiteral("System_Phone"), K::Text, 20},
                     {QStringLiteral("System_Current_Year"), K::Integer},
                     {QStringLiteral("System_Month"), K::Integer},
                     {QStringLiteral("System_Fin_Year_Start"), K::Date},
                     {QStringLiteral("System_Business_Size"), K::Integer},
                     {QStringLiteral("System_STS"), K::Bool},
                     {QStringLiteral("System_Epoch"), K::Integer},
                     {QStringLiteral("System_Pooling"), K::Bool},
                     {QStringLiteral("System_Pooling_Limit"), K::Money},
                     {QStringLiteral("System_Pooling_Start_Year"), K::Integer},
                     {QStringLiteral("System_Pool_Rate_1"), K::Money},
                     {QStringLiteral("System_Pool_Rate_2"), K::Money},
                     {QStringLiteral("System_Pool_Rate_3"), K::Money},
                     {QStringLiteral("System_Full_Depreciation_Limit"), K::Money},
                     {QStringLiteral("System_WDV_Date"), K::Date},
                     {QStringLiteral("System_Custom_Field_1"), K::Text, 50},
                     {QStringLiteral("System_Custom_Field_2"), K::Text, 50},
                     {QStringLiteral("System_Custom_Field_3"), K::Text, 50},
                     {QStringLiteral("System_Custom_List_1"), K::Text, 50},
                     {QStringLiteral("System_Custom_List_2"), K::Text, 50},
                     {QStringLiteral("System_Custom_List_3"), K::Text, 50},
                     {QStringLiteral("System_Rolled"), K::Bool},
                     {QStringLiteral("System_A"), K::Text, 25},
                     {QStringLiteral("System_B"), K::Text, 25},
                     {QStringLiteral("System_C"), K::Text, 25},
                     {QStringLiteral("System_D"), K::Text, 25},
                     {QStringLiteral("System_E"), K::Text, 25},
                     {QStringLiteral("System_F"), K::Text, 25},
                     {QStringLiteral("System_G"), K::Text, 25},
                     {QStringLiteral("System_H"), K::Text, 25},
                     {QStringLiteral("System_I"), K::Text, 25},
                     {QStringLiteral("System_J"), K::Text, 25},
                     {QStringLiteral("System_K"), K::Text, 25},
                     {QStringLiteral("System_L"), K::Text, 25},
                     {QStringLiteral("System_M"), K::Text, 25},
                     {QStringLiteral("System_N"), K::Text, 25},
                     {QStringLiteral("System_O"), K::Text, 25},
                     {QStringLiteral("System_P"), K::Text, 25},
                     {QStringLiteral("System_Q"), K::Text, 25},
                     {QStringLiteral("System_R"), K::Text, 25},
                     {QStringLiteral("System_S"), K::Text, 25},
                     {QStringLiteral("System_T"), K::Text, 25},
                     {QStringLiteral("System_U"), K::Text, 25},
                     {QStringLiteral("System_V"), K::Text, 25},
                     {QStringLiteral("System_W"), K::Text, 25},
                     {QStringLiteral("System_X"), K::Text, 25},
                     {QStringLiteral("System_Y"), K::Text, 25},
                     {QStringLiteral("System_Z"), K::Text, 25},
                     {QStringLiteral("System_TODO_At_Start"), K::Bool},
                     {QStringLiteral("System_Currency_In_Windows"), K::Bool},
                     {QStringLiteral("System_Auto_Numbering"), K::Integer},
                     {QStringLiteral("System_Filter_Before_Print"), K::Bool},
                     {QStringLiteral("System_Tax_On_Schedule"), K::Bool},
                     {QStringLiteral("System_Prompt_Backup"), K::Bool},
                     {QStringLiteral("System_Prompt_Session"), K::Bool},
                     {QStringLiteral("System_Open_Password"), K::Bool},
                     {QStringLiteral("System_To_Do_List"), K::Integer},
                     {QStringLiteral("System_Asset_Inquiry"), K::Integer},
                     {QStringLiteral("System_Graphs"), K::Integer},
                     {QStringLiteral("System_Reports_Item"), K::Integer},
                     {QStringLiteral("System_Reports_Name"), K::Text, 30},
                     {QStringLiteral("System_PageWidth"), K::Integer},
                     {QStringLiteral("System_PageHeight"), K::Integer},
                     {QStringLiteral("System_Top"), K::Integer},
                     {QStringLiteral("System_Left"), K::Integer},
                     {QStringLiteral("System_Bottom"), K::Integer},
                     {QStringLiteral("System_Right"), K::Integer},
                     {QStringLiteral("System_Across"), K::Integer},
                     {QStringLiteral("System_Down"), K::Integer},
                     {QStringLiteral("System_Country_Index"), K::Integer},
                     {QStringLiteral("System_Data_Version"), K::Money},
                     {QStringLiteral("System_Rec_ScanLoaded"), K::Bool},
                     {QStringLiteral("System_Rec_RecLoaded"), K::Bool},
                     {QStringLiteral("System_GeneralPool_Limit"), K::Integer},
                     {QStringLiteral("System_GeneralPool_Rate_1"), K::Money},
                     {QStringLiteral("System_GeneralPool_Rate_2"), K::Money},
                     {QStringLiteral("System_GeneralPool_Rate_3"), K::Money},
                     {QStringLiteral("System_GeneralPool_Full"), K::Bool},
                     {QStringLiteral("System_LongLifePool_Limit"), K::Integer},
                     {QStringLiteral("System_LongLifePool_Rate_1"), K::Money},
                     {QStringLiteral("System_LongLifePool_Rate_2"), K::Money},
                     {QStringLiteral("System_LongLifePool_Rate_3"), K::Money},
                     {QStringLiteral("System_LongLifePool_Full"), K::Bool},
                     {QStringLiteral("System_SoftwarePooling_Year_1_Rate"), K::Money},
                     {QStringLiteral("System_SoftwarePooling_Year_2_Rate"), K::Money},
                     {QStringLiteral("System_SoftwarePooling_Year_3_Rate"), K::Money},
                     {QStringLiteral("System_SoftwarePooling_Year_4_Rate"), K::Money},
                 },
                 {
                 }});
    // Asset_Seq is a Key column, so AUTOINCREMENT hands out sequence numbers that are never reused
    // after a row is deleted. No foreign key is declared anywhere in this schema, so nothing in
    // the database ties other tables' *_Asset_Seq columns to these values. None of the indexes is
    // unique, so two assets may share an Asset_ID; because Asset_ID is TEXT COLLATE NOCASE,
    // idxAsset_ID compares "a1" and "A1" as equal. The repair filters on Asset_Pooled = 1, which
    // works because Bool columns hold 0 or 1 with default 0.
    t.push_back({QStringLiteral("tblAsset"),
                 {
                     {QStringLiteral("Asset_Seq"), K::Key},
                     {QStringLiteral("Asset_Asset_Type"), K::Integer},
                     {QStringLiteral("Asset_Parent_Seq"), K::Integer},
                     {QStringLiteral("Asset_ID"), K::Text, 10},
                     {QStringLiteral("Asset_ID_Numeric"), K::Integer},
                     {QStringLiteral("Asset_Description"), K::Text, 50},
                     {QStringLiteral("Asset_Serial_No"), K::Text, 20},
                     {QStringLiteral("Asset_Group_Seq"), K::Integer},
                     {QStringLiteral("Asset_CostCentre_Seq"), K::Integer},
                     {QStringLiteral("Asset_Location_Seq"), K::Integer},
                     {QStringLiteral("Asset_Custodian_Seq"), K::Integer},
                     {QStringLiteral("Asset_Vendor_Seq"), K::Integer},
                     {QStringLiteral("Asset_ServiceProvider_Seq"), K::Integer},
                     {QStringLiteral("Asset_Date_Acquired"), K::Date},
                     {QStringLiteral("Asset_Date_Sold"), K::Date},
                     {QStringLiteral("Asset_Cost_Displayed"), K::Money},
                     {QStringLiteral("Asset_Cost"), K::Money},
                     {QStringLiteral("Asset_Cost_Balancing_Adjustment"), K::Money},
                     {QStringLiteral("Asset_Cost_Limit"), K::Money},
                     {QStringLiteral("Asset_Private_Use"), K::Real},
                     {QStringLiteral("Asset_Use_Rate"), K::Bool},
                     {QStringLiteral("Asset_Book_Depreciation_Method"), K::Integer},
                     {QStringLiteral("Asset_Book_Depreciation_Rate"), K::Real},
                     {QStringLiteral("Asset_Book_Depreciation_Life"), K::Real},
                     {QStringLiteral("Asset_Book_Depreciation_Calculated"), K::Integer},
                     {QStringLiteral("Asset_Book_Prior_Depn"), K::Money},
                     {QStringLiteral("Asset_Book_OWDV"), K::Money},
                     {QStringLiteral("Asset_Tax_Depreciation_Method"), K::Integer},
                     {QStringLiteral("Asset_Tax_Depreciation_Rate"), K::Real},
                     {QStringLiteral("Asset_Tax_Depreciation_Life"), K::Real},
                     {QStringLiteral("Asset_Tax_Depreciation_Calculated"), K::Integer},
                     {QStringLiteral("Asset_Tax_Prior_Depn"), K::Money},
                     {QStringLiteral("Asset_Tax_Prior_Notional_Depn"), K::Money},
                     {QStringLiteral("Asset_Tax_Prior_Actual_Depn"), K::Money},
                     {QStringLiteral("Asset_Tax_OWDV"), K::Money},
                     {QStringLiteral("Asset_Tax_Notional_OWDV"), K::Money},
                     {QStringLiteral("Asset_Tax_Actual_OWDV"), K::Money},
                     {QStringLiteral("Asset_Sale_Amount"), K::Money},
                     {QStringLiteral("Asset_Picture"), K::Text, 50},
                     {QStringLiteral("Asset_Picture_Style"), K::Integer},
                     {QStringLiteral("Asset_Next_Service_Due"), K::Date},
                     {QStringLiteral("Asset_Service_Contact"), K::Text, 20},
                     {QStringLiteral("Asset_Warranty_Date"), K::Date},
                     {QStringLiteral("Asset_CustomList_1_Seq"), K::Integer},
                     {QStringLiteral("Asset_CustomList_2_Seq"), K::Integer},
                     {QStringLiteral("Asset_CustomList_3_Seq"), K::Integer},
                     {QStringLiteral("Asset_CustomField_1"), K::Text, 50},
                     {QStringLiteral("Asset_CustomField_2"), K::Text, 50},
                     {QStringLiteral("Asset_CustomField_3"), K::Text, 50},
                     {QStringLiteral("Asset_Retain"), K::Bool},
                     {QStringLiteral("Asset_Pooled"), K::Bool},
                     {QStringLiteral("Asset_Date_Pooled"), K::Date},
                     {QStringLiteral("Asset_Pool_Type"), K::Integer},
                     {QStringLiteral("Asset_Amount_Pooled"), K::Money},
                     {QStringLiteral("Asset_Rolled"), K::Bool},
                     {QStringLiteral("Asset_Pooled_In_Future"), K::Bool},
                     {QStringLiteral("Asset_Deleted"), K::Bool},
                     {QStringLiteral("Asset_Purge"), K::Bool},
                     {QStringLiteral("Asset_Sold"), K::Bool},
                     {QStringLiteral("Asset_Written_Off"), K::Bool},
                     {QStringLiteral("Asset_Acquisition_Acc_Seq"), K::Integer},
                     {QStringLiteral("Asset_Tax_Seq"), K::Integer},
                     {QStringLiteral("Asset_Tax_Inclusive"), K::Bool},
                     {QStringLiteral("Asset_Tax_Value"), K::Money},
                     {QStringLiteral("Asset_YTD_Book"), K::Money},
                     {QStringLiteral("Asset_YTD_Notional"), K::Money},
                     {QStringLiteral("Asset_YTD_Actual"), K::Money},
                     {QStringLiteral("Asset_WDV_Book"), K::Money},
                     {QStringLiteral("Asset_WDV_Notional"), K::Money},
                     {QStringLiteral("Asset_WDV_Actual"), K::Money},
                     {QStringLiteral("Asset_WDV_Book_Date"), K::Date},
                     {QStringLiteral("Asset_WDV_Tax_Date"), K::Date},
                     {QStringLiteral("Asset_BarCode"), K::Text, 20},
                     {QStringLiteral("Asset_Last_Revalue"), K::Money},
                     {QStringLiteral("Asset_Last_Revalue_Date"), K::Date},
                     {QStringLiteral("Asset_Location_Found_Seq"), K::Integer},
                     {QStringLiteral("Asset_Reconciled"), K::Bool},
                     {QStringLiteral("Asset_Scanned"), K::Bool},
                     {QStringLiteral("Asset_SEC"), K::Money},
                     {QStringLiteral("Asset_SEC_YTD"), K::Money},
                     {QStringLiteral("Asset_Originally_STS"), K::Bool},
                     {QStringLiteral("Asset_Can_Edit"), K::Bool},
                     {QStringLiteral("Asset_Adjustment"), K::Money},
                     {QStringLiteral("Asset_Adjustment_YTD"), K::Money},
                     {QStringLiteral("Asset_Fuel_Efficient"), K::Bool},
                     {QStringLiteral("Asset_Policy_Seq"), K::Integer},
                     {QStringLiteral("Asset_Replacement_Value"), K::Money},
                     {QStringLiteral("Asset_Book_Rate_Type"), K::Integer},
                     {QStringLiteral("Asset_Tax_Rate_Type"), K::Integer},
                 },
                 {
                     {QStringLiteral("idxAsset_ID"), {QStringLiteral("Asset_ID")}, false},
                     {QStringLiteral("idxAsset_ID_Numeric"), {QStringLiteral("Asset_ID_Numeric"), QStringLiteral("Asset_ID")}, false},
                     {QStringLiteral("idxAsset_Parent"), {QStringLiteral("Asset_Parent_Seq")}, false},
                     {QStringLiteral("idxAsset_Group"), {QStringLiteral("Asset_Group_Seq")}, false},
                     // Covers the keys the asset-list rebuild counts by, so its branch counts
                     // read this index instead of the asset rows.
                     {QStringLiteral("idxAsset_List"),
                      {QStringLiteral("Asset_Asset_Type"), QStringLiteral("Asset_Group_Seq"), QStringLiteral("Asset_Parent_Seq"),
                       QStringLiteral("Asset_Location_Seq"), QStringLiteral("Asset_CostCentre_Seq"),
                       QStringLiteral("Asset_Vendor_Seq"), QStringLiteral("Asset_Custodian_Seq")},
                      false},
                 }});
    // There is no Key column and no primary key, so rows are told apart only by SQLite's implicit
    // rowid, and identical rows may coexist. An insert that names only some columns gets 0 in
    // every non-Text column and NULL in the Text ones. idxAssetList_Kind orders rows by
    // AssetList_ListType and then by AssetList_ID, ignoring case; idxAssetList_Asset serves
    // lookups by asset sequence number.
    t.push_back({QStringLiteral("tblAssetList"),
                 {
                     {QStringLiteral("AssetList_ListType"), K::Integer},
                     {QStringLiteral("AssetList_Type"), K::Text, 15},
                     {QStringLiteral("AssetList_Asset_Seq"), K::Integer},
                     {QStringLiteral("AssetList_Asset_ID"), K::Text, 10},
                     {QStringLiteral("AssetList_Description"), K::Text, 50},
                     {QStringLiteral("AssetList_Asset_Description"), K::Text, 50},
                     {QStringLiteral("AssetList_Parent_Seq"), K::Integer},
                     {QStringLiteral("AssetList_Parent_ID"), K::Text, 10},
                     {QStringLiteral("AssetList_ID"), K::Text, 20},
                     {QStringLiteral("AssetList_Group_Seq"), K::Integer},
                     {QStringLiteral("AssetList_CostCentre_Seq"), K::Integer},
                     {QStringLiteral("AssetList_Location_Seq"), K::Integer},
                     {QStringLiteral("AssetList_Custodian_Seq"), K::Integer},
                     {QStringLiteral("AssetList_Vendor_Seq"), K::Integer},
                     {QStringLiteral("AssetList_ServiceProvider_Seq"), K::Integer},
                     {QStringLiteral("AssetList_Date_Acquired"), K::Date},
                     {QStringLiteral("AssetList_Date_Sold"), K::Date},
                     {QStringLiteral("AssetList_Cost"), K::Money},
                     {QStringLiteral("AssetList_Book_OWDV"), K::Money},
                     {QStringLiteral("AssetList_Tax_OWDV"), K::Money},
                     {QStringLiteral("AssetList_Sale_Amount"), K::Money},
                     {QStringLiteral("AssetList_Asset_Count"), K::Integer},
                     {QStringLiteral("AssetList_Pooled"), K::Bool},
                     {QStringLiteral("AssetList_Sold"), K::Bool},
                     {QStringLiteral("AssetList_Written_Off"), K::Bool},
                 },
                 {
                     {QStringLiteral("idxAssetList_Asset"), {QStringLiteral("AssetList_Asset_Seq")}, false},
                     {QStringLiteral("idxAssetList_Kind"), {QStringLiteral("AssetList_ListType"), QStringLiteral("AssetList_ID")}, false},
                 }});
    // Group_Seq is an AUTOINCREMENT key, and there is no index. The book and tax life and rate
    // columns here are Decimal, which ColumnDeclaration declares INTEGER NOT NULL DEFAULT 0, while
    // the asset table's Asset_Book_Depreciation_Rate and Asset_Book_Depreciation_Life are Real and
    // declared REAL. A value moved between the two tables therefore changes storage type.
    t.push_back({QStringLiteral("tblGroup"),
                 {
                     {QStringLiteral("Group_Seq"), K::Key},
                     {QStringLiteral("Group_Name"), K::Text, 50},
                     {QStringLiteral("Group_Type"), K::Integer},
                     {QStringLiteral("Group_Buildings"), K::Bool},
                     {QStringLiteral("Group_Motor_Vehicles"), K::Bool},
                     {QStringLiteral("Group_Book_Method"), K::Integer},
                     {QStringLiteral("Group_Book_Life"), K::Decimal},
                     {QStringLiteral("Group_Book_Rate"), K::Decimal},
                     {QStringLiteral("Group_Book_Calculated"), K::Integer},
                     {QStringLiteral("Group_Tax_Method"), K::Integer},
                     {QStringLiteral("Group_Tax_Life"), K::Decimal},
                     {QStringLiteral("Group_Tax_Rate"), K::Decimal},
                     {QStringLiteral("Group_Tax_Calculated"), K::Integer},
                     {QStringLiteral("Group_Selected"), K::Bool},
                     {QStringLiteral("Group_Book_Rate_Type"), K::Integer},
                     {QStringLiteral("Group_Tax_Rate_Type"), K::Integer},
                 },
                 {
                 }});
    // Holds pairs of group and account sequence numbers with no key and no unique index, so the
    // same pair can be stored twice. idxGroupAcc_Group serves lookups by group; a lookup by
    // GroupAcc_Account_Seq alone has no index and reads every row.
    t.push_back({QStringLiteral("tblGroupAcc"),
                 {
                     {QStringLiteral("GroupAcc_Group_Seq"), K::Integer},
                     {QStringLiteral("GroupAcc_Account_Seq"), K::Integer},
                 },
                 {
                     {QStringLiteral("idxGroupAcc_Group"), {QStringLiteral("GroupAcc_Group_Seq")}, false},
                 }});
    // Account_Seq is an AUTOINCREMENT key, and there is no index. Account_Number and
    // Account_Ledger_Code are therefore neither unique nor indexed, and searches on them read the
    // whole table. Account_Tax_Rate is Text, unlike tblTax.Tax_Rate, which is Decimal, so its
    // values are compared as case-insensitive text rather than as numbers.
    t.push_back({QStringLiteral("tblAccount"),
                 {
                     {QStringLiteral("Account_Seq"), K::Key},
                     {QStringLiteral("Account_Type"), K::Integer},
                     {QStringLiteral("Account_Name"), K::Text, 50},
                     {QStringLiteral("Account_Number"), K::Text, 20},
                     {QStringLiteral("Account_Class"), K::Integer},
                     {QStringLiteral("Account_Default"), K::Bool},
                     {QStringLiteral("Account_Pool_Order"), K::Integer},
                     {QStringLiteral("Account_Balance_Book"), K::Money},
                     {QStringLiteral("Account_Balance_Tax"), K::Money},
                     {QStringLiteral("Account_DR_Book"), K::Money},
                     {QStringLiteral("Account_CR_Book"), K::Money},
                     {QStringLiteral("Account_DR_Tax"), K::Money},
                     {QStringLiteral("Account_CR_Tax"), K::Money},
                     {QStringLiteral("Account_Ledger_Code"), K::Text, 20},
                     {QStringLiteral("Account_Tax_Rate"), K::Text, 50},
                 },
                 {
                 }});
    // tblAccountClass, tblAccountType and tblTransactionType share one shape: an Integer Seq
    // flagged primaryKey and a Text name. The key is INTEGER PRIMARY KEY without AUTOINCREMENT,
    // which aliases the rowid. An insert that leaves it out normally gets one more than the
    // largest value present, so a deleted largest value can be handed out again.
    t.push_back({QStringLiteral("tblAccountClass"),
                 {
                     {QStringLiteral("AccountClass_Seq"), K::Integer, 0, true},
                     {QStringLiteral("AccountClass_Name"), K::Text, 100},
                 },
                 {
                 }});
    // Because AccountType_Seq aliases the rowid, inserting a row with an AccountType_Seq that
    // already exists fails with a constraint error instead of adding a second row.
    t.push_back({QStringLiteral("tblAccountType"),
                 {
                     {QStringLiteral("AccountType_Seq"), K::Integer, 0, true},
                     {QStringLiteral("AccountType_Name"), K::Text, 100},
                 },
                 {
                 }});
    // Same shape as the two tables above. With no foreign keys in this schema, no column elsewhere
    // is checked against TransactionType_Seq.
    t.push_back({QStringLiteral("tblTransactionType"),
                 {
                     {QStringLiteral("TransactionType_Seq"), K::Integer, 0, true},
                     {QStringLiteral("TransactionType_Name"), K::Text, 100},
                 },
                 {
                 }});
    // idxTax_Code is unique on a NOCASE column, so "GST" and "gst" count as the same code and a
    // second insert of either fails. Tax_Code itself may be NULL, and SQLite's unique indexes let
    // any number of rows hold NULL.
    t.push_back({QStringLiteral("tblTax"),
                 {
                     {QStringLiteral("Tax_Seq"), K::Key},
                     {QStringLiteral("Tax_Code"), K::Text, 3},
                     {QStringLiteral("Tax_Description"), K::Text, 50},
                     {QStringLiteral("Tax_Type"), K::Integer},
                     {QStringLiteral("Tax_Rate"), K::Decimal},
                     {QStringLiteral("Tax_Linked_Acc_Seq"), K::Integer},
                     {QStringLiteral("Tax_Linked_GST"), K::Integer},
                     {QStringLiteral("Tax_Linked_LCT"), K::Integer},
                     {QStringLiteral("Tax_LCT_Threshold"), K::Money},
                     {QStringLiteral("Tax_LCT_Threshold_E"), K::Money},
                     {QStringLiteral("Tax_Car_Limit"), K::Money},
                 },
                 {
                     {QStringLiteral("idxTax_Code"), {QStringLiteral("Tax_Code")}, true},
                 }});
    // Card_Seq is an AUTOINCREMENT key, and there is no index, so a search by Card_Name reads the
    // whole table. Through NOCASE such comparisons ignore ASCII case. The postcode and state
    // columns are Text, so leading zeros are kept.
    t.push_back({QStringLiteral("tblCard"),
                 {
                     {QStringLiteral("Card_Seq"), K::Key},
                     {QStringLiteral("Card_Type"), K::Integer},
                     {QStringLiteral("Card_Name"), K::Text, 50},
                     {QStringLiteral("Card_First_Name"), K::Text, 30},
                     {QStringLiteral("Card_Address"), K::Text},
                     {QStringLiteral("Card_Address2"), K::Text},
                     {QStringLiteral("Card_City"), K::Text, 30},
                     {QStringLiteral("Card_City2"), K::Text, 30},
                     {QStringLiteral("Card_State"), K::Text, 5},
                     {QStringLiteral("Card_State2"), K::Text, 5},
                     {QStringLiteral("Card_PostCode"), K::Text, 5},
                     {QStringLiteral("Card_PostCode2"), K::Text, 5},
                     {QStringLiteral("Card_Address_Type"), K::Integer},
                     {QStringLiteral("Card_Phone"), K::Text, 20},
                     {QStringLiteral("Card_Mobile"), K::Text, 20},
                     {QStringLiteral("Card_Fax"), K::Text, 20},
                     {QStringLiteral("Card_Email"), K::Text, 40},
                     {QStringLiteral("Card_Identifiers"), K::Text, 30},
                     {QStringLiteral("Card_Salutation"), K::Text, 30},
                     {QStringLiteral("Card_Contact"), K::Text, 30},
                     {QStringLiteral("Card_Notes"), K::Text, 50},
                     {QStringLiteral("Card_Selected"), K::Bool},
                 },
                 {
                 }});
    // CustomList_Number is a plain Integer that is neither indexed nor unique, so several rows may
    // carry the same number, and reads filtered by it scan the table.
    t.push_back({QStringLiteral("tblCustomList"),
                 {
                     {QStringLiteral("CustomList_Seq"), K::Key},
                     {QStringLiteral("CustomList_Number"), K::Integer},
                     {QStringLiteral("CustomList_Description"), K::Text, 50},
                 },
                 {
                 }});
    // Insurer_Seq carries no Policy_ prefix, unlike the other columns here, so lookups through
    // TableDef::column must use that exact name (ignoring case). Policy_Notes is Text and may be
    // NULL, while the date and Money columns default to 0.
    t.push_back({QStringLiteral("tblPolicy"),
                 {
                     {QStringLiteral("Policy_Seq"), K::Key},
                     {QStringLiteral("Policy_Number"), K::Text, 100},
                     {QStringLiteral("Policy_Name"), K::Text, 100},
                     {QStringLiteral("Insurer_Seq"), K::Integer},
                     {QStringLiteral("Policy_Holder"), K::Text, 100},
                     {QStringLiteral("Policy_Inception_Date"), K::Date},
                     {QStringLiteral("Policy_Expiry_Date"), K::Date},
                     {QStringLiteral("Policy_Sum_Insured"), K::Money},
                     {QStringLiteral("Policy_Excess_Value"), K::Money},
                     {QStringLiteral("Policy_Annual_Premium"), K::Money},
                     {QStringLiteral("Policy_Notes"), K::Text},
                 },
                 {
                 }});
    // idxService_Asset lets the services of one asset be found without reading the whole table.
    // Service_Date is Date, so it is stored as INTEGER with 0 when an insert leaves it out.
    t.push_back({QStringLiteral("tblService"),
                 {
                     {QStringLiteral("Service_Seq"), K::Key},
                     {QStringLiteral("Service_Asset_Seq"), K::Integer},
                     {QStringLiteral("Service_Date"), K::Date},
                     {QStringLiteral("Service_Description"), K::Text},
                     {QStringLiteral("Service_Provider_Seq"), K::Integer},
                 },
                 {
                     {QStringLiteral("idxService_Asset"), {QStringLiteral("Service_Asset_Seq")}, false},
                 }});
    // There is no key and no index, and Pass_ID is neither unique nor case-sensitive, so two rows
    // may hold IDs differing only in case. The 16 Bool columns all default to 0, so a row inserted
    // with only Pass_ID has every flag off.
    t.push_back({QStringLiteral("tblPass"),
                 {
                     {QStringLiteral("Pass_ID"), K::Text, 10},
                     {QStringLiteral("Pass_Master"), K::Bool},
                     {QStringLiteral("Pass_1"), K::Bool},
                     {QStringLiteral("Pass_2"), K::Bool},
                     {QStringLiteral("Pass_3"), K::Bool},
                     {QStringLiteral("Pass_4"), K::Bool},
                     {QStringLiteral("Pass_5"), K::Bool},
                     {QStringLiteral("Pass_6"), K::Bool},
                     {QStringLiteral("Pass_7"), K::Bool},
                     {QStringLiteral("Pass_8"), K::Bool},
                     {QStringLiteral("Pass_9"), K::Bool},
                     {QStringLiteral("Pass_10"), K::Bool},
                     {QStringLiteral("Pass_11"), K::Bool},
                     {QStringLiteral("Pass_12"), K::Bool},
                     {QStringLiteral("Pass_13"), K::Bool},
                     {QStringLiteral("Pass_14"), K::Bool},
                     {QStringLiteral("Pass_15"), K::Bool},
                 },
                 {
                 }});
    // Transaction_Seq is an AUTOINCREMENT key. idxTransaction_Asset leads with
    // Transaction_Asset_Seq, so SQLite can use it both for lookups by asset alone and for lookups
    // by asset and Transaction_Type together. Transaction_Tax_Code has the same Text kind as
    // tblTax.Tax_Code but no index of its own. The Private_Use_Current and Private_Use_New columns
    // are Real, like Asset_Private_Use.
    t.push_back({QStringLiteral("tblTransaction"),
                 {
                     {QStringLiteral("Transaction_Seq"), K::Key},
                     {QStringLiteral("Transaction_Asset_Seq"), K::Integer},
                     {QStringLiteral("Transaction_Type"), K::Integer},
                     {QStringLiteral("Transaction_Description"), K::Text, 50},
                     {QStringLiteral("Transaction_Date"), K::Date},
                     {QStringLiteral("Transaction_Saved"), K::Bool},
                     {QStringLiteral("Transaction_Acq_Cost"), K::Money},
                     {QStringLiteral("Transaction_Acq_Book_Prior"), K::Money},
                     {QStringLiteral("Transaction_Acq_Book_WDV"), K::Money},
                     {QStringLiteral("Transaction_Acq_Tax_Prior_N"), K::Money},
                     {QStringLiteral("Transaction_Acq_Tax_Prior_A"), K::Money},
                     {QStringLiteral("Transaction_Acq_Tax_WDV_N"), K::Money},
                     {QStringLiteral("Transaction_Acq_Tax_WDV_A"), K::Money},
                     {QStringLiteral("Transaction_Sale_Amount"), K::Money},
                     {QStringLiteral("Transaction_Book_WDV"), K::Money},
                     {QStringLiteral("Transaction_Book_Gain_Loss"), K::Money},
                     {QStringLiteral("Transaction_Tax_Notional"), K::Money},
                     {QStringLiteral("Transaction_Tax_Actual"), K::Money},
                     {QStringLiteral("Transaction_Tax_Adjusted_Sale_Amount"), K::Money},
                     {QStringLiteral("Transaction_Tax_Gain_Loss"), K::Money},
                     {QStringLiteral("Transaction_Tax_Additional_Gain_Loss"), K::Money},
                     {QStringLiteral("Transaction_Tax_Cost_Base"), K::Money},
                     {QStringLiteral("Transaction_Tax_Adjusted_Additional_Gain"), K::Money},
                     {QStringLiteral("Transaction_Tax_Assessable_Gain"), K::Money},
                     {QStringLiteral("Transaction_Tax_Balancing"), K::Bool},
                     {QStringLiteral("Transaction_Tax_This_Year_Relief"), K::Money},
                     {QStringLiteral("Transaction_Tax_Next_Year_Relief"), K::Money},
                     {QStringLiteral("Transaction_Tax_Open_Pool_Balance"), K::Money},
                     {QStringLiteral("Transaction_Tax_Close_Pool_Balance"), K::Money},
                     {QStringLiteral("Transaction_Revalue"), K::Money},
                     {QStringLiteral("Transaction_Balance_Gain"), K::Money},
                     {QStringLiteral("Transaction_Balance_Offset"), K::Money},
                     {QStringLiteral("Transaction_Balance_ThisYear"), K::Money},
                     {QStringLiteral("Transaction_Balance_NextYear"), K::Money},
                     {QStringLiteral("Transaction_Balance_DueDate"), K::Date},
                     {QStringLiteral("Transaction_Private_Use_Adjustment"), K::Money},
                     {QStringLiteral("Transaction_Capital_Gain"), K::Money},
                     {QStringLiteral("Transaction_Private_Use_Current"), K::Real},
                     {QStringLiteral("Transaction_Private_Use_New"), K::Real},
                     {QStringLiteral("Transaction_Private_Use_Effective"), K::Date},
                     {QStringLiteral("Transaction_SEC_YTD"), K::Money},
                     {QStringLiteral("Transaction_SEC_Value"), K::Money},
                     {QStringLiteral("Transaction_SEC_Cost"), K::Money},
                     {QStringLiteral("Transaction_SEC_OWDV"), K::Money},
                     {QStringLiteral("Transaction_SEC_New_Cost"), K::Money},
                     {QStringLiteral("Transaction_SEC_New_OWDV"), K::Money},
                     {QStringLiteral("Transaction_SEC_OAV"), K::Money},
                     {QStringLiteral("Transaction_SEC_New_OAV"), K::Money},
                     {QStringLiteral("Transaction_SEC_Depreciation"), K::Money},
                     {QStringLiteral("Transaction_Tax_Code"), K::Text, 3},
                     {QStringLiteral("Transaction_Tax_Inclusive"), K::Bool},
                     {QStringLiteral("Transaction_Tax_Amount"), K::Money},
                     {QStringLiteral("Transaction_Retain"), K::Bool},
                     {QStringLiteral("Transaction_Date_Pooled"), K::Date},
                     {QStringLiteral("Transaction_Amount_Pooled"), K::Money},
                 },
                 {
                     {QStringLiteral("idxTransaction_Asset"), {QStringLiteral("Transaction_Asset_Seq"), QStringLiteral("Transaction_Type")}, false},
                 }});
    // idxJournal_Transaction and idxJournal_Account each serve lookups by one column. Journal_DR
    // and Journal_CR are NOT NULL DEFAULT 0, so a line that carries only a debit has 0 as its
    // credit rather than NULL, and SUM over them is NULL only when no rows match.
    t.push_back({QStringLiteral("tblJournal"),
                 {
                     {QStringLiteral("Journal_Seq"), K::Key},
                     {QStringLiteral("Journal_Transaction_Seq"), K::Integer},
                     {QStringLiteral("Journal_Account_Seq"), K::Integer},
                     {QStringLiteral("Journal_DR"), K::Money},
                     {QStringLiteral("Journal_CR"), K::Money},
                     {QStringLiteral("Journal_Date"), K::Date},
                     {QStringLiteral("Journal_Divider"), K::Bool},
                     {QStringLiteral("Journal_Depreciation"), K::Bool},
                     {QStringLiteral("Journal_Book_Tax"), K::Integer},
                     {QStringLiteral("Journal_Pool_Type"), K::Integer},
                 },
                 {
                     {QStringLiteral("idxJournal_Transaction"), {QStringLiteral("Journal_Transaction_Seq")}, false},
                     {QStringLiteral("idxJournal_Account"), {QStringLiteral("Journal_Account_Seq")}, false},
                 }});
    // TranJournal_Seq is an AUTOINCREMENT key, but there is no index, so every filtered read scans
    // the table. DR and CR default to 0 as in tblJournal.
    t.push_back({QStringLiteral("tblTranJournal"),
                 {
                     {QStringLiteral("TranJournal_Seq"), K::Key},
                     {QStringLiteral("TranJournal_Account_Type"), K::Integer},
                     {QStringLiteral("TranJournal_Account_Seq"), K::Integer},
                     {QStringLiteral("TranJournal_DR"), K::Money},
                     {QStringLiteral("TranJournal_CR"), K::Money},
                     {QStringLiteral("TranJournal_Book_Tax"), K::Integer},
                     {QStringLiteral("TranJournal_Date"), K::Date},
                     {QStringLiteral("TranJournal_Divider"), K::Bool},
                 },
                 {
                 }});
    // No key and no index: rows are told apart only by rowid, duplicates are allowed, and any
    // filter on DepnJournal_Group_Seq reads every row.
    t.push_back({QStringLiteral("tblDepnJournal"),
                 {
                     {QStringLiteral("DepnJournal_Group_Seq"), K::Integer},
                     {QStringLiteral("DepnJournal_Line_Type"), K::Integer},
                     {QStringLiteral("DepnJournal_Account_Seq"), K::Integer},
                     {QStringLiteral("DepnJournal_DR"), K::Money},
                     {QStringLiteral("DepnJournal_CR"), K::Money},
                 },
                 {
                 }});
    // idxHistory_Asset on (History_Asset_Seq, History_Date) lets one asset's rows be read in date
    // order straight from the index. idxHistory_Transaction serves lookups by transaction.
    // History_Temp and History_Revalue are Bool, so they default to 0.
    t.push_back({QStringLiteral("tblHistory"),
                 {
                     {QStringLiteral("History_Seq"), K::Key},
                     {QStringLiteral("History_Asset_Seq"), K::Integer},
                     {QStringLiteral("History_Transaction_Seq"), K::Integer},
                     {QStringLiteral("History_Date"), K::Date},
                     {QStringLiteral("History_Description"), K::Text},
                     {QStringLiteral("History_Book"), K::Money},
                     {QStringLiteral("History_Notional"), K::Money},
                     {QStringLiteral("History_Actual"), K::Money},
                     {QStringLiteral("History_Reduction"), K::Money},
                     {QStringLiteral("History_Temp"), K::Bool},
                     {QStringLiteral("History_Revalue"), K::Bool},
                 },
                 {
                     {QStringLiteral("idxHistory_Asset"), {QStringLiteral("History_Asset_Seq"), QStringLiteral("History_Date")}, false},
                     {QStringLiteral("idxHistory_Transaction"), {QStringLiteral("History_Transaction_Seq")}, false},
                 }});
    // Life_Years and Life_Rate are Real and declared REAL, unlike the Decimal life and rate
    // columns of tblGroup. idxLife_Asset serves lookups by asset but gives no order by the From,
    // To or Effective dates.
    t.push_back({QStringLiteral("tblLife"),
                 {
                     {QStringLiteral("Life_Seq"), K::Key},
                     {QStringLiteral("Life_Book_Tax"), K::Integer},
                     {QStringLiteral("Life_Asset_Seq"), K::Integer},
                     {QStringLiteral("Life_From"), K::Date},
                     {QStringLiteral("Life_To"), K::Date},
                     {QStringLiteral("Life_Effective"), K::Date},
                     {QStringLiteral("Life_Years"), K::Real},
                     {QStringLiteral("Life_Rate"), K::Real},
                 },
                 {
                     {QStringLiteral("idxLife_Asset"), {QStringLiteral("Life_Asset_Seq")}, false},
                 }});
    // idxPrivateUse_Asset on (PrivateUse_Asset_Seq, PrivateUse_From) returns one asset's rows
    // ordered by their From date. PrivateUse_Private_Use and PrivateUse_Change are Real, the same
    // kind as Asset_Private_Use.
    t.push_back({QStringLiteral("tblPrivateUse"),
                 {
                     {QStringLiteral("PrivateUse_Seq"), K::Key},
                     {QStringLiteral("PrivateUse_Asset_Seq"), K::Integer},
                     {QStringLiteral("PrivateUse_From"), K::Date},
                     {QStringLiteral("PrivateUse_Private_Use"), K::Real},
                     {QStringLiteral("PrivateUse_Change"), K::Real},
                     {QStringLiteral("PrivateUse_Adjustment"), K::Money},
                 },
                 {
                     {QStringLiteral("idxPrivateUse_Asset"), {QStringLiteral("PrivateUse_Asset_Seq"), QStringLiteral("PrivateUse_From")}, false},
                 }});
    // There is no key column, so rows are identified only by rowid. The two indexes serve lookups
    // by Balance_Sold_Seq and by Balance_Transaction_Seq; neither is unique, so several rows may
    // share either value.
    t.push_back({QStringLiteral("tblBalance"),
                 {
                     {QStringLiteral("Balance_Sold_Seq"), K::Integer},
                     {QStringLiteral("Balance_Sold_ID"), K::Text, 10},
                     {QStringLiteral("Balance_Sold_Description"), K::Text, 50},
                     {QStringLiteral("Balance_Sold_Group_Seq"), K::Integer},
                     {QStringLiteral("Balance_Sold_Date_Sold"), K::Date},
                     {QStringLiteral("Balance_Asset_Seq"), K::Integer},
                     {QStringLiteral("Balance_Amount"), K::Money},
                     {QStringLiteral("Balance_Due_Date"), K::Date},
                     {QStringLiteral("Balance_Transaction_Type"), K::Integer},
                     {QStringLiteral("Balance_Transaction_Seq"), K::Integer},
                 },
                 {
                     {QStringLiteral("idxBalance_Sold"), {QStringLiteral("Balance_Sold_Seq")}, false},
                     {QStringLiteral("idxBalance_Transaction"), {QStringLiteral("Balance_Transaction_Seq")}, false},
                 }});
    // BalanceEntry_Balance_Seq is this table's Key column, so SQLite assigns it by AUTOINCREMENT
    // when an insert leaves it out, and it never repeats. BalanceEntry_Asset_Seq is not indexed.
    t.push_back({QStringLiteral("tblBalanceEntry"),
                 {
                     {QStringLiteral("BalanceEntry_Balance_Seq"), K::Key},
                     {QStringLiteral("BalanceEntry_Asset_Seq"), K::Integer},
                     {QStringLiteral("BalanceEntry_Asset_ID"), K::Text, 10},
                     {QStringLiteral("BalanceEntry_Asset_Description"), K::Text, 50},
                     {QStringLiteral("BalanceEntry_Asset_Date_Acquired"), K::Date},
                     {QStringLiteral("BalanceEntry_Cost"), K::Money},
                     {QStringLiteral("BalanceEntry_OWDV"), K::Money},
                     {QStringLiteral("BalanceEntry_Amount"), K::Money},
                     {QStringLiteral("BalanceEntry_Balance_Allocated"), K::Money},
                 },
                 {
                 }});
    // The unique idxPooling_Year allows at most one row per Pooling_Fin_Year. A second plain
    // INSERT for the same year fails, while INSERT OR REPLACE would delete the old row first.
    t.push_back({QStringLiteral("tblPooling"),
                 {
                     {QStringLiteral("Pooling_Fin_Year"), K::Integer},
                     {QStringLiteral("Pooling_Open_Balance"), K::Money},
                     {QStringLiteral("Pooling_Assets_Pooled"), K::Money},
                     {QStringLiteral("Pooling_Depreciation"), K::Money},
                     {QStringLiteral("Pooling_Sales"), K::Money},
                 },
                 {
                     {QStringLiteral("idxPooling_Year"), {QStringLiteral("Pooling_Fin_Year")}, true},
                 }});
    // Same idea as tblPooling, with one row per year enforced by a unique index, but with an extra
    // Adjustments column in second place. A positional insert built for tblPooling therefore does
    // not fit this table.
    t.push_back({QStringLiteral("tblGeneralPooling"),
                 {
                     {QStringLiteral("GeneralPooling_Fin_Year"), K::Integer},
                     {QStringLiteral("GeneralPooling_Open_Balance"), K::Money},
                     {QStringLiteral("GeneralPooling_Adjustments"), K::Money},
                     {QStringLiteral("GeneralPooling_Assets_Pooled"), K::Money},
                     {QStringLiteral("GeneralPooling_Depreciation"), K::Money},
                     {QStringLiteral("GeneralPooling_Sales"), K::Money},
                 },
                 {
                     {QStringLiteral("idxGeneralPooling_Year"), {QStringLiteral("GeneralPooling_Fin_Year")}, true},
                 }});
    // Has the same columns in the same order as tblGeneralPooling under another prefix, and the
    // same one-row-per-year unique index.
    t.push_back({QStringLiteral("tblLongLifePooling"),
                 {
                     {QStringLiteral("LongLifePooling_Fin_Year"), K::Integer},
                     {QStringLiteral("LongLifePooling_Open_Balance"), K::Money},
                     {QStringLiteral("LongLifePooling_Adjustments"), K::Money},
                     {QStringLiteral("LongLifePooling_Assets_Pooled"), K::Money},
                     {QStringLiteral("LongLifePooling_Depreciation"), K::Money},
                     {QStringLiteral("LongLifePooling_Sales"), K::Money},
                 },
                 {
                     {QStringLiteral("idxLongLifePooling_Year"), {QStringLiteral("LongLifePooling_Fin_Year")}, true},
                 }});
    // One row per SoftwarePooling_Fin_Year through the unique index. The four Year_n_Rate columns
    // have the same names, after the prefix, as System_SoftwarePooling_Year_n_Rate in tblSystem,
    // and like them are Money, stored as INTEGER.
    t.push_back({QStringLiteral("tblSoftwarePooling"),
                 {
                     {QStringLiteral("SoftwarePooling_Fin_Year"), K::Integer},
                     {QStringLiteral("SoftwarePooling_Assets_Pooled"), K::Money},
                     {QStringLiteral("SoftwarePooling_Depreciation_1"), K::Money},
                     {QStringLiteral("SoftwarePooling_Depreciation_2"), K::Money},
                     {QStringLiteral("SoftwarePooling_Depreciation_3"), K::Money},
                     {QStringLiteral("SoftwarePooling_Depreciation_4"), K::Money},
                     {QStringLiteral("SoftwarePooling_Year_In_Pool"), K::Integer},
                     {QStringLiteral("SoftwarePooling_Year_1_Rate"), K::Money},
                     {QStringLiteral("SoftwarePooling_Year_2_Rate"), K::Money},
                     {QStringLiteral("SoftwarePooling_Year_3_Rate"), K::Money},
                     {QStringLiteral("SoftwarePooling_Year_4_Rate"), K::Money},
                 },
                 {
                     {QStringLiteral("idxSoftwarePooling_Year"), {QStringLiteral("SoftwarePooling_Fin_Year")}, true},
                 }});
    // Neither index is unique, so several rows per year and transaction are allowed.
    // idxPoolJournal_Year leads with PoolJournal_Pool_Type, so a query that filters on
    // PoolJournal_Fin_Year alone cannot seek through it.
    t.push_back({QStringLiteral("tblPoolJournal"),
                 {
                     {QStringLiteral("PoolJournal_Fin_Year"), K::Integer},
                     {QStringLiteral("PoolJournal_Transaction_Seq"), K::Integer},
                     {QStringLiteral("PoolJournal_Pooled"), K::Money},
                     {QStringLiteral("PoolJournal_Adjustments"), K::Money},
                     {QStringLiteral("PoolJournal_Depreciation"), K::Money},
                     {QStringLiteral("PoolJournal_Sales"), K::Money},
                     {QStringLiteral("PoolJournal_Pool_Type"), K::Integer},
                 },
                 {
                     {QStringLiteral("idxPoolJournal_Transaction"), {QStringLiteral("PoolJournal_Transaction_Seq")}, false},
                     {QStringLiteral("idxPoolJournal_Year"), {QStringLiteral("PoolJournal_Pool_Type"), QStringLiteral("PoolJournal_Fin_Year")}, false},
                 }});
    // Label_Seq is an AUTOINCREMENT key. Label_Asset_Seq has no index or uniqueness, so the same
    // asset can appear in several rows.
    t.push_back({QStringLiteral("tblLabel"),
                 {
                     {QStringLiteral("Label_Seq"), K::Key},
                     {QStringLiteral("Label_Asset_Seq"), K::Integer},
                 },
                 {
                 }});
    // No key and no index. Every numeric column is Money, including WS1_Depn_Rate, WS1_Depn_Life
    // and WS1_PU, so all of them are stored as INTEGER NOT NULL DEFAULT 0.
    t.push_back({QStringLiteral("tblWS1"),
                 {
                     {QStringLiteral("WS1_Date"), K::Date},
                     {QStringLiteral("WS1_Description"), K::Text},
                     {QStringLiteral("WS1_OWDV"), K::Money},
                     {QStringLiteral("WS1_OUDC"), K::Money},
                     {QStringLiteral("WS1_CUDC"), K::Money},
                     {QStringLiteral("WS1_CWDV"), K::Money},
                     {QStringLiteral("WS1_Prime_Cost"), K::Money},
                     {QStringLiteral("WS1_Diminishing_Value"), K::Money},
                     {QStringLiteral("WS1_Depn_Rate"), K::Money},
                     {QStringLiteral("WS1_Depn_Life"), K::Money},
                     {QStringLiteral("WS1_PU"), K::Money},
                     {QStringLiteral("WS1_Sale_Date"), K::Date},
                     {QStringLiteral("WS1_Sale_Value"), K::Money},
                     {QStringLiteral("WS1_Sale_Income"), K::Money},
                     {QStringLiteral("WS1_Sale_Deductible"), K::Money},
                     {QStringLiteral("WS1_Sale_Balancing"), K::Money},
                 },
                 {
                 }});
    // idxInflation_Date is not unique, so two rows may hold the same date; it lets rows be found
    // or read in date order without a scan. Inflation_Index is Money and is stored as INTEGER.
    t.push_back({QStringLiteral("tblInflation"),
                 {
                     {QStringLiteral("Inflation_Date"), K::Date},
                     {QStringLiteral("Inflation_Index"), K::Money},
                 },
                 {
                     {QStringLiteral("idxInflation_Date"), {QStringLiteral("Inflation_Date")}, false},
                 }});
    return t;
}

} // namespace

const std::vector<TableDef> &AssetFileSchema()
{
    // A function-local static is built on the first call only, and C++ makes that initialisation
    // thread-safe. The vector is never changed afterwards, so the references and pointers handed
    // out by AssetFileSchema, AssetFileTable and TableDef::column stay valid until the program
    // ends.
    static const std::vector<TableDef> schema = buildSchema();
    return schema;
}

// Walks the 32 tables in order and returns the first whose name matches ignoring case, so
// "TBLASSET" finds tblAsset. An unknown name gives nullptr, which callers must check.
const TableDef *AssetFileTable(const QString &name)
{
    for (const TableDef &t : AssetFileSchema()) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// Returns the first column whose name matches ignoring case, or nullptr. The name must match
// exactly apart from case: in tblPolicy it is "Insurer_Seq", not a Policy_-prefixed form.
const ColumnDef *TableDef::column(const QString &columnName) const
{
    for (const ColumnDef &c : columns) {
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

QString ColumnDeclaration(const ColumnDef &c)
{
    // The column name is emitted as it stands, without quoting. For example, {Asset_Cost, Money}
    // becomes "Asset_Cost INTEGER NOT NULL DEFAULT 0".
    QString def = c.name + u' ';
    switch (c.kind) {
    case ColumnKind::Key:
        // AUTOINCREMENT makes SQLite keep the highest value ever used, so a sequence number freed
        // by a delete is never handed out again.
        def += QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        break;
    case ColumnKind::Integer:
        // primaryKey is read only for Integer columns. {System_Seq, Integer, 0, true} becomes
        // "System_Seq INTEGER PRIMARY KEY", a rowid alias whose freed top values can be reused.
        def += c.primaryKey ? QStringLiteral("INTEGER PRIMARY KEY") : QStringLiteral("INTEGER NOT NULL DEFAULT 0");
        break;
    case ColumnKind::Real:
        def += QStringLiteral("REAL NOT NULL DEFAULT 0");
        break;
    case ColumnKind::Money:
    case ColumnKind::Decimal:
    case ColumnKind::Date:
    case ColumnKind::Bool:
        // These four kinds share one declaration, so the database alone cannot tell a Money column
        // from a Date or Bool column; only the ColumnKind here records the difference.
        def += QStringLiteral("INTEGER NOT NULL DEFAULT 0");
        break;
    case ColumnKind::Text:
        // Text is the only kind with neither NOT NULL nor a default, so an insert that leaves a
        // text column out stores NULL. NOCASE folds only ASCII letters, and it applies to
        // comparisons, ORDER BY and unique indexes on the column.
        def += QStringLiteral("TEXT COLLATE NOCASE");
        break;
    }
    return def;
}

QString TableDef::createSql() const
{
    QStringList defs;
    for (const ColumnDef &c : columns)
        defs << ColumnDeclaration(c);
    // tblGroupAcc, for example, gives "CREATE TABLE tblGroupAcc (GroupAcc_Group_Seq INTEGER NOT
    // NULL DEFAULT 0, GroupAcc_Account_Seq INTEGER NOT NULL DEFAULT 0)". Without IF NOT EXISTS,
    // running it against a file that already has the table fails.
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(name, defs.join(QStringLiteral(", ")));
}

QStringList TableDef::createIndexSql() const
{
    QStringList out;
    for (const IndexDef &i : indexes) {
        // tblTax, for example, gives "CREATE UNIQUE INDEX idxTax_Code ON tblTax (Tax_Code)". These
        // statements must run after createSql has created the table, and a table with no indexes
        // yields an empty list.
        out << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                   .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), i.name, name, i.columns.join(QStringLiteral(", ")));
    }
    return out;
}

} // namespace fx
