#pragma once

#include "library/core/ListObj.h"

#include <QString>

namespace nuv {

// The total-row text of one field.
class TItemTotal {
public:
    TItemTotal(const QString& fieldName, const QString& value)
        : FieldName(fieldName), Value(value) {}
    QString FieldName;
    QString Value;
};

// A grid's total-row texts in the order their field names were first set.
// Field names are compared exactly (with case).
class TListTotal : public TListObj<TItemTotal> {
public:
    // Replaces the value of fieldName's item, or adds one.
    void SetValue(const QString& fieldName, const QString& value);
    // The value of fieldName's item; empty without one.
    QString Text(const QString& fieldName) const;
};

} // namespace nuv
