/*
 * Saves and deletes service log entries. SaveServiceEntry runs its checks in a fixed order, then
 * writes the tblService row and, when asked, the asset's next service date, all inside one
 * RunAction. A failed check warns, records the field and returns false, so nothing further is
 * written. DeleteServiceEntry asks first and then deletes by key.
 */
#include "usecases/servicelogactions.h"

#include "register/servicelog.h"
#include "store/database.h"
#include "store/prompter.h"

namespace fx {

ServiceSaveResult SaveServiceEntry(Database &db, Prompter &prompter, const ServiceEntryInput &input)
{
    ServiceSaveResult result;
    const auto refuse = [&](const QString &text, ServiceField field) {
        prompter.message(text, MessageKind::Warning);
        result.field = field;
        return false;
    };
    result.status = RunAction(db, prompter, QStringLiteral("Saving the service log entry"), [&] {
        // A key of 0 skips the lookup, and a nonzero key whose row is gone is treated as a new
        // entry and inserted.
        const std::optional<ServiceRecord> existing = input.key != 0 ? LoadServiceRecord(db, input.key) : std::nullopt;
        // An existing entry stays with its asset.
        const std::int64_t assetSeq = existing ? existing->assetSeq : input.assetSeq;
        // The asset must exist as well as being nonzero, so an entry is never saved against a
        // deleted asset.
        if (assetSeq == 0 || !LoadServiceAsset(db, assetSeq))
            return refuse(QStringLiteral("Please select Asset."), ServiceField::Asset);
        if (input.date.isNull())
            return refuse(QStringLiteral("Please enter Service Date."), ServiceField::Date);
        if (input.description.trimmed().isEmpty())
            return refuse(QStringLiteral("Please enter Service Details."), ServiceField::Details);

        // A provider of 0 is stored as it is; no check is made on it.
        const SqlParam provider = static_cast<long long>(input.providerSeq);
        if (existing) {
            // The update leaves the entry's asset unchanged, matching the asset taken from the
            // existing row above.
            db.exec(QStringLiteral("UPDATE tblService SET Service_Date = ?, Service_Description = ?, Service_Provider_Seq = ?"
                                   " WHERE Service_Seq = ?"),
                    {input.date, input.description, provider, static_cast<long long>(existing->key)});
            result.key = existing->key;
        } else {
            db.exec(QStringLiteral("INSERT INTO tblService (Service_Asset_Seq, Service_Date, Service_Description,"
                                   " Service_Provider_Seq) VALUES (?, ?, ?, ?)"),
                    {static_cast<long long>(assetSeq), input.date, input.description, provider});
            result.key = db.lastInsertId();
        }
        // The date is written only when it is set and the asset window is not holding the asset,
        // because that window's own save would otherwise overwrite it.
        if (!input.nextServiceDue.isNull() && input.writeNextServiceToAsset)
            db.exec(QStringLiteral("UPDATE tblAsset SET Asset_Next_Service_Due = ? WHERE Asset_Seq = ?"),
                    {input.nextServiceDue, static_cast<long long>(assetSeq)});
        // assetSeq is set only once the action succeeds, so the caller can refresh that asset.
        result.assetSeq = assetSeq;
        return true;
    });
    return result;
}

ActionStatus DeleteServiceEntry(Database &db, Prompter &prompter, std::int64_t serviceKey)
{
    if (prompter.question(QStringLiteral("Do you want to delete this Servce Log entry?"), Buttons::YesNo) != Answer::Yes)
        return ActionStatus::Refused;
    return RunAction(db, prompter, QStringLiteral("Deleting the service log entry"), [&] {
        // A key that matches no row deletes nothing and still reports success.
        db.exec(QStringLiteral("DELETE FROM tblService WHERE Service_Seq = ?"), {static_cast<long long>(serviceKey)});
        return true;
    });
}

} // namespace fx
