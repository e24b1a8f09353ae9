#pragma once

// A second, plain reading of the depreciation formulas, written for the multi-year harness so
// that it never asks the engine for the figure it checks: prime cost and diminishing value, by
// life or by rate, counted by days or by months, with the car limit and private use on the tax
// side. It covers an asset with a simple history only: no revaluation, second element,
// adjustment, balancing offset, sale or pooling.

#include "store/day.h"
#include "store/money.h"

namespace fx::test {

// One side's depreciation settings as the asset row holds them.
struct DepreciationTerms
{
    int method = 0;       // 0 diminishing value, 1 prime cost
    int basis = 0;        // 0 daily, 1 monthly
    bool useRate = false; // the rate per cent is used, else the effective life
    double rate = 0;      // percent
    double life = 0;      // years
};

struct SimpleAsset
{
    Day acquired;
    Money cost;
    Money limitedCost;     // the car limit when below the cost, else the cost
    double privateUse = 0; // percent
    DepreciationTerms book;
    DepreciationTerms tax;
};

// Written-down values: what an asset opens a year with, or closes it with.
struct WrittenDownValues
{
    Money book;
    Money full;     // tax on the whole cost
    Money notional; // tax on the limited cost
    Money actual;   // tax less private use
};

// What an asset is worth on the day it is acquired.
WrittenDownValues AcquisitionValues(const SimpleAsset &asset);

struct YearFigures
{
    Money book;
    Money notional;
    Money actual;
    Money full;
    WrittenDownValues closing;
};

// The depreciation from the first day of the financial year starting on `yearStart` to
// `toDate`, for an asset that opened that year at `opening` (its acquisition values when it
// was acquired in the year).
YearFigures ExpectedYearFigures(const SimpleAsset &asset, Day yearStart, Day toDate, const WrittenDownValues &opening);

} // namespace fx::test
