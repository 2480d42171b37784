/*
 * Builds the text of filter conditions: a field name followed by "=" and a value, or by a null
 * test. Integer values and finite floating values are written bare, floating ones with 17
 * significant digits. Null or empty values become the null test; any other value goes through
 * QuotedFilterValue.
 */
#include "library/lookup/LookupFilterText.h"

#include "library/data/FieldHelpers.h"
#include "library/lookup/SearchLimit.h"

#include <cmath>

namespace nuv {

namespace {

// NaN and the infinities do not count as numbers, so they end up quoted.
bool IsNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    case QMetaType::Float:
    case QMetaType::Double:
        return std::isfinite(value.toDouble());
    default:
        return false;
    }
}

QString NumberText(const QVariant& value) {
    if (value.typeId() == QMetaType::Float || value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 17);
    return value.toString();
}

} // namespace

QString NullAwareCondition(const QString& value, bool isNullInFilter) {
    // Example: "5" gives "=5"; "NULL" or "" give " is null" or "=null".
    if (!value.isEmpty() && value.compare(QLatin1String("null"), Qt::CaseInsensitive) != 0)
        return u'=' + value;
    return isNullInFilter ? QStringLiteral(" is null") : QStringLiteral("=null");
}

QString ValueCondition(const QVariant& value, bool textField, bool isNullInFilter) {
    // A Null QVariant and an empty text both lead to the null condition.
    const QString text = value.isNull() ? QString() : value.toString();
    if (text.isEmpty()) return NullAwareCondition(QString(), isNullInFilter);
    if (!textField && IsNumber(value)) return u'=' + NumberText(value);
    return u'=' + QuotedFilterValue(text);
}

QString FieldCondition(const QString& name, const QVariant& value, bool textField,
                       bool isNullInFilter) {
    return FilterFieldName(name) + ValueCondition(value, textField, isNullInFilter);
}

} // namespace nuv
