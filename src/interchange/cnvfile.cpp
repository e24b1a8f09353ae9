/*
 * Parses a whole conversion file held in memory: a header text, a counted list of groups, then a
 * counted list of assets, each carrying its own group record, with no bytes left over. Reader
 * walks the bytes with one position, and each typed read checks the tag and the bytes left before
 * taking any data. Any mismatch throws CnvError from inside the record readers; ReadCnvBytes
 * catches it, so a result holds either a complete file or the error text, never part of a file.
 */
#include "interchange/cnvfile.h"

#include "interchange/outsidefile.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace fx {
namespace {

QString tagName(int tag)
{
    switch (tag) {
    case CnvInt8: case CnvInt16: case CnvInt32: return QStringLiteral("an integer");
    case CnvReal: return QStringLiteral("a real number");
    case CnvShortText: case CnvLongText: return QStringLiteral("a text");
    case CnvFalse: case CnvTrue: return QStringLiteral("a true/false value");
    case CnvCurrency: return QStringLiteral("an amount");
    case CnvDate: return QStringLiteral("a date");
    // An unexpected tag is named by its number, for example "the unknown tag 7".
    default: return QStringLiteral("the unknown tag %1").arg(tag);
    }
}

struct CnvError
{
    QString text;
};

// The typed-value reader over the whole file's bytes.
class Reader
{
public:
    // Holds only a reference, so the bytes must outlive the reader; every read moves m_pos
    // forward.
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) {}

    qint64 integer(const char *what)
    {
        const int tag = this->tag(what);
        switch (tag) {
        // The qint8 cast sign-extends, so the byte 0xFF reads as -1.
        case CnvInt8: return qint8(take(1, what)[0]);
        case CnvInt16: return qFromLittleEndian<qint16>(take(2, what));
        case CnvInt32: return qFromLittleEndian<qint32>(take(4, what));
        default: return wrong(what, QStringLiteral("an integer"), tag);
        }
    }
    double real(const char *what)
    {
        expect(what, CnvReal, QStringLiteral("a real number"));
        // Ten bytes of 80-bit extended precision: a 64-bit mantissa with an explicit integer bit,
        // then the sign and a 15-bit exponent biased by 16383. For 1.0 the mantissa is 2^63 and
        // the exponent 16383, giving ldexp(2^63, -63) = 1.
        const char *d = take(10, what);
        const quint64 mantissa = qFromLittleEndian<quint64>(d);
        const quint16 signExponent = qFromLittleEndian<quint16>(d + 8);
        const int exponent = signExponent & 0x7fff;
        // An all-ones exponent encodes an infinity or a NaN, which no field may hold.
        if (exponent == 0x7fff)
            fail(what, QStringLiteral("is not a number"));
        double value = exponent == 0 && mantissa == 0 ? 0.0 : std::ldexp(double(mantissa), exponent - 16383 - 63);
        if (signExponent & 0x8000)
            value = -value;
        // Exponents far above the bias overflow a double; this turns that into an error instead of
        // an infinite value.
        if (!std::isfinite(value))
            fail(what, QStringLiteral("is out of range"));
        return value;
    }
    QString text(const char *what)
    {
        const int tag = this->tag(what);
        qint64 length = 0;
        if (tag == CnvShortText)
            length = quint8(take(1, what)[0]);
        else if (tag == CnvLongText)
            length = qFromLittleEndian<qint32>(take(4, what));
        else
            wrong(what, QStringLiteral("a text"), tag);
        if (length < 0 || length > left())
            fail(what, QStringLiteral("says it is %1 characters long, but only %2 bytes are left").arg(length).arg(left()));
        return QString::fromLatin1(take(length, what), length);
    }
    bool boolean(const char *what)
    {
        const int tag = this->tag(what);
        if (tag != CnvTrue && tag != CnvFalse)
            wrong(what, QStringLiteral("a true/false value"), tag);
        return tag == CnvTrue;
    }
    Money currency(const char *what)
    {
        expect(what, CnvCurrency, QStringLiteral("an amount"));
        return Money::fromRaw(qFromLittleEndian<qint64>(take(8, what)));
    }
    Day date(const char *what)
    {
        expect(what, CnvDate, QStringLiteral("a date"));
        double days = 0;
        const char *d = take(8, what);
        quint64 raw = qFromLittleEndian<quint64>(d);
        // The eight bytes are the bit pattern of a double counting days; memcpy reinterprets them
        // without breaking aliasing rules.
        std::memcpy(&days, &raw, sizeof days);
        if (!std::isfinite(days) || days < -657434 || days > 2958465) // years 100 to 9999
            fail(what, QStringLiteral("is not a date"));
        // floor keeps the day a fractional value falls in: 1.5 gives 1 and -0.5 gives -1, where a
        // plain cast would give 0.
        return Day(std::int32_t(std::floor(days)));
    }
    int count(const char *what)
    {
        // Any integer width is accepted here; with 10 bytes left, a count of 11 is refused.
        const qint64 n = integer(what);
        // Every record takes at least one byte: a count beyond the bytes left cannot be right.
        if (n < 0 || n > left())
            fail(what, QStringLiteral("is %1, which the rest of the file cannot hold").arg(n));
        return int(n);
    }
    qint64 left() const { return m_bytes.size() - m_pos; }
    qint64 position() const { return m_pos; }
    void setPlace(const QString &place) { m_place = place; }

private:
    // Every value starts with a one-byte tag; a file that ends where a tag is due fails in take
    // like any other short read.
    int tag(const char *what) { return quint8(take(1, what)[0]); }
    void expect(const char *what, int expected, const QString &kind)
    {
        const int t = tag(what);
        if (t != expected)
            wrong(what, kind, t);
    }
    [[noreturn]] qint64 wrong(const char *what, const QString &kind, int tag)
    {
        // The tag was already consumed, so stepping back one byte makes the error report the tag's
        // position rather than the byte after it.
        m_pos -= 1; // the place of the tag itself
        fail(what, QStringLiteral("should be %1 but is %2").arg(kind, tagName(tag)));
    }
    const char *take(qint64 n, const char *what)
    {
        // The single bound check behind every read: no pointer is handed out past the array's end,
        // and a short file fails at the current position.
        if (n > left())
            fail(what, QStringLiteral("is cut off: the file ends"));
        const char *p = m_bytes.constData() + m_pos;
        m_pos += n;
        return p;
    }
    [[noreturn]] void fail(const char *what, const QString &why)
    {
        // Thrown rather than returned so that each record reader stays a plain list of reads;
        // ReadCnvBytes is the only place that catches it.
        throw CnvError{QStringLiteral("Input Error at byte %1 (%2%3): the %4 %5.")
                           .arg(m_pos)
                           .arg(m_place, m_place.isEmpty() ? QString() : QStringLiteral(", "))
                           .arg(QLatin1String(what), why)};
    }

    const QByteArray &m_bytes;
    qint64 m_pos = 0;
    QString m_place;
};

CnvGroup readGroup(Reader &r)
{
    CnvGroup g;
    g.name = r.text("group name");
    g.groupType = int(r.integer("group type"));
    g.bookMethod = int(r.integer("book method"));
    g.bookLife = r.real("book effective life");
    g.bookBasis = int(r.integer("book calculation basis"));
    g.taxMethod = int(r.integer("tax method"));
    g.taxLife = r.real("tax effective life");
    g.taxBasis = int(r.integer("tax calculation basis"));
    return g;
}

CnvAsset readAsset(Reader &r)
{
    CnvAsset a;
    a.id = r.text("asset ID");
    a.description = r.text("description");
    a.acquired = r.date("acquisition date");
    a.costDisplayed = r.currency("displayed cost");
    a.cost = r.currency("cost");
    a.costLimit = r.currency("cost limit");
    a.unused = r.currency("fourth amount");
    a.privateUse = r.real("private use");
    a.bookMethod = int(r.integer("book method"));
    a.bookLife = r.real("book effective life");
    a.bookBasis = int(r.integer("book calculation basis"));
    a.taxMethod = int(r.integer("tax method"));
    a.taxLife = r.real("tax effective life");
    a.taxBasis = int(r.integer("tax calculation basis"));
    a.pooled = r.boolean("pooled mark");
    a.datePooled = r.date("pooled date");
    a.poolType = int(r.integer("pool type"));
    a.amountPooled = r.currency("amount pooled");
    a.taxInclusive = r.boolean("tax-inclusive mark");
    a.taxValue = r.currency("tax value");
    // Each asset carries a full group record of its own, read field by field in the same order as
    // a listed group.
    a.group = readGroup(r);
    a.taxCode = r.text("tax code");
    return a;
}

} // namespace

CnvRead ReadCnvBytes(const QByteArray &bytes)
{
    CnvRead out;
    Reader r(bytes);
    try {
        // A file whose first value is not a text fails with the Reader's error text, not with this
        // message.
        if (r.text("header") != QLatin1String(kCnvHeader))
            return {std::nullopt, QStringLiteral("The file does not begin with \"%1\": it is no conversion file.")
                                      .arg(QLatin1String(kCnvHeader))};
        CnvFile file;
        const int groups = r.count("group count");
        for (int i = 0; i < groups; ++i) {
            // The place names the record, such as "group 2 of 3", in any error raised while it is
            // read.
            r.setPlace(QStringLiteral("group %1 of %2").arg(i + 1).arg(groups));
            file.groups.push_back(readGroup(r));
        }
        // Cleared so that an error in the asset count is not put down to the last group.
        r.setPlace(QString());
        const int assets = r.count("asset count");
        for (int i = 0; i < assets; ++i) {
            r.setPlace(QStringLiteral("asset %1 of %2").arg(i + 1).arg(assets));
            file.assets.push_back(readAsset(r));
        }
        // Bytes after the last asset are refused as well, so a file must end exactly where its
        // counts say.
        if (r.left() != 0)
            return {std::nullopt, QStringLiteral("Input Error at byte %1: %2 bytes follow the last asset.").arg(r.position()).arg(r.left())};
        out.file = std::move(file);
    } catch (const CnvError &e) {
        out.error = e.text;
    }
    return out;
}

CnvRead ReadCnvFile(const QString &path)
{
    const OutsideFileRead read = ReadOutsideFile(path, kCnvFileLimit, QStringLiteral("The file"));
    if (!read.bytes)
        return {std::nullopt, read.error};
    return ReadCnvBytes(*read.bytes);
}

} // namespace fx
