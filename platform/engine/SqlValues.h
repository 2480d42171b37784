#pragma once

#include "platform/db/DBTypes.h"

#include <QVariant>

namespace nuv {

enum class TDriverKind;

// How values travel between record buffers and the SQL engines. Dates and
// times are bound as ISO text ("yyyy-MM-dd", "HH:mm:ss.zzz",
// "yyyy-MM-dd HH:mm:ss.zzz") so that no driver adds a time zone; SQLite
// keeps that text, which sorts like the values. Booleans are 0/1 on SQLite.

// The value to bind for a native value (the bytes after a slot's null flag).
QVariant NativeToSql(TFieldType type, const char* native, TDriverKind driver);
// Writes a value read from the engine as native bytes; false for a value
// that does not convert (data is then unchanged).
bool SqlToNative(TFieldType type, int size, const QVariant& value, char* native);
// Writes a date, time or date-time kept as ISO text (UTF-8, "yyyy-MM-dd",
// "HH:mm[:ss[.fff]]", "yyyy-MM-dd[ T]HH:mm[:ss[.fff]]") as native bytes,
// reading the digits directly: dates are read for every row of a table.
// False when the text is not such a value.
bool IsoTextToNative(TFieldType type, const char* text, int length, char* native);
// The value to bind for a QVariant of the field's kind (a key of Locate, a
// parameter).
QVariant VariantToSql(TFieldType type, const QVariant& value, TDriverKind driver);

} // namespace nuv
