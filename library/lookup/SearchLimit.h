#pragma once

#include <QString>

// The conditions a drop-down list narrows its dataset with while the user
// types. Typed text only ever reaches a filter as a quoted literal, so it
// cannot change what the filter does.
namespace nuv {

// The name as the filter parser reads it: bracketed when it holds blanks
// or signs.
QString FilterFieldName(const QString& name);

// name = 'text*': the records whose field begins with text. Only the
// trailing asterisk is a wildcard; asterisks typed inside text match
// themselves.
QString PrefixFilterText(const QString& fieldName, const QString& text);

// name >= 'text' and name <= 'text' + the highest character: the same
// records as a range, for engines that index ranges.
QString RangeFilterText(const QString& fieldName, const QString& text);

// Whether value lies in the range of RangeFilterText for searchText, both
// upper-cased by the current locale and compared by code point: whether it
// begins with searchText (the record test of an OnFilterRecord limit).
bool BeginsWithIgnoringCase(const QString& value, const QString& searchText);

} // namespace nuv
