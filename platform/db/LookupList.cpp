#include "platform/db/LookupList.h"

#include "platform/core/Variants.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace nuv {

namespace {

// The number of a whole-number key (integers, Booleans, whole doubles, a
// one-value array of one) that qint64 holds: exactly those keys are equal
// when their numbers are.
std::optional<qint64> wholeNumber(const QVariant& value) {
    if (VarIsNull(value)) return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
        // The usual code, read without a conversion.
        return *static_cast<const int*>(value.constData());
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        if (n > qulonglong(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(n);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18) return qint64(d);
        return std::nullopt;
    }
    case QMetaType::QVariantList: {
        const QVariantList items = value.toList();
        if (items.size() == 1) return wholeNumber(items.first());
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// One text per key such that equal keys give equal texts: each value is
// written with a kind letter, and array elements with their length so that
// no element text can imitate a separator.
QString encode(const QVariant& value) {
    if (VarIsNull(value)) return QStringLiteral("N");
    if (const std::optional<qint64> n = wholeNumber(value))
        return QStringLiteral("I") + QString::number(*n);
    switch (value.typeId()) {
    case QMetaType::ULongLong: // beyond qint64
        return QStringLiteral("I") + QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("F") + QString::number(value.toDouble(), 'g', 17);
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

// Spreads the bits of a number over the slot index.
size_t spread(qint64 number, size_t mask) {
    return size_t((quint64(number) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

} // namespace

void TLookupList::Add(const QVariant& key, const QVariant& value, QByteArrayView prepared) {
    const std::optional<qint64> number = wholeNumber(key);
    QString text;
    if (number) {
        if (2 * (values_.size() + 1) > numberSlots_.size()) GrowNumberSlots();
        if (numberSlots_[NumberSlot(*number)] != 0) return;
    } else {
        text = encode(key);
        if (texts_.contains(text)) return;
    }
    const qint64 record = qint64(records_.size());
    const TRecordHead head{number.value_or(0), qint32(values_.size()), qint32(prepared.size())};
    values_.push_back(value);
    const char* headBytes = reinterpret_cast<const char*>(&head);
    records_.insert(records_.end(), headBytes, headBytes + sizeof head);
    records_.insert(records_.end(), prepared.begin(), prepared.end());
    // Heads stay aligned to 8 bytes.
    records_.resize((records_.size() + 7) & ~size_t(7));
    if (number)
        numberSlots_[NumberSlot(*number)] = record + 1;
    else
        texts_.insert(text, record);
}

QVariant TLookupList::ValueOfKey(const QVariant& key) const {
    const QVariant* value = Find(key);
    return value ? *value : QVariant();
}

const QVariant* TLookupList::Find(const QVariant& key, QByteArrayView* prepared) const {
    qint64 record = -1;
    if (const std::optional<qint64> number = wholeNumber(key)) {
        if (!numberSlots_.empty()) record = numberSlots_[NumberSlot(*number)] - 1;
    } else {
        record = texts_.value(encode(key), -1);
    }
    if (record < 0) return nullptr;
    const TRecordHead head = HeadAt(record);
    if (prepared) *prepared = QByteArrayView(records_.data() + record + sizeof head, head.Prepared);
    return &values_[size_t(head.Entry)];
}

void TLookupList::Clear() {
    values_.clear();
    records_.clear();
    numberSlots_.clear();
    texts_.clear();
}

TLookupList::TRecordHead TLookupList::HeadAt(qint64 record) const {
    TRecordHead head;
    std::memcpy(&head, records_.data() + record, sizeof head);
    return head;
}

size_t TLookupList::NumberSlot(qint64 number) const {
    const size_t mask = numberSlots_.size() - 1;
    // At most half the slots are taken, so an empty one always comes.
    for (size_t slot = spread(number, mask);; slot = (slot + 1) & mask) {
        const qint64 taken = numberSlots_[slot];
        if (taken == 0 || HeadAt(taken - 1).Number == number) return slot;
    }
}

void TLookupList::GrowNumberSlots() {
    std::vector<qint64> old = std::move(numberSlots_);
    numberSlots_.assign(std::max<size_t>(64, old.size() * 2), 0);
    for (qint64 taken : old)
        if (taken != 0) numberSlots_[NumberSlot(HeadAt(taken - 1).Number)] = taken;
}

} // namespace nuv
