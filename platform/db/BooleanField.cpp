/*
 * Keeps a Boolean field's value as a native bool and turns it to and from texts. The texts come
 * from DisplayValues, split at the first ';' into a true text and a false text. String input is
 * matched to these texts by a whole match first and then by prefix. Variant input is dispatched on
 * its type, and a Null variant clears the field.
 */
#include "platform/db/BooleanField.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Variants.h"
#include "platform/db/DBConsts.h"

namespace nuv {

namespace {

const QString kDefaultDisplayValues = QStringLiteral("True;False");

} // namespace

TBooleanField::TBooleanField(TComponentCore* owner) : TField(owner) {
    SetDataType(ftBoolean);
    SetDisplayValues(kDefaultDisplayValues);
}

void TBooleanField::SetDisplayValues(const QString& values) {
    // The empty string restores "True;False", so displayValues_ is never empty.
    const QString effective = values.isEmpty() ? kDefaultDisplayValues : values;
    const qsizetype separator = effective.indexOf(';');
    trueText_ = separator < 0 ? effective : effective.left(separator);
    // Only the first ';' splits, so "A;B;C" gives "A" and "B;C". With no ';' the false text is
    // empty, and the false value then shows as "".
    falseText_ = separator < 0 ? QString() : effective.mid(separator + 1);
    const bool changed = effective != displayValues_;
    displayValues_ = effective;
    // Notifies only on a real change, so setting the same texts again sends nothing.
    if (changed) PropertyChanged(false);
}

bool TBooleanField::GetValue(bool& value) const {
    const QVariant native = GetNativeValue();
    // On Null, value is left as the caller passed it.
    if (VarIsNull(native)) return false;
    value = native.toBool();
    return true;
}

QString TBooleanField::GetAsString() {
    bool value = false;
    if (!GetValue(value)) return QString();
    return value ? trueText_ : falseText_;
}

void TBooleanField::SetAsStringValue(const QString& value) {
    const QString text = value.trimmed();
    // Blank or all-space input makes the field Null rather than raising.
    if (text.isEmpty()) {
        Clear();
        return;
    }
    // A whole text wins over the start of the other one ("No" vs "Not sure").
    auto matches = [&](const QString& candidate, bool whole) {
        // An empty text never matches, so an empty false text cannot be picked by prefix.
        if (candidate.isEmpty()) return false;
        return whole ? candidate.compare(text, Qt::CaseInsensitive) == 0
                     : candidate.startsWith(text, Qt::CaseInsensitive);
    };
    // The first pass asks for a whole match and the second for a prefix. Traced with "t" and the
    // default texts: "True" and "False" both fail the first pass, then "True" starts with "t", so
    // the value is true.
    for (bool whole : {true, false}) {
        if (matches(trueText_, whole)) return SetAsBooleanValue(true);
        if (matches(falseText_, whole)) return SetAsBooleanValue(false);
    }
    // Reports the caller's text as given, before trimming.
    throw EConvertError(SNotABoolean, value);
}

bool TBooleanField::GetAsBoolean() {
    bool value = false;
    // The result is ignored; a Null value yields false.
    GetValue(value);
    return value;
}

void TBooleanField::SetAsBooleanValue(bool value) {
    SetNativeValue(value);
}

QVariant TBooleanField::GetAsVariant() {
    return GetNativeValue();
}

void TBooleanField::SetAsVariantValue(const QVariant& value) {
    if (VarIsNull(value)) {
        Clear();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        SetAsBooleanValue(value.toBool());
        return;
    case QMetaType::QString:
        SetAsStringValue(value.toString());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
        // Any nonzero number counts as true, so 0.5 gives true and 0 gives false.
        SetAsBooleanValue(value.toDouble() != 0);
        return;
    default:
        throw EConvertError(SInvalidFieldValue, DisplayName());
    }
}

int TBooleanField::DefaultDisplayWidth() const {
    // Sized by the longer text, and never below 1: the defaults give 5 from "False".
    return int(qMax(qMax(trueText_.size(), falseText_.size()), qsizetype(1)));
}

} // namespace nuv
