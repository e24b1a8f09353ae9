/*
 * Drives the new company file assistant without any window. A caller fills the public fields of
 * NewFileAssistant and calls Next, which runs the current page's check and then route to pick the
 * following page from the options and the era tests, pushing the page it left onto a stack. Back
 * pops that stack to retrace the branch actually taken. Free helpers supply page titles, year
 * normalisation, tax-number masking and checks, and the template groups that finalOptions turns
 * into groups to drop.
 */
#include "shell/newfileassistant.h"

#include "ledger/grouplist.h"
#include "pools/pools.h"
#include "store/calendar.h"
#include "store/database.h"

#include <QDate>

namespace fx {

QString NewFilePageTitle(int page)
{
    switch (page) {
    case PageWelcome:
        return QStringLiteral("Welcome");
    case PageCompany:
        return QStringLiteral("Company Details");
    case PageCompanyMore:
        return QStringLiteral("Company Details (cont.)");
    case PageAccountingPeriod:
        return QStringLiteral("Accounting Period");
    case PageBusinessSize:
    case PageSbe:
        return QStringLiteral("Business Type");
    case PageLowValuePool:
        return QStringLiteral("Setting the Limits of the Low-Value Pool");
    case PageGeneralPool:
        return QStringLiteral("General SBE Pool");
    case PageLongLifePool:
        return QStringLiteral("Long Life SBE Pool");
    case PageSoftwarePool:
        return QStringLiteral("Software Development Pool");
    case PageGroups:
        return QStringLiteral("Creating Asset Groups");
    case PageSave:
        return QStringLiteral("Save Asset Register Data File");
    case PageFinish:
        return QStringLiteral("Congratulations!");
    default:
        return QString();
    }
}

QList<int> NewFilePages()
{
    return {PageWelcome,      PageCompany,     PageCompanyMore,  PageAccountingPeriod, PageBusinessSize,
            PageSbe,          PageLowValuePool, PageGeneralPool, PageLongLifePool,     PageSoftwarePool,
            PageGroups,       PageSave,         PageFinish};
}

// Examples: 5 gives 2005, 29 gives 2029, 30 gives 1930 and 99 gives 1999. Zero, negatives, 100 to
// 1899 and anything above 9998 are refused, while 1900 to 9998 pass unchanged.
std::optional<int> NormaliseFinancialYear(int typed)
{
    if (typed <= 0)
        return std::nullopt;
    if (typed < 30)
        return 2000 + typed;
    if (typed < 100)
        return 1900 + typed;
    if (typed < 1900 || typed > 9998)
        return std::nullopt;
    return typed;
}

int DefaultFinancialYear(const QDate &today)
{
    // A date in month 7 of year Y gives Y + 1, and month 6 of Y gives Y.
    return today.month() > 6 ? today.year() + 1 : today.year();
}

QString DefaultDataFileName(const QString &companyName)
{
    QString out;
    for (const QChar c : companyName) {
        const ushort code = c.unicode();
        // Characters failing every test are dropped, not replaced, so the name comes out empty
        // when no character of the company name passes.
        if (c.isLetter() || (code >= 65 && code <= 122) || (code >= u'0' && code <= u'9') || c == u' ')
            out += c;
    }
    return out;
}

int MaskedDigitCount(const QString &text)
{
    int n = 0;
    // Only the digits 0 to 9 count, so "123 456" gives 6.
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            ++n;
    }
    return n;
}

// Text holding anything but digits and spaces comes back unchanged. Otherwise the digits fill the
// mask's 9s in order and the other mask characters are copied. Filling stops at the first mask
// character reached after the digits run out, and digits beyond the mask are appended. With the
// ACN mask, "12345" gives "123 45" and "1234567890" gives "123 456 7890".
QString ApplyDigitMask(const QString &mask, const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c != u' ')
            return text; // not a plain number: leave it for the check to refuse
    }
    QString out;
    int next = 0;
    for (const QChar m : mask) {
        if (next >= digits.size())
            break;
        out += m == u'9' ? digits[next++] : m;
    }
    return out + digits.mid(next);
}

// Blank entries pass, and the first incomplete entry is reported, in the order ABN, ACN, TFN.
FieldProblem CheckTaxNumbers(const QString &abn, const QString &acn, const QString &tfn)
{
    auto incomplete = [](const QString &text, int digits) {
        const QString t = text.trimmed();
        // Complete means the right digit count and the masked length: 11 + 3 = 14 characters for
        // the ABN and 9 + 2 = 11 for the others. So "123 456 789" passes, but "123456789" is
        // refused.
        return !t.isEmpty() && (MaskedDigitCount(t) != digits || t.size() != digits + (digits == 11 ? 3 : 2));
    };
    if (incomplete(abn, 11))
        return {QStringLiteral("The ABN entered is incomplete."), QStringLiteral("abn")};
    if (incomplete(acn, 9))
        return {QStringLiteral("The ACN entered is incomplete."), QStringLiteral("acn")};
    if (incomplete(tfn, 9))
        return {QStringLiteral("The TFN entered is incomplete."), QStringLiteral("tfn")};
    return {};
}

QString AbnCheckProblem(const QString &abn)
{
    QString digits;
    for (const QChar c : abn)
        if (c.isDigit())
            digits += c;
    // The mask layout is ignored here; any count other than 11 digits leaves completeness to
    // CheckTaxNumbers.
    if (digits.size() != 11)
        return {};
    // The ABN rule: take 1 from the first digit, weight the digits 10, 1, 3, 5, ... 19; the sum
    // divides by 89.
    static constexpr int kWeights[11] = {10, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19};
    int sum = 0;
    for (int i = 0; i < 11; ++i)
        sum += (digits[i].digitValue() - (i == 0 ? 1 : 0)) * kWeights[i];
    if (sum % 89 == 0)
        return {};
    return QStringLiteral("The ABN %1 fails the ABN check: its check digits do not match the rest, so a digit is probably "
                          "mistyped or two are swapped. Check it against the business's ABN record.")
        .arg(abn.trimmed());
}

QList<TemplateGroup> LoadTemplateGroups(Database &db)
{
    QList<TemplateGroup> groups;
    for (const GroupListRow &g : LoadGroupList(db))
        groups << TemplateGroup{g.key, g.name, true};
    return groups;
}

NewFileAssistant::NewFileAssistant(const QDate &today)
{
    options.year = DefaultFinancialYear(today);
    yearEntry = options.year;
    options.lastMonth = 6;
    options.largeBusiness = true;
    options.sbe = false;
    options.pooling = false;
}

QString NewFileAssistant::nextCaption() const
{
    return m_page == PageFinish ? QStringLiteral("&Setup") : QStringLiteral("Ne&xt >");
}

QString NewFileAssistant::generalPoolText() const
{
    if (!m_generalLimitShown)
        return QStringLiteral("Fixarium uses the rates defined below for the purpose of calculating depreciation for the "
                              "pool.  You must ensure that the rates are current as per the legislation in force.");
    return QStringLiteral("Depreciating assets with an effective life of less than the limit below are allocated to the "
                          "general SBE pool; assets with an effective life at or above it go to the long life SBE pool. "
                          "Fixarium uses the rates defined below for the purpose of calculating depreciation for the "
                          "pool.  You must ensure that the rates are current as per the legislation in force.");
}

QString NewFileAssistant::poolingQuestion()
{
    return LowValuePoolingQuestion();
}

QString NewFileAssistant::cancelQuestion()
{
    return QStringLiteral("Do you want to cancel creating new data file?");
}

// Called only from Next after the page's check passes, so these side effects run each time a page
// is left forward. Pages not listed, including the finish page, route to themselves.
int NewFileAssistant::route()
{
    NewCompanyOptions &o = options;
    switch (m_page) {
    case PageWelcome:
        // A non-zero country index never reaches the size, SBE or pool pages, so those options are
        // forced back to the constructor's defaults.
        if (o.countryIndex != 0) {
            o.largeBusiness = true;
            o.sbe = false;
            o.pooling = false;
        }
        return PageCompany;
    case PageCompany:
        return PageCompanyMore;
    case PageCompanyMore:
        return PageAccountingPeriod;
    case PageAccountingPeriod: {
        const int y = o.year;
        const int m = o.lastMonth;
        if (o.countryIndex != 0)
            return PageGroups;
        // The flag and the limit are recomputed from the normalised year and month each time this
        // page is left, so a changed year takes effect.
        m_generalLimitShown = !Reform2012Era(y, m);
        o.generalPoolLifeLimit = GeneralPoolLifeLimitFor(y, m);
        // The era tests run in this order, so when several hold, the SBE page wins, then the
        // business size page, then the software pool page.
        if (SbeEra(y, m))
            return PageSbe;
        if (BusinessSizeEra(y, m))
            return PageBusinessSize;
        if (SoftwarePoolEra(y, m, o.largeBusiness))
            return PageSoftwarePool;
        return PageGroups;
    }
    case PageBusinessSize:
        if (!o.largeBusiness)
            return PageSoftwarePool;
        return LowValuePoolEra(o.year, o.lastMonth) ? PageLowValuePool : PageSoftwarePool;
    case PageSbe:
        return o.sbe ? PageGeneralPool : PageLowValuePool;
    case PageLowValuePool:
        return PageSoftwarePool;
    case PageGeneralPool:
        return Reform2012Era(o.year, o.lastMonth) ? PageSoftwarePool : PageLongLifePool;
    case PageLongLifePool:
        return PageSoftwarePool;
    case PageSoftwarePool:
        return PageGroups;
    case PageGroups:
        return PageSave;
    case PageSave:
        return PageFinish;
    default:
        return m_page;
    }
}

FieldProblem NewFileAssistant::Next()
{
    NewCompanyOptions &o = options;
    switch (m_page) {
    case PageCompany:
        if (o.companyName.trimmed().isEmpty())
            return {QStringLiteral("Please enter your Company Name."), QStringLiteral("companyName")};
        break;
    case PageCompanyMore:
        if (FieldProblem p = CheckTaxNumbers(o.abn, o.acn, o.tfn))
            return p;
        break;
    case PageAccountingPeriod: {
        // The year is normalised here, before route reads o.year. Both copies are overwritten, so
        // an entry of 24 shows as 2024 when the page is seen again.
        const std::optional<int> year = NormaliseFinancialYear(yearEntry);
        if (!year)
            return {QStringLiteral("Please enter Current Financial Year."), QStringLiteral("year")};
        o.year = *year;
        yearEntry = *year;
        break;
    }
    case PageLowValuePool:
        if (o.pooling && o.poolingLimit.raw() <= 0)
            return {QStringLiteral("Please enter an upper limit for low-value assets."), QStringLiteral("poolingLimit")};
        break;
    case PageSave:
        // With no path chosen the page stays, and no problem is returned, so the caller shows
        // nothing.
        if (chosenPath.isEmpty())
            return {};
        break;
    case PageFinish:
        return {};
    default:
        break;
    }
    // The target is computed before the current page is pushed, and only pages left forward go on
    // the stack.
    const int target = route();
    m_stack << m_page;
    m_page = target;
    return {};
}

void NewFileAssistant::Back()
{
    if (!canGoBack())
        return;
    // Back does not undo the changes that route made to options; they are redone when the page is
    // next left forward.
    m_page = m_stack.takeLast();
}

NewCompanyOptions NewFileAssistant::finalOptions() const
{
    NewCompanyOptions o = options;
    // Any drop set already in options is discarded, so the result depends only on the ticks in
    // groups.
    o.groupsToDrop.clear();
    for (const TemplateGroup &g : groups) {
        if (!g.keep)
            o.groupsToDrop.insert(g.seq);
    }
    return o;
}

} // namespace fx
