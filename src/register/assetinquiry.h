#pragma once

// "Asset Inquiry": the assets of one kind with the dates and amounts that matter for it.
// Detail assets with their acquisition; header assets with whether a detail asset names them;
// assets sold or written off with the sale; assets that received a balancing charge, once per
// charge, with its due date and amount.

#include "store/day.h"
#include "store/money.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace fx {

class Database;

// "Select:", in the order of the list (and of the remembered choice).
enum class InquiryKind { DetailAssets = 0, HeaderAssets = 1, SoldAndWrittenOff = 2, BalancingCharge = 3 };
// "Sort by:" and "Search in:".
enum class InquiryOrder { AssetId = 0, Name = 1 };

const QStringList &InquiryKindCaptions();

struct InquiryRow
{
    std::int64_t assetSeq = 0;
    QString assetId; // as stored
    QString description;
    Day date1;       // acquired
    Money amount1;   // cost
    Day date2;       // sold, or the charge's due date
    Money amount2;   // sale amount, or the charge received (positive)
    std::int64_t parentSeq = 0; // headers: a child's link to the header, 0 when none

    // A header that at least one detail asset names.
    bool inUse() const { return parentSeq > 0; }
};

std::vector<InquiryRow> LoadInquiry(Database &db, InquiryKind kind, InquiryOrder order);

// The value columns a kind shows after the arrow, ID and name.
enum class InquiryField { Date1, Amount1, Date2, Amount2, InUse };
struct InquiryColumn
{
    QString heading;
    InquiryField field;
};
std::vector<InquiryColumn> InquiryColumns(InquiryKind kind);

} // namespace fx
