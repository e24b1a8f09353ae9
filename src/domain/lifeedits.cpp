/*
 * Implements the effective-life buttons and the end-of-year life check. EffectiveLifeChanges edits
 * one side's TLifeList in memory. Each button first tests that the new life, counted from the
 * first entry's From, reaches the first day of the current year. It then turns the life into a
 * rate by the side's method and passes both to ChangeLife; nothing is written to the database
 * here. The end-of-year functions load a group's or an asset's two lives into a LifeEdit, check
 * them against each method's minimum and write them back.
 */
#include "domain/lifeedits.h"

#include "depreciation/depreciation.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/money.h"
#include "store/prompter.h"

#include <cmath>

namespace fx {

EffectiveLifeChanges::EffectiveLifeChanges(TLifeList &list, int method, Day finYearStart, Prompter &prompter)
    : m_list(list), m_method(method), m_finYearStart(finYearStart), m_prompter(prompter)
{
}

bool EffectiveLifeChanges::LastsIntoCurrentYear(double life) const
{
    // The life runs from the acquisition date, not from the year's start. For example, a 3-year
    // life on an asset acquired five years before the year's start ends two years before it, so
    // the life is refused.
    return LifeChangeEndDate(m_list.FirstLifeFrom(), life) >= m_finYearStart;
}

bool EffectiveLifeChanges::sameAsLast(double life) const
{
    // Both sides are rounded to whole hundredths because LastLifeYears is already rounded to two
    // decimals. So 4.499 and 4.50 both give 450 and count as the life in force.
    return std::nearbyint(life * 100) == std::nearbyint(m_list.LastLifeYears() * 100);
}

EffectiveLifeChanges::Outcome EffectiveLifeChanges::apply(double life)
{
    const double rate = RateFromEffectiveLife(m_method, life, m_finYearStart);
    // ChangeLife returns false only for an empty list, which has no acquisition entry; that case
    // maps to Ignored.
    return m_list.ChangeLife(rate, life, m_finYearStart) ? Outcome::Applied : Outcome::Ignored;
}

EffectiveLifeChanges::Outcome EffectiveLifeChanges::AddOrUpdate(double life)
{
    // The test is written as !(life > 0) so that a NaN life is ignored along with zero and
    // negative lives. Here a zero or unchanged life is ignored before the year test, so it never
    // brings up the warning.
    if (!(life > 0) || sameAsLast(life))
        return Outcome::Ignored;
    if (!LastsIntoCurrentYear(life)) {
        m_prompter.message(kLifeExceededMessage, MessageKind::Warning);
        return Outcome::Refused;
    }
    return apply(life);
}

EffectiveLifeChanges::Outcome EffectiveLifeChanges::Ok(double life)
{
    // In Ok the year test comes first, so even the life already in force is refused when it ends
    // before the year's start.
    if (!LastsIntoCurrentYear(life)) {
        m_prompter.message(kLifeExceededMessage, MessageKind::Warning);
        return Outcome::Refused;
    }
    // A zero life is never applied (it would stop depreciation); OK then just closes.
    if (!(life > 0) || sameAsLast(life))
        return Outcome::Close;
    return apply(life);
}

bool EffectiveLifeChanges::DeleteLast()
{
    return m_list.DeleteLastLife(m_finYearStart, m_prompter);
}

bool LifeAllowedForMethod(int method, double life) noexcept
{
    // Every method other than diminishing value takes the 1-year minimum. For example, a life of
    // 1.5 passes for prime cost but fails for diminishing value.
    return method == MethodDiminishingValue ? life >= 2 : life >= 1;
}

bool CheckEndOfYearLives(const LifeEdit &edit, bool isGroup, Prompter &prompter)
{
    // Both sides must pass. One message covers a failure on either side and does not say which
    // side failed.
    if (LifeAllowedForMethod(edit.taxMethod, edit.taxLife) && LifeAllowedForMethod(edit.bookMethod, edit.bookLife))
        return true;
    prompter.message((isGroup ? kGroupLifeErrorLine : kAssetLifeErrorLine) + u'\n' + kLifeRuleLine, MessageKind::Warning);
    return false;
}

std::optional<LifeEdit> LoadGroupLives(Database &db, std::int64_t groupSeq)
{
    Statement s = db.prepare(QStringLiteral(
        "SELECT Group_Name, Group_Book_Method, Group_Book_Life, Group_Tax_Method, Group_Tax_Life FROM tblGroup "
        "WHERE Group_Seq = ?"));
    s.bindAll({static_cast<long long>(groupSeq)});
    if (!s.next())
        return std::nullopt;
    LifeEdit e;
    e.seq = groupSeq;
    e.name = s.toText(0);
    e.bookMethod = int(s.toInt(1));
    // Group lives are read through toMoney, while asset lives below use toReal; SaveGroupLives
    // writes them back through the same decimal form.
    e.bookLife = s.toMoney(2).toDouble();
    e.taxMethod = int(s.toInt(3));
    e.taxLife = s.toMoney(4).toDouble();
    return e;
}

void SaveGroupLives(Database &db, const LifeEdit &edit)
{
    // DECIMAL(5,2): two decimals, held x 10000.
    auto decimal = [](double years) { return RoundToCents(Money::fromLongDouble(years)); };
    // Only the two life columns are written; the methods and name held in the LifeEdit are not
    // stored.
    db.exec(QStringLiteral("UPDATE tblGroup SET Group_Book_Life = ?, Group_Tax_Life = ? WHERE Group_Seq = ?"),
            {decimal(edit.bookLife), decimal(edit.taxLife), static_cast<long long>(edit.seq)});
}

std::optional<LifeEdit> LoadAssetLives(Database &db, std::int64_t assetSeq)
{
    Statement s = db.prepare(QStringLiteral(
        "SELECT Asset_ID, Asset_Description, Asset_Book_Depreciation_Method, Asset_Book_Depreciation_Life, "
        "Asset_Tax_Depreciation_Method, Asset_Tax_Depreciation_Life FROM tblAsset WHERE Asset_Seq = ?"));
    s.bindAll({static_cast<long long>(assetSeq)});
    if (!s.next())
        return std::nullopt;
    LifeEdit e;
    e.seq = assetSeq;
    // The ID and description are joined by a space, and the result is trimmed so that a blank ID
    // or description leaves no stray space.
    e.name = (FormatAssetID(s.toText(0)) + u' ' + s.toText(1)).trimmed();
    e.bookMethod = int(s.toInt(2));
    e.bookLife = s.toReal(3);
    e.taxMethod = int(s.toInt(4));
    e.taxLife = s.toReal(5);
    return e;
}

void SaveAssetLives(Database &db, const LifeEdit &edit)
{
    db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Book_Depreciation_Life = ?, Asset_Tax_Depreciation_Life = ? "
                           "WHERE Asset_Seq = ?"),
            {FromScaled(ToScaled(edit.bookLife)), FromScaled(ToScaled(edit.taxLife)), static_cast<long long>(edit.seq)});
}

} // namespace fx
