#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

// How published properties map to component stream values; shared by
// TWriter and TReader.
namespace nuv {

enum class TStreamedKind {
    Boolean,
    Integer,
    Float,
    String,
    Char,        // a QChar: written as a text of one character
    Enumeration, // a Q_ENUM: written as its key
    Set,         // a Q_FLAG: written as the keys of its single-bit members
    Ordinal,     // an enum the meta-object has no keys for: written as its number
    StringList,
    Bytes,
    Variant, // QVariant, and dates and times
    Event,   // a std::function handler
    Object,  // pointer to a QObject: collection, sub-object or component reference
    Other,   // no stream form
};

TStreamedKind StreamedKind(const QMetaProperty& property);

// The properties a writer considers: readable, writable and stored; in
// declaration order, base classes first. Properties declared by Qt's own
// classes (QObject's objectName, QWidget's geometry...) are left out, and
// so is a base's property a subclass declares again (by name, without
// regard to case): the subclass's declaration decides.
QList<QMetaProperty> StreamedProperties(const QMetaObject* metaObject);
// Any property but Qt's own, by name without regard to case, the most
// derived declaration first; invalid when absent.
QMetaProperty FindStreamedProperty(const QMetaObject* metaObject, const QString& name);
// Properties without a stored default, which the writer writes whatever
// their value: named by Q_CLASSINFO("StoredAlways", "Name;Name") of the
// class or one of its bases.
bool IsStoredAlways(const QMetaObject* metaObject, const QMetaProperty& property);

// Enumerations and flags as their underlying integer, whatever its size.
qint64 OrdinalValue(const QVariant& value);
QVariant OrdinalVariant(QMetaType type, qint64 value);
// Keys of the single-bit members set in value, in declaration order.
QStringList SetMemberNames(const QMetaEnum& enumerator, qint64 value);
// Value of a key compared without regard to case; false when absent.
bool EnumKeyValue(const QMetaEnum& enumerator, const QString& key, qint64& value);
// Whether value (as OrdinalValue gives it for type) is one of the members.
bool IsEnumMember(QMetaType type, const QMetaEnum& enumerator, qint64 value);
// The bits of value that no single-bit member names (and SetMemberNames
// would therefore leave out).
std::uint32_t UnnamedSetBits(const QMetaEnum& enumerator, qint64 value);
// Whether type holds value without cutting it short.
bool FitsOrdinal(QMetaType type, qint64 value);

// The object a pointer-typed variant holds, or nullptr.
QObject* ObjectValue(const QVariant& value);

// Days since 1899-12-30, the time of day as fraction (before that date the
// fraction still counts forward from midnight).
double DateTimeToStreamDate(const QDateTime& value);
// Invalid for values outside the range of dates.
QDateTime StreamDateToDateTime(double value);

} // namespace nuv
