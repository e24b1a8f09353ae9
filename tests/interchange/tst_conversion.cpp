/*
 * Tests the import of conversion files by building them byte by byte in memory: Bytes appends
 * tagged little-endian values, headerAndGroups and goodFile assemble whole files from it, and
 * CnvValues lets one asset carry chosen values. Each test function gets a fresh company file from
 * init, writes its bytes to data.cnv, runs ImportConversionFile with a scripted prompter and then
 * reads the database back with SQL. The damaged and out-of-range cases compare a full dump of the
 * file before and after the import, and expect exactly one message that names where reading
 * stopped and ends with "Nothing was imported."
 */
#include "assetfixture.h"
#include "testsupport.h"

#include "interchange/cnvfile.h"
#include "store/codetables.h"
#include "store/database.h"
#include "usecases/conversionactions.h"

#include <QtEndian>

#include <limits>

using namespace fx;
using namespace fx::test;

namespace {

// The values of an asset record that the checks look at, as a sound file has them.
struct CnvValues
{
    // Each default is a value the import accepts; every out-of-range case changes one field and
    // resets the rest with v = {}.
    Day acquired = Day::fromYmd(2015, 8, 1);
    // Written with money(), so the unit is ten-thousandths; the import test reads it back as
    // Money::fromUnits(1100).
    qint64 cost = 11000000; // 1,100.00
    // Mantissa and exponent both zero: the 80-bit real 0.
    std::pair<quint64, quint16> privateUse{0, 0};
    // Written as one signed byte, so the case of 99 still fits.
    int bookMethod = 1;
    std::pair<quint64, quint16> bookLife{0xA000000000000000ull, 0x4001}; // 5
    int taxBasis = 0;
};

// A conversion file written byte by byte: each value a tag and its little-endian data.
struct Bytes
{
    QByteArray b;
    // Every value begins with one tag byte that tells its kind: 2 for one byte, 3 for two, 4 for
    // four, 5 for an 80-bit real, 6 for short text, 12 for long text, 16 for money and 17 for a
    // date; asset() also writes tags 8 and 9 alone.
    Bytes &tag(char t)
    {
        b += t;
        return *this;
    }
    // One byte needs no byte order, so the parameter's own byte is appended.
    Bytes &int8(qint8 v) { return tag(2).raw(&v, 1); }
    Bytes &int16(qint16 v)
    {
        char d[2];
        qToLittleEndian(v, d);
        return tag(3).raw(d, 2);
    }
    Bytes &int32(qint32 v)
    {
        char d[4];
        qToLittleEndian(v, d);
        return tag(4).raw(d, 4);
    }
    // An 80-bit real from its mantissa (explicit integer bit) and biased exponent.
    Bytes &real(quint64 mantissa, quint16 exponent)
    {
        // Ten bytes: the 64-bit mantissa in bytes 0 to 7, then a 16-bit word whose top bit is the
        // sign and whose other bits are the exponent biased by 16383. For five(),
        // 0xA000000000000000 is binary 1.01, that is 1.25, and 0x4001 - 16383 = 2.
        char d[10];
        qToLittleEndian(mantissa, d);
        qToLittleEndian(exponent, d + 8);
        return tag(5).raw(d, 10);
    }
    Bytes &five() { return real(0xA000000000000000ull, 0x4001); } // 1.25 x 2^2
    Bytes &zero() { return real(0, 0); }
    Bytes &text(const QByteArray &t)
    {
        // Short text: tag 6, one length byte and the bytes themselves, which holds texts of up to
        // 255 bytes.
        tag(6);
        b += char(t.size());
        b += t;
        return *this;
    }
    Bytes &longText(const QByteArray &t)
    {
        char d[4];
        // Long text: tag 12 and a four-byte little-endian length before the bytes; the
        // damaged-file cases overwrite these four bytes to claim a length the file cannot hold.
        qToLittleEndian(qint32(t.size()), d);
        tag(12).raw(d, 4);
        b += t;
        return *this;
    }
    Bytes &money(qint64 tenThousandths)
    {
        // A signed 64-bit count of ten-thousandths, little-endian: 1,100.00 is 11000000 and -1.00
        // is -10000.
        char d[8];
        qToLittleEndian(tenThousandths, d);
        return tag(16).raw(d, 8);
    }
    Bytes &date(Day day)
    {
        // A date is its day number held as a double; memcpy copies the double's bits into an
        // integer so they can be written little-endian like every other value.
        const double days = day.number();
        quint64 raw;
        std::memcpy(&raw, &days, 8);
        char d[8];
        qToLittleEndian(raw, d);
        return tag(17).raw(d, 8);
    }
    Bytes &raw(const void *p, int n)
    {
        b.append(static_cast<const char *>(p), n);
        return *this;
    }
    // A group record: prime cost (1) over five years, daily, on both sides.
    Bytes &group(const QByteArray &name)
    {
        // The first byte after the name is the group type that the "group type 9" case replaces;
        // the damaged-file case "integer where a real belongs" counts its offset from the name
        // through the two int8 values to the tag of the first five().
        return text(name).int8(0).int8(1).five().int8(0).int16(1).five().int32(0);
    }
    Bytes &asset(const QByteArray &id, const QByteArray &groupName, bool taxInclusive, const CnvValues &v = {})
    {
        // An asset in the order the reader takes it: ID as short text, "Imported " plus the ID as
        // long text, acquisition date, cost and three more amounts, then private use, book method
        // and book life from v.
        text(id).longText("Imported " + id).date(v.acquired).money(v.cost).money(10000000).money(0).money(0);
        real(v.privateUse.first, v.privateUse.second).int8(qint8(v.bookMethod)).real(v.bookLife.first, v.bookLife.second);
        // Four tax values, the last being the tax basis from v.
        int8(0).int8(1).five().int8(qint8(v.taxBasis));
        // A tag 8 with no data after it; the "pooled mark" case finds it as the first byte 8 after
        // the description and turns it into the integer tag 2.
        tag(8).date(Day()).int8(0).money(0);
        // The tax-inclusive mark is a tag with no data: 9 reads true and 8 false, as the import
        // test checks on the first two assets.
        tag(taxInclusive ? 9 : 8).money(1000000);
        // Each asset carries a complete group record of its own, then the text "GST".
        return group(groupName).text("GST");
    }
};

// The header and the two groups.
Bytes headerAndGroups()
{
    Bytes f;
    // The int8 2 is the group count, read before the groups it counts; the "group count beyond the
    // file" case writes this count as an int32 instead.
    f.text(kCnvHeader).int8(2).group("Imported Tools").group("Office Equipment");
    return f;
}

QByteArray goodFile()
{
    Bytes f = headerAndGroups();
    // Asset count 3 as an int16. "000123" and "123" meet once leading zeros are dropped, and
    // "Nowhere" names no group, so one file covers both cases.
    f.int16(3).asset("000123", "Imported Tools", true).asset("123", "Office Equipment", false).asset("77", "Nowhere", true);
    return f.b;
}

} // namespace

// Conversion files: read whole and checked first, then groups and assets imported in one unit
// of work; a damaged file writes nothing and says where.
class tst_Conversion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void importsGroupsAndAssets();
    void damagedFileWritesNothing_data();
    void damagedFileWritesNothing();
    void valuesOutOfRangeWriteNothing_data();
    void valuesOutOfRangeWriteNothing();

private:
    Database &db() { return m_file->db(); }
    QString write(const QByteArray &bytes);

    // Remade by init for each test function so that every one starts from a fresh company file;
    // cleanup resets m_file before m_dir because the file lives in that folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AssetFile> m_file;
    ScriptedPrompter m_prompter;
};

void tst_Conversion::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = MakeCompanyFile(m_dir->path());
    QVERIFY(m_file);
    // A fresh prompter keeps the messages of earlier test functions out of the counts checked
    // below.
    m_prompter = ScriptedPrompter();
}

void tst_Conversion::cleanup()
{
    m_file.reset();
    m_dir.reset();
}

QString tst_Conversion::write(const QByteArray &bytes)
{
    // Every call writes the same path, and WriteOnly truncates the file, so the previous bytes are
    // replaced.
    const QString path = m_dir->filePath(QStringLiteral("data.cnv"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

void tst_Conversion::importsGroupsAndAssets()
{
    // Read before the import: "Office Equipment" already exists, and the settings of the group by
    // that name in the file must not overwrite it.
    const QString officeBefore = db().ScalarText(
        QStringLiteral("SELECT Group_Book_Method || '/' || Group_Book_Life FROM tblGroup WHERE Group_Name = 'Office Equipment'"));
    const int groupsBefore = int(db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblGroup")));
    const usecase::ConversionOutcome out = usecase::ImportConversionFile(*m_file, m_prompter, write(goodFile()));
    QVERIFY2(out.done(), qPrintable(m_prompter.messages.join(u'\n')));
    // Only "Imported Tools" is new; the file's "Office Equipment" matches the existing group.
    QCOMPARE(out.groupsAdded, 1);
    QCOMPARE(out.assetsAdded, 3);
    QCOMPARE(db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblGroup")), groupsBefore + 1);
    QCOMPARE(db().ScalarText(QStringLiteral("SELECT Group_Book_Method || '/' || Group_Book_Life FROM tblGroup"
                                            " WHERE Group_Name = 'Office Equipment'")),
             officeBefore);
    const std::int64_t tools = db().ScalarInt(QStringLiteral("SELECT Group_Seq FROM tblGroup WHERE Group_Name = 'Imported Tools'"));
    // A life of 5 years is stored scaled by 10000, hence 50000.
    QCOMPARE(db().ScalarInt(QStringLiteral("SELECT Group_Book_Life FROM tblGroup WHERE Group_Seq = ?"), {tools}), 50000);
    // The new group has three rows in tblGroupAcc.
    QCOMPARE(db().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblGroupAcc WHERE GroupAcc_Group_Seq = ?"), {tools}), 3);

    // "000123" loses its zeros; the second "123" takes the next automatic number; a group
    // that matches nothing leaves the asset without one.
    Statement q = db().prepare(QStringLiteral("SELECT Asset_ID, Asset_Group_Seq, Asset_Tax_Inclusive, Asset_Cost_Displayed,"
                                              " Asset_Book_Depreciation_Life FROM tblAsset ORDER BY Asset_Seq"));
    QVERIFY(q.next());
    QCOMPARE(q.toText(0), QStringLiteral("123"));
    QCOMPARE(q.toInt(1), tools);
    QVERIFY(q.toBool(2));
    // 11000000 ten-thousandths read back as 1,100 units.
    QCOMPARE(q.toMoney(3), Money::fromUnits(1100));
    QCOMPARE(q.toReal(4), 5.0);
    QVERIFY(q.next());
    QVERIFY(q.toText(0) != QLatin1String("123") && !q.toText(0).isEmpty());
    // The second asset, "123" in the file, now has some other non-empty ID because the first asset
    // already took "123".
    QVERIFY(!q.toBool(2)); // tag 8 reads false
    QVERIFY(q.next());
    QCOMPARE(q.toText(0), QStringLiteral("77"));
    // Group sequence 0: "Nowhere" matched no group.
    QCOMPARE(q.toInt(1), 0);
    QVERIFY(!q.next());
    // Each of the three assets has transactions of its own.
    QCOMPARE(db().ScalarInt(QStringLiteral("SELECT COUNT(DISTINCT Transaction_Asset_Seq) FROM tblTransaction")), 3);
    // The stored list rows must equal a fresh rebuild, so the import kept the asset list in step
    // with the assets.
    QCOMPARE(AssetListRows(db()), RebuiltAssetListRows(db()));
}

void tst_Conversion::damagedFileWritesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("where");
    const QByteArray good = goodFile();
    // Two bytes short: the final "GST" text keeps its length byte and only its first letter.
    QTest::newRow("cut inside the last value") << good.left(good.size() - 2) << "asset 3 of 3";
    // Cut three characters into "000123", the ID of the first asset.
    QTest::newRow("cut inside the first asset") << good.left(good.indexOf("000123") + 3) << "asset 1 of 3";
    QTest::newRow("ends after the groups") << headerAndGroups().b << "asset count";
    QByteArray huge = good;
    // The four bytes before the description are its long-text length; writing ff ff ff 7f there
    // makes it 0x7fffffff little-endian, far past the end of the file.
    const qsizetype at = huge.indexOf("Imported 000123") - 4;
    huge[at] = char(0xff), huge[at + 1] = char(0xff), huge[at + 2] = char(0xff), huge[at + 3] = char(0x7f);
    QTest::newRow("text longer than the file") << huge << "description";
    QByteArray wrongTag = good;
    // "Imported Tools" is 14 bytes, and int8 0 and int8 1 take two bytes each, so this offset is
    // the tag of the first real after the first group's name; writing 4 there makes it an int32
    // tag.
    wrongTag[wrongTag.indexOf("Imported Tools") + 14 + 2 + 2] = char(4); // the book life as an integer
    QTest::newRow("integer where a real belongs") << wrongTag << "book effective life";
    Bytes header;
    // A readable short text that is not kCnvHeader, so reading stops at the header.
    header.text("Some Other Data").int8(0).int8(0);
    QTest::newRow("another header") << header.b << "no conversion file";
    Bytes many;
    // A count of two billion groups with nothing behind it.
    many.text(kCnvHeader).int32(2000000000);
    QTest::newRow("group count beyond the file") << many.b << "group count";
    QByteArray boolean = good;
    boolean[boolean.indexOf(char(8), boolean.indexOf("Imported 000123"))] = char(2);
    QTest::newRow("pooled mark with an integer tag") << boolean << "pooled mark";
    // A complete file with one byte more.
    QTest::newRow("bytes after the last asset") << good + char(9) << "follow the last asset";
    QTest::newRow("empty") << QByteArray() << "header";
}

void tst_Conversion::damagedFileWritesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, where);
    // A full dump before and after shows that not one row or value changed.
    const QString before = DumpFile(db());
    const usecase::ConversionOutcome out = usecase::ImportConversionFile(*m_file, m_prompter, write(bytes));
    QCOMPARE(out.status, ActionStatus::Failed);
    QCOMPARE(DumpFile(db()), before);
    // Exactly one message: the import stops at the first damage and says nothing more.
    QCOMPARE(m_prompter.messages.size(), 1);
    QVERIFY2(m_prompter.messages[0].contains(where), qPrintable(m_prompter.messages[0]));
    QVERIFY(m_prompter.messages[0].endsWith(QStringLiteral("Nothing was imported.")));
}

// Values that read but that no window would take: the whole file is refused, naming the
// asset and the value, before anything is written.
void tst_Conversion::valuesOutOfRangeWriteNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("where");
    // Two assets in "Imported Tools": the first with the defaults and the second with the values
    // under test, so every message has to name asset 2 of 2.
    const auto file = [](const CnvValues &v) {
        Bytes f = headerAndGroups();
        f.int8(2).asset("1", "Imported Tools", true).asset("2", "Imported Tools", true, v);
        return f.b;
    };
    CnvValues v;
    v.bookMethod = 99;
    QTest::newRow("book method 99") << file(v) << "Asset 2 of 2 (ID 2): the book method 99";
    v = {};
    v.privateUse = {0x9600000000000000ull, 0x4006}; // 150
    QTest::newRow("private use 150") << file(v) << "the private use 150";
    v = {};
    // Setting the top bit of the exponent word makes the sign negative: the magnitude of five()
    // with a minus.
    v.bookLife = {0xA000000000000000ull, 0xC001}; // -5
    QTest::newRow("life -5") << file(v) << "the book effective life -5";
    v = {};
    // Exponent 0x43FE - 16383 = 1023 with a mantissa of 1.0, the largest power of two a double
    // holds.
    v.bookLife = {0x8000000000000000ull, 0x43FE}; // 2^1023
    QTest::newRow("life beyond any box") << file(v) << "cannot be more than 9999.9999";
    v = {};
    v.acquired = Day::fromYmd(9999, 12, 31);
    QTest::newRow("acquired 31/12/9999") << file(v) << "the acquisition date 31/12/9999";
    v = {};
    // Largest qint64 in ten-thousandths is 922337203685477.5807, shown rounded to
    // 922337203685477.58.
    v.cost = std::numeric_limits<qint64>::max(); // 922 trillion
    QTest::newRow("cost of 922 trillion") << file(v) << "the displayed cost 922337203685477.58";
    v = {};
    v.cost = -10000;
    QTest::newRow("negative cost") << file(v) << "the displayed cost -1.00 is negative";
    v = {};
    v.taxBasis = 7;
    QTest::newRow("basis 7") << file(v) << "the tax calculation basis 7";
    Bytes longId = headerAndGroups();
    longId.int8(1).asset("12345678901", "Imported Tools", true);
    QTest::newRow("ID of eleven characters") << longId.b << "the asset ID is 11 characters long";
    Bytes badGroup;
    // A group record written by hand so that its type byte is 9; the int8 0 after it is an asset
    // count of zero.
    badGroup.text(kCnvHeader).int8(1).text("Odd").int8(9).int8(1).five().int8(0).int16(1).five().int32(0).int8(0);
    QTest::newRow("group type 9") << badGroup.b << "Group 1 of 1: the group type 9";
}

void tst_Conversion::valuesOutOfRangeWriteNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, where);
    const QString before = DumpFile(db());
    const usecase::ConversionOutcome out = usecase::ImportConversionFile(*m_file, m_prompter, write(bytes));
    QCOMPARE(out.status, ActionStatus::Failed);
    // Also asserts that no asset was counted as added.
    QCOMPARE(out.assetsAdded, 0);
    QCOMPARE(DumpFile(db()), before);
    QCOMPARE(m_prompter.messages.size(), 1);
    QVERIFY2(m_prompter.messages[0].contains(where), qPrintable(m_prompter.messages[0]));
    QVERIFY(m_prompter.messages[0].endsWith(QStringLiteral("Nothing was imported.")));
}

QTEST_GUILESS_MAIN(tst_Conversion)
#include "tst_conversion.moc"
