/*
 * Maps each help topic to the section of the user guide it opens, and finds that section's page in
 * an index file beside the guide. kTopics is the single topic table, and HelpSectionOf searches it
 * linearly. FormatGuideSections writes the tab-separated index, and ReadGuideSections reads it
 * back, dropping lines it cannot parse. HelpPageFor chains these steps, rereading the index from
 * disk on each call and falling back to page 1.
 */
#include "store/userguide.h"

#include "store/folders.h"

#include <QFile>

namespace fx {
namespace {

// Section ids must equal the index's ids exactly, since HelpPageFor compares them with ==. A topic
// absent from this table gets an empty section.
constexpr HelpTopicSection kTopics[] = {
    {HelpTopic::WhatsNew, "whats-new", "Welcome window (What's new)"},
    {HelpTopic::CustomNames, "custom-names", "Custom Field and List Names"},
    {HelpTopic::Preferences, "preferences", "Preferences"},
    {HelpTopic::CompanyInformation, "company-information", "Company Information"},
    {HelpTopic::AssetEntry, "asset-entry", "Asset Information"},
    {HelpTopic::AssetList, "asset-list", "Asset List"},
    {HelpTopic::AssetGroups, "asset-groups", "Asset Group List and Asset Group Entry"},
    {HelpTopic::EffectiveLife, "effective-life", "Changes in Effective Life (Years)"},
    {HelpTopic::Cards, "cards", "View Card File, Card File Entry and Identifiers"},
    {HelpTopic::ReportFilters, "report-filters", "Report Filters"},
    {HelpTopic::ReportList, "reports", "Reports"},
    {HelpTopic::AccountList, "accounts", "Account List"},
    {HelpTopic::TaxCodes, "tax-codes", "Tax Code List"},
    {HelpTopic::PendingBalancingCharges, "balancing-charges", "Pending Balancing Charges"},
    {HelpTopic::ServiceLog, "service-log", "View Service Log and Service Log Entry"},
    {HelpTopic::ToDoList, "to-do-list", "To Do List"},
    {HelpTopic::InsurancePolicies, "insurance-policies", "Insurance Policy List and Insurance Policy Entry"},
    {HelpTopic::CustomLists, "custom-lists", "Custom Lists and Edit Custom List"},
    {HelpTopic::Graphs, "graphs", "Graphs"},
    {HelpTopic::AssetInquiry, "asset-inquiry", "Asset Inquiry"},
    {HelpTopic::StartNewYear, "year-end-wizard", "Start a New Year"},
    {HelpTopic::AssetTransaction, "asset-transaction", "Asset Transaction"},
    {HelpTopic::TransactionJournal, "transaction-journal", "Transaction Journal and Journal Entry"},
    {HelpTopic::JournalList, "journal-list", "Journal List"},
    {HelpTopic::TransactionList, "transaction-list", "Transaction List"},
    {HelpTopic::TransactionSummary, "transaction-summary", "Transaction Summary"},
    {HelpTopic::AssetPools, "pools", "Asset Pools and Low-Value Pool Information"},
    {HelpTopic::LowValuePool, "low-value-pool", "Low-Value Pool"},
};

} // namespace

std::span<const HelpTopicSection> HelpTopicSections()
{
    return kTopics;
}

QString HelpSectionOf(HelpTopic topic)
{
    // Linear scan in which the first matching entry wins. A topic missing from the table gives an
    // empty string.
    for (const HelpTopicSection &t : kTopics) {
        if (t.topic == topic)
            return QString::fromLatin1(t.section);
    }
    return QString();
}

QString UserGuidePath()
{
    return InstallFolder() + QStringLiteral("Help/FixariumUserGuide.pdf");
}

QString UserGuideSectionsPath()
{
    return InstallFolder() + QStringLiteral("Help/FixariumUserGuide.sections");
}

QByteArray FormatGuideSections(const std::vector<GuideSection> &sections)
{
    QByteArray text;
    // Each section becomes one UTF-8 line, e.g. {"cards", 12, "Cards"} gives "cards\t12\tCards\n".
    // An id or title holding a tab gives more than three fields, and ReadGuideSections drops that
    // line.
    for (const GuideSection &s : sections)
        text += (s.id + u'\t' + QString::number(s.page) + u'\t' + s.title + u'\n').toUtf8();
    return text;
}

std::vector<GuideSection> ReadGuideSections(const QString &path)
{
    std::vector<GuideSection> sections;
    QFile file(path);
    // A missing or unopenable file yields an empty list, which HelpPageFor turns into page 1.
    if (!file.open(QIODevice::ReadOnly))
        return sections;
    while (!file.atEnd()) {
        // trimmed removes the line ending, along with any spaces at either end of the whole line.
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(u'\t');
        bool ok = false;
        // value(1) gives an empty string when there is no second field, so toInt fails and ok
        // stays false instead of indexing past the list.
        const int page = fields.value(1).toInt(&ok);
        // A line needs exactly three fields and a page of at least 1: "cards\t0\tCards" and
        // "cards\t12" are both skipped.
        if (fields.size() == 3 && ok && page > 0)
            sections.push_back({fields[0], page, fields[2]});
    }
    return sections;
}

int HelpPageFor(HelpTopic topic)
{
    const QString section = HelpSectionOf(topic);
    // The index is read from disk on every call, and the first section with a matching id gives
    // the page.
    for (const GuideSection &s : ReadGuideSections(UserGuideSectionsPath())) {
        if (s.id == section)
            return s.page;
    }
    return 1;
}

} // namespace fx
