#include "shell/textexport.h"

#include "store/codetables.h"
#include "store/conversions.h"
#include "store/database.h"
#include "store/day.h"
#include "store/money.h"
#include "store/prompter.h"
#include "store/safefile.h"

#include <QFile>

namespace fx {
namespace {

using F = ExportFormat;

QString cardName(const QString &alias)
{
    return QStringLiteral("TRIM(IFNULL(%1.Card_Name, '') || ' ' || IFNULL(%1.Card_First_Name, ''))").arg(alias);
}

QString groupAccount(int type)
{
    return QStringLiteral("(SELECT a.Account_Number FROM tblGroupAcc AS ga INNER JOIN tblAccount AS a"
                          " ON a.Account_Seq = ga.GroupAcc_Account_Seq"
                          " WHERE ga.GroupAcc_Group_Seq = tblGroup.Group_Seq AND a.Account_Type = %1"
                          " ORDER BY a.Account_Seq LIMIT 1)")
        .arg(type);
}

QList<ExportKindInfo> buildKinds()
{
    QList<ExportKindInfo> kinds;

    ExportKindInfo assets{ExportKind::Assets, QStringLiteral("ASSET.TXT"),
                          QStringLiteral("tblAsset"
                                         " LEFT JOIN tblAsset AS hdr ON hdr.Asset_Seq = tblAsset.Asset_Parent_Seq"
                                         " LEFT JOIN tblGroup ON tblGroup.Group_Seq = tblAsset.Asset_Group_Seq"
                                         " LEFT JOIN tblTax ON tblTax.Tax_Seq = tblAsset.Asset_Tax_Seq"
                                         " LEFT JOIN tblCard AS loc ON loc.Card_Seq = tblAsset.Asset_Location_Seq"
                                         " LEFT JOIN tblCard AS cc ON cc.Card_Seq = tblAsset.Asset_CostCentre_Seq"
                                         " LEFT JOIN tblCard AS ven ON ven.Card_Seq = tblAsset.Asset_Vendor_Seq"
                                         " LEFT JOIN tblCard AS cus ON cus.Card_Seq = tblAsset.Asset_Custodian_Seq"
                                         " LEFT JOIN tblCard AS sp ON sp.Card_Seq = tblAsset.Asset_ServiceProvider_Seq"
                                         " LEFT JOIN tblPolicy ON tblPolicy.Policy_Seq = tblAsset.Asset_Policy_Seq"
                                         " WHERE tblAsset.Asset_Deleted = 0"),
                          QStringLiteral("tblAsset.Asset_Asset_Type, tblAsset.Asset_ID"),
                          {
                              {QStringLiteral("Asset ID"), QStringLiteral("tblAsset.Asset_ID")},
                              {QStringLiteral("Header ID"), QStringLiteral("hdr.Asset_ID")},
                              {QStringLiteral("Asset Description"), QStringLiteral("tblAsset.Asset_Description")},
                              {QStringLiteral("Asset Type"), QStringLiteral("tblAsset.Asset_Asset_Type"), F::AssetKind},
                              {QStringLiteral("Asset Group"), QStringLiteral("tblGroup.Group_Name")},
                              {QStringLiteral("Acquisition Date"), QStringLiteral("tblAsset.Asset_Date_Acquired"), F::Date},
                              {QStringLiteral("Purchase Price"), QStringLiteral("tblAsset.Asset_Cost_Displayed"), F::Money},
                              {QStringLiteral("Tax Code"), QStringLiteral("tblTax.Tax_Code")},
                              {QStringLiteral("Tax Inclusive"), QStringLiteral("tblAsset.Asset_Tax_Inclusive"), F::YesNo},
                              {QStringLiteral("Book Depreciation Method"), QStringLiteral("tblAsset.Asset_Book_Depreciation_Method"), F::Method},
                              {QStringLiteral("Book Depreciation Rate"), QStringLiteral("tblAsset.Asset_Book_Depreciation_Rate"), F::Number},
                              {QStringLiteral("Book Depreciation Life"), QStringLiteral("tblAsset.Asset_Book_Depreciation_Life"), F::Number},
                              {QStringLiteral("Book Calculated"), QStringLiteral("tblAsset.Asset_Book_Depreciation_Calculated"), F::Basis},
                              {QStringLiteral("Tax Depreciation Method"), QStringLiteral("tblAsset.Asset_Tax_Depreciation_Method"), F::Method},
                              {QStringLiteral("Tax Depreciation Rate"), QStringLiteral("tblAsset.Asset_Tax_Depreciation_Rate"), F::Number},
                              {QStringLiteral("Tax Depreciation Life"), QStringLiteral("tblAsset.Asset_Tax_Depreciation_Life"), F::Number},
                              {QStringLiteral("Tax Calculated"), QStringLiteral("tblAsset.Asset_Tax_Depreciation_Calculated"), F::Basis},
                              {QStringLiteral("Cost Limit"), QStringLiteral("tblAsset.Asset_Cost_Limit"), F::Money},
                              {QStringLiteral("Private Use %"), QStringLiteral("tblAsset.Asset_Private_Use"), F::Number},
                              {QStringLiteral("Location"), cardName(QStringLiteral("loc"))},
                              {QStringLiteral("Cost Centre"), cardName(QStringLiteral("cc"))},
                              {QStringLiteral("Vendor"), cardName(QStringLiteral("ven"))},
                              {QStringLiteral("Custodian"), cardName(QStringLiteral("cus"))},
                              {QStringLiteral("Service Provider"), cardName(QStringLiteral("sp"))},
                              {QStringLiteral("Due Date of Next Service"), QStringLiteral("tblAsset.Asset_Next_Service_Due"), F::Date},
                              {QStringLiteral("Service Contact"), QStringLiteral("tblAsset.Asset_Service_Contact")},
                              {QStringLiteral("Serial Number"), QStringLiteral("tblAsset.Asset_Serial_No")},
                              {QStringLiteral("Warranty Date"), QStringLiteral("tblAsset.Asset_Warranty_Date"), F::Date},
                              {QStringLiteral("Policy Number"), QStringLiteral("tblPolicy.Policy_Number")},
                              {QStringLiteral("Market Value"), QStringLiteral("tblAsset.Asset_Replacement_Value"), F::Money},
                              {QStringLiteral("Book OWDV"), QStringLiteral("tblAsset.Asset_Book_OWDV"), F::Money},
                              {QStringLiteral("Tax Notional OWDV"), QStringLiteral("tblAsset.Asset_Tax_Notional_OWDV"), F::Money},
                              {QStringLiteral("Tax Actual   OWDV"), QStringLiteral("tblAsset.Asset_Tax_Actual_OWDV"), F::Money},
                          }};
    kinds << assets;

    kinds << ExportKindInfo{ExportKind::Journals, QStringLiteral("JOURNAL.TXT"),
                            QStringLiteral("tblDepnJournal"
                                           " LEFT JOIN tblAccount ON tblAccount.Account_Seq = tblDepnJournal.DepnJournal_Account_Seq"
                                           " LEFT JOIN tblGroup ON tblGroup.Group_Seq = tblDepnJournal.DepnJournal_Group_Seq"),
                            QStringLiteral("tblAccount.Account_Number, tblAccount.Account_Name"),
                            {
                                {QStringLiteral("Account Number"), QStringLiteral("tblAccount.Account_Number")},
                                {QStringLiteral("Account Name"), QStringLiteral("tblAccount.Account_Name")},
                                {QStringLiteral("Account Type"), QStringLiteral("tblAccount.Account_Type"), F::AccountType},
                                {QStringLiteral("Debit"), QStringLiteral("tblDepnJournal.DepnJournal_DR"), F::Money},
                                {QStringLiteral("Credit"), QStringLiteral("tblDepnJournal.DepnJournal_CR"), F::Money},
                                {QStringLiteral("Asset Group"), QStringLiteral("tblGroup.Group_Name")},
                            }};

    kinds << ExportKindInfo{ExportKind::ServiceLog, QStringLiteral("SERVICE.TXT"),
                            QStringLiteral("tblService"
                                           " LEFT JOIN tblAsset ON tblAsset.Asset_Seq = tblService.Service_Asset_Seq"
                                           " LEFT JOIN tblCard AS sp ON sp.Card_Seq = tblService.Service_Provider_Seq"),
                            QStringLiteral("tblAsset.Asset_ID, tblService.Service_Date, tblService.Service_Seq"),
                            {
                                {QStringLiteral("Asset ID"), QStringLiteral("tblAsset.Asset_ID")},
                                {QStringLiteral("Service Date"), QStringLiteral("tblService.Service_Date"), F::Date},
                                {QStringLiteral("Service Provider"), cardName(QStringLiteral("sp"))},
                                {QStringLiteral("Service Details"), QStringLiteral("tblService.Service_Description")},
                            }};

    kinds << ExportKindInfo{ExportKind::Groups, QStringLiteral("GROUP.TXT"), QStringLiteral("tblGroup"),
                            QStringLiteral("tblGroup.Group_Name"),
                            {
                                {QStringLiteral("Asset Group Name"), QStringLiteral("tblGroup.Group_Name")},
                                {QStringLiteral("Asset at Cost Account"), groupAccount(1)},
                                {QStringLiteral("Accumulated Depn Account"), groupAccount(3)},
                                {QStringLiteral("Depreciation Expense Account"), groupAccount(7)},
                                {QStringLiteral("Book Depreciation Method"), QStringLiteral("tblGroup.Group_Book_Method"), F::Method},
                                {QStringLiteral("Book Depreciation Rate"), QStringLiteral("tblGroup.Group_Book_Rate"), F::Scaled},
                                {QStringLiteral("Book Depreciation Life"), QStringLiteral("tblGroup.Group_Book_Life"), F::Scaled},
                                {QStringLiteral("Book Calculated"), QStringLiteral("tblGroup.Group_Book_Calculated"), F::Basis},
                                {QStringLiteral("Tax Depreciation Method"), QStringLiteral("tblGroup.Group_Tax_Method"), F::Method},
                                {QStringLiteral("Tax Depreciation Rate"), QStringLiteral("tblGroup.Group_Tax_Rate"), F::Scaled},
                                {QStringLiteral("Tax Depreciation Life"), QStringLiteral("tblGroup.Group_Tax_Life"), F::Scaled},
                                {QStringLiteral("Tax Calculated"), QStringLiteral("tblGroup.Group_Tax_Calculated"), F::Basis},
                                {QStringLiteral("Group Type"), QStringLiteral("tblGroup.Group_Type"), F::GroupType},
                            }};

    const QString street = QStringLiteral("tblCard.Card_Address");
    const QString postal = QStringLiteral("tblCard.Card_Address2");
    kinds << ExportKindInfo{ExportKind::Cards, QStringLiteral("CARD.TXT"), QStringLiteral("tblCard"),
                            QStringLiteral("tblCard.Card_Type, tblCard.Card_Name, tblCard.Card_First_Name"),
                            {
                                {QStringLiteral("Last Name/Company Name"), QStringLiteral("tblCard.Card_Name")},
                                {QStringLiteral("First Name"), QStringLiteral("tblCard.Card_First_Name")},
                                {QStringLiteral("Card Type"), QStringLiteral("tblCard.Card_Type"), F::CardType},
                                {QStringLiteral("Street Address Line 1"), street, F::MemoLine, 1},
                                {QStringLiteral("Street Address Line 2"), street, F::MemoLine, 2},
                                {QStringLiteral("Street Address Line 3"), street, F::MemoLine, 3},
                                {QStringLiteral("Street Address City"), QStringLiteral("tblCard.Card_City")},
                                {QStringLiteral("Street Address State"), QStringLiteral("tblCard.Card_State")},
                                {QStringLiteral("Street Address Post Code"), QStringLiteral("tblCard.Card_PostCode")},
                                {QStringLiteral("Postal Address Line 1"), postal, F::MemoLine, 1},
                                {QStringLiteral("Postal Address Line 2"), postal, F::MemoLine, 2},
                                {QStringLiteral("Postal Address Line 3"), postal, F::MemoLine, 3},
                                {QStringLiteral("Postal Address City"), QStringLiteral("tblCard.Card_City2")},
                                {QStringLiteral("Postal Address State"), QStringLiteral("tblCard.Card_State2")},
                                {QStringLiteral("Postal Address Post Code"), QStringLiteral("tblCard.Card_PostCode2")},
                                {QStringLiteral("Phone #"), QStringLiteral("tblCard.Card_Phone")},
                                {QStringLiteral("Mobile #"), QStringLiteral("tblCard.Card_Mobile")},
                                {QStringLiteral("Fax #"), QStringLiteral("tblCard.Card_Fax")},
                                {QStringLiteral("Email"), QStringLiteral("tblCard.Card_Email")},
                                {QStringLiteral("Identifiers"), QStringLiteral("tblCard.Card_Identifiers")},
                                {QStringLiteral("Salutation"), QStringLiteral("tblCard.Card_Salutation")},
                                {QStringLiteral("Contact Name"), QStringLiteral("tblCard.Card_Contact")},
                                {QStringLiteral("Notes"), QStringLiteral("tblCard.Card_Notes")},
                            }};

    kinds << ExportKindInfo{ExportKind::Accounts, QStringLiteral("ACCOUNT.TXT"), QStringLiteral("tblAccount"),
                            QStringLiteral("tblAccount.Account_Number, tblAccount.Account_Name"),
                            {
                                {QStringLiteral("Account Number"), QStringLiteral("tblAccount.Account_Number")},
                                {QStringLiteral("Account Name"), QStringLiteral("tblAccount.Account_Name")},
                                {QStringLiteral("Account Type"), QStringLiteral("tblAccount.Account_Type"), F::AccountType},
                            }};
    return kinds;
}

const QList<ExportKindInfo> &allKinds()
{
    static const QList<ExportKindInfo> kinds = buildKinds();
    return kinds;
}

QString plainNumber(double value)
{
    QString text = QString::number(value, 'f', 4);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString plainAmount(Money amount)
{
    return amount.raw() % 100 == 0 ? amount.toPlain(2) : amount.toPlain(4);
}

// Memo lines may end in CR LF (as the program writes them) or in a bare LF.
QString memoLine(const QString &memo, int line)
{
    return LineOf(QString(memo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n")),
                  line);
}

} // namespace

const ExportKindInfo &ExportKindFor(ExportKind kind)
{
    for (const ExportKindInfo &k : allKinds()) {
        if (k.kind == kind)
            return k;
    }
    return allKinds().first();
}

QList<ExportKind> ExportKinds()
{
    return {ExportKind::Accounts, ExportKind::Assets, ExportKind::Journals, ExportKind::ServiceLog, ExportKind::Groups,
            ExportKind::Cards};
}

QString ExportSelectSql(const ExportKindInfo &kind, const QList<int> &fields)
{
    QStringList columns;
    for (int i : fields) {
        if (i >= 0 && i < kind.fields.size())
            columns << kind.fields[i].expression;
    }
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + kind.from +
           QStringLiteral(" ORDER BY ") + kind.orderBy;
}

QString FormatExportValue(const QVariant &value, const ExportField &field)
{
    if (value.isNull())
        return QString();
    switch (field.format) {
    case F::Text:
        return value.toString();
    case F::Date: {
        const Day day(value.toInt());
        return day.isNull() ? QString() : day.toString();
    }
    case F::Money:
        return plainAmount(Money::fromRaw(value.toLongLong()));
    case F::Scaled:
        return plainNumber(double(value.toLongLong()) / 10000.0);
    case F::Number:
        return plainNumber(value.toDouble());
    case F::Method:
        return MethodName(value.toInt());
    case F::Basis:
        return BasisName(value.toInt());
    case F::AssetKind:
        return value.toInt() == AssetKindHeader ? QStringLiteral("Header") : QStringLiteral("Detail");
    case F::YesNo:
        return value.toLongLong() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    case F::CardType:
        return CardTypeName(value.toInt());
    case F::GroupType:
        return GroupTypeName(value.toInt());
    case F::AccountType:
        return AccountTypeName(value.toInt());
    case F::MemoLine:
        return memoLine(value.toString(), field.line);
    }
    return value.toString();
}

QList<QStringList> ExportRows(Database &db, const ExportKindInfo &kind, const QList<int> &fields)
{
    QList<QStringList> rows;
    Statement q = db.prepareOnce(ExportSelectSql(kind, fields));
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < fields.size(); ++c)
            row << FormatExportValue(q.toVariant(c), kind.fields[fields[c]]);
        rows << row;
    }
    return rows;
}

QString ExportRecord(const QStringList &values, QChar delimiter)
{
    QStringList out;
    out.reserve(values.size());
    for (const QString &v : values)
        out << (v.contains(delimiter) ? u'"' + v + u'"' : v);
    return out.join(delimiter) + QStringLiteral("\r\n");
}

bool WriteExportFile(const QString &path, const QStringList &header, const QList<QStringList> &rows, QChar delimiter,
                     Prompter &prompter, QString *error)
{
    SafeFile file(path);
    if (!file.open()) {
        if (error)
            *error = file.error();
        return false;
    }
    QFile &out = file.device();
    auto write = [&](const QByteArray &bytes) {
        if (out.write(bytes) != bytes.size())
            file.fail(QStringLiteral("Cannot write %1: %2").arg(path, out.errorString()));
    };
    ProgressScope progress(prompter, QStringLiteral("Exporting..."), int(rows.size()));
    if (!header.isEmpty())
        write(ExportRecord(header, delimiter).toUtf8());
    int done = 0;
    for (const QStringList &row : rows) {
        write(ExportRecord(row, delimiter).toUtf8());
        progress.step(++done);
    }
    if (!file.commit()) {
        if (error)
            *error = file.error();
        return false;
    }
    return true;
}

QStringList LocationBarcodeLines(Database &db)
{
    QStringList lines;
    Statement q = db.prepare(QStringLiteral("SELECT Card_Seq, Card_Name FROM tblCard WHERE Card_Type = 1 ORDER BY Card_Name"));
    while (q.next())
        lines << LocationExtractCode(q.toInt(0)) + u';' + q.toText(1);
    return lines;
}

QStringList AssetBarcodeLines(Database &db)
{
    QStringList lines;
    Statement q = db.prepare(
        QStringLiteral("SELECT Asset_ID, Asset_Description FROM tblAsset WHERE ") + kIsDetailAsset
        + QStringLiteral(" ORDER BY Asset_Seq"));
    while (q.next())
        lines << Key10(q.toText(0)) + u';' + q.toText(1);
    return lines;
}

bool WriteTextLines(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += (line + QStringLiteral("\r\n")).toUtf8();
    const QString failure = WriteFileSafely(path, bytes);
    if (error)
        *error = failure;
    return failure.isEmpty();
}

QString ExportOverwriteQuestion()
{
    return QStringLiteral(
        "The file you have selected already exists.\nSelect YES if you want to overwrite existing file, otherwise press NO.");
}

QString NothingToExportMessage()
{
    return QStringLiteral("Nothing to export.");
}

QString LocationsExtractedMessage(const QString &path)
{
    return QStringLiteral("All Locations have been extracted to file ") + path;
}

QString AssetsExtractedMessage(const QString &path)
{
    return QStringLiteral("All Assets have been extracted to file ") + path;
}

} // namespace fx
