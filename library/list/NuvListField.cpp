/*
 * Implements the list field. Every numeric and text write is funnelled into SetAsIntegerValue,
 * which checks the index against the lines. Reads turn the stored number back into its line
 * through LineOf. The field owns its own copy of the lines, and MaxValue is refreshed from that
 * copy after each assignment of Values and after each stream read.
 */
#include "library/list/NuvListField.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Variants.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"

#include <cmath>
#include <limits>

namespace nuv {

TNuvListField::TNuvListField(TComponentCore* owner)
    : TSmallintField(owner), values_(std::make_unique<TStringList>()) {
    SetAlignment(taLeftJustify);
    SetMinValue(0);
}

TNuvListField::~TNuvListField() = default;

void TNuvListField::SetValues(TStrings* values) {
    // Assigning the list to itself copies nothing but still refreshes MaxValue and the display.
    if (values != values_.get()) {
        if (values)
            values_->Assign(values);
        else
            values_->Clear();
    }
    // Example: three lines give MaxValue 2. No lines give -1, so every value written meets the
    // inherited range check.
    SetMaxValue(values_->Count() - 1);
    // The field-change event makes the attached controls show the new texts; it is sent only while
    // the dataset is open.
    if (DataSet() && DataSet()->Active()) DataSet()->DataEvent(deFieldChange, qintptr(this));
}

void TNuvListField::ReadState(TReader* reader) {
    TSmallintField::ReadState(reader);
    // The lines were read into the list itself, past the setter.
    SetMaxValue(values_->Count() - 1);
}

QString TNuvListField::LineOf(qint64 value) const {
    // The count check also covers lines removed in place after MaxValue was set.
    if (value < MinValue() || value > MaxValue() || value >= values_->Count()) return QString();
    return values_->Strings(int(value));
}

QString TNuvListField::GetAsString() {
    qint64 value = 0;
    return GetValue(value) ? LineOf(value) : QString();
}

void TNuvListField::GetText(QString& text, bool) {
    text = GetAsString();
}

void TNuvListField::SetAsIntegerValue(int value) {
    // Example with lines "", "red", "green": 5 goes to the inherited check, 1 is stored, and 0
    // clears the field because its line is empty.
    if (value < 0 || value > MaxValue())
        TSmallintField::SetAsIntegerValue(value);
    else if (!LineOf(value).isEmpty())
        TSmallintField::SetAsIntegerValue(value);
    else
        Clear();
}

void TNuvListField::SetAsStringValue(const QString& value) {
    if (value.isEmpty()) {
        Clear();
        return;
    }
    for (int i = 0; i < values_->Count(); ++i) {
        // The first match wins, so duplicate lines resolve to the lower index.
        if (values_->Strings(i).compare(value, Qt::CaseInsensitive) == 0) {
            SetAsIntegerValue(i);
            return;
        }
    }
    throw EDatabaseError(SInvalidFieldValue, DisplayName());
}

void TNuvListField::SetAsLargeIntValue(qint64 value) {
    // Values beyond int go to the inherited setter, whose range check rejects them.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        TSmallintField::SetAsLargeIntValue(value); // the range error
    else
        SetAsIntegerValue(int(value));
}

void TNuvListField::SetAsFloatValue(double value) {
    // Example: 2.6 rounds to 3 and is checked as index 3. NaN, infinities and values past the int
    // range go to the inherited setter unchanged.
    const double rounded = std::round(value);
    if (std::isfinite(rounded) && rounded >= std::numeric_limits<int>::min() &&
        rounded <= std::numeric_limits<int>::max())
        SetAsIntegerValue(int(rounded));
    else
        TSmallintField::SetAsFloatValue(value);
}

void TNuvListField::SetAsVariantValue(const QVariant& value) {
    // A 64-bit unsigned value may not fit a signed one; the inherited
    // setter treats it as a float, which comes back here.
    if (!VarIsNull(value) && IsIntegerType(value.typeId()) &&
        value.typeId() != QMetaType::ULongLong)
        SetAsLargeIntValue(value.toLongLong());
    else
        TSmallintField::SetAsVariantValue(value);
}

} // namespace nuv
