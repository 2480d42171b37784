#pragma once

#include "platform/db/DBTypes.h"
#include "platform/db/NativeValue.h"

#include <QVariant>

namespace nuv {

enum class TDriverKind;

// How values travel between record buffers and the SQL engines. Dates and
// times are bound as ISO text ("yyyy-MM-dd", "HH:mm:ss.zzz",
// "yyyy-MM-dd HH:mm:ss.zzz") so that no driver adds a time zone; SQLite
// keeps that text, which sorts like the values. Booleans are 0/1 on SQLite.
// Floating-point values go to PostgreSQL as their shortest exact text, which
// the server reads as the column's type (a NUMERIC compares exactly).

// The value to bind for a native value (the bytes after a slot's null flag).
QVariant NativeToSql(TFieldType type, const char* native, TDriverKind driver);
// Writes a value read from the engine as native bytes and says how exactly
// they hold it (data is unchanged for TNativeFit::None). On SQLite, which
// compares text as text, a date or time is exact only in the form this
// system writes; on PostgreSQL any spelling of the same value is.
TNativeFit SqlToNative(TFieldType type, int size, const QVariant& value, char* native,
                       TDriverKind driver);

// How ISO date or time text holds its value.
enum class TIsoForm {
    Invalid,   // not such a value
    Canonical, // exactly the text NativeToSql gives for it
    Other,     // the same value otherwise spelled ("10:00", a 'T', "07.500")
    Finer,     // more than the native value keeps: digits past the
               // millisecond, or text after the value (a zone)
};
// Reads a date, time or date-time kept as ISO text (UTF-8, "yyyy-MM-dd",
// "HH:mm[:ss[.f...]]", "yyyy-MM-dd[ T]HH:mm[:ss[.f...]]") into native bytes
// (unless Invalid), reading the digits directly: dates are read for every
// row of a table.
TIsoForm IsoTextToNative(TFieldType type, const char* text, int length, char* native);

// Significant digits of a decimal number's text ("0.0120" and "1.2e-2" have
// 2); a large count for text that is no plain number (NaN, Infinity).
int SignificantDigits(QStringView number);
// A decimal of up to this many significant digits is the shortest text of
// the double nearest to it, so that double, bound as its shortest text,
// names exactly the number again.
inline constexpr int kExactDecimalDigits = 15;

// The value to bind for a QVariant of the field's kind (a key of Locate, a
// parameter).
QVariant VariantToSql(TFieldType type, const QVariant& value, TDriverKind driver);

} // namespace nuv
