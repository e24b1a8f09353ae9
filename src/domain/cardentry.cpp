/*
 * Applies the card file's rules to tblCard. LoadCardEntry and LoadCardList read rows. SaveCard
 * trims and normalises an entry and refuses a blank name or a duplicate through the Prompter; it
 * then inserts or updates inside one unit of work and carries a display-name change into the asset
 * list. DeleteCard asks first, then consults CardDeleteRefusal, which looks for assets, policies
 * and service-log entries that still name the card, and deletes only when none do.
 */
#include "domain/cardentry.h"

#include "register/assetlist.h"
#include "store/codetables.h"
#include "store/database.h"
#include "store/prompter.h"

namespace fx {

QString CardEntry::displayName() const
{
    return CardDisplayName(name, firstName);
}

std::optional<CardEntry> LoadCardEntry(Database &db, std::int64_t cardKey)
{
    Statement q = db.prepare(QStringLiteral(
        "SELECT Card_Seq, Card_Type, Card_Address_Type, Card_Name, Card_First_Name, Card_Address, Card_City, Card_State,"
        " Card_PostCode, Card_Address2, Card_City2, Card_State2, Card_PostCode2, Card_Phone, Card_Mobile, Card_Fax,"
        " Card_Email, Card_Identifiers, Card_Salutation, Card_Contact, Card_Notes FROM tblCard WHERE Card_Seq = ?"));
    q.bind(1, cardKey);
    if (!q.next())
        return std::nullopt;
    CardEntry c;
    c.key = q.toInt(0);
    c.cardType = int(q.toInt(1));
    c.addressType = int(q.toInt(2));
    // This order must follow the SELECT from Card_Name on, because the loop reads column 3 onward
    // into these pointers in turn.
    QString *texts[] = {&c.name,     &c.firstName, &c.address,  &c.city,        &c.state,      &c.postCode,
                        &c.address2, &c.city2,     &c.state2,   &c.postCode2,   &c.phone,      &c.mobile,
                        &c.fax,      &c.email,     &c.identifiers, &c.salutation, &c.contact, &c.notes};
    int column = 3;
    for (QString *t : texts)
        *t = q.toText(column++);
    return c;
}

bool CardTypeOffersIndividual(int cardType)
{
    return cardType == CardVendor || cardType == CardCustodian || cardType == CardServiceProvider;
}

QString CardNamePrompt(int cardType, int addressType)
{
    if (!CardTypeOffersIndividual(cardType))
        return CardTypeName(cardType) + QLatin1Char(':');
    // For example, a vendor entered as an individual is asked for "Last Name:", and as a company
    // for "Company Name:".
    return addressType == CardIndividual ? QStringLiteral("Last Name:") : QStringLiteral("Company Name:");
}

CardSaveResult SaveCard(Database &db, Prompter &prompter, const CardEntry &entry, EditMode mode)
{
    CardSaveResult result;
    CardEntry c = entry;
    // Normalisation runs before the checks, so both the duplicate check and the write see the
    // trimmed name and, for a company, an empty first name.
    if (!CardTypeOffersIndividual(c.cardType))
        c.addressType = CardCompany;
    c.name = c.name.trimmed();
    c.firstName = c.addressType == CardIndividual ? c.firstName.trimmed() : QString();
    if (c.name.isEmpty()) {
        prompter.message(QStringLiteral("Please enter card name."), MessageKind::Warning);
        result.field = CardField::Name;
        return result;
    }

    std::optional<CardEntry> before;
    // In edit mode with a key, the stored row decides between update and insert; if that row was
    // deleted meanwhile, before is empty and the card is inserted under a new key.
    if (mode == EditMode::Edit && c.key != 0)
        before = LoadCardEntry(db, c.key);
    // A card keeps its type.
    if (before)
        c.cardType = before->cardType;
    // Looks for another card of the same type with the same name and first name. The last
    // parameter excludes the card being edited, and is 0 when inserting.
    const std::int64_t other = db.ScalarInt(
        QStringLiteral("SELECT Card_Seq FROM tblCard WHERE Card_Type = ? AND Card_Name = ? AND COALESCE(Card_First_Name, '') = ? COLLATE NOCASE"
                       " AND Card_Seq <> ? LIMIT 1"),
        {c.cardType, c.name, c.firstName, static_cast<long long>(before ? c.key : 0)});
    if (other != 0) {
        prompter.message(QStringLiteral("This Card already exists."), MessageKind::Warning);
        result.field = CardField::Name;
        return result;
    }

    InUnitOfWork(db, [&] {
        const SqlParams values{c.addressType, c.cardType, c.name,     c.firstName, c.address,  c.city,
                               c.state,       c.postCode, c.address2, c.city2,     c.state2,   c.postCode2,
                               c.phone,       c.mobile,   c.fax,      c.email,     c.identifiers,
                               c.salutation,  c.contact,  c.notes};
        const QString columns = QStringLiteral(
            "Card_Address_Type, Card_Type, Card_Name, Card_First_Name, Card_Address, Card_City, Card_State, Card_PostCode,"
            " Card_Address2, Card_City2, Card_State2, Card_PostCode2, Card_Phone, Card_Mobile, Card_Fax, Card_Email,"
            " Card_Identifiers, Card_Salutation, Card_Contact, Card_Notes");
        if (before) {
            SqlParams params = values;
            params.push_back(static_cast<long long>(c.key));
            db.exec(QStringLiteral("UPDATE tblCard SET (") + columns
                        + QStringLiteral(") = (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) WHERE Card_Seq = ?"),
                    params);
            const QString newName = c.displayName();
            // The asset list is updated only for types from CardLocation to CardCustodian, and
            // only when the display name, built from last and first name together, actually
            // changed; result.renamed reports it.
            if (newName != before->displayName() && c.cardType >= CardLocation && c.cardType <= CardCustodian) {
                RenameCardInAssetList(db, c.key, c.cardType, newName);
                result.renamed = true;
            }
        } else {
            db.exec(QStringLiteral("INSERT INTO tblCard (") + columns
                        + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    values);
            // The new key is handed back in result.key.
            c.key = db.lastInsertId();
        }
    });
    result.saved = true;
    result.key = c.key;
    return result;
}

QString CardDeleteRefusal(Database &db, std::int64_t cardKey)
{
    const int cardType = int(db.ScalarInt(QStringLiteral("SELECT Card_Type FROM tblCard WHERE Card_Seq = ?"), {cardKey}));
    // The asset column that names a card in its role, by card type.
    static const char *const columns[] = {nullptr, "Asset_Location_Seq", "Asset_CostCentre_Seq", "Asset_Vendor_Seq",
                                          "Asset_Custodian_Seq", "Asset_ServiceProvider_Seq"};
    // The table is indexed by the card type itself, with slot 0 unused. A type outside
    // CardLocation..CardServiceProvider gets no asset check, only the policy and service checks
    // below.
    const QString column = cardType >= CardLocation && cardType <= CardServiceProvider
                               ? QString::fromLatin1(columns[cardType])
                               : QString();
    if (!column.isEmpty()
        && db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblAsset WHERE ") + column + QStringLiteral(" = ?"), {cardKey}) > 0)
        return QStringLiteral("This Card has Assets and cannot be deleted.");
    // Policies and service-log entries would otherwise name a card that is gone.
    if (db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblPolicy WHERE Insurer_Seq = ?"), {cardKey}) > 0)
        return QStringLiteral("This Card is the insurer of an insurance policy and cannot be deleted.");
    if (db.ScalarInt(QStringLiteral("SELECT COUNT(*) FROM tblService WHERE Service_Provider_Seq = ?"), {cardKey}) > 0)
        return QStringLiteral("This Card is the provider of service log entries and cannot be deleted.");
    return QString();
}

bool DeleteCard(Database &db, Prompter &prompter, std::int64_t cardKey)
{
    const std::optional<CardEntry> card = LoadCardEntry(db, cardKey);
    if (!card)
        return false;
    // The question comes before the refusal check, so the user is asked even about a card that is
    // then refused. A card that does not exist returns false without asking.
    if (prompter.question(QStringLiteral("Do you want to delete Card ") + card->displayName() + QStringLiteral("?"),
                          Buttons::YesNo)
        != Answer::Yes)
        return false;
    const QString refusal = CardDeleteRefusal(db, cardKey);
    if (!refusal.isEmpty()) {
        prompter.message(refusal, MessageKind::Warning);
        return false;
    }
    // Only tblCard is written; the checks above are what keep other tables from naming a missing
    // card.
    db.exec(QStringLiteral("DELETE FROM tblCard WHERE Card_Seq = ?"), {cardKey});
    return true;
}

std::vector<CardListRow> LoadCardList(Database &db, int cardType)
{
    std::vector<CardListRow> rows;
    // A type of 0 or below drops the WHERE and binds no parameter, so every card is listed.
    const QString sql = QStringLiteral("SELECT Card_Seq, Card_Type, Card_Name, Card_First_Name, Card_Contact, Card_Phone"
                                       " FROM tblCard")
                        + (cardType > 0 ? QStringLiteral(" WHERE Card_Type = ?") : QString())
                        + QStringLiteral(" ORDER BY Card_Name, Card_First_Name");
    Statement s = db.prepare(sql);
    if (cardType > 0)
        s.bind(1, cardType);
    while (s.next())
        rows.push_back({s.toInt(0), int(s.toInt(1)), CardDisplayName(s.toText(2), s.toText(3)), s.toText(4), s.toText(5)});
    return rows;
}

} // namespace fx
