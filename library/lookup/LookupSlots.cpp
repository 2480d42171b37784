#include "library/lookup/LookupSlots.h"

#include "platform/core/Variants.h"
#include "platform/db/Field.h"
#include "platform/db/NativeValue.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>

namespace nuv {

namespace {

// Variant type codes of the stored values.
enum : quint16 {
    kNull = 1,
    kSmallint = 2,
    kInteger = 3,
    kDouble = 5,
    kCurrency = 6,
    kDate = 7,
    kText = 8,
    kBoolean = 11,
    kWord = 18,
    kInt64 = 20,
};

constexpr int kTypeCodeBytes = 2;
constexpr int kValueBytes = 8;

int slotWidth(const TField* entry) {
    switch (entry->DataType()) {
    case ftDate:
    case ftTime:
    case ftDateTime:
        return kValueBytes;
    default:
        return const_cast<TField*>(entry)->DataSize();
    }
}

quint16 typeCodeOf(TFieldType type) {
    switch (type) {
    case ftSmallint:
        return kSmallint;
    case ftWord:
        return kWord;
    case ftBoolean:
        return kBoolean;
    case ftInteger:
    case ftAutoInc:
        return kInteger;
    case ftLargeint:
        return kInt64;
    case ftFloat:
        return kDouble;
    case ftCurrency:
        return kCurrency;
    case ftDate:
    case ftTime:
    case ftDateTime:
        return kDate;
    default:
        return kText;
    }
}

double dateTimeDouble(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate:
        return DateTimeToDouble(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QTime:
        return DateTimeToDouble(QDateTime(QDate(1899, 12, 30), value.toTime()));
    case QMetaType::QDateTime:
        return DateTimeToDouble(value.toDateTime());
    default:
        return value.toDouble();
    }
}

QVariant dateTimeOf(double value, TFieldType type) {
    const QDateTime moment = DoubleToDateTime(value);
    if (type == ftDate) return moment.date();
    if (type == ftTime) return moment.time();
    return moment;
}

template <typename T> T load(const char* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

} // namespace

TLookupSlotLayout LayoutLookupSlots(const QList<TField*>& entries) {
    TLookupSlotLayout layout;
    for (TField* entry : entries) {
        const TLookupSlot slot{layout.Size, slotWidth(entry), entry->DataType()};
        layout.Slots << slot;
        layout.Size += kTypeCodeBytes + slot.Width;
    }
    return layout;
}

void WriteLookupSlot(char* data, const TLookupSlot& slot, const QVariant& value) {
    char* code = data + slot.Offset;
    char* out = code + kTypeCodeBytes;
    const quint16 type = VarIsNull(value) ? quint16(kNull) : typeCodeOf(slot.Type);
    std::memcpy(code, &type, sizeof type);
    if (type == kNull || slot.Width == 0) return;
    if (slot.IsText()) {
        const QByteArray utf8 = value.toString().toUtf8();
        qsizetype length = std::min<qsizetype>(utf8.size(), slot.Width - 1);
        // Step back over continuation bytes (10xxxxxx) to a character start.
        while (length > 0 && length < utf8.size() && (uchar(utf8[length]) & 0xC0) == 0x80)
            --length;
        std::memcpy(out, utf8.constData(), size_t(length));
        out[length] = 0;
        return;
    }
    char bytes[kValueBytes] = {};
    switch (type) {
    case kDouble:
    case kCurrency: {
        const double v = value.toDouble();
        std::memcpy(bytes, &v, sizeof v);
        break;
    }
    case kDate: {
        const double v = dateTimeDouble(value);
        std::memcpy(bytes, &v, sizeof v);
        break;
    }
    default: {
        // Little-endian: the first bytes of the 64-bit value are the value
        // in a narrower integer.
        const qint64 v = type == kBoolean ? qint64(value.toBool()) : value.toLongLong();
        std::memcpy(bytes, &v, sizeof v);
        break;
    }
    }
    std::memcpy(out, bytes, size_t(std::min(slot.Width, kValueBytes)));
}

QVariant ReadLookupSlot(const char* data, const TLookupSlot& slot) {
    const quint16 type = load<quint16>(data + slot.Offset);
    if (type == kNull) return QVariant();
    const char* in = data + slot.Offset + kTypeCodeBytes;
    if (slot.IsText()) {
        if (slot.Width == 0) return QString();
        return QString::fromUtf8(in, qsizetype(strnlen(in, size_t(slot.Width))));
    }
    char bytes[kValueBytes] = {};
    std::memcpy(bytes, in, size_t(std::min(slot.Width, kValueBytes)));
    switch (type) {
    case kSmallint:
        return int(load<qint16>(bytes));
    case kWord:
        return int(load<quint16>(bytes));
    case kBoolean:
        return load<qint16>(bytes) != 0;
    case kInteger:
        return int(load<qint32>(bytes));
    case kInt64:
        return load<qint64>(bytes);
    case kDouble:
    case kCurrency:
        return load<double>(bytes);
    case kDate:
        return dateTimeOf(load<double>(bytes), slot.Type);
    default:
        return QVariant();
    }
}

} // namespace nuv
