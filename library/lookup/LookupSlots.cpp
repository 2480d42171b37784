/*
 * Packs looked-up values into fixed-width slots inside a lookup field's data buffer and reads them
 * back as QVariants. LayoutLookupSlots places each entry's slot directly after the previous one.
 * WriteLookupSlot and ReadLookupSlot then work on that buffer with the same TLookupSlot, so they
 * must agree on its width and on the type code, which is derived from the slot's field type.
 */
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

// Date and time kinds always take 8 bytes, since they are stored as a double whatever DataSize
// reports. Every other type takes DataSize, which is called on a non-const field.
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

// Every type not listed, string and blob types among them, gets the text code. The three date and
// time kinds share one code, and on reading they are told apart by the slot's type.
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

// A date is taken at midnight, and a time alone is paired with a fixed date before conversion. Any
// other variant is read as a number.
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

// The double becomes the kind the slot's field type names, so a date field reads back a QDate
// without its time.
QVariant dateTimeOf(double value, TFieldType type) {
    const QDateTime moment = DoubleToDateTime(value);
    if (type == ftDate) return moment.date();
    if (type == ftTime) return moment.time();
    return moment;
}

// Writes text as UTF-8 to out, which has room for three bytes per UTF-16
// unit, and returns the end; nullptr (and nothing certain written) when the
// text has a surrogate, whose encoding is left to Qt. A slot is written for
// every lookup field of every record read, so the usual text skips the
// temporary byte array.
char* encodeWithoutSurrogates(QStringView text, char* out) {
    // Each UTF-16 unit becomes one to three bytes. For example, U+00E9 gives 0xC3 0xA9, so three
    // bytes per unit is the most any unit needs.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *out++ = char(u);
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (u >= 0xD800 && u < 0xE000) {
            return nullptr;
        } else {
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

void writeText(char* out, int width, const QVariant& value) {
    // A text value is read where it is, without a copy.
    const bool isText = value.typeId() == QMetaType::QString;
    const QString converted = isText ? QString() : value.toString();
    const QString& text = isText ? *static_cast<const QString*>(value.constData()) : converted;
    // The fast path runs only when three bytes per unit still leave room for the terminator. With
    // width 10, up to 3 units qualify, since 3 × 3 = 9 < 10.
    if (qsizetype(3) * text.size() < width) {
        if (char* end = encodeWithoutSurrogates(text, out)) {
            *end = 0;
            return;
        }
    }
    // The fallback cuts the UTF-8 to width - 1 bytes. With width 3, "aé" (61 C3 A9) is cut to 2
    // bytes; the byte at index 2 is a continuation byte, so the length steps back to 1 and only
    // "a" is kept. Whatever the fast path wrote before reaching a surrogate is overwritten here.
    const QByteArray utf8 = text.toUtf8();
    qsizetype length = std::min<qsizetype>(utf8.size(), width - 1);
    // Step back over continuation bytes (10xxxxxx) to a character start.
    while (length > 0 && length < utf8.size() && (uchar(utf8[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(out, utf8.constData(), size_t(length));
    out[length] = 0;
}

// An int, the usual case, is read without a conversion.
qint64 integerOf(const QVariant& value) {
    if (value.typeId() == QMetaType::Int) return *static_cast<const int*>(value.constData());
    return value.toLongLong();
}

// memcpy reads a value at any offset, and slot values follow a 2-byte code, so they are generally
// not aligned.
template <typename T> T load(const char* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

} // namespace

// Example: a date entry followed by an entry of width 4 gives slots at offsets 0 and 10 (2 code
// bytes plus 8 value bytes) and a total size of 16.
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
    // A Null value writes only its code and leaves the value bytes as they were. A non-null
    // value's code comes from the slot's field type, not from the variant.
    const quint16 type = VarIsNull(value) ? quint16(kNull) : typeCodeOf(slot.Type);
    std::memcpy(code, &type, sizeof type);
    if (type == kNull || slot.Width == 0) return;
    if (slot.IsText()) {
        writeText(out, slot.Width, value);
        return;
    }
    // The buffer starts zeroed and is then cut to the slot width. For example, a smallint 300
    // fills it as 2C 01 00 …, and a width of 2 keeps 2C 01.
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
        const qint64 v = type == kBoolean ? qint64(value.toBool()) : integerOf(value);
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
        // strnlen stops at the width, so a slot filled to its end without a terminator is still
        // read within bounds.
        return QString::fromUtf8(in, qsizetype(strnlen(in, size_t(slot.Width))));
    }
    char bytes[kValueBytes] = {};
    // Bytes past the width stay zero, so a load wider than the slot sees zeros above the stored
    // bytes.
    std::memcpy(bytes, in, size_t(std::min(slot.Width, kValueBytes)));
    switch (type) {
    case kSmallint:
        return int(load<qint16>(bytes));
    case kWord:
        // A word is read unsigned, so 65535 stays positive in the int.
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
    // An unknown code reads as Null, and so does the text code on a slot whose type is not text.
    default:
        return QVariant();
    }
}

} // namespace nuv
