#pragma once

// The two CSV layouts of the journals for the user's own ledger. Both are RFC 4180 files:
// fields separated by commas, a field holding a comma, a double quote or a line break between
// double quotes with its quotes doubled, records ending in CR LF, UTF-8 text. Amounts have two
// decimals and no thousands separators; dates are dd/mm/yyyy.

#include "ledgerexport/ledgerjournals.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace fx {

enum class LedgerCsvFormat {
    Cloud, // "Cloud ledger manual journals (CSV)": Narration, Date, Description, AccountCode, TaxRate, Amount
    Plain, // "Plain journal CSV": Date, Account Code, Account Name, Debit, Credit, Description, Reference
};

// The captions the export offers, in the order of the enum.
QStringList LedgerCsvFormatNames();

// The most lines of journals a cloud-ledger file holds: the ledger takes at most 300 lines a
// file, and the header line is counted with them.
inline constexpr int kCloudJournalLinesPerFile = 299;

// One field as RFC 4180 writes it.
QString CsvField(const QString &text);
// A text field that a spreadsheet would take for a formula (it starts with =, +, -, @, a tab
// or a carriage return and is not a plain number) gets a leading apostrophe, so it stays text.
QString InertCsvText(const QString &text);
// An amount rounded to cents: "1234.50", "-0.05".
QString CsvAmount(Money amount);

// The whole file of one layout, the header line first.
QByteArray LedgerJournalsCsv(const std::vector<LedgerJournal> &journals, LedgerCsvFormat format);

} // namespace fx
