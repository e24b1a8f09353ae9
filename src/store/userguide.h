#pragma once

#include <QString>

#include <span>
#include <vector>

namespace fx {

// Help topics: each window's Help button and F1 open the user guide at the window's section.
// The numbers are the windows' help numbers; windows without one have numbers from 1100.
enum class HelpTopic : int {
    CustomNames = 1003,
    Preferences = 1006,
    CompanyInformation = 1012,
    AssetEntry = 1013,
    AssetList = 1014,
    AssetGroups = 1015,
    EffectiveLife = 1016,
    Cards = 1017,
    LowValuePool = 1018,
    AssetPools = 1019,
    AssetTransaction = 1022,
    TransactionList = 1025,
    TransactionSummary = 1026,
    ReportFilters = 1032,
    ReportList = 1033,
    TransactionJournal = 1034,
    JournalList = 1035,
    WhatsNew = 1100,
    AccountList = 1101,
    TaxCodes = 1102,
    PendingBalancingCharges = 1103,
    StartNewYear = 1104,
    ServiceLog = 1105,
    ToDoList = 1106,
    InsurancePolicies = 1107,
    CustomLists = 1108,
    Graphs = 1109,
    AssetInquiry = 1110,
};

// A help topic, the section of the guide it opens (the id after {# in a heading of
// docs/guide) and the window that opens it.
struct HelpTopicSection
{
    HelpTopic topic;
    const char *section;
    const char *window;
};

// Every help topic the program opens. A window that gets Help adds its topic here and its
// section to the guide.
std::span<const HelpTopicSection> HelpTopicSections();
QString HelpSectionOf(HelpTopic topic);

// One section of the built guide: its id, the page it starts on and its heading.
struct GuideSection
{
    QString id;
    int page = 1;
    QString title;
};

// The user guide ("Help/FixariumUserGuide.pdf" in the install folder) and the index of its
// sections written beside it when it is built.
QString UserGuidePath();
QString UserGuideSectionsPath();

// The index's lines are "id<TAB>page<TAB>title"; a missing or unreadable index reads as empty.
QByteArray FormatGuideSections(const std::vector<GuideSection> &sections);
std::vector<GuideSection> ReadGuideSections(const QString &path);

// The page the guide opens at for a topic: its section's page, or 1 when the guide or the
// section is not there.
int HelpPageFor(HelpTopic topic);

} // namespace fx
