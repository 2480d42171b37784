#pragma once

#include "platform/db/DBTypes.h"

#include <QDateTime>
#include <QVariant>

// Native values are how a record buffer holds each type (little-endian, as
// the machine stores them):
//   ftString            UTF-8 text, zero-terminated, in Size + 1 bytes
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
// as the native value into data (FieldDataSize bytes). Text longer than the
// capacity is cut at a character boundary. Returns false when the value does
// not convert; data is then unchanged.
bool VariantToNative(TFieldType type, int size, const QVariant& value, char* data);

// Date-time doubles as the classic date-time type holds them.
double DateTimeToDouble(const QDateTime& value);
QDateTime DoubleToDateTime(double value);

// Cuts UTF-8 text to at most maxBytes without splitting a character.
QByteArray TruncateUtf8(const QByteArray& utf8, int maxBytes);

} // namespace nuv
