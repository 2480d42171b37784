/*
 * Implements the numeric fields: integer fields of several widths, a 64-bit field, and a float
 * field with its currency variant. Each setter turns strings, ints, 64-bit ints, doubles and
 * variants into the field's one value kind. It then checks that value against an explicit range
 * (unset when both bounds are 0) and, for the narrower integers, against what the native slot
 * holds. Only then does it store the value through SetNativeValue. Getters read GetNativeValue,
 * where the numeric getters read Null as 0, and display and edit text go through FormatFloat when
 * a format is set.
 */
#include "platform/db/NumericFields.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Variants.h"
#include "platform/db/DBConsts.h"
#include "platform/db/NumberFormat.h"

#include <cmath>
#include <limits>

namespace nuv {

namespace {

// How a variant is taken in: integers keep their exact value, floats are rounded, text is parsed,
// and Other is refused.
enum class ValueKind { Null, Integer, Float, Text, Other };

ValueKind kindOf(const QVariant& value) {
    if (VarIsNull(value)) return ValueKind::Null;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return ValueKind::Integer;
    // Unsigned 64-bit values take the Float way, so values beyond qint64 meet floatToInteger's
    // range check.
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return ValueKind::Float;
    case QMetaType::QString:
    // Byte arrays are parsed as text too.
    case QMetaType::QByteArray:
        return ValueKind::Text;
    default:
        return ValueKind::Other;
    }
}

qint64 parseInteger(const QString& text) {
    bool ok = false;
    // Surrounding blanks are allowed; "1.5" or "1e3" is no integer and raises EConvertError.
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok) throw EConvertError(SNotAnInteger, text);
    return value;
}

double parseFloat(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Text that parses to an infinity or NaN is refused as well.
    if (!ok || !std::isfinite(value)) throw EConvertError(SNotAFloat, text);
    return value;
}

// Rounds to the nearest integer (halves away from zero).
qint64 floatToInteger(double value) {
    // std::round takes halves away from zero: 2.5 gives 3, -2.5 gives -3.
    const double rounded = std::round(value);
    // 2^63 is the first double past the 64-bit range.
    if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 ||
        rounded >= 9223372036854775808.0)
        throw EConvertError(SNotAnInteger, FloatToStr(value));
    return qint64(rounded);
}

int toInt(qint64 value) {
    // Narrows for GetAsInteger, raising rather than truncating when the value is outside int:
    // 3000000000 raises.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw EConvertError(SNotAnInteger, QString::number(value));
    return int(value);
}

[[noreturn]] void rangeError(double value, const QString& field, double min, double max) {
    // Every numeric field reports its range error this way, with the value and bounds as doubles.
    throw EDatabaseError(SFieldRangeError, value, field, min, max);
}

// The characters an integer can be typed with: digits and signs.
bool isNumberChar(QChar c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-';
}

QString integerText(qint64 value, const QString& format) {
    // Without a format the integer is written exactly; with one it goes through FormatFloat as a
    // double.
    return format.isEmpty() ? QString::number(value) : FormatFloat(format, double(value));
}

} // namespace

// --- TNumericField -----------------------------------------------------------

TNumericField::TNumericField(TComponentCore* owner) : TField(owner) {
    // Numbers line up right by default.
    SetAlignment(taRightJustify);
}

void TNumericField::SetDisplayFormat(const QString& format) {
    // Setting the same format again changes nothing and sends no notice.
    if (format == displayFormat_) return;
    displayFormat_ = format;
    PropertyChanged(false);
}

void TNumericField::SetEditFormat(const QString& format) {
    if (format == editFormat_) return;
    editFormat_ = format;
    PropertyChanged(false);
}

// --- TIntegerField -----------------------------------------------------------

TIntegerField::TIntegerField(TComponentCore* owner)
    : TIntegerField(owner, ftInteger, std::numeric_limits<qint32>::min(),
                    std::numeric_limits<qint32>::max()) {}

// minRange and maxRange are the limits of the native slot, kept apart from the explicit range in
// minValue_ and maxValue_.
TIntegerField::TIntegerField(TComponentCore* owner, TFieldType type, qint64 minRange,
                             qint64 maxRange)
    : TNumericField(owner), minRange_(minRange), maxRange_(maxRange) {
    SetDataType(type);
}

bool TIntegerField::GetValue(qint64& value) const {
    const QVariant native = GetNativeValue();
    // On Null, value is left as the caller set it and false is returned, so the getters that start
    // value at 0 read Null as 0.
    if (VarIsNull(native)) return false;
    value = native.toLongLong();
    return true;
}

void TIntegerField::CheckRange(qint64 value) const {
    // Both bounds 0 means no explicit range. A smallint field with range 0..100000 still refuses
    // 40000, since the native check below allows at most 32767.
    if (minValue_ != 0 || maxValue_ != 0) {
        if (value < minValue_ || value > maxValue_)
            rangeError(double(value), DisplayName(), minValue_, maxValue_);
    }
    // Also under an explicit range: the native value must hold it.
    if (value < minRange_ || value > maxRange_)
        rangeError(double(value), DisplayName(), double(minRange_), double(maxRange_));
}

void TIntegerField::SetValue(qint64 value) {
    // The check comes first, so a refused value leaves the field as it was.
    CheckRange(value);
    SetNativeValue(value);
}

bool TIntegerField::IsValidChar(QChar c) const {
    return isNumberChar(c);
}

// Plain decimal without any format; Null gives an empty text.
QString TIntegerField::GetAsString() {
    qint64 value = 0;
    return GetValue(value) ? QString::number(value) : QString();
}

void TIntegerField::SetAsStringValue(const QString& value) {
    // Blank text clears the field to Null rather than failing.
    if (value.trimmed().isEmpty())
        Clear();
    else
        SetValue(parseInteger(value));
}

int TIntegerField::GetAsInteger() {
    qint64 value = 0;
    GetValue(value);
    return toInt(value);
}

void TIntegerField::SetAsIntegerValue(int value) {
    SetValue(value);
}

qint64 TIntegerField::GetAsLargeInt() {
    qint64 value = 0;
    GetValue(value);
    return value;
}

void TIntegerField::SetAsLargeIntValue(qint64 value) {
    SetValue(value);
}

double TIntegerField::GetAsFloat() {
    qint64 value = 0;
    GetValue(value);
    return double(value);
}

void TIntegerField::SetAsFloatValue(double value) {
    // Rounded, not truncated: 7.5 is stored as 8, then range-checked.
    SetValue(floatToInteger(value));
}

QVariant TIntegerField::GetAsVariant() {
    // The native variant as stored, Null included.
    return GetNativeValue();
}

void TIntegerField::SetAsVariantValue(const QVariant& value) {
    switch (kindOf(value)) {
    case ValueKind::Null:
        Clear();
        break;
    case ValueKind::Integer:
        SetValue(value.toLongLong());
        break;
    case ValueKind::Float:
        SetAsFloatValue(value.toDouble());
        break;
    case ValueKind::Text:
        SetAsStringValue(value.toString());
        break;
    case ValueKind::Other:
        // Dates, booleans and any other kinds are refused.
        throw EConvertError(SInvalidFieldValue, DisplayName());
    }
}

void TIntegerField::GetText(QString& text, bool displayText) {
    qint64 value = 0;
    // Null gives an empty text; otherwise the format TextFormat returns for displayText is
    // applied.
    text = GetValue(value) ? integerText(value, TextFormat(displayText)) : QString();
}

TSmallintField::TSmallintField(TComponentCore* owner)
    : TIntegerField(owner, ftSmallint, std::numeric_limits<qint16>::min(),
                    std::numeric_limits<qint16>::max()) {}

// Unsigned 16-bit, so negative values fail the native range check.
TWordField::TWordField(TComponentCore* owner)
    : TIntegerField(owner, ftWord, 0, std::numeric_limits<quint16>::max()) {}

TAutoIncField::TAutoIncField(TComponentCore* owner)
    : TIntegerField(owner, ftAutoInc, std::numeric_limits<qint32>::min(),
                    std::numeric_limits<qint32>::max()) {}

// --- TLargeintField ----------------------------------------------------------

TLargeintField::TLargeintField(TComponentCore* owner) : TNumericField(owner) {
    // The 64-bit type, whose only range check is the explicit one, as its native slot holds every
    // qint64.
    SetDataType(ftLargeint);
}

bool TLargeintField::GetValue(qint64& value) const {
    const QVariant native = GetNativeValue();
    if (VarIsNull(native)) return false;
    value = native.toLongLong();
    return true;
}

void TLargeintField::CheckRange(qint64 value) const {
    if ((minValue_ != 0 || maxValue_ != 0) && (value < minValue_ || value > maxValue_))
        rangeError(double(value), DisplayName(), double(minValue_), double(maxValue_));
}

void TLargeintField::SetValue(qint64 value) {
    CheckRange(value);
    SetNativeValue(value);
}

bool TLargeintField::IsValidChar(QChar c) const {
    return isNumberChar(c);
}

QString TLargeintField::GetAsString() {
    qint64 value = 0;
    return GetValue(value) ? QString::number(value) : QString();
}

void TLargeintField::SetAsStringValue(const QString& value) {
    if (value.trimmed().isEmpty())
        Clear();
    else
        SetValue(parseInteger(value));
}

int TLargeintField::GetAsInteger() {
    qint64 value = 0;
    GetValue(value);
    // Values outside int raise in toInt.
    return toInt(value);
}

void TLargeintField::SetAsIntegerValue(int value) {
    SetValue(value);
}

qint64 TLargeintField::GetAsLargeInt() {
    qint64 value = 0;
    GetValue(value);
    return value;
}

void TLargeintField::SetAsLargeIntValue(qint64 value) {
    SetValue(value);
}

double TLargeintField::GetAsFloat() {
    qint64 value = 0;
    GetValue(value);
    return double(value);
}

void TLargeintField::SetAsFloatValue(double value) {
    // Rounded as in TIntegerField; doubles past the 64-bit range raise.
    SetValue(floatToInteger(value));
}

QVariant TLargeintField::GetAsVariant() {
    return GetNativeValue();
}

void TLargeintField::SetAsVariantValue(const QVariant& value) {
    switch (kindOf(value)) {
    case ValueKind::Null:
        Clear();
        break;
    case ValueKind::Integer:
        SetValue(value.toLongLong());
        break;
    case ValueKind::Float:
        SetAsFloatValue(value.toDouble());
        break;
    case ValueKind::Text:
        SetAsStringValue(value.toString());
        break;
    case ValueKind::Other:
        throw EConvertError(SInvalidFieldValue, DisplayName());
    }
}

void TLargeintField::GetText(QString& text, bool displayText) {
    qint64 value = 0;
    text = GetValue(value) ? integerText(value, TextFormat(displayText)) : QString();
}

// --- TFloatField -------------------------------------------------------------

TFloatField::TFloatField(TComponentCore* owner) : TNumericField(owner) {
    SetDataType(ftFloat);
}

void TFloatField::SetPrecision(int precision) {
    // Clamped to 1..15 before the comparison, so 0 becomes 1 and 20 becomes 15.
    precision = qBound(1, precision, 15);
    if (precision == precision_) return;
    precision_ = precision;
    PropertyChanged(false);
}

// Without a format, this switches display text between the two-decimal currency form and the
// precision form.
void TFloatField::SetCurrency(bool currency) {
    if (currency == currency_) return;
    currency_ = currency;
    PropertyChanged(false);
}

bool TFloatField::GetValue(double& value) const {
    const QVariant native = GetNativeValue();
    if (VarIsNull(native)) return false;
    value = native.toDouble();
    return true;
}

void TFloatField::CheckRange(double value) const {
    // As with the integer fields, there is an explicit range only when a bound is non-zero.
    if ((minValue_ != 0 || maxValue_ != 0) && (value < minValue_ || value > maxValue_))
        rangeError(value, DisplayName(), minValue_, maxValue_);
}

bool TFloatField::IsValidChar(QChar c) const {
    // Adds the point and the exponent letters to the integer characters.
    return isNumberChar(c) || c == '.' || c == 'e' || c == 'E';
}

QString TFloatField::GetAsString() {
    double value = 0;
    return GetValue(value) ? FloatToStr(value) : QString();
}

void TFloatField::SetAsStringValue(const QString& value) {
    if (value.trimmed().isEmpty())
        Clear();
    else
        SetAsFloatValue(parseFloat(value));
}

int TFloatField::GetAsInteger() {
    // Rounds to the nearest integer first, then raises outside int.
    return toInt(GetAsLargeInt());
}

void TFloatField::SetAsIntegerValue(int value) {
    SetAsFloatValue(value);
}

qint64 TFloatField::GetAsLargeInt() {
    double value = 0;
    GetValue(value);
    // Null reads as 0, and the value is rounded, so 2.5 gives 3.
    return floatToInteger(value);
}

void TFloatField::SetAsLargeIntValue(qint64 value) {
    SetAsFloatValue(double(value));
}

double TFloatField::GetAsFloat() {
    double value = 0;
    GetValue(value);
    return value;
}

void TFloatField::SetAsFloatValue(double value) {
    // Infinity and NaN are refused before the range check, whose comparisons are all false for
    // NaN.
    if (!std::isfinite(value)) throw EConvertError(SNotAFloat, FloatToStr(value));
    CheckRange(value);
    SetNativeValue(value);
}

QVariant TFloatField::GetAsVariant() {
    return GetNativeValue();
}

void TFloatField::SetAsVariantValue(const QVariant& value) {
    switch (kindOf(value)) {
    case ValueKind::Null:
        Clear();
        break;
    case ValueKind::Integer:
    case ValueKind::Float:
        // Integers go through double too, which rounds those beyond 2^53.
        SetAsFloatValue(value.toDouble());
        break;
    case ValueKind::Text:
        SetAsStringValue(value.toString());
        break;
    case ValueKind::Other:
        throw EConvertError(SInvalidFieldValue, DisplayName());
    }
}

void TFloatField::GetText(QString& text, bool displayText) {
    double value = 0;
    if (!GetValue(value)) {
        text.clear();
        return;
    }
    // An explicit format wins. Without one, edit text is the full value, while display text gets
    // two grouped decimals for currency. Otherwise display text is rounded to precision_
    // significant digits before FloatToStr writes it.
    const QString& format = TextFormat(displayText);
    if (!format.isEmpty())
        text = FormatFloat(format, value);
    else if (!displayText)
        text = FloatToStr(value);
    else if (currency_)
        text = FormatFloat(QStringLiteral("#,##0.00"), value);
    else
        text = FloatToStr(QString::number(value, 'g', precision_).toDouble());
}

TCurrencyField::TCurrencyField(TComponentCore* owner) : TFloatField(owner) {
    SetDataType(ftCurrency);
    // Starts in currency mode, so display text without a format is "#,##0.00".
    SetCurrency(true);
}

} // namespace nuv
