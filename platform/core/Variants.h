#pragma once

#include <QVariant>
#include <QVariantList>

namespace nuv {

// Field values and keys are QVariants: Null is a null (invalid) QVariant, a
// key or result of several fields is a QVariantList.

inline QVariant Null() {
    return QVariant();
}
// True for the null QVariant and for a typed value marked null.
bool VarIsNull(const QVariant& value);
inline QVariant VarArrayOf(const QVariantList& values) {
    return QVariant(values);
}
bool VarIsArray(const QVariant& value);
// Highest index of an array value; -1 for anything else.
int VarArrayHighBound(const QVariant& value);

// Orders two values the way datasets sort and compare keys: Null first,
// numbers (and booleans) by value, dates and times by time, texts by code
// point or without regard to case, arrays element by element. Values of
// kinds that cannot be compared numerically are compared as text.
int VarCompare(const QVariant& a, const QVariant& b, bool caseInsensitive = false);
// Equality as Locate needs it: two Nulls are equal, Null equals nothing else.
bool VarEquals(const QVariant& a, const QVariant& b, bool caseInsensitive = false);
// True when text starts with prefix (partial key match); Null matches only Null.
bool VarStartsWith(const QVariant& value, const QVariant& prefix, bool caseInsensitive = false);
// Kinds of variant types, as the formatting, comparing and streaming code
// treats them: integers (not Booleans) and floating point.
bool IsIntegerType(int typeId);
bool IsFloatType(int typeId);

// Text of a value; Null gives the empty text, floating point as %g writes it.
QString VarToStr(const QVariant& value);

} // namespace nuv
