#pragma once

// The transaction object: one transaction being entered against one asset (a disposal, a
// write-off, a revaluation, a second element of cost, a change of private use, an adjustment),
// its derived tax figures, the journal preview and the posting.
//
// The transaction window (and fixarium-cli post) call, in this order: LoadTransactionAsset,
// CanTransact, ShowTransactionAsset, AvailableTransactionTypes, then for the chosen type
// SetType (PrepareTransactionType, the asset brought to the date, SplitTransactionAmount,
// RecalculateTransaction), and again after each change of date, amount, tax code or private
// use; PreviewTransaction fills the journal preview; PostTransaction writes everything in
// one unit of work.

#include "domain/asset.h"
#include "ledger/balancing.h"
#include "ledger/posting.h"
#include "ledger/tax.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace fx {

class AssetFile;
class Prompter;
class TransactionRowWriter;

class TTransaction
{
public:
    explicit TTransaction(AssetFile &file);

    // --- what is entered -----------------------------------------------------------------
    TAsset asset;                 // loaded with LoadAssetForTransaction
    int type = -1;                // -1: none chosen
    QString description;          // empty: the type's name is written
    Day date;
    Money adjustmentValue;        // type 24
    Money amount;                 // as entered (with GST when tax inclusive)
    TTax tax;                     // the tax code (GST codes only for sales)
    bool taxInclusive = true;
    bool retain = false;          // write-off: keep the asset after the rollover
    bool balancingOffset = false; // the "Create Balancing Charge/Offset" box
    double newPrivateUse = 0;     // type 23, percent

    // --- what the type fixes and the recalculation derives -------------------------------
    Money netAmount;   // S: sale amount, new value, second element or pool adjustment net of GST
    Money taxAmount;   // T: GST on the amount
    Day latestTransactionDate;
    bool taxPartShown = false; // the tax code applies (types 3, 4, 5, 17, 18, 20, 22 from 1 July 2000)
    bool dateFixed = false;    // types 20 to 25: the date is shown, not entered
    Money openPoolBalance;
    Money secValue;        // V: second element with the private share of its GST, or the pool adjustment
    Money secDepreciation; // D: second element or pool depreciation
    Money bookGainLoss;
    Money taxAdjustedSaleAmount;
    Money privateUseAdjustment;
    Money taxAdjustedAdditionalGain;
    Money closePoolBalance;
    Money taxGainLoss;
    Money taxAdditionalGainLoss;
    Money assessableGain;
    Money capitalGain;
    Money thisYearRelief;
    Money nextYearRelief;
    Money notOffset; // the part of the assessable gain not offset (set by the balancing window)
    Money newCost;
    Money newOpeningWdv;
    Money newOpeningAdjustableValue;
    bool indexationApplied = false; // the earlier rules reduced the additional gain by indexation

    std::int64_t key = 0; // Transaction_Seq once posted

    // --- operations ----------------------------------------------------------------------
    // Clears everything (type -1, tax inclusive) and the balancing-offset work table.
    void ResetTransaction();
    // ResetTransaction, the asset, its group's posting accounts and its latest transaction
    // date; false when there is no such asset.
    bool LoadTransactionAsset(std::int64_t assetKey);
    // Empty when the asset may take a transaction, else why not ("This asset has been sold.",
    // "... written off.", "... deleted.").
    QString CanTransactMessage() const;
    // The same, shown through the prompter.
    bool CanTransact(Prompter &prompter) const;
    // The types the asset is offered, in order; the first becomes the type.
    std::vector<int> AvailableTransactionTypes();
    // The note shown for a building, and the balancing-offset box cleared.
    void ShowTransactionAsset(Prompter &prompter);
    // "GST" from 1 July 2000, else "FRE".
    QString DefaultTaxCode() const;
    // Fixes what the type decides: the date of types 20 to 25, no amount for a write-off, the
    // tax code, the open pool balance.
    void PrepareTransactionType();
    // Net and tax amount of the entered amount.
    void SplitTransactionAmount();
    // Brings the asset's book and tax figures to the transaction date.
    void BringAssetToDate();
    // The tax figures of the type; nothing without a date.
    void RecalculateTransaction();
    // The window's sequence for a change of type, date, amount or tax code: prepare, bring the
    // asset to the date, split, recalculate. Clears the balancing box as the window does.
    void SetType(int newType);
    void SetDate(Day newDate);
    void SetAmount(Money entered);
    void SetTaxInclusive(bool inclusive);
    // The "Create Balancing Charge/Offset" box (types 3 and 4).
    void SetBalancingOffset(bool on);
    void Refresh();
    // A tax code by key; the amount is split and the figures recalculated.
    void SetTaxCode(std::int64_t taxKey);
    // Type 23: the new percentage becomes this year's private-use change.
    void SetNewPrivateUse(double percent);
    // The result of the balancing-charge window: this year's and next year's relief, and the
    // part not offset.
    void ApplyBalancingRelief(Money thisYear, Money nextYear);

    // The checks of the date field: in the current financial year, not before the acquisition,
    // not before the asset's latest transaction. Empty when the date may be used.
    QString CheckTransactionDate(Day candidate) const;
    // The checks of OK and Journals: an asset, a type, a date and, for a disposal, proceeds of
    // nil or more, and no second element of cost behind a revaluation. Empty when it may post.
    QString CheckReadyToPost() const;
    // A disposal whose sale amount is below nil (refused: proceeds cannot be negative).
    bool SaleAmountBelowNil() const;
    // Why a second element of cost cannot be entered now: it counts from the start of the year
    // (or the acquisition), and a revaluation since then has stated the asset's value without it.
    QString SecondElementAfterRevaluationMessage() const;

    // The sold asset's charge as the balancing window and the ledger see it.
    BalancingDisposal Disposal() const;

    // "DELETE FROM tblTranJournal", then the journal lines as they would be posted.
    void PreviewTransaction();
    // Writes the transaction row, its journal, history, pool and balancing lines and the asset
    // updates in one unit of work; returns its key (0 when a change of private use to the same
    // percentage posts nothing). Throws DbError with nothing written when the file refuses.
    std::int64_t PostTransaction();

    PostingAccounts &accounts() { return m_accounts; }
    AssetFile &file() const { return m_file; }

private:
    Database &db() const;
    void clearFigures();
    void removeEarlierPrivateUseChanges();
    void fillTransactionRow(TransactionRowWriter &row) const;
    void writeLines(std::int64_t transactionKey);
    void writePrivateUseEntry();
    void updatePostedAsset();

    AssetFile &m_file;
    PostingAccounts m_accounts;
    bool m_taxChosen = false; // a code chosen by the user, not the type's default
};

inline const QString kSaleAmountBelowNilMessage = QStringLiteral("The sale amount cannot be less than nil.");

// Disposals (the asset is sold): 3, 4, 5, 17, 18.
bool IsDisposalType(int type);
// Types that carry a tax code: 3, 4, 5, 17, 18, 20, 22.
bool TypeCarriesTaxCode(int type);

} // namespace fx
