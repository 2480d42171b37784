#pragma once

#include <QString>
#include <QVariant>

// The conditions a lookup list is narrowed with (levels, trees, filters).
// Values reach them only as numbers or quoted literals, so a key or a
// field's text cannot change what a filter does.
namespace nuv {

// "=" + value; for an empty value or "null" (any case) " is null" when
// isNullInFilter, else "=null". Only for values the application itself
// wrote into the lookup settings.
QString NullAwareCondition(const QString& value, bool isNullInFilter);

// The condition that a field equals value: a Null (or empty) value as
// NullAwareCondition; a number as it is, unless the field holds text;
// anything else as a quoted literal.
QString ValueCondition(const QVariant& value, bool textField, bool isNullInFilter);

// name + ValueCondition, the name bracketed when the filter parser would
// not read it as one name.
QString FieldCondition(const QString& name, const QVariant& value, bool textField,
                       bool isNullInFilter);

} // namespace nuv
