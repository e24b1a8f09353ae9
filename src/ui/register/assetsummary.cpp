/*
 * Builds the one-line status text of an asset row and a group box of this year's book and tax
 * depreciation and closing written-down values. The constructor creates the panel's four value
 * labels under fixed object names. showFor finds them again by those names and fills them from the
 * depreciation calculation, and figure reads them back as text. showFor therefore depends on the
 * constructor having made all four labels.
 */
#include "ui/register/assetsummary.h"

#include "depreciation/depreciationstore.h"
#include "domain/asset.h"
#include "pools/pools.h"
#include "store/assetfile.h"
#include "store/codetables.h"

#include <QGridLayout>
#include <QLabel>

namespace fx::ui {

QString AssetStatusText(const AssetRow &a)
{
    // Sold is tested before written off and pooled, so an asset with several flags reports only
    // the first that holds. When none holds, the text is empty.
    if (a.sold)
        return QStringLiteral("Sold on %1.").arg(a.dateSold.toString());
    // A write-off date is kept in dateSold.
    if (a.writtenOff)
        return QStringLiteral("Written off on %1.").arg(a.dateSold.toString());
    if (a.pooled) {
        const QString pool = PoolName(a.poolType);
        const QString date = a.datePooled.isNull() ? QString() : QStringLiteral(" on ") + a.datePooled.toString();
        // For example, a pooled asset with a date and a named pool reads "Pooled on <date> (<name>
        // pool)."; with no date and no pool name it reads just "Pooled.".
        return pool.isEmpty() ? QStringLiteral("Pooled%1.").arg(date) : QStringLiteral("Pooled%1 (%2 pool).").arg(date, pool);
    }
    return QString();
}

DepreciationToDatePanel::DepreciationToDatePanel(QWidget *parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("grpDepreciationToDate"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Depreciation this year"), this), 0, 1, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("Closing WDV"), this), 0, 2, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("Book:"), this), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Tax:"), this), 2, 0);
    // The same names are used later by showFor and figure to find these labels.
    const char *names[2][2] = {{"lblBookToDate", "lblBookClosingWdv"}, {"lblTaxToDate", "lblTaxClosingWdv"}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            grid->addWidget(value(names[row][column]), row + 1, column + 1);
    grid->setColumnStretch(3, 1);
}

QLabel *DepreciationToDatePanel::value(const char *name)
{
    auto *label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The minimum width fits a nine-digit dollar amount with cents, plus 8 pixels.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("$000,000,000.00")) + 8);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QString DepreciationToDatePanel::figure(const char *name) const
{
    // Returns an empty string when no label has that name.
    const auto *label = findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QString();
}

void DepreciationToDatePanel::showFor(AssetFile &file, const TAsset &asset, Day toDate)
{
    const FinYearContext fy = MakeFinYearContext(file.state());
    // The figures come from the file's current financial year up to toDate. The title uses the
    // date returned by the calculation, not toDate itself.
    const DepreciationToDate d = CalcDepreciationToDate(file.db(), asset.DepreciationValues(), fy, toDate);
    setTitle(QStringLiteral("This Year to %1").arg(d.toDate.toString()));
    const QString money = file.state().MoneyFormat;
    const std::pair<const char *, Money> figures[] = {
        {"lblBookToDate", d.bookYtd}, {"lblBookClosingWdv", d.bookWdv}, {"lblTaxToDate", d.taxYtd}, {"lblTaxClosingWdv", d.taxWdv}};
    for (const auto &[name, amount] : figures)
        findChild<QLabel *>(QLatin1String(name))->setText(FormatMoney(amount, money));
}

} // namespace fx::ui
