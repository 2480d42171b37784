/*
 * Converts between QVariants and the byte-level native values of record slots. It also supplies
 * the helpers writers need: the classic date-time double counted from 1899-12-30, text fitted into
 * a slot's bytes at a character boundary, and character counts that take a surrogate pair or a
 * UTF-8 sequence as one. Range checks for the integer types are here too. Every read and write of
 * a number goes through memcpy, so a value may sit at any byte offset of a buffer.
 */
#include "platform/db/NativeValue.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace nuv {

namespace {

template <typename T> T load(const char* data) {
    T v;
    std::memcpy(&v, data, sizeof v);
    return v;
}

template <typename T> void store(char* data, T v) {
    std::memcpy(data, &v, sizeof v);
}

// Day zero of the date-time double: 1.5 is 1899-12-31 at noon.
const QDate kDateTimeEpoch(1899, 12, 30);

} // namespace

double DateTimeToDouble(const QDateTime& value) {
    double days = double(kDateTimeEpoch.daysTo(value.date()));
    double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the time still counts forward from that day's midnight, so it is subtracted
    // from the negative day number: 1899-12-29 06:00 has days -1 and fraction 0.25, giving -1.25.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime DoubleToDateTime(double value) {
    double whole = std::trunc(value);
    // The fraction's absolute value is the time of day on either side of the epoch, as
    // DateTimeToDouble wrote it.
    double fraction = std::fabs(value - whole);
    int ms = int(std::llround(fraction * 86400000.0));
    QDate date = kDateTimeEpoch.addDays(qint64(whole));
    // A fraction that rounds up to a whole day becomes midnight of the next date: 2.9999999999
    // gives 86400000 ms, so 1900-01-01 becomes 1900-01-02 00:00.
    if (ms >= 86400000) {
        date = date.addDays(1);
        ms = 0;
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(ms), Qt::UTC);
}

TNativeFit StoreNativeText(char* data, const char* utf8, qsizetype length, int size) {
    // capacity is the slot's text bytes, kMaxUtf8CharBytes for each character; data must hold one
    // more byte for the terminator.
    const qsizetype capacity = qsizetype(size) * kMaxUtf8CharBytes;
    TNativeFit fit = TNativeFit::Exact;
    if (length > capacity) {
        fit = TNativeFit::Nearest;
        length = capacity;
        // Step back over continuation bytes (10xxxxxx) to a character start.
        while (length > 0 && (uchar(utf8[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(data, utf8, size_t(length));
    data[length] = 0;
    return fit;
}

// A surrogate pair is two QChars but one character, so each low surrogate takes one off; one
// character outside the Basic Multilingual Plane counts 1.
qsizetype CharacterCount(QStringView text) {
    qsizetype count = text.size();
    for (QChar c : text)
        if (c.isLowSurrogate()) --count;
    return count;
}

// Counts the bytes that begin a sequence, that is every byte but continuation bytes (10xxxxxx); a
// two-byte "é" counts 1.
qsizetype Utf8CharacterCount(const char* utf8, qsizetype length) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < length; ++i)
        if ((uchar(utf8[i]) & 0xC0) != 0x80) ++count;
    return count;
}

QString LeftCharacters(const QString& text, qsizetype count) {
    qsizetype end = 0;
    for (qsizetype n = 0; end < text.size() && n < count; ++n)
        end += text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return text.left(end);
}

// Any type not listed, ftLargeint among them, reports true.
bool IntegerFitsType(TFieldType type, qint64 value) {
    switch (type) {
    case ftSmallint:
        return value >= std::numeric_limits<qint16>::min() &&
               value <= std::numeric_limits<qint16>::max();
    case ftWord:
        return value >= 0 && value <= std::numeric_limits<quint16>::max();
    case ftInteger:
    case ftAutoInc:
        return value >= std::numeric_limits<qint32>::min() &&
               value <= std::numeric_limits<qint32>::max();
    case ftBoolean:
        return value == 0 || value == 1;
    default:
        return true;
    }
}

QVariant NativeToVariant(TFieldType type, const char* data) {
    switch (type) {
    case ftString:
        // Reads up to the terminator, not the whole slot.
        return QString::fromUtf8(data, qsizetype(std::strlen(data)));
    case ftSmallint:
        return int(load<qint16>(data));
    case ftWord:
        // ftWord values come back as int.
        return int(load<quint16>(data));
    case ftBoolean:
        return load<qint16>(data) != 0;
    case ftInteger:
    case ftAutoInc:
        return int(load<qint32>(data));
    case ftLargeint:
        return qint64(load<qint64>(data));
    case ftFloat:
    case ftCurrency:
        return load<double>(data);
    case ftDate:
        return QDate::fromJulianDay(load<qint32>(data));
    case ftTime:
        return QTime::fromMSecsSinceStartOfDay(load<qint32>(data));
    case ftDateTime:
        return DoubleToDateTime(load<double>(data));
    default:
        return QVariant();
    }
}

bool VariantToNative(TFieldType type, int size, const QVariant& value, char* data) {
    // Each failure returns before anything is written, which leaves data unchanged.
    bool ok = true;
    switch (type) {
    case ftString: {
        const QByteArray utf8 = value.toString().toUtf8();
        if (utf8.size() > qsizetype(size) * kMaxUtf8CharBytes) return false;
        std::memcpy(data, utf8.constData(), size_t(utf8.size()));
        data[utf8.size()] = 0;
        return true;
    }
    case ftSmallint:
    case ftWord:
    case ftInteger:
    case ftAutoInc:
    case ftLargeint: {
        // A value that is not a 64-bit integer is tried again as a double and taken only when
        // whole, so 3.0 stores 3 and 3.5 fails.
        qint64 v = value.toLongLong(&ok);
        if (!ok) {
            double d = value.toDouble(&ok);
            if (!ok || d != std::trunc(d)) return false;
            v = qint64(d);
        }
        // Writes the width of the slot's type; the remaining types (ftInteger, ftAutoInc) take 32
        // bits.
        if (type == ftSmallint)
            store<qint16>(data, qint16(v));
        else if (type == ftWord)
            store<quint16>(data, quint16(v));
        else if (type == ftLargeint)
            store<qint64>(data, v);
        else
            store<qint32>(data, qint32(v));
        return true;
    }
    case ftBoolean:
        // Text is refused rather than converted by QVariant's rules.
        if (value.typeId() == QMetaType::QString) return false;
        store<qint16>(data, value.toBool() ? 1 : 0);
        return true;
    case ftFloat:
    case ftCurrency: {
        double d = value.toDouble(&ok);
        if (!ok) return false;
        store<double>(data, d);
        return true;
    }
    case ftDate: {
        // A date-time gives its date part; anything else goes through QVariant's conversion and
        // fails when the result is invalid.
        QDate d =
            value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        if (!d.isValid()) return false;
        // Stored as the Julian day number: 2000-01-01 is 2451545.
        store<qint32>(data, qint32(d.toJulianDay()));
        return true;
    }
    case ftTime: {
        QTime t =
            value.typeId() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime();
        if (!t.isValid()) return false;
        store<qint32>(data, t.msecsSinceStartOfDay());
        return true;
    }
    case ftDateTime: {
        // A bare date becomes midnight UTC of that day.
        QDateTime dt = value.typeId() == QMetaType::QDate
                           ? QDateTime(value.toDate(), QTime(0, 0), Qt::UTC)
                           : value.toDateTime();
        if (!dt.isValid()) return false;
        store<double>(data, DateTimeToDouble(dt));
        return true;
    }
    default:
        return false;
    }
}

} // namespace nuv
