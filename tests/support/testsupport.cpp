#include "testsupport.h"

#include "store/database.h"

#include <QDir>

namespace fx::test {

NewCompanyOptions CompanyOptions(int year, int lastMonth, bool sbe, bool largeBusiness)
{
    NewCompanyOptions o;
    o.companyName = QStringLiteral("Test Company Pty Ltd");
    o.year = year;
    o.lastMonth = lastMonth;
    o.sbe = sbe;
    o.largeBusiness = largeBusiness;
    o.generalPoolLifeLimit = GeneralPoolLifeLimitFor(year, lastMonth);
    return o;
}

std::unique_ptr<AssetFile> MakeCompanyFile(const QString &folder, const NewCompanyOptions &options, const QString &name)
{
    ScriptedPrompter prompter;
    QString error;
    NewCompanyOptions o = options;
    if (o.year == 0)
        o = CompanyOptions();
    auto file = CreateCompanyFile(QDir(folder).filePath(name), o, prompter, &error);
    if (!file)
        qWarning("Cannot make a company file: %s", qPrintable(error));
    return file;
}

void ExecOnFile(const QString &path, const QString &sql, const SqlParams &params)
{
    auto db = Database::open(path, OpenMode::ReadWrite);
    db->exec(sql, params);
}

QString SharedDataFolder()
{
    return qEnvironmentVariable("FX_SHARED_DATA");
}

} // namespace fx::test
