#include "platform/engine/SqlValues.h"

#include "platform/db/NativeValue.h"
#include "platform/engine/Database.h"

#include <QDateTime>

namespace nuv {

namespace {

const char* const kDateFormat = "yyyy-MM-dd";
const char* const kTimeFormat = "HH:mm:ss.zzz";
const char* const kDateTimeFormat = "yyyy-MM-dd HH:mm:ss.zzz";

// Digits at text[at..at+count), or -1.
int digits(QStringView text, qsizetype at, int count) {
    if (at + count > text.size()) return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        QChar c = text[at + i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// "yyyy-MM-dd" at the start of text. Values are read for every row, so this
// reads the digits itself instead of building a format parser per value.
QDate parseDate(QStringView text) {
    int y = digits(text, 0, 4), m = digits(text, 5, 2), d = digits(text, 8, 2);
    if (y < 0 || m < 0 || d < 0 || text[4] != '-' || text[7] != '-') return QDate();
    return QDate(y, m, d);
}

// "HH:mm[:ss[.fff]]" at the start of text.
QTime parseTime(QStringView text) {
    int h = digits(text, 0, 2), m = digits(text, 3, 2);
    if (h < 0 || m < 0 || text[2] != ':') return QTime();
    int sec = 0, ms = 0;
    if (text.size() > 5 && text[5] == ':') {
        sec = digits(text, 6, 2);
        if (sec < 0) return QTime();
        if (text.size() > 8 && text[8] == '.') {
            // Fractions of any length: the first three digits are milliseconds.
            int scale = 100;
            for (qsizetype i = 9; i < text.size() && text[i] >= '0' && text[i] <= '9';
                 ++i, scale /= 10)
                if (scale > 0) ms += (text[i].unicode() - '0') * scale;
        }
    }
    return QTime(h, m, sec, ms);
}

QDateTime parseDateTime(QStringView text) {
    QDate date = parseDate(text);
    if (!date.isValid()) return QDateTime();
    if (text.size() <= 10) return QDateTime(date, QTime(0, 0), Qt::UTC);
    if (text[10] != ' ' && text[10] != 'T') return QDateTime();
    QTime time = parseTime(text.mid(11));
    return time.isValid() ? QDateTime(date, time, Qt::UTC) : QDateTime();
}

} // namespace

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
    case ftDate: {
        QDate d = value.typeId() == QMetaType::QDate       ? value.toDate()
                  : value.typeId() == QMetaType::QDateTime ? value.toDateTime().date()
                                                           : parseDate(value.toString());
        return VariantToNative(type, size, d, native);
    }
    case ftTime: {
        QTime t = value.typeId() == QMetaType::QTime ? value.toTime() : parseTime(value.toString());
        return VariantToNative(type, size, t, native);
    }
    case ftDateTime: {
        QDateTime dt =
            value.typeId() == QMetaType::QDateTime
                ? QDateTime(value.toDateTime().date(), value.toDateTime().time(), Qt::UTC)
                : parseDateTime(value.toString());
        return VariantToNative(type, size, dt, native);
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
