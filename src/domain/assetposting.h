#pragma once

// The postings of an asset's save: its acquisition and its assignment to a pool, each a
// transaction with book and tax journal lines, history lines and (pool assignment) the pool
// journal. With `preview` the journal lines go to the journal preview (tblTranJournal) and
// nothing else is written. The posting accounts hold the asset's group.

#include "domain/asset.h"

namespace fx {

// Type 1 "Asset Acquisition": the row, the cost and GST lines of both sides, and for the
// book and tax side the depreciation at purchase or of the years before the current one.
void PostAcquisition(TAsset &asset, PostingAccounts &accounts, bool preview);
// The pool assignment of a pooled asset (types 2, 11, 12, 13): the move from cost into the
// pool, its first-year depreciation and the pool journal (for an SBE pool entered in an
// earlier year also the later years' depreciation and opening balances).
void PostPoolAssignment(TAsset &asset, PostingAccounts &accounts, bool preview);

} // namespace fx
