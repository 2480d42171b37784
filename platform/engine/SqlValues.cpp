#include "platform/engine/SqlValues.h"

#include "platform/db/NativeValue.h"
#include "platform/engine/Database.h"

#include <QDateTime>

namespace nuv {

namespace {

const char* const kDateFormat = "yyyy-MM-dd";
const char* const kTimeFormat = "HH:mm:ss.zzz";
const char* const kDateTimeFormat = "yyyy-MM-dd HH:mm:ss.zzz";

QDateTime parseDateTime(const QString& text) {
    for (const char* format :
         {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
          "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        QDateTime dt = QDateTime::fromString(text.left(23), format);
        if (dt.isValid()) return QDateTime(dt.date(), dt.time(), Qt::UTC);
    }
    return QDateTime();
}

QTime parseTime(const QString& text) {
    for (const char* format : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
        QTime t = QTime::fromString(text.left(12), format);
        if (t.isValid()) return t;
    }
    return QTime();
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
        QDate d = value.typeId() == QMetaType::QDate ? value.toDate()
                  : value.typeId() == QMetaType::QDateTime
                      ? value.toDateTime().date()
                      : QDate::fromString(value.toString().left(10), kDateFormat);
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
