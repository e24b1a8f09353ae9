#pragma once

#include "store/day.h"

#include <QGroupBox>

class QLabel;

namespace fx {
struct AssetRow;
class AssetFile;
class TAsset;
} // namespace fx

namespace fx::ui {

// The line at the top of the asset window for an asset that has left the register or the
// depreciation ledger: "Sold on 15/08/2015.", "Written off on ...", "Pooled on ... (Low-Value
// pool)."; empty for an asset still held and depreciated on its own.
QString AssetStatusText(const AssetRow &asset);

// The asset window's read-only view of this year's depreciation: book and tax depreciation
// from the first day of the year to a day (today's by default, kept within the year) and the
// closing written-down values on that day, in the file's money format.
class DepreciationToDatePanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit DepreciationToDatePanel(QWidget *parent = nullptr);

    // Works the figures out for the asset as it stands in the window (saved or not).
    void showFor(AssetFile &file, const TAsset &asset, Day toDate = Day::today());
    QString figure(const char *name) const;

private:
    QLabel *value(const char *name);
};

} // namespace fx::ui
