#pragma once

// The result pages of the transaction windows: which page a transaction shows (by type and
// era) and its book and tax figures, with the captions the windows show. The entry window
// takes the figures from the transaction being entered, the summary from the stored row.

#include "store/day.h"
#include "store/money.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fx {

class Database;
class TTransaction;
struct OpenFileState;

// The figures a page shows, named after the columns they are stored in.
struct TransactionFigures
{
    int type = -1;
    Day date;
    bool sbeEra = false;      // the current year is in the SBE era
    bool fileSbe = false;     // the file was an SBE file when opened
    bool assetPooled = false;
    Day assetAcquired;
    Money assetCost;
    Money bookWdv;
    Money saleAmount; // or the new value of a revaluation, or the second element as entered
    Money bookGainLoss;
    Money taxNotional;
    Money taxActual;
    Money taxAdjustedSaleAmount;
    Money taxGainLoss;
    Money additionalGain;
    Money assessableGain;
    Money indexedCost;
    Money adjustedAdditionalGain;
    bool balancing = false;
    Money thisYearRelief;
    Money nextYearRelief;
    Money openPoolBalance;
    Money privateUseAdjustment;
    Money closePoolBalance;
    Money capitalGain;
    Money secCost;       // the asset's cost before the second element
    Money secOwdv;       // opening written-down value
    Money secYtd;        // second elements of the year so far
    Money secValue;      // the second element (or pool adjustment) counted
    Money secNewCost;
    Money secNewOwdv;
    Money secOav;        // opening adjustable value
    Money secNewOav;
    Money secDepreciation;
    double privateUseNew = 0;
    Day privateUseEffective;
    double privateUseChange = 0;
    // What the summary shows besides the page: the asset, the note, the amount as entered
    // (with its tax when it included it), the tax code and the write-off's retain flag.
    QString assetId; // display form
    QString assetName;
    Money assetPrice;
    QString description;
    std::optional<Money> enteredAmount;
    QString taxCode;
    Money taxAmount;
    bool taxInclusive = false;
    bool retain = false;
    // The acquisition and pool-assignment pages of the summary.
    QString bookMethod, taxMethod, bookRateOrLife, taxRateOrLife;
    Money amountPooled;
    Day datePooled;
};

TransactionFigures FiguresOf(const TTransaction &t);
// The stored transaction with its asset; nothing when there is no such transaction.
std::optional<TransactionFigures> LoadTransactionFigures(Database &db, const OpenFileState &state, std::int64_t key);

struct ResultFigure
{
    QString caption;
    QString value;     // formatted amount or text; empty with a caption-only note
    QString name;      // object name of the value ("Book_Sale_Amount", "Tax_Assessable_Gain")
};

struct ResultPage
{
    int page = 0; // 0 empty, 1 to 11 by type and era, 12 acquisition, 13 pool assignment
    std::vector<ResultFigure> book;
    std::vector<ResultFigure> tax;
    bool balancingPanel = false; // the "Create Balancing Charge/Offset" box belongs on the page
    QString balancingCaption;    // its caption
};

// The page of the figures, amounts formatted with `moneyFormat`.
ResultPage BuildResultPage(const TransactionFigures &f, const QString &moneyFormat);

} // namespace fx
