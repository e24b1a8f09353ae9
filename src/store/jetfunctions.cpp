#include "store/jetfunctions.h"

#include "store/codetables.h"
#include "store/day.h"

#include <QString>

#include <cmath>
#include <cstring>
#include <sqlite3.h>

namespace fx {
namespace {

QString argText(sqlite3_value *v)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context *ctx, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    }
    return false;
}

void fnYear(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, Day(std::int32_t(sqlite3_value_int64(argv[0]))).year());
}

void fnMonth(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, Day(std::int32_t(sqlite3_value_int64(argv[0]))).month());
}

void fnDay(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, Day(std::int32_t(sqlite3_value_int64(argv[0]))).dayOfMonth());
}

// DateSerial(y, m, d) with Jet's carrying of out-of-range months and days.
void fnDateSerial(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    int y = sqlite3_value_int(argv[0]);
    int m = sqlite3_value_int(argv[1]);
    const int d = sqlite3_value_int(argv[2]);
    y += (m - 1) >= 0 ? (m - 1) / 12 : -((12 - m) / 12);
    m = ((m - 1) % 12 + 12) % 12 + 1;
    const Day first = Day::fromYmd(y, m, 1);
    sqlite3_result_int64(ctx, first.number() + d - 1);
}

void fnIsNull(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? 1 : 0);
}

void fnRight(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const int n = sqlite3_value_int(argv[1]);
    resultText(ctx, n <= 0 ? QString() : argText(argv[0]).right(n));
}

void fnLeft(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const int n = sqlite3_value_int(argv[1]);
    resultText(ctx, n <= 0 ? QString() : argText(argv[0]).left(n));
}

void fnMid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const int start = sqlite3_value_int(argv[1]);
    const QString text = argText(argv[0]);
    if (start < 1)
        return sqlite3_result_null(ctx);
    resultText(ctx, argc > 2 ? text.mid(start - 1, sqlite3_value_int(argv[2])) : text.mid(start - 1));
}

void fnLen(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, int(argText(argv[0]).size()));
}

// InStr([start,] haystack, needle): 1-based position, 0 when absent; letter case ignored.
void fnInStr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    int start = 1;
    int h = 0;
    if (argc == 3) {
        start = sqlite3_value_int(argv[0]);
        h = 1;
    }
    if (start < 1)
        start = 1;
    const QString haystack = argText(argv[h]);
    const QString needle = argText(argv[h + 1]);
    const qsizetype at = haystack.indexOf(needle, start - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

void fnIIf(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const bool cond = sqlite3_value_type(argv[0]) != SQLITE_NULL && sqlite3_value_double(argv[0]) != 0.0;
    sqlite3_result_value(ctx, cond ? argv[1] : argv[2]);
}

void fnNz(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1)
        return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_int(ctx, 0);
}

// ROUND(x [, digits]) rounding half to even, like Jet's.
void fnRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const sqlite3_int64 digits = argc > 1 ? sqlite3_value_int64(argv[1]) : 0;
    if (digits < 0)
        return sqlite3_result_error(ctx, "ROUND: the number of decimals must not be negative", -1);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    const long double x = static_cast<long double>(sqlite3_value_double(argv[0]));
    // A double holds at most 17 significant digits: more decimals leave the value as it is.
    if (digits > 17 || !std::isfinite(x))
        return sqlite3_result_double(ctx, static_cast<double>(x));
    long double scale = 1.0L;
    for (sqlite3_int64 i = 0; i < digits; ++i)
        scale *= 10.0L;
    const long double r = std::nearbyintl(x * scale) / scale;
    // A whole result that fits 64 bits is an integer, as Jet gives it; anything larger stays real.
    if (digits == 0 && r > -9223372036854775808.0L && r < 9223372036854775808.0L)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(r));
    else
        sqlite3_result_double(ctx, static_cast<double>(r));
}

// FormatAssetID(text) and Key10(text): the asset-ID display and list-key rules of the
// program, so statements that build the asset list use the one implementation.
// The list rebuild calls these once or twice for every asset, so plain ASCII text (every ID
// the program writes) is handled on its bytes; anything else takes the general rules. Both
// give the same text.
bool isAscii(const unsigned char *text, int size)
{
    for (int i = 0; i < size; ++i) {
        if (text[i] >= 0x80)
            return false;
    }
    return true;
}

bool allDigits(const unsigned char *text, int size)
{
    bool digits = size > 0;
    for (int i = 0; digits && i < size; ++i)
        digits = text[i] >= '0' && text[i] <= '9';
    return digits;
}

// FormatAssetID of ASCII text of at most 64 bytes into `out`; the length written. An all-digit
// text has at most 18 digits here.
int formatAssetIdAscii(const unsigned char *text, int size, char *out)
{
    if (!allDigits(text, size)) {
        std::memcpy(out, text, std::size_t(size));
        return size;
    }
    int first = 0; // the number without its leading zeros, padded to ten digits
    while (first < size - 1 && text[first] == '0')
        ++first;
    const int significant = size - first;
    const int width = significant > 10 ? significant : 10;
    std::memset(out, '0', std::size_t(width - significant));
    std::memcpy(out + (width - significant), text + first, std::size_t(significant));
    return width;
}

void fnFormatAssetID(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return resultText(ctx, QString());
    const auto *text = sqlite3_value_text(argv[0]);
    const int size = sqlite3_value_bytes(argv[0]);
    if (text && size <= 64 && isAscii(text, size) && !(size > 18 && allDigits(text, size))) {
        char out[64];
        sqlite3_result_text(ctx, out, formatAssetIdAscii(text, size, out), SQLITE_TRANSIENT);
        return;
    }
    resultText(ctx, FormatAssetID(argText(argv[0])));
}

void fnKey10(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const auto *text = sqlite3_value_text(argv[0]);
    const int size = text ? sqlite3_value_bytes(argv[0]) : 0;
    if (isAscii(text, size)) {
        // The last ten characters of ten zeros followed by the text.
        char out[10];
        const int kept = size < 10 ? size : 10;
        std::memset(out, '0', std::size_t(10 - kept));
        if (kept > 0)
            std::memcpy(out + (10 - kept), text + (size - kept), std::size_t(kept));
        sqlite3_result_text(ctx, out, 10, SQLITE_TRANSIENT);
        return;
    }
    resultText(ctx, Key10(argText(argv[0])));
}

struct FunctionDef
{
    const char *name;
    int args;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
};

constexpr FunctionDef kFunctions[] = {
    {"Year", 1, fnYear},          {"Month", 1, fnMonth},     {"Day", 1, fnDay},
    {"DateSerial", 3, fnDateSerial}, {"IsNull", 1, fnIsNull}, {"Right", 2, fnRight},
    {"Right$", 2, fnRight},       {"Left", 2, fnLeft},       {"Left$", 2, fnLeft},
    {"Mid", 2, fnMid},            {"Mid", 3, fnMid},         {"Len", 1, fnLen},
    {"InStr", 2, fnInStr},        {"InStr", 3, fnInStr},     {"IIf", 3, fnIIf},
    {"Nz", 1, fnNz},              {"Nz", 2, fnNz},           {"ROUND", 1, fnRound},
    {"ROUND", 2, fnRound},        {"FormatAssetID", 1, fnFormatAssetID}, {"Key10", 1, fnKey10},
};

} // namespace

void RegisterJetFunctions(sqlite3 *db)
{
    for (const FunctionDef &f : kFunctions)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.fn, nullptr,
                                   nullptr, nullptr);
}

} // namespace fx
