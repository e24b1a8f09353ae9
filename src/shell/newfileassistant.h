#pragma once

#include "fileservices/newcompanyfile.h"
#include "shell/fieldproblem.h"

#include <QDate>
#include <QList>
#include <QString>

namespace fx {

class Database;

// Results of the welcome window and of the new-file assistant.
enum WelcomeResult : int {
    WelcomeNone = 0,       // nothing chosen yet / the assistant was cancelled
    WelcomeExit = 1000,
    WelcomeOpen = 1001,
    WelcomeExplore = 1002,
    WelcomeCreate = 1003,  // also: the assistant created the file with Finish
    WizardCreatedSetup = 1004, // the assistant created the file with Setup: the accounts list opens next
};

// Pages of the new company file assistant, by number.
enum NewFilePage : int {
    PageWelcome = 0,
    PageCompany = 1,
    PageCompanyMore = 2,
    PageAccountingPeriod = 3,
    PageBusinessSize = 4,
    PageSbe = 5,
    PageLowValuePool = 6,
    PageGeneralPool = 7,
    PageLongLifePool = 8,
    PageSoftwarePool = 9,
    PageGroups = 11,
    PageSave = 12,
    PageFinish = 13,
};

QString NewFilePageTitle(int page);
// Every page number, in order.
QList<int> NewFilePages();

// The year typed on the accounting-period page: below 30 is 20xx, 30 to 99 is 19xx, from 100
// on it must be at least 1900. Nothing when the year is refused.
std::optional<int> NormaliseFinancialYear(int typed);
// The default financial year of a new company: this year, or next year after June.
int DefaultFinancialYear(const QDate &today);
// The save dialog's default name: the company name keeping only letters, the characters with
// codes 65 to 122, digits and spaces.
QString DefaultDataFileName(const QString &companyName);
// Digits in a masked tax number.
int MaskedDigitCount(const QString &text);
// ABN, ACN and TFN, when given, must be complete (11, 9 and 9 digits).
FieldProblem CheckTaxNumbers(const QString &abn, const QString &acn, const QString &tfn);
// What is wrong with a whole ABN whose check digits do not add up (a digit mistyped or two
// swapped); empty when they do, or when the ABN is empty or incomplete.
QString AbnCheckProblem(const QString &abn);
// A tax number typed as plain digits is laid out like the input mask ("99 999 999 999").
QString ApplyDigitMask(const QString &mask, const QString &text);
inline const QString kAbnMask = QStringLiteral("99 999 999 999");
inline const QString kAbnBranchMask = QStringLiteral("99999999999");
inline const QString kAcnMask = QStringLiteral("999 999 999");
inline const QString kTfnMask = QStringLiteral("999 999 999");

// One group of the template offered on the groups page.
struct TemplateGroup
{
    qint64 seq = 0;
    QString name;
    bool keep = true;
};
QList<TemplateGroup> LoadTemplateGroups(Database &db);

// The assistant's page routing, its stack of visited pages and its checks, without windows.
// The window (and fixarium-cli new) fills `options`, the year entry and the groups, then calls
// Next(); a page's side effects run each time it is left forward.
class NewFileAssistant
{
public:
    explicit NewFileAssistant(const QDate &today);

    NewCompanyOptions options;
    int yearEntry = 0;           // the year as typed on the accounting-period page
    QList<TemplateGroup> groups; // the groups page
    QString chosenPath;          // the save dialog's answer
    bool replaceChosen = false;  // the user agreed to replace a file already at chosenPath

    int page() const { return m_page; }
    const QList<int> &visited() const { return m_stack; }
    bool canGoBack() const { return m_page != PageWelcome && m_page != PageFinish && !m_stack.isEmpty(); }
    bool finishEnabled() const { return m_page == PageFinish; }
    QString nextCaption() const;

    // Leaves the page forward: checks it, runs its side effects and moves on. A refusal keeps
    // the page. On the save page, an empty chosenPath keeps the page without a message.
    FieldProblem Next();
    void Back();

    // The general pool's effective-life limit: hidden (999) once the long-life pool has closed.
    bool generalPoolLimitShown() const { return m_generalLimitShown; }
    QString generalPoolText() const;

    // The options that create the file: the groups unticked become the groups to drop.
    NewCompanyOptions finalOptions() const;

    static QString poolingQuestion();
    static QString cancelQuestion();

private:
    int route();
    int m_page = PageWelcome;
    QList<int> m_stack;
    bool m_generalLimitShown = true;
};

} // namespace fx
