#include "platform/db/LookupList.h"

#include "platform/core/Variants.h"

#include <QDateTime>
#include <cmath>

namespace nuv {

namespace {

// One text per key such that equal keys give equal texts: each value is
// written with a kind letter, and array elements with their length so that
// no element text can imitate a separator.
QString encode(const QVariant& value) {
    if (VarIsNull(value)) return QStringLiteral("N");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("I1") : QStringLiteral("I0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QStringLiteral("I") + QString::number(value.toLongLong());
    case QMetaType::ULongLong:
        return QStringLiteral("I") + QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Whole numbers in the integer range share the integer's key.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
            return QStringLiteral("I") + QString::number(qint64(d));
        return QStringLiteral("F") + QString::number(d, 'g', 17);
    }
    case QMetaType::QDate:
        return QStringLiteral("D") +
               QString::number(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return QStringLiteral("D") +
               QString::number(QDateTime(dt.date(), dt.time(), Qt::UTC).toMSecsSinceEpoch());
    }
    case QMetaType::QTime:
        return QStringLiteral("D") + QString::number(value.toTime().msecsSinceStartOfDay());
    case QMetaType::QVariantList: {
        const QVariantList items = value.toList();
        // A one-value array is the same key as the value itself.
        if (items.size() == 1) return encode(items.first());
        QString out = QStringLiteral("A");
        for (const QVariant& item : items) {
            const QString part = encode(item);
            out += QString::number(part.size()) + QLatin1Char(':') + part;
        }
        return out;
    }
    default:
        return QStringLiteral("S") + value.toString();
    }
}

} // namespace

void TLookupList::Add(const QVariant& key, const QVariant& value) {
    const QString encoded = encode(key);
    if (!items_.contains(encoded)) items_.insert(encoded, value);
}

QVariant TLookupList::ValueOfKey(const QVariant& key) const {
    return items_.value(encode(key));
}

} // namespace nuv
