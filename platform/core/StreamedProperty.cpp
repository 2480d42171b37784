/*
 * Maps Qt meta-properties onto stream values for the component writer and reader. It classifies
 * each property into a TStreamedKind and selects or looks up the properties that belong to the
 * object rather than to Qt's classes. It also converts enumerations, flag sets and dates to and
 * from their stream forms. Enum values travel as qint64 whatever the underlying type's size, with
 * OrdinalVariant and OrdinalValue as the pair that narrows and widens them. Dates are held as a
 * double counting days from a fixed base date, with the time of day as the fraction.
 */
#include "platform/core/StreamedProperty.h"

#include "platform/core/Variants.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace nuv {

namespace {

constexpr qint64 kMsecsPerDay = 86400000;
// Far beyond any real date, well inside what QDate can hold.
constexpr double kMaxStreamDays = 3.0e6;

QDate streamDateBase() {
    return QDate(1899, 12, 30);
}

// Properties that Qt's own classes declare (QObject's objectName, a
// widget's geometry, palette, tool tip...) belong to the toolkit, not to the
// object's streamed state.
int firstOwnProperty(const QMetaObject* metaObject) {
    // Walks from the most derived class toward its bases and stops at the first class whose name
    // starts with Q and has no namespace. That class's propertyCount is the index where the
    // object's own properties begin. For a class derived from QWidget, this is QWidget's count,
    // which already includes QObject's properties.
    for (const QMetaObject* m = metaObject; m; m = m->superClass()) {
        const char* name = m->className();
        if (name[0] == 'Q' && !std::strchr(name, ':')) return m->propertyCount();
    }
    return 0;
}

template <typename T> qint64 readAs(const void* data) {
    T value;
    std::memcpy(&value, data, sizeof value);
    return qint64(value);
}

template <typename T> void writeAs(void* data, qint64 value) {
    const T narrowed = T(value);
    std::memcpy(data, &narrowed, sizeof narrowed);
}

} // namespace

TStreamedKind StreamedKind(const QMetaProperty& property) {
    if (property.isEnumType())
        return property.isFlagType() ? TStreamedKind::Set : TStreamedKind::Enumeration;
    const QMetaType type = property.metaType();
    if (IsIntegerType(type.id())) return TStreamedKind::Integer;
    if (IsFloatType(type.id())) return TStreamedKind::Float;
    switch (type.id()) {
    case QMetaType::Bool:
        return TStreamedKind::Boolean;
    case QMetaType::QString:
        return TStreamedKind::String;
    case QMetaType::QChar:
        return TStreamedKind::Char;
    case QMetaType::QStringList:
        return TStreamedKind::StringList;
    case QMetaType::QByteArray:
        return TStreamedKind::Bytes;
    case QMetaType::QVariant:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return TStreamedKind::Variant;
    default:
        break;
    }
    // Reached only by enum types the meta-object has no keys for; these are streamed as plain
    // numbers.
    if (type.flags().testFlag(QMetaType::IsEnumeration)) return TStreamedKind::Ordinal;
    if (type.flags().testFlag(QMetaType::PointerToQObject)) return TStreamedKind::Object;
    // Handlers are recognised by the prefix of the type name.
    if (QByteArray(type.name()).startsWith("std::function")) return TStreamedKind::Event;
    return TStreamedKind::Other;
}

// A class that declares a property of its base's name again hides the
// base's: the most derived declaration is the one streamed and found.
QList<QMetaProperty> StreamedProperties(const QMetaObject* metaObject) {
    QList<QMetaProperty> result;
    QList<QByteArray> seen;
    // Walking backward from the last property meets the most derived declaration first, and
    // prepend restores declaration order. A name is marked seen even when that declaration is not
    // readable, writable and stored, so it still hides the base's declaration.
    for (int i = metaObject->propertyCount() - 1; i >= firstOwnProperty(metaObject); --i) {
        const QMetaProperty p = metaObject->property(i);
        const QByteArray name = QByteArray(p.name()).toLower();
        if (seen.contains(name)) continue;
        seen.append(name);
        if (p.isReadable() && p.isWritable() && p.isStored()) result.prepend(p);
    }
    return result;
}

QMetaProperty FindStreamedProperty(const QMetaObject* metaObject, const QString& name) {
    for (int i = metaObject->propertyCount() - 1; i >= firstOwnProperty(metaObject); --i) {
        const QMetaProperty p = metaObject->property(i);
        // Unlike StreamedProperties, this also returns properties that are not readable, writable
        // or stored.
        if (name.compare(QLatin1String(p.name()), Qt::CaseInsensitive) == 0) return p;
    }
    return QMetaProperty();
}

bool IsStoredAlways(const QMetaObject* metaObject, const QMetaProperty& property) {
    const QByteArray name(property.name());
    for (int i = 0; i < metaObject->classInfoCount(); ++i) {
        const QMetaClassInfo info = metaObject->classInfo(i);
        if (qstrcmp(info.name(), "StoredAlways") != 0) continue;
        // Listed names are trimmed but compared with case, unlike the case-insensitive lookups
        // elsewhere in this file.
        for (const QByteArray& listed : QByteArray(info.value()).split(';'))
            if (listed.trimmed() == name) return true;
    }
    return false;
}

qint64 OrdinalValue(const QVariant& value) {
    const QMetaType type = value.metaType();
    const bool isUnsigned = type.flags().testFlag(QMetaType::IsUnsignedEnumeration);
    const void* data = value.constData();
    // Reads the raw storage at its exact width, so a signed 1-byte 0xFF becomes -1 and an unsigned
    // one becomes 255. Values of 8 bytes are always read as signed.
    switch (type.sizeOf()) {
    case 1:
        return isUnsigned ? readAs<std::uint8_t>(data) : readAs<std::int8_t>(data);
    case 2:
        return isUnsigned ? readAs<std::uint16_t>(data) : readAs<std::int16_t>(data);
    case 4:
        return isUnsigned ? readAs<std::uint32_t>(data) : readAs<std::int32_t>(data);
    case 8:
        return readAs<std::int64_t>(data);
    default:
        // Other sizes fall back to QVariant's own conversion.
        return value.toLongLong();
    }
}

QVariant OrdinalVariant(QMetaType type, qint64 value) {
    QVariant result(type);
    void* data = result.data();
    // Only signed types are written; narrowing keeps the low bits, which is the same bit pattern
    // an unsigned type of that width would hold.
    switch (type.sizeOf()) {
    case 1:
        writeAs<std::int8_t>(data, value);
        break;
    case 2:
        writeAs<std::int16_t>(data, value);
        break;
    case 4:
        writeAs<std::int32_t>(data, value);
        break;
    case 8:
        writeAs<std::int64_t>(data, value);
        break;
    default:
        // Sizes other than 1, 2, 4 or 8 yield an invalid variant, which FitsOrdinal treats as not
        // fitting.
        return QVariant();
    }
    return result;
}

QStringList SetMemberNames(const QMetaEnum& enumerator, qint64 value) {
    QStringList names;
    for (int i = 0; i < enumerator.keyCount(); ++i) {
        const auto bit = std::uint32_t(enumerator.value(i));
        // A power-of-two test. Zero and composite masks such as 0x6 are skipped, so only single
        // bits are named.
        const bool singleBit = bit != 0 && (bit & (bit - 1)) == 0;
        if (singleBit && (std::uint64_t(value) & bit)) names.append(enumerator.key(i));
    }
    return names;
}

bool EnumKeyValue(const QMetaEnum& enumerator, const QString& key, qint64& value) {
    for (int i = 0; i < enumerator.keyCount(); ++i) {
        if (key.compare(QLatin1String(enumerator.key(i)), Qt::CaseInsensitive) == 0) {
            value = enumerator.value(i);
            return true;
        }
    }
    return false;
}

bool IsEnumMember(QMetaType type, const QMetaEnum& enumerator, qint64 value) {
    // For example, a 4-byte unsigned member that the meta-object holds as -1 is rewritten as
    // 0xFFFFFFFF and read back as 4294967295, the value OrdinalValue gives a variant of that type.
    for (int i = 0; i < enumerator.keyCount(); ++i) {
        // Members are ints to the meta-object; the type decides their sign.
        if (OrdinalValue(OrdinalVariant(type, enumerator.value(i))) == value) return true;
    }
    return false;
}

std::uint32_t UnnamedSetBits(const QMetaEnum& enumerator, qint64 value) {
    auto bits = std::uint32_t(value);
    for (int i = 0; i < enumerator.keyCount(); ++i) {
        const auto bit = std::uint32_t(enumerator.value(i));
        // For example, value 0b1011 with members 1, 2 and the mask 6 clears bits 1 and 2 and
        // returns 0b1000.
        if (bit != 0 && (bit & (bit - 1)) == 0) bits &= ~bit;
    }
    return bits;
}

bool FitsOrdinal(QMetaType type, qint64 value) {
    const QVariant stored = OrdinalVariant(type, value);
    // Round-trips the value through the type. For example, 300 in an unsigned 1-byte type is
    // stored as 44 and reads back as 44, so it does not fit.
    return stored.isValid() && OrdinalValue(stored) == value;
}

QObject* ObjectValue(const QVariant& value) {
    // A variant that does not hold a QObject pointer gives nullptr instead of being converted.
    return value.metaType().flags().testFlag(QMetaType::PointerToQObject) ? value.value<QObject*>()
                                                                          : nullptr;
}

double DateTimeToStreamDate(const QDateTime& value) {
    const qint64 days = streamDateBase().daysTo(value.date());
    const double fraction = double(value.time().msecsSinceStartOfDay()) / double(kMsecsPerDay);
    // Before the base date the fraction is subtracted, so 1899-12-29 06:00 gives -1 - 0.25 =
    // -1.25.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime StreamDateToDateTime(double value) {
    // Non-finite values and values beyond the limit are rejected before any day arithmetic or
    // rounding.
    if (!std::isfinite(value) || std::fabs(value) > kMaxStreamDays) return QDateTime();
    const double days = std::trunc(value);
    // Taking the fraction's magnitude undoes the negative encoding: -1.25 truncates to -1 day plus
    // 0.25 of a day, which is 06:00.
    qint64 msecs = std::llround(std::fabs(value - days) * double(kMsecsPerDay));
    QDate date = streamDateBase().addDays(qint64(days));
    // Rounding can reach a whole day. For example, 0.9999999999 rounds to 86400000 ms, which
    // becomes midnight of the following day.
    if (msecs >= kMsecsPerDay) {
        date = date.addDays(1);
        msecs = 0;
    }
    // Results are built in UTC.
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msecs)), Qt::UTC);
}

} // namespace nuv
