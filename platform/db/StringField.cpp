/*
 * Implements a text field whose conversions all go through its text: each typed getter parses
 * GetAsString, and each typed setter formats the value and passes it to SetAsStringValue, so the
 * length check and the empty-as-Null rule cover every write. A Null record reads as the empty
 * text, which the number getters turn into 0, the Boolean getter into false and the date getter
 * into an invalid QDateTime. A text that does not parse raises EConvertError carrying that text.
 */
#include "platform/db/StringField.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Variants.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DateTimeText.h"
#include "platform/db/NativeValue.h"

#include <limits>

namespace nuv {

namespace {

constexpr int kDefaultSize = 20;

} // namespace

TStringField::TStringField(TComponentCore* owner) : TField(owner) {
    SetDataType(ftString);
    SetSize(kDefaultSize);
}

bool TStringField::GetValue(QString& value) const {
    const QVariant native = GetNativeValue();
    if (VarIsNull(native)) return false;
    value = native.toString();
    return true;
}

QString TStringField::GetAsString() {
    QString value;
    GetValue(value);
    return value;
}

void TStringField::SetAsStringValue(const QString& value) {
    if (value.isEmpty()) {
        Clear();
        return;
    }
    // Length is measured with CharacterCount, so a text of exactly Size characters is stored
    // whole.
    if (CharacterCount(value) <= Size()) {
        SetNativeValue(value);
        return;
    }
    // A calculated or looked-up text is never stored: its beginning serves,
    // where refusing it would stop every record from being shown.
    if (FieldKind() != fkData) {
        SetNativeValue(LeftCharacters(value, Size()));
        return;
    }
    throw EDatabaseError(STextTooLong, DisplayName(), Size());
}

// Parses as 64-bit first so an out-of-range number raises instead of wrapping: "3000000000" parses
// but exceeds 2147483647.
int TStringField::GetAsInteger() {
    const qint64 value = GetAsLargeInt();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw EConvertError(SNotAnInteger, GetAsString());
    return int(value);
}

void TStringField::SetAsIntegerValue(int value) {
    SetAsStringValue(QString::number(value));
}

qint64 TStringField::GetAsLargeInt() {
    const QString text = GetAsString();
    // Spaces around the number are trimmed, so " 42 " gives 42; toLongLong reads base 10 only, so
    // "4.5" or "1e3" raise.
    if (text.trimmed().isEmpty()) return 0;
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok) throw EConvertError(SNotAnInteger, text);
    return value;
}

void TStringField::SetAsLargeIntValue(qint64 value) {
    SetAsStringValue(QString::number(value));
}

double TStringField::GetAsFloat() {
    const QString text = GetAsString();
    if (text.trimmed().isEmpty()) return 0;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok) throw EConvertError(SNotAFloat, text);
    return value;
}

void TStringField::SetAsFloatValue(double value) {
    SetAsStringValue(FloatToStr(value));
}

bool TStringField::GetAsBoolean() {
    const QString text = GetAsString().trimmed();
    if (text.isEmpty()) return false;
    // Only the first non-blank character decides, without case: "yes" and "1x" are true, "no" is
    // false, "maybe" raises.
    switch (text[0].toUpper().unicode()) {
    case 'T':
    case 'Y':
    case '1':
        return true;
    case 'F':
    case 'N':
    case '0':
        return false;
    default:
        throw EConvertError(SNotABoolean, text);
    }
}

void TStringField::SetAsBooleanValue(bool value) {
    SetAsStringValue(value ? QStringLiteral("True") : QStringLiteral("False"));
}

QDateTime TStringField::GetAsDateTime() {
    const QString text = GetAsString();
    if (text.trimmed().isEmpty()) return QDateTime();
    const std::optional<QDateTime> value = ParseDateTimeText(text);
    if (!value) throw EConvertError(SNotADateTime, text);
    return *value;
}

void TStringField::SetAsDateTimeValue(const QDateTime& value) {
    if (!value.isValid())
        Clear();
    else
        SetAsStringValue(DateTimeText(value));
}

// Returns the native value unchanged, so Null stays a Null variant rather than an empty text.
QVariant TStringField::GetAsVariant() {
    return GetNativeValue();
}

void TStringField::SetAsVariantValue(const QVariant& value) {
    if (VarIsNull(value)) {
        Clear();
        return;
    }
    // Dates and times are formatted like SetAsDateTime's text, then length-checked like any other
    // text.
    switch (value.typeId()) {
    case QMetaType::QDate:
        SetAsStringValue(DateText(value.toDate()));
        return;
    case QMetaType::QTime:
        SetAsStringValue(TimeText(value.toTime()));
        return;
    case QMetaType::QDateTime:
        SetAsDateTimeValue(value.toDateTime());
        return;
    default:
        // An array (several lookup results) is stored as its ';'-joined text.
        if (value.typeId() != QMetaType::QVariantList && !value.canConvert<QString>())
            throw EConvertError(SInvalidFieldValue, DisplayName());
        SetAsStringValue(VarToStr(value));
    }
}

} // namespace nuv
