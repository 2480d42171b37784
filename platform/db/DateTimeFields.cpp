/*
 * Implements the date-time, date and time field types on top of TField's native value. The typed
 * getters read through GetValue, which widens a stored date, time or date-time into one QDateTime.
 * The setters that receive a value pass it on to SetAsDateTimeValue, where an invalid one clears
 * the field. TDateField and TTimeField override the three text hooks DefaultText, FormattedText
 * and ParseText, so the conversions written once in the base class serve all three kinds.
 */
#include "platform/db/DateTimeFields.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Variants.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DateTimeText.h"
#include "platform/db/NativeValue.h"

#include <cmath>

namespace nuv {

namespace {

// The day a time of day alone stands on, as the date-time doubles count.
const QDate kTimeOnlyDate(1899, 12, 30);

} // namespace

// --- TDateTimeField ----------------------------------------------------------

TDateTimeField::TDateTimeField(TComponentCore* owner) : TField(owner) {
    SetDataType(ftDateTime);
}

void TDateTimeField::SetDisplayFormat(const QString& format) {
    if (format == displayFormat_) return;
    displayFormat_ = format;
    // A new display format changes only texts, so it sends deDataSetChange rather than a layout
    // change.
    PropertyChanged(false);
}

bool TDateTimeField::GetValue(QDateTime& value) const {
    const QVariant native = GetNativeValue();
    switch (native.typeId()) {
    case QMetaType::QDate:
        // A date alone is taken as midnight UTC.
        value = QDateTime(native.toDate(), QTime(0, 0), Qt::UTC);
        return true;
    case QMetaType::QTime:
        value = QDateTime(kTimeOnlyDate, native.toTime(), Qt::UTC);
        return true;
    case QMetaType::QDateTime:
        value = native.toDateTime();
        return true;
    // Null, or any other native type, reads as no value.
    default:
        return false;
    }
}

QString TDateTimeField::DefaultText(const QDateTime& value) const {
    return DateTimeText(value);
}

QString TDateTimeField::FormattedText(const QDateTime& value) const {
    return value.toString(displayFormat_);
}

QDateTime TDateTimeField::ParseText(const QString& text) const {
    // The display format is tried first, then the fixed ISO texts.
    const std::optional<QDateTime> value = ParseDateTimeText(text, displayFormat_);
    if (!value) throw EConvertError(SNotADateTime, text);
    return *value;
}

QString TDateTimeField::GetAsString() {
    QDateTime value;
    // Null gives an empty string.
    return GetValue(value) ? DefaultText(value) : QString();
}

void TDateTimeField::SetAsStringValue(const QString& value) {
    // Blank or all-whitespace text clears the field instead of raising.
    if (value.trimmed().isEmpty())
        Clear();
    else
        SetAsDateTimeValue(ParseText(value));
}

double TDateTimeField::GetAsFloat() {
    QDateTime value;
    // Null reads as 0.0.
    return GetValue(value) ? DateTimeToDouble(value) : 0.0;
}

void TDateTimeField::SetAsFloatValue(double value) {
    // NaN and infinities are refused before conversion; they, and any day count that does not give
    // a valid date-time, raise with the number's text.
    const QDateTime dateTime = std::isfinite(value) ? DoubleToDateTime(value) : QDateTime();
    if (!dateTime.isValid()) throw EConvertError(SNotADateTime, FloatToStr(value));
    SetAsDateTimeValue(dateTime);
}

QDateTime TDateTimeField::GetAsDateTime() {
    QDateTime value;
    // A null field returns a default QDateTime, which is invalid.
    GetValue(value);
    return value;
}

void TDateTimeField::SetAsDateTimeValue(const QDateTime& value) {
    // An invalid date-time clears the field, so GetAsDateTime's result for a null field writes
    // back as null.
    if (!value.isValid())
        Clear();
    else
        SetNativeValue(value);
}

QVariant TDateTimeField::GetAsVariant() {
    return GetNativeValue();
}

void TDateTimeField::SetAsVariantValue(const QVariant& value) {
    if (VarIsNull(value)) {
        Clear();
        return;
    }
    // Strings are parsed, dates and times are widened exactly as GetValue does it, and numbers are
    // taken as day counts; any other type raises SInvalidFieldValue.
    switch (value.typeId()) {
    case QMetaType::QString:
        SetAsStringValue(value.toString());
        return;
    case QMetaType::QDate:
        SetAsDateTimeValue(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
        return;
    case QMetaType::QTime:
        SetAsDateTimeValue(QDateTime(kTimeOnlyDate, value.toTime(), Qt::UTC));
        return;
    case QMetaType::QDateTime:
        SetAsDateTimeValue(value.toDateTime());
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        SetAsFloatValue(value.toDouble());
        return;
    default:
        throw EConvertError(SInvalidFieldValue, DisplayName());
    }
}

void TDateTimeField::GetText(QString& text, bool displayText) {
    QDateTime value;
    // Only the display text uses DisplayFormat; the edit text always uses the default text, which
    // the parsers read back.
    if (!GetValue(value))
        text.clear();
    else if (displayText && !displayFormat_.isEmpty())
        text = FormattedText(value);
    else
        text = DefaultText(value);
}

// --- TDateField --------------------------------------------------------------

TDateField::TDateField(TComponentCore* owner) : TDateTimeField(owner) {
    SetDataType(ftDate);
}

QString TDateField::DefaultText(const QDateTime& value) const {
    return DateText(value.date());
}

QString TDateField::FormattedText(const QDateTime& value) const {
    return value.date().toString(DisplayFormat());
}

QDateTime TDateField::ParseText(const QString& text) const {
    // Date texts, with DisplayFormat first, are tried before a full date-time text. Example:
    // "2024-03-05 14:30" fails as a date, parses as a date-time and becomes 2024-03-05 00:00 UTC.
    if (std::optional<QDate> date = ParseDateText(text, DisplayFormat()))
        return QDateTime(*date, QTime(0, 0), Qt::UTC);
    // A date-time text gives its day.
    if (std::optional<QDateTime> dateTime = ParseDateTimeText(text))
        return QDateTime(dateTime->date(), QTime(0, 0), Qt::UTC);
    throw EConvertError(SNotADate, text);
}

// --- TTimeField --------------------------------------------------------------

TTimeField::TTimeField(TComponentCore* owner) : TDateTimeField(owner) {
    SetDataType(ftTime);
}

QString TTimeField::DefaultText(const QDateTime& value) const {
    return TimeText(value.time());
}

QString TTimeField::FormattedText(const QDateTime& value) const {
    return value.time().toString(DisplayFormat());
}

QDateTime TTimeField::ParseText(const QString& text) const {
    const std::optional<QTime> time = ParseTimeText(text, DisplayFormat());
    if (!time) throw EConvertError(SNotATime, text);
    // The parsed time stands on kTimeOnlyDate, matching what GetValue gives for a stored time.
    return QDateTime(kTimeOnlyDate, *time, Qt::UTC);
}

} // namespace nuv
