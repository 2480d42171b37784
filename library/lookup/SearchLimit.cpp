#include "library/lookup/SearchLimit.h"

#include "library/data/FieldHelpers.h"
#include "platform/engine/FilterSql.h"

#include <QLocale>

namespace nuv {

namespace {

// Names with blanks or signs in them are bracketed, as the filter parser
// reads them.
QString FilterFieldName(const QString& name) {
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != u'_') return "[" + name + "]";
    return name;
}

} // namespace

QString PrefixFilterText(const QString& fieldName, const QString& text) {
    return FilterFieldName(fieldName) + "=" + QuotedFilterValue(text + "*");
}

QString RangeFilterText(const QString& fieldName, const QString& text) {
    const QString name = FilterFieldName(fieldName);
    return name + " >= " + QuotedFilterValue(text) + " and " + name +
           " <= " + QuotedFilterValue(text + HighestCharacter());
}

bool BeginsWithIgnoringCase(const QString& value, const QString& searchText) {
    const QLocale locale;
    // "Between text and text + the highest character" is "begins with" by
    // code point; a prefix test says so without comparing orders.
    return locale.toUpper(value).startsWith(locale.toUpper(searchText), Qt::CaseSensitive);
}

} // namespace nuv
