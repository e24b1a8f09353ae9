// The journals for the user's own ledger, read back as an outside ledger reads them: every
// journal balances to the cent, per account they add up to the trial balance's movements for
// the period, the amounts read back are the ones built, the cloud layout's files hold at most
// 300 lines and never part of a journal, and nothing is written before the accounts without a
// ledger code were named.
#include "testsupport.h"

#include "ledgerexport/journalcsv.h"
#include "ledgerexport/journalsplit.h"
#include "ledgerexport/ledgerjournals.h"
#include "reports/precomputation.h"
#include "store/assetfile.h"
#include "store/database.h"
#include "store/folders.h"
#include "usecases/exportactions.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>
#include <set>

using namespace fx;

namespace {

// The two samples are opened by initTestCase in this order; index 0 is later given ledger codes
// and index 1 keeps none.
const char *const kSamples[] = {"Riverbend Pty Ltd SBE.DAT", "Riverbend Pty Ltd Non-SBE.DAT"};

// An RFC 4180 reader of its own: quoted fields with doubled quotes, records ending in CR LF.
QList<QStringList> readCsv(const QString &text, QString *problem)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    qsizetype i = 0;
    // Walks the text one character at a time. quoted turns on at a quote that opens an empty field
    // and off at the closing quote.
    while (i < text.size()) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote, so the field "12"" drill" reads
            // as 12" drill.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                i += 2;
                continue;
            }
            // A single quote ends the quoting. Anything else, including CR LF, stays in the field,
            // which is how a quoted line break survives.
            if (c == u'"')
                quoted = false;
            else
                field += c;
            ++i;
            continue;
        }
        // A quote opens quoting only at the start of a field; elsewhere it is kept as ordinary
        // text.
        if (c == u'"' && field.isEmpty()) {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            row << field;
            field.clear();
            rows << row;
            row.clear();
            ++i;
        } else if (c == u'\n' || c == u'\r') {
            *problem = QStringLiteral("a bare line break in record %1").arg(rows.size() + 1);
            return {};
        } else {
            field += c;
        }
        ++i;
    }
    // Text left after the last CR LF, or an unclosed quote, means the last record lacked its
    // terminator. The rows read so far are still returned alongside the problem.
    if (quoted || !field.isEmpty() || !row.isEmpty())
        *problem = QStringLiteral("the file does not end in CR LF");
    return rows;
}

// An amount as the ledger reads it, in cents: two decimals, no thousands separators.
std::optional<qint64> cents(const QString &text)
{
    // Requires exactly two decimals and allows only a leading minus, so 1,234.50, 1234.5 and +5.00
    // are all rejected.
    static const QRegularExpression form(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    return qint64(std::llround(text.toDouble() * 100));
}

// A writable copy of a sample company, opened.
std::unique_ptr<AssetFile> openSampleCopy(const QString &sample, const QString &path)
{
    // QFile::copy does not overwrite an existing file, so each target path must be new within the
    // temporary folder.
    if (!QFile::copy(InstallDocumentsFolder() + sample, path))
        return nullptr;
    // Gives the owner read and write on the copy, whatever permissions the installed sample
    // carries, so the file can be opened for writing.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ScriptedPrompter prompter;
    return OpenAssetFile(path, prompter);
}

// Rounds to cents first, then drops two digits of raw, which is ten-thousandths of a unit (cells
// shows raw -12345678 as -1234.57, that is -123457 cents).
qint64 centsOf(Money m)
{
    return RoundToCents(m).raw() / 100;
}

// One opened sample company, kept for the whole run together with whether its accounts were given
// codes.
struct Sample
{
    std::unique_ptr<AssetFile> file;
    bool ledgerCodes = false; // every account carries a code of its own
};

} // namespace

// The two samples are opened once in initTestCase and shared by the slots that export from them.
// periodAcrossTheLimitIsSplit opens a copy of its own, because it adds transactions.
class tst_LedgerExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void journalsMatchTheTrialBalance_data();
    void journalsMatchTheTrialBalance();
    void splitKeepsJournalsWhole_data();
    void splitKeepsJournalsWhole();
    void periodAcrossTheLimitIsSplit();
    void cells_data();
    void cells();
    void accountsWithoutCodeAreNamedFirst();
    void periodOutsideTheYearIsRefused();

private:
    // Each account's code in the files: its ledger code, or its number when it has none.
    std::map<AccountKey, QString> codes(Database &db);
    // The trial balance's movement of each account over the period on the side, in cents, by code.
    std::map<QString, qint64> trialBalanceMovements(AssetFile &file, int side, Day from, Day to);

    // Holds the sample copies and every exported file for the whole run; rows of one slot write
    // side by side here, so their paths must differ.
    QTemporaryDir m_dir;
    std::vector<Sample> m_samples;
};

void tst_LedgerExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const char *name : kSamples) {
        // Each copy keeps the sample's own name inside the temporary folder.
        Sample s{openSampleCopy(QString::fromLatin1(name), QDir(m_dir.path()).filePath(QString::fromLatin1(name)))};
        QVERIFY2(s.file, name);
        m_samples.push_back(std::move(s));
    }
    // The first company has its own ledger's codes; the second has none, and takes the account numbers.
    m_samples[0].ledgerCodes = true;
    // Gives every account of the first company the code 4 followed by its sequence padded to three
    // digits (sequence 7 gives 4007), and a tax rate chosen by account type.
    m_samples[0].file->db().exec(
        QStringLiteral("UPDATE tblAccount SET Account_Ledger_Code = '4' || substr('000' || Account_Seq, -3),"
                       " Account_Tax_Rate = CASE WHEN Account_Type = 1 THEN 'GST on Capital' ELSE 'BAS Excluded' END"));
}

std::map<AccountKey, QString> tst_LedgerExport::codes(Database &db)
{
    std::map<AccountKey, QString> out;
    for (const Account &a : LoadAccountList(db))
        out[a.seq] = a.ledgerCode.isEmpty() ? a.number : a.ledgerCode;
    return out;
}

std::map<QString, qint64> tst_LedgerExport::trialBalanceMovements(AssetFile &file, int side, Day from, Day to)
{
    ScriptedPrompter prompter;
    // One precomputation serves both balance dates below.
    auto runs = MakeReportPrecomputation(file, prompter);
    auto movements = [&](Day asAt) {
        // The account list is loaded right after the totals are computed for the same date, so
        // each map holds the balances as at that date.
        ComputeAccountTotalsAsAt(file, *runs, asAt, side);
        std::map<AccountKey, Money> m;
        for (const Account &a : LoadAccountList(file.db()))
            m[a.seq] = side == SideTax ? a.drTax - a.crTax : a.drBook - a.crBook;
        return m;
    };
    const std::map<AccountKey, Money> atEnd = movements(to);
    // The balance as at the day before the period starts is subtracted, leaving only the period's
    // movement; 500.00 at the end and 120.00 the day before give 38000 cents.
    const std::map<AccountKey, Money> before = movements(from - 1);
    const std::map<AccountKey, QString> code = codes(file.db());
    std::map<QString, qint64> out;
    for (const auto &[account, amount] : atEnd) {
        const qint64 c = centsOf(amount - before.at(account));
        // Accounts that did not move are left out, and accounts sharing a code are added together
        // under it.
        if (c != 0)
            out[code.at(account)] += c;
    }
    return out;
}

void tst_LedgerExport::journalsMatchTheTrialBalance_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("summary");
    QTest::addColumn<int>("firstMonth"); // months after the year's start
    QTest::addColumn<int>("lastMonth");
    QTest::addColumn<int>("trimDays"); // the period starts this many days into its first month, ends as many before its last ends
    // Sixteen full-year rows: both samples, both layouts, both sides, detailed and summarised.
    for (int sample = 0; sample < 2; ++sample) {
        for (LedgerCsvFormat format : {LedgerCsvFormat::Cloud, LedgerCsvFormat::Plain}) {
            for (int side : {int(SideBook), int(SideTax)}) {
                for (bool summary : {false, true}) {
                    QTest::addRow("%s %s %s %s", sample == 0 ? "SBE" : "non-SBE",
                                  format == LedgerCsvFormat::Cloud ? "cloud" : "plain", side == SideTax ? "tax" : "book",
                                  summary ? "summarised" : "detailed")
                        << sample << int(format) << side << summary << 0 << 11 << 0;
                }
            }
        }
    }
    // A period that starts inside the year: what the months before it moved stays out.
    QTest::newRow("SBE cloud book, September to March") << 0 << int(LedgerCsvFormat::Cloud) << int(SideBook) << false << 2 << 8 << 0;
    QTest::newRow("non-SBE plain tax summarised, October to May")
        << 1 << int(LedgerCsvFormat::Plain) << int(SideTax) << true << 3 << 10 << 0;
    // Parts of months at both ends: the depreciation of those days only.
    QTest::newRow("SBE plain tax detailed, 15 August to 16 February")
        << 0 << int(LedgerCsvFormat::Plain) << int(SideTax) << false << 1 << 7 << 14;
    QTest::newRow("non-SBE cloud book summarised, 15 July to 16 June")
        << 1 << int(LedgerCsvFormat::Cloud) << int(SideBook) << true << 0 << 11 << 14;
}

void tst_LedgerExport::journalsMatchTheTrialBalance()
{
    QFETCH(int, sample);
    QFETCH(int, format);
    QFETCH(int, side);
    QFETCH(bool, summary);
    QFETCH(int, firstMonth);
    QFETCH(int, lastMonth);
    QFETCH(int, trimDays);
    AssetFile &file = *m_samples[std::size_t(sample)].file;
    const Day yearStart = file.state().FinYearStart;
    const QDate start = yearStart.toQDate();
    // With firstMonth 2, lastMonth 8 and no trim, a year starting 1 July runs from 1 September to
    // 31 March. The end is the day before the month that follows lastMonth begins.
    const Day from = Day::fromQDate(start.addMonths(firstMonth).addDays(trimDays));
    const Day to = Day::fromQDate(start.addMonths(lastMonth + 1).addDays(-1 - trimDays));

    usecase::LedgerExportInput input;
    input.request = {side, from, to, summary};
    input.format = LedgerCsvFormat(format);
    // The data tag gives each row its own file in the shared folder.
    input.path = QDir(m_dir.path()).filePath(QStringLiteral("journals %1.csv").arg(QTest::currentDataTag()));
    input.replaceFiles = usecase::ExportChoice::Yes;
    ScriptedPrompter prompter;
    // One Yes is queued for the question about accounts without codes; the comparison below
    // expects the first sample to ask nothing.
    prompter.answers = {Answer::Yes};
    const auto result = usecase::ExportLedgerJournals(file, prompter, input);
    QVERIFY2(result.done(), qPrintable(prompter.messages.join(u'\n')));
    // The codes were asked for only where the accounts have none.
    QCOMPARE(prompter.questions.isEmpty(), m_samples[std::size_t(sample)].ledgerCodes);

    // What the files hold, read back.
    const bool cloud = LedgerCsvFormat(format) == LedgerCsvFormat::Cloud;
    // Column order of each layout; every file must begin with exactly this header record.
    const QStringList header = cloud ? QStringList{"Narration", "Date", "Description", "AccountCode", "TaxRate", "Amount"}
                                     : QStringList{"Date", "Account Code", "Account Name", "Debit", "Credit",
                                                   "Description", "Reference"};
    struct Row
    {
        QString journal; // what holds a journal's lines together in the layout
        QString code;
        qint64 amount;
        int file;
    };
    std::vector<Row> rows;
    for (int f = 0; f < result.detail.files.size(); ++f) {
        QFile in(result.detail.files[f]);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QString problem;
        const QList<QStringList> records = readCsv(QString::fromUtf8(in.readAll()), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(records.value(0), header);
        // The 300 records counted here include the header.
        if (cloud)
            QVERIFY2(records.size() <= 300, qPrintable(QString::number(records.size())));
        for (qsizetype r = 1; r < records.size(); ++r) {
            const QStringList &x = records[r];
            QCOMPARE(x.size(), header.size());
            // The date is column 1 in the cloud layout and column 0 in the plain one.
            QVERIFY(Day::parse(cloud ? x[1] : x[0]).has_value());
            if (cloud) {
                const auto amount = cents(x[5]);
                QVERIFY2(amount && *amount != 0, qPrintable(x[5]));
                QVERIFY(!x[4].isEmpty());
                // A cloud journal is identified by narration and date together, and its amount is
                // already signed.
                rows.push_back({x[0] + u'|' + x[1], x[3], *amount, f});
            } else {
                const auto debit = cents(x[3]);
                const auto credit = cents(x[4]);
                QVERIFY2(debit && credit, qPrintable(x.join(u',')));
                // Exactly one of debit and credit must be nonzero; the line's signed amount is
                // debit minus credit.
                QVERIFY((*debit == 0) != (*credit == 0));
                // A plain journal is identified by reference and date.
                rows.push_back({x[6] + u'|' + x[0], x[1], *debit - *credit, f});
            }
        }
    }
    QVERIFY(!rows.empty());

    // Every journal is whole in one file, its lines together, and balances to the cent.
    std::map<QString, qint64> journalSums;
    std::map<QString, int> journalFile;
    std::set<QString> finished;
    QString current;
    // Rows are in file order, so a key that reappears after another journal has started means a
    // journal was split or interleaved. journalFile pins each journal to the file of its first
    // line.
    for (const Row &r : rows) {
        if (r.journal != current) {
            QVERIFY2(!finished.contains(r.journal), qPrintable(r.journal + QStringLiteral(" comes back later")));
            if (!current.isEmpty())
                finished.insert(current);
            current = r.journal;
            journalFile[r.journal] = r.file;
        }
        QCOMPARE(journalFile[r.journal], r.file);
        journalSums[r.journal] += r.amount;
    }
    for (const auto &[journal, sum] : journalSums)
        QVERIFY2(sum == 0, qPrintable(QStringLiteral("%1 is out by %2 cents").arg(journal).arg(sum)));
    // The journal and line counts the export reports must equal what was read back.
    QCOMPARE(int(journalSums.size()), result.detail.journals);
    QCOMPARE(int(rows.size()), result.detail.lines);

    // Per account, the period's movements of the trial balance.
    std::map<QString, qint64> perAccount;
    for (const Row &r : rows)
        perAccount[r.code] += r.amount;
    // Codes whose lines net to zero are dropped, as trialBalanceMovements leaves out accounts that
    // did not move.
    std::erase_if(perAccount, [](const auto &p) { return p.second == 0; });
    QCOMPARE(perAccount, trialBalanceMovements(file, side, from, to));

    // The amounts read back are the ones built, line for line.
    ScriptedPrompter quiet;
    // Rebuilt with a prompter of its own for the same request. Files are written in build order,
    // so lines are compared position by position.
    const std::vector<LedgerJournal> built = BuildLedgerJournals(file.db(), MakeFinYearContext(file.state()),
                                                                 input.request, quiet);
    const std::map<AccountKey, QString> code = codes(file.db());
    std::size_t at = 0;
    for (const LedgerJournal &j : built) {
        for (const LedgerJournalLine &l : j.lines) {
            QVERIFY(at < rows.size());
            QCOMPARE(rows[at].code, code.at(l.account));
            QCOMPARE(rows[at].amount, centsOf(l.amount));
            ++at;
        }
    }
    QCOMPARE(at, rows.size());
}

void tst_LedgerExport::splitKeepsJournalsWhole_data()
{
    QTest::addColumn<QList<int>>("journalLines");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<QList<int>>("journalsPerFile"); // empty: refused
    QTest::newRow("all in one") << QList<int>{2, 3, 4} << 299 << QList<int>{3};
    // 100 + 199 = 299 fills the first file exactly, and the last journal starts a second file.
    QTest::newRow("exactly full") << QList<int>{100, 199, 1} << 299 << QList<int>{2, 1};
    // Two journals make 6 lines; a third would make 9, over 8, so it opens a new file.
    QTest::newRow("one line over starts a file") << QList<int>{3, 3, 3} << 8 << QList<int>{2, 1};
    // 299 lines cannot join the 1 before them (300), and the final 1 cannot join them either.
    QTest::newRow("a full journal alone") << QList<int>{1, 299, 1} << 299 << QList<int>{1, 1, 1};
    // 300 lines exceed the limit on their own, so no files come back and an error is set.
    QTest::newRow("a journal too long") << QList<int>{2, 300} << 299 << QList<int>{};
}

void tst_LedgerExport::splitKeepsJournalsWhole()
{
    QFETCH(QList<int>, journalLines);
    QFETCH(int, maxLines);
    QFETCH(QList<int>, journalsPerFile);
    std::vector<LedgerJournal> journals;
    for (int i = 0; i < journalLines.size(); ++i) {
        LedgerJournal j;
        j.narration = QString::number(i);
        j.lines.resize(std::size_t(journalLines[i]));
        journals.push_back(j);
    }
    QString error;
    const auto files = SplitJournals(journals, maxLines, &error);
    QList<int> counts;
    int next = 0;
    for (const auto &f : files) {
        counts << int(f.size());
        int lines = 0;
        for (const LedgerJournal &j : f) {
            // Narrations count up across all files, so journals keep their order and none is lost
            // or repeated.
            QCOMPARE(j.narration, QString::number(next++));
            lines += int(j.lines.size());
        }
        QVERIFY(lines <= maxLines);
    }
    QCOMPARE(counts, journalsPerFile);
    QCOMPARE(error.isEmpty(), !journalsPerFile.isEmpty());
    QCOMPARE(NumberedFileNames(QStringLiteral("/x/out.csv"), 1), QStringList{"/x/out.csv"});
    // The suffix width follows the file count: ten files give out-02.csv for the second, while the
    // busy export below names its first busy-1.csv.
    QCOMPARE(NumberedFileNames(QStringLiteral("out.csv"), 10).at(1), QStringLiteral("out-02.csv"));
}

void tst_LedgerExport::periodAcrossTheLimitIsSplit()
{
    // A busy month: 120 disposals of three lines each, entered straight into the journal,
    // on top of the company's own transactions.
    auto file = openSampleCopy(QString::fromLatin1(kSamples[1]), QDir(m_dir.path()).filePath(QStringLiteral("busy.dat")));
    QVERIFY(file);
    Database &db = file->db();
    // Forty days into the year, so these sales fall inside the full-year period exported below.
    const Day day = file->state().FinYearStart + 40;
    {
        UnitOfWork unit(db);
        // Each sale debits account 2 with 10000 + i and account 3 with 500, and credits account 1
        // with 10500 + i, so every entry balances. 120 x 3 = 360 lines, hence more than 360 once
        // the company's own lines are added.
        for (int i = 0; i < 120; ++i) {
            db.exec(QStringLiteral("INSERT INTO tblTransaction (Transaction_Type, Transaction_Date, Transaction_Description)"
                                   " VALUES (3, ?, ?)"),
                    {day, QStringLiteral("Sale %1").arg(i)});
            const std::int64_t t = db.lastInsertId();
            for (const auto &[account, dr, cr] : {std::tuple{2, 10000 + i, 0}, {3, 500, 0}, {1, 0, 10500 + i}})
                db.exec(QStringLiteral("INSERT INTO tblJournal (Journal_Transaction_Seq, Journal_Account_Seq, Journal_DR,"
                                       " Journal_CR, Journal_Date, Journal_Book_Tax) VALUES (?, ?, ?, ?, ?, 0)"),
                        {static_cast<long long>(t), account, Money::fromUnits(dr), Money::fromUnits(cr), day});
        }
        unit.commit();
    }
    usecase::LedgerExportInput input;
    input.request = {SideBook, file->state().FinYearStart, file->state().FinYearEnd, false};
    input.path = QDir(m_dir.path()).filePath(QStringLiteral("busy.csv"));
    // Agrees in advance to account numbers, since the second sample has no ledger codes.
    input.useAccountNumbers = usecase::ExportChoice::Yes;
    ScriptedPrompter prompter;
    const auto result = usecase::ExportLedgerJournals(*file, prompter, input);
    QVERIFY2(result.done(), qPrintable(prompter.messages.join(u'\n')));
    QVERIFY(result.detail.lines > 360);
    QVERIFY(result.detail.files.size() >= 2);
    QCOMPARE(QFileInfo(result.detail.files[0]).fileName(), QStringLiteral("busy-1.csv"));
    // Once split, only the numbered files are written, and the plain path given stays absent.
    QVERIFY(!QFile::exists(input.path));
    std::set<QString> seen;
    int lines = 0;
    for (const QString &f : result.detail.files) {
        QFile in(f);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QString problem;
        const QList<QStringList> records = readCsv(QString::fromUtf8(in.readAll()), &problem);
        QVERIFY(records.size() <= 300);
        std::set<QString> here;
        qint64 sum = 0;
        for (qsizetype r = 1; r < records.size(); ++r) {
            // Columns 0 and 5 are read as narration and amount, as the cloud layout places them.
            here.insert(records[r][0]);
            sum += *cents(records[r][5]);
        }
        QCOMPARE(sum, 0); // whole journals only
        // A narration already seen in an earlier file means a journal was split across files.
        for (const QString &n : here)
            QVERIFY2(seen.insert(n).second, qPrintable(n + QStringLiteral(" is in two files")));
        lines += int(records.size()) - 1;
    }
    QCOMPARE(lines, result.detail.lines);
}

void tst_LedgerExport::cells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "Motor Vehicles" << "Motor Vehicles";
    QTest::newRow("comma") << "Plant, at cost" << "\"Plant, at cost\"";
    QTest::newRow("quote") << "12\" drill" << "\"12\"\" drill\"";
    QTest::newRow("line break") << "two\r\nlines" << "\"two\r\nlines\"";
    // A leading = is neutralised with an apostrophe; the quotes inside then force quoting and are
    // doubled.
    QTest::newRow("formula") << "=HYPERLINK(\"x\")" << "\"'=HYPERLINK(\"\"x\"\")\"";
    QTest::newRow("plus") << "+61 2 6600" << "'+61 2 6600";
    QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)";
    // Text starting with a minus is neutralised, but a plain negative amount stays as it is, and
    // 1-2110 does not start with a minus.
    QTest::newRow("minus text") << "-1+2" << "'-1+2";
    QTest::newRow("negative number stays") << "-12.50" << "-12.50";
    QTest::newRow("account number stays") << "1-2110" << "1-2110";
}

void tst_LedgerExport::cells()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(CsvField(InertCsvText(text)), field);
    // Raw -12345678 is -1234.5678, rounded to cents; 1234567 units show as 1234567.00, with no
    // thousands separators.
    QCOMPARE(CsvAmount(Money::fromRaw(-12345678)), QStringLiteral("-1234.57"));
    QCOMPARE(CsvAmount(Money::fromUnits(1234567)), QStringLiteral("1234567.00"));
}

void tst_LedgerExport::accountsWithoutCodeAreNamedFirst()
{
    AssetFile &file = *m_samples[1].file;
    usecase::LedgerExportInput input;
    input.request = {SideBook, file.state().FinYearStart, file.state().FinYearEnd, true};
    input.path = QDir(m_dir.path()).filePath(QStringLiteral("asked.csv"));
    ScriptedPrompter prompter;
    // Answering No to the list of accounts without codes must refuse the export before any file is
    // written.
    prompter.answers = {Answer::No};
    const auto refused = usecase::ExportLedgerJournals(file, prompter, input);
    QCOMPARE(refused.status, ActionStatus::Refused);
    QCOMPARE(prompter.questions.size(), 1);
    QVERIFY2(prompter.questions[0].startsWith(QStringLiteral("These accounts have no ledger code:\n  ")),
             qPrintable(prompter.questions[0]));
    QVERIFY(prompter.questions[0].contains(QStringLiteral("Depreciation Expense")));
    QVERIFY(!QFile::exists(input.path));
}

void tst_LedgerExport::periodOutsideTheYearIsRefused()
{
    AssetFile &file = *m_samples[0].file;
    usecase::LedgerExportInput input;
    // Starting one day before the year is enough for a refusal, with the reason as the first
    // message.
    input.request = {SideBook, file.state().FinYearStart - 1, file.state().FinYearEnd, false};
    input.path = QDir(m_dir.path()).filePath(QStringLiteral("early.csv"));
    ScriptedPrompter prompter;
    QCOMPARE(usecase::ExportLedgerJournals(file, prompter, input).status, ActionStatus::Refused);
    QVERIFY2(prompter.messages.value(0).startsWith(QStringLiteral("The period must lie in the current financial year")),
             qPrintable(prompter.messages.join(u'\n')));
    QVERIFY(!QFile::exists(input.path));
}

FX_TEST_MAIN(tst_LedgerExport)
#include "tst_ledgerexport.moc"
