#pragma once

#include <QObject>
#include <QString>

// Field lists, display widths and filter texts.
namespace nuv {

class TDataSet;
class TField;

// Raises the platform's "Name: Field 'X' not found" for the first name of
// the ";"-list the dataset does not have. Nothing for nullptr.
void CheckFieldNames(TDataSet* dataSet, const QString& names);
// The sum of the DisplayWidth of the named fields, in 16-bit arithmetic
// (it wraps); 0 for nullptr. A missing field raises as CheckFieldNames.
quint16 SumDisplayWidth(TDataSet* dataSet, const QString& names);
// SumDisplayWidth of the field's lookup dataset over its
// "LookupResultField"; 0 without a field or lookup dataset.
quint16 LookupDisplayWidth(TField* field);
// b when a is empty, a when b is empty, else "(a) and (b)".
QString AndFilter(const QString& a, const QString& b);
// A text value for a filter: in single quotes, embedded quotes doubled.
QString QuotedFilterValue(const QString& value);
// The published object property; nullptr when absent or of another type.
QObject* GetObjectPropByName(const QObject* component, const QString& name);

} // namespace nuv
