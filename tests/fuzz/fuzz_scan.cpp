// Applying scan lines to a small register: any text is read line by line without failing, and
// only assets that exist are marked.

#include "fuzztext.h"

#include "interchange/reconciliation.h"
#include "store/database.h"

using namespace fx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::unique_ptr<Database> db = [] {
        auto d = Database::open(QStringLiteral(":memory:"), OpenMode::Create);
        d->execScript(QStringLiteral(
            "CREATE TABLE tblCard (Card_Seq INTEGER PRIMARY KEY, Card_Type INTEGER, Card_Name TEXT);"
            "CREATE TABLE tblAsset (Asset_Seq INTEGER PRIMARY KEY, Asset_ID TEXT, Asset_Location_Found_Seq INTEGER,"
            " Asset_Reconciled INTEGER, Asset_Scanned INTEGER);"
            "INSERT INTO tblCard VALUES (1, 1, 'Office'), (2, 3, 'Vendor');"
            "INSERT INTO tblAsset VALUES (1, '100', 0, 0, 0), (2, 'A1', 0, 0, 0);"));
        return d;
    }();
    UnitOfWork unit(*db);
    const ScanUploadCount count = ApplyScanLines(*db, fuzz::Lines(data, size));
    if (count.assets > 0 && db->ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Scanned <> 0")) == 0)
        fuzz::Fail("an asset counted as found is not marked", fuzz::Text(data, size));
    return 0; // the unit rolls back: every input starts from the same register
}
