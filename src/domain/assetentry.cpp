/*
 * Implements AssetEntryForm, the go-between for the asset entry window and the one TAsset it owns,
 * which is built over the same open file. Each Set or Leave method takes one typed value, checks
 * it and refuses through the prompter when needed, stores it in the asset and runs the asset
 * recalculation the change calls for. A group picked on the profile page is held in m_chosenGroup
 * and applied to the asset only when the page is left, on save or on journal preview. Layout
 * derives from the asset's state which boxes show and which can be edited. The buttons (Save,
 * Copy, Delete, PreviewJournals) run their checks and questions first and only then call the
 * asset's SaveAsset, CopyAsNew, DeleteAsset or PreviewAcquisitionJournal.
 */
#include "domain/assetentry.h"

#include "ledger/balancing.h"
#include "register/choosers.h"
#include "store/assetfile.h"
#include "store/calendar.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/folders.h"
#include "store/prompter.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace fx {
namespace {

// Layout shows the tax block only for acquisition dates on or after this day.
const Day kGstStart = Day::fromYmd(2000, 7, 1);

// A side's rate and life agree under its method when either gives the other (as typing one
// of them derives the other). They disagree after a change of method: the group's
// diminishing-value rate of 20 % stands beside a life of 10 years, which is 10 % prime cost.
bool rateAgreesWithLife(int method, double rate, double life, Day acquired)
{
    // Only these two methods pair a rate with a life; every other method counts as agreeing.
    if (method != MethodDiminishingValue && method != MethodPrimeCost)
        return true;
    // Both sides go through ToScaled, so values that are equal at that scale count as equal
    // despite floating-point drift in the conversions.
    return ToScaled(LifeFromRate(method, rate, acquired)) == ToScaled(life)
           || ToScaled(RateFromEffectiveLife(method, life, acquired)) == ToScaled(rate);
}


// The warning before another asset joins an SBE pool that already had a disposal with an
// assessable gain (its amounts are only right when the disposal is entered after the
// acquisition); empty when there is no such disposal.
QString poolDisposalWarning(Database &db)
{
    // Only the earliest qualifying disposal is wanted: rows are ordered by date and then by
    // sequence, and LIMIT 1 keeps the first.
    Statement s = db.prepare(QStringLiteral(
        "SELECT Transaction_Type, Transaction_Date, Asset_ID, Transaction_Tax_Assessable_Gain FROM tblTransaction"
        " INNER JOIN tblAsset ON tblTransaction.Transaction_Asset_Seq = tblAsset.Asset_Seq"
        " WHERE Transaction_Type IN (?, ?) AND Transaction_Tax_Assessable_Gain > 0"
        " ORDER BY Transaction_Date, Transaction_Seq LIMIT 1"));
    // The two pooled disposal types fill the IN list, so both SBE pools are searched in one query.
    s.bindAll({int(TranDisposalGeneralPooled), int(TranDisposalLongLifePooled)});
    // An empty string tells Save that there is nothing to ask.
    if (!s.next())
        return QString();
    // Only the two pooled types are bound, so any type other than General is the long-life pool.
    const QString pool = s.toInt(QStringLiteral("Transaction_Type")) == TranDisposalGeneralPooled
                             ? QStringLiteral("General")
                             : QStringLiteral("Long Life");
    // The text names the first disposal by date, formatted ID and gain, and ends with the yes/no
    // question that Save asks.
    return QStringLiteral("Fixarium Pro has detected 1 or more ") + pool
           + QStringLiteral(" SBE Pool assets that have been disposed with an assessable gain.\n"
                            "The first asset disposal transaction detected is:\n\n")
           + s.toDay(QStringLiteral("Transaction_Date")).toString() + QStringLiteral(", ")
           + FormatAssetID(s.toText(QStringLiteral("Asset_ID"))) + QStringLiteral(", ")
           + FormatMoney(s.toMoney(QStringLiteral("Transaction_Tax_Assessable_Gain")), QStringLiteral("$#,0.00"))
           + QStringLiteral("\n\nTo ensure that correct amounts are reported, you must do the following:\n"
                            "    Delete these disposal transactions\n"
                            "    Enter the new acquisition(s)\n"
                            "    Re-enter these disposal transactions with their original dates.\n\n"
                            "Do you want to continue?");
}

// Text cut to the width of its column of tblAsset, as the window's boxes take no more: text
// from outside (an import) cannot store more than the window lets anyone type.
QString fitted(const char *column, const QString &text)
{
    // The width comes from the schema. A missing table or column, or a width of zero or less,
    // keeps the text whole. With a width of 10, "ABCDEFGHIJKL" is stored as "ABCDEFGHIJ".
    const TableDef *assets = AssetFileTable(QStringLiteral("tblAsset"));
    const ColumnDef *c = assets ? assets->column(QLatin1String(column)) : nullptr;
    return c && c->width > 0 ? text.left(c->width) : text;
}

// Shows a refusal and says so.
bool refuse(Prompter &prompter, const QString &message)
{
    // Returns false so a bool method can end with return refuse(...).
    prompter.message(message, MessageKind::Warning);
    return false;
}

} // namespace

// Any other name, including an empty one, maps to the profile page.
EntryPage EntryPageNamed(const QString &page)
{
    if (page == kAcquisitionPage)
        return EntryPage::Acquisition;
    return EntryPage::Profile;
}

// Returns the size at which a picture is drawn for a display style. Long double keeps the aspect
// ratios out of integer division.
QSize PictureDisplaySize(int style, QSize area, QSize picture)
{
    // With no picture size or no area there is nothing to scale, so the whole area is used.
    if (picture.isEmpty() || area.isEmpty())
        return area;
    const long double aw = area.width(), ah = area.height(), pw = picture.width(), ph = picture.height();
    switch (style) {
    case 1: {
        // Fits the picture to the area's width with a margin of 5 or 20, keeping its proportions.
        // For an area of 200×100 and a picture of 400×100, 0.5 >= 0.25 gives a width of 195 and a
        // height of lround(195×100/400) = 49.
        const int width = ah / aw >= ph / pw ? area.width() - 5 : area.width() - 20;
        return {width, int(std::lround(width * ph / pw))};
    }
    case 2: {
        // Fits the picture to the area's height in the same way. For an area of 100×200 and a
        // picture of 100×400, 0.5 >= 0.25 gives a height of 195 and a width of 49.
        const int height = aw / ah >= pw / ph ? area.height() - 5 : area.height() - 20;
        return {int(std::lround(height * pw / ph)), height};
    }
    // Style 3 is the picture's own size, 4 is half of it and 5 a quarter. Any other style fills
    // the area.
    case 3:
        return picture;
    case 4:
        return picture / 2;
    case 5:
        return picture / 4;
    default:
        return area;
    }
}

// The insurance flag decides whether Layout shows the insurance page. The maintenance flag lets
// Delete skip its refusals for rolled assets and balancing charges.
AssetEntryForm::AssetEntryForm(AssetFile &file, Prompter &prompter, bool insuranceMode, bool maintenanceMode)
    : m_file(file), m_prompter(prompter), m_asset(file), m_insurance(insuranceMode), m_maintenance(maintenanceMode)
{
}

bool AssetEntryForm::autoNumbering() const
{
    // Automatic numbering is on only when the setting is exactly 1.
    return m_file.settings().autoNumbering == 1;
}

void AssetEntryForm::NewAsset()
{
    m_asset.NewAsset();
    // Clears the pending group pick, so a pick made for the previous asset is never applied to the
    // blank one.
    m_chosenGroup = 0;
}

bool AssetEntryForm::LoadAsset(std::int64_t key)
{
    // When the key finds no asset, the form falls back to a blank new asset and reports false.
    if (!m_asset.LoadAsset(key)) {
        NewAsset();
        return false;
    }
    // Fills the cached allowedTaxMethods that TaxMethodChoices reads.
    m_asset.AllowedTaxMethods();
    // The pick matches the loaded group, so ApplyChosenGroup does nothing until the user picks
    // another group.
    m_chosenGroup = m_asset.groupSeq;
    return true;
}

TGroup AssetEntryForm::ChosenGroup() const
{
    // When the pick is the asset's own group, the loaded record is returned without a read.
    // Otherwise the group is read from the file.
    if (m_chosenGroup == m_asset.groupSeq)
        return m_asset.group;
    TGroup g;
    g.load(m_file.db(), m_chosenGroup);
    return g;
}

AssetEntryLayout AssetEntryForm::Layout() const
{
    const TAsset &a = m_asset;
    AssetEntryLayout l;
    const bool isNew = a.recordState == TAsset::RecordState::New;
    l.header = !a.IsDetail();
    // The header/detail choice is offered only to a new asset that is not a copy.
    l.typeChoice = isNew && !a.copy;
    l.idPrompt = l.header ? QStringLiteral("Header ID") : QStringLiteral("Asset ID");
    // A header shows only its ID prompt, so the rest of the layout keeps its defaults.
    if (l.header)
        return l;
    l.insurancePage = m_insurance;
    l.groupEditable = isNew && !a.copy;
    l.writtenOff = a.writtenOff;
    const bool editable = a.canEdit;
    // Until a group is applied, the type of the pending pick decides the fuel box and the car
    // limits.
    const int groupType = a.groupSeq != 0 ? a.group.groupType : chosenGroupType();
    l.dateCostEditable = editable;
    l.fuelBox = editable && groupType == GroupMotorVehicles;
    l.fuelLabel = !editable && a.fuelEfficient;
    l.taxBlock = !a.dateAcquired.isNull() && a.dateAcquired >= kGstStart;
    l.taxEditable = l.taxBlock && editable;

    // Buildings, an asset with no date and a zero cost get no depreciation panel.
    if (groupType == GroupBuildings || a.dateAcquired.isNull() || a.cost.isZero())
        return l;
    l.panel = editable ? EntryPanel::Editable : EntryPanel::ReadOnly;
    const bool prior = a.IsPriorYearAsset();

    // Book side.
    EntrySideLayout &b = l.book;
    // The book side shows its boxes by method. Rate and life boxes appear only for diminishing
    // value and prime cost, and only the box matching the rate type can be typed into.
    switch (a.bookMethod) {
    case MethodNonDepreciable:
        b.opening = prior;
        break;
    case MethodFullAtPurchase:
        b.prior = b.opening = prior;
        break;
    case MethodDiminishingValue:
    case MethodPrimeCost:
        b.rateType = b.rate = b.life = b.basis = true;
        b.rateEnabled = editable && a.bookRateType == RateTypeRate;
        b.lifeEnabled = editable && a.bookRateType == RateTypeLife;
        b.prior = b.opening = prior;
        b.openingEditable = prior && editable;
        // The life-history button appears only when the book side works from lives rather than a
        // rate.
        b.lifeHistory = !a.useRate;
        break;
    default:
        break;
    }

    // Tax side.
    EntrySideLayout &t = l.tax;
    // Private use counts only when it is above zero at the scaled precision, which decides whether
    // the reductions boxes show.
    const bool privateUse = ToScaled(a.privateUse) > 0;
    switch (a.taxMethod) {
    case MethodNonDepreciable:
        t.opening = prior;
        break;
    case MethodFullAtPurchase:
        t.privateUse = true;
        t.prior = t.opening = prior;
        t.reductions = prior && privateUse;
        break;
    case MethodPooledLowValue:
    case MethodPooledGeneral:
    case MethodPooledLongLife:
    case MethodPooledSoftware:
        // Among the pooled methods only general and long life show a life, and software pools hide
        // private use.
        t.life = a.taxMethod == MethodPooledGeneral || a.taxMethod == MethodPooledLongLife;
        t.lifeEnabled = t.life && editable;
        t.privateUse = a.taxMethod != MethodPooledSoftware;
        break;
    case MethodDiminishingValue:
    case MethodPrimeCost:
        t.rateType = t.rate = t.life = t.basis = t.privateUse = true;
        t.rateEnabled = editable && a.taxRateType == RateTypeRate;
        t.lifeEnabled = editable && a.taxRateType == RateTypeLife;
        t.prior = t.opening = prior;
        t.openingEditable = prior && editable;
        t.reductions = prior && privateUse;
        t.reductionsEditable = t.reductions && editable;
        t.lifeHistory = !a.taxUseRate;
        break;
    default:
        break;
    }

    l.carLimits = groupType == GroupMotorVehicles;
    // One of two pool boxes shows. The value compared is the notional opening value for a
    // prior-year asset, otherwise the cost. With a limit of 1,000, a cost of 800 shows the
    // low-value box and a cost of 1,200 shows the future box.
    if (a.LowValuePoolBoxShown()) {
        const Money value = prior ? a.taxNotionalOwdv : a.cost;
        l.lowValueBox = value < m_file.settings().poolingLimit;
        l.futureBox = !l.lowValueBox;
    }
    // Pool boxes stay usable on a read-only asset unless it is sold, written off or deleted.
    l.poolBoxesEnabled = editable || !(a.sold || a.writtenOff || a.deleted);
    return l;
}

// --- "Asset Profile" ------------------------------------------------------------------------

void AssetEntryForm::SetAssetKind(int kind)
{
    // Only a new record may change kind. Any value other than a header becomes a detail asset.
    if (m_asset.recordState != TAsset::RecordState::New)
        return;
    m_asset.assetType = kind == AssetKindHeader ? AssetKindHeader : AssetKindDetail;
}

void AssetEntryForm::SetAssetId(const QString &id)
{
    m_asset.id = id.trimmed();
}

void AssetEntryForm::SetDescription(const QString &description)
{
    // Cut to the column width like every text taken from outside the window.
    m_asset.description = fitted("Asset_Description", description);
}

AssetEntryForm::IdOutcome AssetEntryForm::LeaveAssetId(const QString &typed)
{
    const QString text = typed.trimmed();
    // The typed ID is looked up first, because every later branch depends on whether another asset
    // owns it.
    const std::int64_t found = AssetWithId(m_file.db(), text);
    // The asset's own saved ID was typed again.
    if (found != 0 && found == m_asset.seq)
        return IdOutcome::Unchanged;
    // An empty ID is refused only under manual numbering. With automatic numbering the next free
    // number fills it below.
    if (text.isEmpty() && !autoNumbering()) {
        refuse(m_prompter, QStringLiteral("Please enter an Asset ID"));
        return IdOutcome::KeepFocus;
    }
    if (found != 0) {
        // An existing ID is never entered twice: that asset is shown instead.
        LoadAsset(found);
        return IdOutcome::Loaded;
    }
    // IDs are compared in formatted form, so two spellings that format alike count as the same ID.
    if (!text.isEmpty() && FormatAssetID(text) == FormatAssetID(m_asset.id))
        return IdOutcome::Unchanged;
    // Typing a new ID over a loaded asset starts a fresh new asset rather than renaming the loaded
    // one, and any group pick is dropped with it.
    if (m_asset.recordState == TAsset::RecordState::Loaded) {
        m_asset.ResetAsset();
        m_chosenGroup = 0;
    }
    // Under automatic numbering the typed text is ignored and the next free number is taken.
    if (autoNumbering())
        m_asset.id = NextAutomaticAssetId(m_file.db());
    else
        m_asset.id = text;
    return IdOutcome::Changed;
}

bool AssetEntryForm::LeaveHeaderId(const QString &typed)
{
    const QString text = typed.trimmed();
    // An empty header ID clears the link by passing key 0.
    if (text.isEmpty()) {
        SetHeader(0);
        return true;
    }
    const std::int64_t header = AssetWithId(m_file.db(), text, true);
    // An ID that the lookup does not find returns false. No message is shown here.
    if (header == 0)
        return false;
    SetHeader(header);
    return true;
}

void AssetEntryForm::SetHeader(std::int64_t headerKey)
{
    m_asset.SetParent(headerKey);
}

void AssetEntryForm::ChooseGroup(std::int64_t groupKey)
{
    m_chosenGroup = groupKey;
    // The fuel-efficient mark belongs only to motor vehicles. It is cleared through
    // SetFuelEfficient so the cost is recalculated.
    if (chosenGroupType() != GroupMotorVehicles && m_asset.fuelEfficient)
        SetFuelEfficient(false);
}

bool AssetEntryForm::CheckChosenGroup()
{
    TGroup g;
    // A group that cannot be loaded passes. Only a loaded group without depreciation settings is
    // refused.
    if (!g.load(m_file.db(), m_chosenGroup) || GroupHasDepreciation(g))
        return true;
    return refuse(m_prompter, QStringLiteral("Please enter the tax and book depreciation for this Asset Group ."));
}

AssetEntryForm::PageLeave AssetEntryForm::LeaveProfilePage()
{
    // The profile checks apply only to a new detail asset. Loaded assets and headers leave freely.
    if (m_asset.recordState != TAsset::RecordState::New || !m_asset.IsDetail())
        return PageLeave::Allowed;
    if (m_asset.id.trimmed().isEmpty()) {
        refuse(m_prompter, QStringLiteral("Please enter the Asset ID."));
        return PageLeave::Refused;
    }
    if (m_asset.description.trimmed().isEmpty()) {
        refuse(m_prompter, QStringLiteral("Please enter the Asset Name."));
        return PageLeave::Refused;
    }
    // With no pick yet, the window is told to open the group chooser rather than being refused.
    if (m_chosenGroup == 0)
        return PageLeave::ChooseGroup;
    // The pick is applied before the depreciation check, so m_asset.group holds the picked group
    // when it is tested.
    ApplyChosenGroup();
    if (!GroupHasDepreciation(m_asset.group)) {
        refuse(m_prompter, QStringLiteral("Please enter the tax and book depreciation for this Asset Group ."));
        return PageLeave::GroupIncomplete;
    }
    return PageLeave::Allowed;
}

void AssetEntryForm::ApplyChosenGroup()
{
    // There is nothing to do with no pick, with the group already applied, or for a header.
    if (m_chosenGroup == 0 || m_chosenGroup == m_asset.groupSeq || !m_asset.IsDetail())
        return;
    // A first group keeps the typed date. Replacing a group clears the date and picks the tax code
    // again.
    const bool hadGroup = m_asset.groupSeq != 0;
    m_asset.SetGroup(m_chosenGroup);
    if (hadGroup) {
        // Another group: its date rules and tax code apply from a new date.
        m_asset.dateAcquired = Day();
        m_asset.ApplyDefaultTaxCode();
    }
    if (m_asset.group.groupType != GroupMotorVehicles)
        m_asset.fuelEfficient = false;
    // Group defaults come before the lives are restarted, so the seeded lives use the group's rate
    // and life, and the recalculation sees both.
    m_asset.ApplyGroupDefaults();
    restartLives();
    m_asset.Recalculate(false);
}

void AssetEntryForm::restartLives()
{
    // Both sides are restarted the same way.
    for (TLifeList *list : {&m_asset.bookLives, &m_asset.taxLives}) {
        // Changes made in later years stay; an editable asset has none.
        if (list->entries.size() > 1)
            continue;
        // A single entry (or none) is rebuilt from the current rate and life.
        list->entries.clear();
        // A new asset gets its acquisition entries when it is saved.
        if (m_asset.recordState == TAsset::RecordState::Loaded && !m_asset.dateAcquired.isNull()) {
            const bool book = list->side == SideBook;
            list->SeedLifeList(book ? m_asset.bookRate : m_asset.taxRate, book ? m_asset.bookLife : m_asset.taxLife,
                               m_asset.dateAcquired);
        }
        // Marked changed so the next save rewrites the list.
        list->changed = true;
    }
}

void AssetEntryForm::SetFuelEfficient(bool fuelEfficient)
{
    // An unchanged mark skips the recalculation.
    if (m_asset.fuelEfficient == fuelEfficient)
        return;
    m_asset.fuelEfficient = fuelEfficient;
    // The loaded tax code record carries the mark as well and is kept in step with the asset.
    m_asset.tax.FuelEfficient = fuelEfficient;
    m_asset.Recalculate(false);
}

void AssetEntryForm::SetRetain(bool retain)
{
    m_asset.retain = retain;
}

// --- "Acquisition && Depreciation" ----------------------------------------------------------

bool AssetEntryForm::LeaveAcquisitionDate(Day date)
{
    // A date is required before the page can be left.
    if (date.isNull())
        return refuse(m_prompter, QStringLiteral("Enter Acquisition Date"));
    // Re-entering the same date does not restart the lives or recalculate.
    if (date == m_asset.dateAcquired)
        return true;
    const AssetValidation v = m_asset.CheckAcquisitionDate(date);
    if (!v.ok())
        return refuse(m_prompter, v.message);
    m_asset.dateAcquired = date;
    // A new date picks the default tax code again, restarts the lives from that date and
    // recalculates with the tax rule applied again.
    m_asset.ApplyDefaultTaxCode();
    restartLives();
    m_asset.Recalculate(true);
    return true;
}

void AssetEntryForm::SetCost(Money displayedCost)
{
    // The comparison is against the entered figure; the recalculation derives the cost from it.
    if (displayedCost == m_asset.costDisplayed)
        return;
    m_asset.costDisplayed = displayedCost;
    m_asset.Recalculate(false);
}

void AssetEntryForm::SetCostLimit(Money limit)
{
    // Only a non-zero limit below the cost is stored; anything else leaves the old limit. With a
    // cost of 80,000, a limit of 60,000 is kept and a limit of 90,000 is ignored.
    if (!limit.isZero() && limit < m_asset.cost)
        m_asset.costLimit = limit;
}

void AssetEntryForm::SetTaxCode(std::int64_t taxKey)
{
    // Skipped only when the key and the loaded record both match, so a key whose record is not
    // loaded yet is loaded.
    if (taxKey == m_asset.taxSeq && m_asset.tax.key == taxKey)
        return;
    m_asset.SetTaxCode(taxKey);
    m_asset.Recalculate(true);
}

void AssetEntryForm::SetTaxInclusive(bool inclusive)
{
    if (inclusive == m_asset.taxInclusive)
        return;
    m_asset.taxInclusive = inclusive;
    m_asset.Recalculate(true);
}

bool AssetEntryForm::LeavePrivateUse(double privateUse)
{
    // Out-of-range values are refused before anything changes.
    const AssetValidation v = TAsset::CheckPrivateUse(privateUse);
    if (!v.ok())
        return refuse(m_prompter, v.message);
    // Compared at scaled precision, so the same percentage typed again does not recalculate.
    if (ToScaled(privateUse) != ToScaled(m_asset.privateUse)) {
        m_asset.privateUse = privateUse;
        m_asset.Recalculate(false);
    }
    return true;
}

bool AssetEntryForm::LeaveLife(int side, double life)
{
    const bool book = side == SideBook;
    // An unchanged life is accepted with no check.
    if (ToScaled(life) == ToScaled(book ? m_asset.bookLife : m_asset.taxLife))
        return true;
    const AssetValidation v = TAsset::CheckLife(book ? m_asset.bookMethod : m_asset.taxMethod, life, m_asset.dateAcquired);
    // The message always shows, but a below-minimum life is only a warning and is still stored.
    if (!v.ok()) {
        m_prompter.message(v.message, MessageKind::Warning);
        if (!v.warningOnly())
            return false;
    }
    m_asset.SetLife(side, life);
    return true;
}

bool AssetEntryForm::LeaveRate(int side, double rate)
{
    const bool book = side == SideBook;
    // The rate shown is taken again when the life beside it does not follow from it, so a
    // typed rate always sets the life the calculation uses.
    if (ToScaled(rate) == ToScaled(book ? m_asset.bookRate : m_asset.taxRate)
        && rateAgreesWithLife(book ? m_asset.bookMethod : m_asset.taxMethod, rate,
                              book ? m_asset.bookLife : m_asset.taxLife, m_asset.dateAcquired))
        return true;
    // A changed rate, or one that disagrees with its life, is validated before it is set.
    const AssetValidation v = TAsset::CheckRate(rate);
    if (!v.ok())
        return refuse(m_prompter, v.message);
    m_asset.SetRate(side, rate);
    return true;
}

void AssetEntryForm::SetRateType(int side, int rateType)
{
    // The asset's rate type and its life list's rate type are set together so they never disagree.
    // No recalculation follows.
    if (side == SideBook) {
        m_asset.bookRateType = rateType;
        m_asset.bookLives.rateType = rateType;
    } else {
        m_asset.taxRateType = rateType;
        m_asset.taxLives.rateType = rateType;
    }
}

void AssetEntryForm::SetMethod(int side, int method)
{
    // A book method change only redoes prior-year book depreciation, and only for prior-year
    // assets.
    if (side == SideBook) {
        if (method == m_asset.bookMethod)
            return;
        m_asset.bookMethod = method;
        if (priorYear())
            m_asset.BookPriorDepreciation();
        return;
    }
    // The user's choice stands against later changes of cost, date or private use, even when
    // it is the method already shown.
    m_asset.taxMethodChosen = true;
    if (method == m_asset.taxMethod)
        return;
    m_asset.taxMethod = method;
    // The display name follows the method.
    m_asset.taxMethodName = MethodName(method);
    afterTaxMethod();
}

void AssetEntryForm::afterTaxMethod()
{
    // Prior depreciation comes first. The pool amount is computed after the pool type is applied,
    // so it is computed for the pool type just applied.
    if (priorYear())
        m_asset.TaxPriorDepreciation();
    m_asset.ApplyPoolType();
    m_asset.CalculatePoolAmount();
}

void AssetEntryForm::SetBasis(int side, int basis)
{
    // As with the method, a basis change only matters for prior-year depreciation on that side.
    if (side == SideBook) {
        if (basis == m_asset.bookCalculated)
            return;
        m_asset.bookCalculated = basis;
        if (priorYear())
            m_asset.BookPriorDepreciation();
        return;
    }
    if (basis == m_asset.taxCalculated)
        return;
    m_asset.taxCalculated = basis;
    if (priorYear())
        m_asset.TaxPriorDepreciation();
}

void AssetEntryForm::SetBookOpening(Money openingWdv)
{
    // Only a changed value is forwarded, because setting it recalculates.
    if (openingWdv != m_asset.bookOwdv)
        m_asset.SetBookOpeningValue(openingWdv);
}

void AssetEntryForm::SetNotionalOpening(Money openingValue)
{
    if (openingValue != m_asset.taxNotionalOwdv)
        m_asset.SetNotionalOpeningValue(openingValue);
}

void AssetEntryForm::SetReductionsOpening(Money reductionsOpening)
{
    // The shown reductions opening is derived, so it is compared with LimitedCost minus
    // PriorReduction rather than a stored field.
    if (reductionsOpening != ReductionsOpening())
        m_asset.SetReductionsOpeningValue(reductionsOpening);
}

void AssetEntryForm::SetLowValuePool(bool ticked)
{
    // The box's current state is pooled together with the low-value pool type; an unchanged tick
    // does nothing.
    if (ticked == (m_asset.pooled && m_asset.poolType == PoolLowValue))
        return;
    // The panel state and the repost flag are read before the change, because the changes below
    // could alter them.
    const bool readOnlyPanel = Layout().panel == EntryPanel::ReadOnly;
    const bool repostBefore = m_asset.repost;
    m_asset.pooled = ticked;
    m_asset.poolType = ticked ? int(PoolLowValue) : int(PoolNone);
    m_asset.poolChanged = true;
    m_asset.CalculatePoolAmount();
    // When ticked on a read-only panel or in a rolled file, the pooled date becomes the first day
    // of the current financial year.
    if (ticked && (readOnlyPanel || m_file.settings().rolled))
        m_asset.datePooled = m_file.state().FinYearStart;
    // An asset with posted transactions has only its pool assignment posted again; a full
    // re-post would take its other transactions with it.
    if (readOnlyPanel)
        m_asset.repost = repostBefore;
}

void AssetEntryForm::SetPooledInFuture(bool ticked)
{
    // No recalculation: this mark does not enter the amounts here.
    m_asset.pooledInFuture = ticked;
}

TLifeList &AssetEntryForm::LifeListForEditing(int side)
{
    const bool book = side == SideBook;
    TLifeList &list = book ? m_asset.bookLives : m_asset.taxLives;
    // An empty list gets one entry from the current rate and life, so the editor has something to
    // show. Without a date it stays empty.
    if (list.entries.empty() && !m_asset.dateAcquired.isNull())
        list.SeedLifeList(book ? m_asset.bookRate : m_asset.taxRate, book ? m_asset.bookLife : m_asset.taxLife,
                          m_asset.dateAcquired);
    return list;
}

void AssetEntryForm::LifeListEdited(int side)
{
    const bool book = side == SideBook;
    const TLifeList &list = book ? m_asset.bookLives : m_asset.taxLives;
    // An emptied list leaves the asset's rate and life as they were.
    if (list.entries.empty())
        return;
    (book ? m_asset.bookLife : m_asset.taxLife) = list.LastLifeYears();
    (book ? m_asset.bookRate : m_asset.taxRate) = list.LastLifeRate();
}

std::vector<int> AssetEntryForm::TaxMethodChoices() const
{
    // A non-editable asset offers no allowed methods.
    std::vector<int> methods = m_asset.canEdit ? m_asset.allowedTaxMethods : std::vector<int>{};
    // The current method is put first when the list lacks it, so a read-only asset shows its own
    // method as its only choice. A negative method means none.
    if (m_asset.taxMethod >= 0 && std::find(methods.begin(), methods.end(), m_asset.taxMethod) == methods.end())
        methods.insert(methods.begin(), m_asset.taxMethod);
    return methods;
}

std::vector<int> AssetEntryForm::BookMethodChoices()
{
    // The book side always offers these four methods, whatever the asset.
    return {MethodDiminishingValue, MethodPrimeCost, MethodNonDepreciable, MethodFullAtPurchase};
}

Money AssetEntryForm::Reductions() const
{
    return m_asset.PriorReduction();
}

Money AssetEntryForm::ReductionsOpening() const
{
    // For example, a limited cost of 60,000 with prior notional depreciation of 20,000 and actual
    // depreciation of 15,000 gives a reduction of 5,000 and an opening value of 55,000.
    return m_asset.LimitedCost() - m_asset.PriorReduction();
}

Money AssetEntryForm::CarLimit() const
{
    // Without a date there is no limit, so a zero amount is returned.
    return m_asset.dateAcquired.isNull() ? Money() : CarLimitFor(m_asset.dateAcquired);
}

Money AssetEntryForm::LctThreshold() const
{
    return m_asset.dateAcquired.isNull() ? Money() : LctThresholdFor(m_asset.fuelEfficient, m_asset.dateAcquired);
}

// --- "Asset Details", "Service Details" and "Insurance" -----------------------------------------

void AssetEntryForm::SetCard(int cardType, std::int64_t cardKey)
{
    m_asset.SetCard(cardType, cardKey);
}

void AssetEntryForm::SetCustomList(int number, std::int64_t entryKey)
{
    m_asset.SetCustomList(number, entryKey);
}

void AssetEntryForm::SetCustomField(int number, const QString &text)
{
    // Fields are numbered 1 to 3 and stored at indexes 0 to 2. Other numbers are ignored.
    if (number >= 1 && number <= 3)
        m_asset.customField[std::size_t(number - 1)] = text;
}

void AssetEntryForm::SetSerialNumber(const QString &serialNumber)
{
    // Cut to the column width.
    m_asset.serialNo = fitted("Asset_Serial_No", serialNumber);
}

void AssetEntryForm::SetWarrantyDate(Day date)
{
    m_asset.warrantyDate = date;
}

void AssetEntryForm::SetNextServiceDue(Day date)
{
    m_asset.nextServiceDue = date;
}

void AssetEntryForm::SetServiceContract(const QString &contract)
{
    // Cut to the column width of the service contact column.
    m_asset.serviceContact = fitted("Asset_Service_Contact", contract);
}

void AssetEntryForm::ReloadServices()
{
    m_asset.loadServices();
}

void AssetEntryForm::SetPolicy(std::int64_t policyKey)
{
    m_asset.policySeq = policyKey;
}

TPolicy AssetEntryForm::Policy() const
{
    // Read afresh on every call; nothing is cached.
    TPolicy policy;
    policy.load(m_file.db(), m_asset.policySeq);
    return policy;
}

void AssetEntryForm::SetReplacementValue(Money value)
{
    m_asset.replacementValue = value;
}

// --- the picture ----------------------------------------------------------------------------

bool AssetEntryForm::LinkPicture(const QString &sourcePath)
{
    const QFileInfo source(sourcePath);
    // A missing source is refused before the pictures folder is touched.
    if (!source.isFile())
        return refuse(m_prompter, QStringLiteral("The picture file ") + sourcePath + QStringLiteral(" cannot be found."));
    const QString folder = PicturesFolder();
    // The pictures folder is created when missing.
    QDir().mkpath(folder);
    const QString name = PictureBaseName(source.fileName());
    const QString target = folder + name;
    const QFileInfo existing(target);
    // Linking a file that already sits in the pictures folder needs no copy and no question.
    const bool sameFile = existing.exists() && existing.canonicalFilePath() == source.canonicalFilePath();
    if (!sameFile) {
        if (existing.exists()) {
            // A different file with the same name is replaced only on Yes. No leaves the asset's
            // picture unchanged.
            if (m_prompter.question(target + QStringLiteral(" already exists.\nDo you want to replace it?"), Buttons::YesNo)
                != Answer::Yes)
                return false;
        }
        if (!CopyFile(source.absoluteFilePath(), target))
            return refuse(m_prompter, QStringLiteral("The picture could not be copied to ") + folder
                                          + QStringLiteral(". Check that the folder can be written to."));
    }
    // Only the base name is stored, and a new picture starts at style 0.
    m_asset.picture = name;
    m_asset.pictureStyle = 0;
    return true;
}

bool AssetEntryForm::ChoosePicture(const PictureChoice &choice)
{
    // Unticking the link clears the picture and its style.
    if (!choice.linked) {
        UnlinkPicture();
        return true;
    }
    // A new file is linked first, and a failed link leaves the style untouched.
    if (!choice.newFile.isEmpty() && !LinkPicture(choice.newFile))
        return false;
    // The style is set after linking, because LinkPicture resets it to 0.
    SetPictureStyle(choice.style);
    return true;
}

void AssetEntryForm::UnlinkPicture()
{
    m_asset.picture.clear();
    m_asset.pictureStyle = 0;
}

void AssetEntryForm::SetPictureStyle(int style)
{
    // Out-of-range styles are clamped to the nearest valid style.
    m_asset.pictureStyle = std::clamp(style, 0, kPictureStyles - 1);
}

QString AssetEntryForm::PicturePath() const
{
    // The stored name is reduced to its base name again, so an old stored path still resolves
    // inside the pictures folder.
    const QString name = PictureBaseName(m_asset.picture);
    if (name.isEmpty())
        return QString();
    const QString path = PicturesFolder() + name;
    // A missing file yields an empty path rather than a broken one.
    return QFileInfo(path).isFile() ? path : QString();
}

// --- buttons --------------------------------------------------------------------------------

bool AssetEntryForm::Save()
{
    // Cleared first so a failure from an earlier attempt is not left behind.
    lastCheck = {};
    if (m_asset.recordState == TAsset::RecordState::New)
        ApplyChosenGroup();
    // Whether the cost box shows comes from the layout.
    lastCheck = m_asset.ValidateAsset(m_prompter, Layout().dateCostEditable);
    if (!lastCheck.ok())
        return false;
    // The pool disposal warning applies only to detail assets with a general or long-life pooled
    // method, and not once m_poolDisposalsAccepted is set.
    if (m_asset.IsDetail() && !m_poolDisposalsAccepted
        && (m_asset.taxMethod == MethodPooledGeneral || m_asset.taxMethod == MethodPooledLongLife)) {
        const QString warning = poolDisposalWarning(m_file.db());
        if (!warning.isEmpty() && m_prompter.question(warning, Buttons::YesNo) != Answer::Yes) {
            // A No is recorded with the warning as its message and no page or field.
            lastCheck = {AssetCheck::PoolDisposalsDeclined, warning, QString(), QString()};
            return false;
        }
    }
    // The return value is not used. A DbError from the save is not caught here and reaches the
    // caller.
    m_asset.SaveAsset();
    return true;
}

bool AssetEntryForm::Copy()
{
    // Only a saved asset can be copied.
    if (m_asset.recordState == TAsset::RecordState::New)
        return refuse(m_prompter, QStringLiteral("Please select an Asset for Copying."));
    // Rolled assets are refused before any save is attempted.
    if (m_asset.rolled)
        return refuse(m_prompter, QStringLiteral("Historical assets cannot be copied after processing End of Year."));
    // The shown asset is saved first; it must pass the checks of OK like any save.
    if (!Save())
        return false;
    // The copy is made only after the shown asset has saved.
    m_asset.CopyAsNew();
    // The copy has no transactions: nothing that only a posted transaction sets comes with it.
    m_asset.sold = m_asset.writtenOff = false;
    m_asset.dateSold = Day();
    m_asset.saleAmount = Money();
    // Amounts that only transactions build up start again from zero on the copy.
    m_asset.sec = m_asset.secYtd = m_asset.adjustment = m_asset.adjustmentYtd = Money();
    m_asset.lastRevalue = Money();
    m_asset.lastRevalueDate = Day();
    // The copy can be edited, so its allowed methods are recomputed, and the group pick matches
    // its group.
    m_asset.AllowedTaxMethods();
    m_chosenGroup = m_asset.groupSeq;
    return true;
}

bool AssetEntryForm::Delete()
{
    // There must be a saved record to delete.
    if (m_asset.recordState == TAsset::RecordState::New || m_asset.seq == 0)
        return refuse(m_prompter, QStringLiteral("Please select an Asset from the Asset List"));
    Database &db = m_file.db();
    const SqlParams key{static_cast<long long>(m_asset.seq)};
    // A header in use asks twice: once about removing the links from its assets, then the plain
    // confirmation.
    if (!m_asset.IsDetail()) {
        if (db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE Asset_Parent_Seq = ?"), key) > 0
            && m_prompter.question(QStringLiteral("This Header is in use. Are you sure you want to delete this header and"
                                                  " remove all links from assets using this header?"),
                                   Buttons::YesNo)
                   != Answer::Yes)
            return false;
        if (m_prompter.question(QStringLiteral("Are you sure you want to delete this header?"), Buttons::YesNo) != Answer::Yes)
            return false;
    } else {
        // Maintenance mode skips the refusals for rolled assets and balancing charges, but still
        // asks for confirmation.
        if (!m_maintenance) {
            if (m_asset.rolled)
                return refuse(m_prompter,
                              QStringLiteral("This Asset was entered prior to current financial year and cannot be deleted."));
            if (AssetReceivedBalancingCharge(db, m_asset.seq))
                return refuse(m_prompter, AssetReceivedBalancingChargeMessage());
        }
        if (m_prompter.question(QStringLiteral("Are you sure you want to delete this asset?"), Buttons::YesNo) != Answer::Yes)
            return false;
    }
    m_asset.DeleteAsset();
    // The deleted asset's group pick is dropped.
    m_chosenGroup = 0;
    return true;
}

bool AssetEntryForm::PreviewJournals()
{
    const bool loaded = m_asset.recordState == TAsset::RecordState::Loaded;
    // A new asset needs a date and a non-zero entered cost before it has an acquisition to
    // preview.
    if (!loaded && (m_asset.dateAcquired.isNull() || m_asset.costDisplayed.isZero()))
        return refuse(m_prompter, QStringLiteral("There are no journals created by this acquisition"));
    // The group pick is applied first, so the preview posts with the picked group.
    if (!loaded)
        ApplyChosenGroup();
    m_asset.PreviewAcquisitionJournal();
    return true;
}

void AssetEntryForm::GroupSettingsChanged(std::int64_t groupKey)
{
    // Acts only when the edited group is this asset's group and the asset is an editable detail
    // asset.
    if (groupKey == 0 || m_asset.groupSeq != groupKey || !m_asset.canEdit || !m_asset.IsDetail())
        return;
    // The group record is read again, then its defaults, the restarted lives and the recalculation
    // follow as for a newly applied group.
    m_asset.SetGroup(groupKey);
    m_asset.ApplyGroupDefaults();
    restartLives();
    m_asset.Recalculate(false);
}

} // namespace fx
