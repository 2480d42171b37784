#include "platform/engine/SqlValues.h"

#include "platform/db/NativeValue.h"
#include "platform/engine/Database.h"

#include <QDateTime>

namespace nuv {

namespace {

const char* const kDateFormat = "yyyy-MM-dd";
const char* const kTimeFormat = "HH:mm:ss.zzz";
const char* const kDateTimeFormat = "yyyy-MM-dd HH:mm:ss.zzz";

// Digits of UTF-8 text at text[at..at+count), or -1.
int digits(const char* text, int length, int at, int count) {
    if (at + count > length) return -1;
    int value = 0;
    for (int i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Julian day of "yyyy-MM-dd" at the start of text; false when it is not one.
bool dateOf(const char* text, int length, qint32& day) {
    int y = digits(text, length, 0, 4), m = digits(text, length, 5, 2),
        d = digits(text, length, 8, 2);
    if (y < 0 || m < 0 || d < 0 || text[4] != '-' || text[7] != '-') return false;
    QDate date(y, m, d);
    if (!date.isValid()) return false;
    day = qint32(date.toJulianDay());
    return true;
}

// Milliseconds of "HH:mm[:ss[.fff]]" at the start of text.
bool timeOf(const char* text, int length, qint32& ms) {
    int h = digits(text, length, 0, 2), m = digits(text, length, 3, 2);
    if (h < 0 || h > 23 || m < 0 || m > 59 || text[2] != ':') return false;
    int sec = 0, frac = 0;
    if (length > 5 && text[5] == ':') {
        sec = digits(text, length, 6, 2);
        if (sec < 0 || sec > 59) return false;
        if (length > 8 && text[8] == '.') {
            int scale = 100;
            for (int i = 9; i < length && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
                if (scale > 0) frac += (text[i] - '0') * scale;
        }
    }
    ms = ((h * 60 + m) * 60 + sec) * 1000 + frac;
    return true;
}

} // namespace

bool IsoTextToNative(TFieldType type, const char* text, int length, char* out) {
    qint32 day = 0, ms = 0;
    switch (type) {
    case ftDate:
        if (!dateOf(text, length, day)) return false;
        std::memcpy(out, &day, sizeof day);
        return true;
    case ftTime:
        if (!timeOf(text, length, ms)) return false;
        std::memcpy(out, &ms, sizeof ms);
        return true;
    case ftDateTime: {
        if (!dateOf(text, length, day)) return false;
        if (length > 10 &&
            ((text[10] != ' ' && text[10] != 'T') || !timeOf(text + 11, length - 11, ms)))
            return false;
        // Days since 1899-12-30 (Julian day 2415019), the fraction the time of day.
        double value = double(day - 2415019);
        value += (value >= 0 ? 1 : -1) * (ms / 86400000.0);
        std::memcpy(out, &value, sizeof value);
        return true;
    }
    default:
        return false;
    }
}

QVariant NativeToSql(TFieldType type, const char* native, TDriverKind driver) {
    return VariantToSql(type, NativeToVariant(type, native), driver);
}

QVariant VariantToSql(TFieldType type, const QVariant& value, TDriverKind driver) {
    if (!value.isValid() || value.isNull()) return QVariant(QMetaType(QMetaType::QString));
    switch (type) {
    case ftDate:
        return value.toDate().toString(kDateFormat);
    case ftTime:
        return value.toTime().toString(kTimeFormat);
    case ftDateTime: {
        QDateTime dt = value.typeId() == QMetaType::QDate
                           ? QDateTime(value.toDate(), QTime(0, 0), Qt::UTC)
                           : value.toDateTime();
        return QDateTime(dt.date(), dt.time(), Qt::UTC).toString(kDateTimeFormat);
    }
    case ftBoolean:
        if (driver == TDriverKind::SQLite) return value.toBool() ? 1 : 0;
        return value.toBool();
    case ftString:
    case ftMemo:
        return value.toString();
    default:
        return value;
    }
}

bool SqlToNative(TFieldType type, int size, const QVariant& value, char* native) {
    switch (type) {
    case ftDate:
    case ftTime:
    case ftDateTime: {
        const int kind = value.typeId();
        if (kind == QMetaType::QDate || kind == QMetaType::QTime || kind == QMetaType::QDateTime)
            return VariantToNative(type, size, value, native);
        const QByteArray text = value.toString().toUtf8();
        return IsoTextToNative(type, text.constData(), int(text.size()), native);
    }
    case ftBoolean:
        if (value.typeId() == QMetaType::QString) {
            QString s = value.toString().toLower();
            return VariantToNative(type, size, s == "1" || s == "t" || s == "true", native);
        }
        return VariantToNative(type, size, value.toBool(), native);
    default:
        return VariantToNative(type, size, value, native);
    }
}

} // namespace nuv
