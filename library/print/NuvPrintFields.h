#pragma once

#include <QString>

// Choosing the fields to print and laying records out as text lines.
namespace nuv {

class TDataSet;
class TField;
class TStrings;

// Whether field is printed under fieldSpec: "AllFields" every field,
// "UserFields" those whose Tag is not 8 (technical fields), "VisibleFields"
// those also Visible, any other text the fields it names (separated by ";",
// trimmed, found with FieldByName, which raises for a name the dataset does
// not have). The keywords are compared exactly.
bool IsPrintField(TDataSet* dataSet, const QString& fieldSpec, TField* field);

// Appends the current record's printed fields, in the dataset's field order,
// to lines. With a separator each item is the label, the separator and the
// value; items share a line while it stays within width, and a width of 0
// gives each its own line with the labels aligned. Without a separator the
// layout is columns: a line of centred labels, then a line of values. Values
// are the fields' own text, not their OnGetText.
void RecordToLines(TDataSet* dataSet, const QString& fieldSpec, TStrings* lines, qint16 width,
                   const QString& separator);

// count minus signs; empty for 0 or less.
QString DashString(qint16 count);

} // namespace nuv
