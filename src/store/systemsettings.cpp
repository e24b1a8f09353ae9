#include "store/systemsettings.h"

#include "store/database.h"

namespace fx {
namespace {

const QString kSelect = QStringLiteral("SELECT System_Company_Name, System_Address, System_ABN, System_ABN_Branch, System_ACN, System_TFN, System_Phone, System_Current_Year, System_Month, System_Fin_Year_Start, System_Business_Size, System_STS, System_Epoch, System_Pooling, System_Pooling_Limit, System_Pooling_Start_Year, System_Pool_Rate_1, System_Pool_Rate_2, System_Pool_Rate_3, System_Full_Depreciation_Limit, System_WDV_Date, System_Custom_Field_1, System_Custom_Field_2, System_Custom_Field_3, System_Custom_List_1, System_Custom_List_2, System_Custom_List_3, System_Rolled, System_A, System_B, System_C, System_D, System_E, System_F, System_G, System_H, System_I, System_J, System_K, System_L, System_M, System_N, System_O, System_P, System_Q, System_R, System_S, System_T, System_U, System_V, System_W, System_X, System_Y, System_Z, System_TODO_At_Start, System_Currency_In_Windows, System_Auto_Numbering, System_Filter_Before_Print, System_Tax_On_Schedule, System_Prompt_Backup, System_Prompt_Session, System_Open_Password, System_To_Do_List, System_Asset_Inquiry, System_Graphs, System_Reports_Item, System_Reports_Name, System_PageWidth, System_PageHeight, System_Top, System_Left, System_Bottom, System_Right, System_Across, System_Down, System_Country_Index, System_Data_Version, System_Rec_ScanLoaded, System_Rec_RecLoaded, System_GeneralPool_Limit, System_GeneralPool_Rate_1, System_GeneralPool_Rate_2, System_GeneralPool_Rate_3, System_GeneralPool_Full, System_LongLifePool_Limit, System_LongLifePool_Rate_1, System_LongLifePool_Rate_2, System_LongLifePool_Rate_3, System_LongLifePool_Full, System_SoftwarePooling_Year_1_Rate, System_SoftwarePooling_Year_2_Rate, System_SoftwarePooling_Year_3_Rate, System_SoftwarePooling_Year_4_Rate FROM tblSystem WHERE System_Seq = 1");
const QString kUpdate = QStringLiteral("UPDATE tblSystem SET System_Company_Name = ?, System_Address = ?, System_ABN = ?, System_ABN_Branch = ?, System_ACN = ?, System_TFN = ?, System_Phone = ?, System_Current_Year = ?, System_Month = ?, System_Fin_Year_Start = ?, System_Business_Size = ?, System_STS = ?, System_Epoch = ?, System_Pooling = ?, System_Pooling_Limit = ?, System_Pooling_Start_Year = ?, System_Pool_Rate_1 = ?, System_Pool_Rate_2 = ?, System_Pool_Rate_3 = ?, System_Full_Depreciation_Limit = ?, System_WDV_Date = ?, System_Custom_Field_1 = ?, System_Custom_Field_2 = ?, System_Custom_Field_3 = ?, System_Custom_List_1 = ?, System_Custom_List_2 = ?, System_Custom_List_3 = ?, System_Rolled = ?, System_A = ?, System_B = ?, System_C = ?, System_D = ?, System_E = ?, System_F = ?, System_G = ?, System_H = ?, System_I = ?, System_J = ?, System_K = ?, System_L = ?, System_M = ?, System_N = ?, System_O = ?, System_P = ?, System_Q = ?, System_R = ?, System_S = ?, System_T = ?, System_U = ?, System_V = ?, System_W = ?, System_X = ?, System_Y = ?, System_Z = ?, System_TODO_At_Start = ?, System_Currency_In_Windows = ?, System_Auto_Numbering = ?, System_Filter_Before_Print = ?, System_Tax_On_Schedule = ?, System_Prompt_Backup = ?, System_Prompt_Session = ?, System_Open_Password = ?, System_To_Do_List = ?, System_Asset_Inquiry = ?, System_Graphs = ?, System_Reports_Item = ?, System_Reports_Name = ?, System_PageWidth = ?, System_PageHeight = ?, System_Top = ?, System_Left = ?, System_Bottom = ?, System_Right = ?, System_Across = ?, System_Down = ?, System_Country_Index = ?, System_Data_Version = ?, System_Rec_ScanLoaded = ?, System_Rec_RecLoaded = ?, System_GeneralPool_Limit = ?, System_GeneralPool_Rate_1 = ?, System_GeneralPool_Rate_2 = ?, System_GeneralPool_Rate_3 = ?, System_GeneralPool_Full = ?, System_LongLifePool_Limit = ?, System_LongLifePool_Rate_1 = ?, System_LongLifePool_Rate_2 = ?, System_LongLifePool_Rate_3 = ?, System_LongLifePool_Full = ?, System_SoftwarePooling_Year_1_Rate = ?, System_SoftwarePooling_Year_2_Rate = ?, System_SoftwarePooling_Year_3_Rate = ?, System_SoftwarePooling_Year_4_Rate = ? WHERE System_Seq = 1");

} // namespace

SystemSettings LoadSystemSettings(Database &db)
{
    SystemSettings s;
    Statement q = db.prepare(kSelect);
    if (!q.next())
        return s;
    s.companyName = q.toText(0);
    s.address = q.toText(1);
    s.abn = q.toText(2);
    s.abnBranch = q.toText(3);
    s.acn = q.toText(4);
    s.tfn = q.toText(5);
    s.phone = q.toText(6);
    s.currentYear = int(q.toInt(7));
    s.month = int(q.toInt(8));
    s.finYearStart = q.toDay(9);
    s.businessSize = int(q.toInt(10));
    s.sts = q.toBool(11);
    s.epoch = int(q.toInt(12));
    s.pooling = q.toBool(13);
    s.poolingLimit = q.toMoney(14);
    s.poolingStartYear = int(q.toInt(15));
    s.poolRates[0] = q.toMoney(16);
    s.poolRates[1] = q.toMoney(17);
    s.poolRates[2] = q.toMoney(18);
    s.fullDepreciationLimit = q.toMoney(19);
    s.wdvDate = q.toDay(20);
    s.customFields[0] = q.toText(21);
    s.customFields[1] = q.toText(22);
    s.customFields[2] = q.toText(23);
    s.customLists[0] = q.toText(24);
    s.customLists[1] = q.toText(25);
    s.customLists[2] = q.toText(26);
    s.rolled = q.toBool(27);
    s.identifiers[0] = q.toText(28);
    s.identifiers[1] = q.toText(29);
    s.identifiers[2] = q.toText(30);
    s.identifiers[3] = q.toText(31);
    s.identifiers[4] = q.toText(32);
    s.identifiers[5] = q.toText(33);
    s.identifiers[6] = q.toText(34);
    s.identifiers[7] = q.toText(35);
    s.identifiers[8] = q.toText(36);
    s.identifiers[9] = q.toText(37);
    s.identifiers[10] = q.toText(38);
    s.identifiers[11] = q.toText(39);
    s.identifiers[12] = q.toText(40);
    s.identifiers[13] = q.toText(41);
    s.identifiers[14] = q.toText(42);
    s.identifiers[15] = q.toText(43);
    s.identifiers[16] = q.toText(44);
    s.identifiers[17] = q.toText(45);
    s.identifiers[18] = q.toText(46);
    s.identifiers[19] = q.toText(47);
    s.identifiers[20] = q.toText(48);
    s.identifiers[21] = q.toText(49);
    s.identifiers[22] = q.toText(50);
    s.identifiers[23] = q.toText(51);
    s.identifiers[24] = q.toText(52);
    s.identifiers[25] = q.toText(53);
    s.todoAtStart = q.toBool(54);
    s.currencyInWindows = q.toBool(55);
    s.autoNumbering = int(q.toInt(56));
    s.filterBeforePrint = q.toBool(57);
    s.taxOnSchedule = q.toBool(58);
    s.promptBackup = q.toBool(59);
    s.promptSession = q.toBool(60);
    s.openPassword = q.toBool(61);
    s.todoListChoice = int(q.toInt(62));
    s.assetInquiryChoice = int(q.toInt(63));
    s.graphsChoice = int(q.toInt(64));
    s.reportsItem = int(q.toInt(65));
    s.reportsName = q.toText(66);
    s.pageWidth = int(q.toInt(67));
    s.pageHeight = int(q.toInt(68));
    s.top = int(q.toInt(69));
    s.left = int(q.toInt(70));
    s.bottom = int(q.toInt(71));
    s.right = int(q.toInt(72));
    s.across = int(q.toInt(73));
    s.down = int(q.toInt(74));
    s.countryIndex = int(q.toInt(75));
    s.dataVersion = q.toMoney(76);
    s.recScanLoaded = q.toBool(77);
    s.recRecLoaded = q.toBool(78);
    s.generalPoolLimit = int(q.toInt(79));
    s.generalPoolRates[0] = q.toMoney(80);
    s.generalPoolRates[1] = q.toMoney(81);
    s.generalPoolRates[2] = q.toMoney(82);
    s.generalPoolFull = q.toBool(83);
    s.longLifePoolLimit = int(q.toInt(84));
    s.longLifePoolRates[0] = q.toMoney(85);
    s.longLifePoolRates[1] = q.toMoney(86);
    s.longLifePoolRates[2] = q.toMoney(87);
    s.longLifePoolFull = q.toBool(88);
    s.softwarePoolRates[0] = q.toMoney(89);
    s.softwarePoolRates[1] = q.toMoney(90);
    s.softwarePoolRates[2] = q.toMoney(91);
    s.softwarePoolRates[3] = q.toMoney(92);
    return s;
}

void SaveSystemSettings(Database &db, const SystemSettings &s)
{
    db.exec(kUpdate,
            {
                s.companyName,
                s.address,
                s.abn,
                s.abnBranch,
                s.acn,
                s.tfn,
                s.phone,
                s.currentYear,
                s.month,
                s.finYearStart,
                s.businessSize,
                s.sts,
                s.epoch,
                s.pooling,
                s.poolingLimit,
                s.poolingStartYear,
                s.poolRates[0],
                s.poolRates[1],
                s.poolRates[2],
                s.fullDepreciationLimit,
                s.wdvDate,
                s.customFields[0],
                s.customFields[1],
                s.customFields[2],
                s.customLists[0],
                s.customLists[1],
                s.customLists[2],
                s.rolled,
                s.identifiers[0],
                s.identifiers[1],
                s.identifiers[2],
                s.identifiers[3],
                s.identifiers[4],
                s.identifiers[5],
                s.identifiers[6],
                s.identifiers[7],
                s.identifiers[8],
                s.identifiers[9],
                s.identifiers[10],
                s.identifiers[11],
                s.identifiers[12],
                s.identifiers[13],
                s.identifiers[14],
                s.identifiers[15],
                s.identifiers[16],
                s.identifiers[17],
                s.identifiers[18],
                s.identifiers[19],
                s.identifiers[20],
                s.identifiers[21],
                s.identifiers[22],
                s.identifiers[23],
                s.identifiers[24],
                s.identifiers[25],
                s.todoAtStart,
                s.currencyInWindows,
                s.autoNumbering,
                s.filterBeforePrint,
                s.taxOnSchedule,
                s.promptBackup,
                s.promptSession,
                s.openPassword,
                s.todoListChoice,
                s.assetInquiryChoice,
                s.graphsChoice,
                s.reportsItem,
                s.reportsName,
                s.pageWidth,
                s.pageHeight,
                s.top,
                s.left,
                s.bottom,
                s.right,
                s.across,
                s.down,
                s.countryIndex,
                s.dataVersion,
                s.recScanLoaded,
                s.recRecLoaded,
                s.generalPoolLimit,
                s.generalPoolRates[0],
                s.generalPoolRates[1],
                s.generalPoolRates[2],
                s.generalPoolFull,
                s.longLifePoolLimit,
                s.longLifePoolRates[0],
                s.longLifePoolRates[1],
                s.longLifePoolRates[2],
                s.longLifePoolFull,
                s.softwarePoolRates[0],
                s.softwarePoolRates[1],
                s.softwarePoolRates[2],
                s.softwarePoolRates[3],
            });
}

} // namespace fx
