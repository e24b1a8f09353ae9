#pragma once

// The rules of the card windows ("View Card File", "Card File Entry"): the list of cards by
// type, the name prompts of a card kind, the checks and the writing of a save (with the
// rename that reaches the asset list), and deleting a card.

#include "ledger/accounts.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fx {

class Database;
class Prompter;

enum CardAddressType : int { CardCompany = 0, CardIndividual = 1 };

// A tblCard row as the entry window edits it. `name` is the company name or an individual's
// last name.
struct CardEntry
{
    std::int64_t key = 0;
    int cardType = 1; // CardType
    int addressType = CardCompany;
    QString name;
    QString firstName;
    QString address, city, state, postCode;     // street address
    QString address2, city2, state2, postCode2; // postal address
    QString phone, mobile, fax, email;
    QString identifiers;
    QString salutation, contact, notes;

    QString displayName() const;
};

std::optional<CardEntry> LoadCardEntry(Database &db, std::int64_t cardKey);

// Vendors, custodians and service providers may be individuals; locations and cost centres
// are always companies.
bool CardTypeOffersIndividual(int cardType);
// The prompt of the (company or last) name box: "Location:" and "Cost Centre:" for those
// types, else "Company Name:" for a company and "Last Name:" for an individual.
QString CardNamePrompt(int cardType, int addressType);

enum class CardField { None, Name };

struct CardSaveResult
{
    bool saved = false;
    std::int64_t key = 0;
    CardField field = CardField::None;
    bool renamed = false; // an existing card's display name changed
};

// Checks and writes the card in one unit of work. A company keeps no first name; a location
// or cost centre is always a company. A card of the same type with the same name and first
// name is refused. An existing location, cost centre, vendor or custodian whose display name
// changed takes the asset list's rows of its role with it.
CardSaveResult SaveCard(Database &db, Prompter &prompter, const CardEntry &entry, EditMode mode);

// Why a card cannot be deleted: assets name it in its role, a policy names it as insurer or a
// service-log entry as provider. Empty when it can.
QString CardDeleteRefusal(Database &db, std::int64_t cardKey);
// Asks, runs the checks and deletes. True when deleted.
bool DeleteCard(Database &db, Prompter &prompter, std::int64_t cardKey);

// A row of the card list.
struct CardListRow
{
    std::int64_t key = 0;
    int cardType = 0;
    QString name; // display name
    QString contact;
    QString phone;
};
// The cards of one type (every card for 0), ordered by name and first name.
std::vector<CardListRow> LoadCardList(Database &db, int cardType);

} // namespace fx
