/*
 * Builds the filter texts and the per-record test that narrow a drop-down list's dataset to values
 * beginning with the typed text.
 */
#include "library/lookup/SearchLimit.h"

#include "library/data/FieldHelpers.h"
#include "platform/db/TextOrder.h"

#include <QLocale>

namespace nuv {

QString FilterFieldName(const QString& name) {
    // Any character other than a letter, digit or underscore brackets the whole name; an empty
    // name is returned as it is.
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != u'_') return "[" + name + "]";
    return name;
}

QString PrefixFilterText(const QString& fieldName, const QString& text) {
    return FilterFieldName(fieldName) + "=" + QuotedFilterValue(text + "*");
}

QString RangeFilterText(const QString& fieldName, const QString& text) {
    const QString name = FilterFieldName(fieldName);
    return name + " >= " + QuotedFilterValue(text) + " and " + name +
           " <= " + QuotedFilterValue(text + HighestTextCharacter());
}

bool BeginsWithIgnoringCase(const QString& value, const QString& searchText) {
    // Example: searchText "ab" and value "Abc" become "AB" and "ABC", which lies between "AB" and
    // "AB" plus the highest character.
    const QLocale locale;
    const QString v = locale.toUpper(value), t = locale.toUpper(searchText);
    // The range of RangeFilterText, compared as the dataset compares it.
    return CompareTextByCodePoint(t, v) <= 0 &&
           CompareTextByCodePoint(v, t + HighestTextCharacter()) <= 0;
}

} // namespace nuv
