#pragma once

#include "platform/db/DBTypes.h"

#include <QDateTime>
#include <QVariant>

// Native values are how a record buffer holds each type (little-endian, as
// the machine stores them):
//   ftString            UTF-8 text, zero-terminated, in 4 * Size + 1 bytes
//                       (Size characters of any script fit)
//   ftSmallint, ftBoolean  int16 (Boolean 0 or 1); ftWord uint16
//   ftInteger, ftAutoInc   int32; ftLargeint int64
//   ftFloat, ftCurrency    double
//   ftDate               int32 Julian day number
//   ftTime               int32 milliseconds since midnight
//   ftDateTime           double: days since 1899-12-30, the fraction the time of day
// Blob types keep their bytes beside the buffer, not in it.
namespace nuv {

// The QVariant of a native value: QString, int, uint, qint64, double, bool,
// QDate, QTime or QDateTime.
QVariant NativeToVariant(TFieldType type, const char* data);
// Writes value (already of the type's variant kind or convertible to it)
// as the native value into data (FieldDataSize bytes). Returns false when the
// value does not convert, or is a text whose UTF-8 does not fit; data is then
// unchanged. Whether a text has at most Size characters is the writer's
// check (TextTooLong).
bool VariantToNative(TFieldType type, int size, const QVariant& value, char* data);

// How exactly a value read from a database went into a native slot.
enum class TNativeFit {
    Exact,   // the native value is the stored one
    Nearest, // the native value is the closest it holds (a text's beginning,
             // a time to the millisecond); the stored value must be kept
    None,    // the type cannot hold it (text in a number column); the slot is Null
};

// Writes UTF-8 text read from a database into a string slot of size
// characters: whole when it fits the slot's bytes (even beyond size
// characters, which another program may have stored), else its beginning,
// cut at a character boundary (Nearest).
TNativeFit StoreNativeText(char* data, const char* utf8, qsizetype length, int size);

// Characters (code points) of a text, and of UTF-8 bytes.
qsizetype CharacterCount(QStringView text);
qsizetype Utf8CharacterCount(const char* utf8, qsizetype length);
// The first count characters of text, never splitting a surrogate pair.
QString LeftCharacters(const QString& text, qsizetype count);

// Whether an integer is in the range of an integer type's native value.
bool IntegerFitsType(TFieldType type, qint64 value);

// Date-time doubles as the classic date-time type holds them.
double DateTimeToDouble(const QDateTime& value);
QDateTime DoubleToDateTime(double value);

} // namespace nuv
