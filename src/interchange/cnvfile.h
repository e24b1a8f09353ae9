#pragma once

// Conversion files (".CNV"): asset groups and assets carried from a file of an earlier year,
// as a sequence of typed values (a one-byte tag, then its little-endian data). The whole file
// is read and checked before anything uses it; every length it gives is checked against the
// bytes that are left, and a file that breaks the layout is refused with the place where it
// went wrong.

#include "store/day.h"
#include "store/money.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace fx {

// The value tags.
enum CnvTag : unsigned char {
    CnvInt8 = 2, CnvInt16 = 3, CnvInt32 = 4, CnvReal = 5, CnvShortText = 6, CnvFalse = 8, CnvTrue = 9,
    CnvLongText = 12, CnvCurrency = 16, CnvDate = 17
};

inline constexpr char kCnvHeader[] = "QUORV Conversion Assistant Data";

struct CnvGroup
{
    QString name;
    int groupType = 0;
    int bookMethod = 0;
    double bookLife = 0;
    int bookBasis = 0;
    int taxMethod = 0;
    double taxLife = 0;
    int taxBasis = 0;
};

struct CnvAsset
{
    QString id;
    QString description;
    Day acquired;
    Money costDisplayed;
    Money cost;
    Money costLimit;
    Money unused;
    double privateUse = 0;
    int bookMethod = 0;
    double bookLife = 0;
    int bookBasis = 0;
    int taxMethod = 0;
    double taxLife = 0;
    int taxBasis = 0;
    bool pooled = false;
    Day datePooled;
    int poolType = 0;
    Money amountPooled;
    bool taxInclusive = false;
    Money taxValue;
    CnvGroup group;
    QString taxCode;
};

struct CnvFile
{
    std::vector<CnvGroup> groups;
    std::vector<CnvAsset> assets;
};

struct CnvRead
{
    std::optional<CnvFile> file;
    QString error; // where and why the file was refused
};

// The largest conversion file read (a plain file only): far beyond any register's assets.
inline constexpr qint64 kCnvFileLimit = 64LL * 1024 * 1024;

CnvRead ReadCnvBytes(const QByteArray &bytes);
CnvRead ReadCnvFile(const QString &path);

} // namespace fx
