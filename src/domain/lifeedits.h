#pragma once

// The rules behind the effective-life windows: the changes of an asset's effective life from
// the current year on, and the end-of-year check of the lives entered for a group or an asset.

#include "domain/lifelist.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace fx {

class Database;
class Prompter;

inline const QString kLifeExceededMessage =
    QStringLiteral("The value entered is in error as the asset has already exceeded the life period entered");

// Edits one side's effective-life list from the first day of the current year. The list is
// the asset's own; edits stay in it and are written when the asset is saved.
class EffectiveLifeChanges
{
public:
    enum class Outcome {
        Ignored, // nothing to do (zero life, or the life already in force)
        Applied, // the change is in the list
        Refused, // the message was shown; the entry stays for correction
        Close,   // OK with nothing left to apply: close the window
    };

    // `method` is the depreciation method of the list's side (book method for the book list,
    // tax method for the tax list); it decides the rate that goes with a life.
    EffectiveLifeChanges(TLifeList &list, int method, Day finYearStart, Prompter &prompter);

    // "Add / Update".
    Outcome AddOrUpdate(double life);
    // "OK": the same test; the life in force closes, another life is applied first.
    Outcome Ok(double life);
    // "Delete": the last change of the current year.
    bool DeleteLast();

    // True when a life starting at the first entry's From lasts into the current year.
    bool LastsIntoCurrentYear(double life) const;
    const TLifeList &list() const { return m_list; }

private:
    bool sameAsLast(double life) const;
    Outcome apply(double life);

    TLifeList &m_list;
    int m_method;
    Day m_finYearStart;
    Prompter &m_prompter;
};

// The end-of-year check of a group's or an asset's book and tax lives.
struct LifeEdit
{
    std::int64_t seq = 0;
    QString name; // group name, or asset ID and description
    int bookMethod = 0;
    double bookLife = 0;
    int taxMethod = 0;
    double taxLife = 0;
};

inline const QString kGroupLifeErrorLine =
    QStringLiteral("You have entered incorrect Asset Effective Life values for the Asset Group.");
inline const QString kAssetLifeErrorLine =
    QStringLiteral("You have entered incorrect Asset Effective Life values for the Asset.");
inline const QString kLifeRuleLine = QStringLiteral(
    "For Diminishing Value depreciation method the Asset Effective Life cannot be less than 2 years and for Prime "
    "Cost depreciation method the Asset Effective Life cannot be less than 1 year.");

// At least 2 years for diminishing value, at least 1 for every other method.
bool LifeAllowedForMethod(int method, double life) noexcept;
// True when both lives are allowed; otherwise shows the two-line message (group or asset
// wording) and returns false.
bool CheckEndOfYearLives(const LifeEdit &edit, bool isGroup, Prompter &prompter);

// Reading and writing the lives the end-of-year windows edit. Nothing when the row is missing.
std::optional<LifeEdit> LoadGroupLives(Database &db, std::int64_t groupSeq);
void SaveGroupLives(Database &db, const LifeEdit &edit);
std::optional<LifeEdit> LoadAssetLives(Database &db, std::int64_t assetSeq);
void SaveAssetLives(Database &db, const LifeEdit &edit);

} // namespace fx
