/*
 * Converts field values between native record bytes, QVariants and the values bound to or read
 * from SQLite and PostgreSQL. Outgoing values go through VariantToSql, which writes dates and
 * times as ISO text and adjusts booleans and floating-point numbers per driver. Incoming values go
 * through SqlToNative, which parses ISO text with the readers here and grades how exactly the
 * native bytes hold the value. IsoTextToNative builds on dateOf and timeOf, and formOf grades what
 * they read.
 */
#include "platform/engine/SqlValues.h"

#include "platform/db/NativeValue.h"
#include "platform/engine/Database.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace nuv {

namespace {

// These are the formats written for bound dates and times; IsoTextToNative grades text in exactly
// these forms as Canonical.
const char* const kDateFormat = "yyyy-MM-dd";
const char* const kTimeFormat = "HH:mm:ss.zzz";
const char* const kDateTimeFormat = "yyyy-MM-dd HH:mm:ss.zzz";

// Digits of UTF-8 text at text[at..at+count), or -1.
int digits(const char* text, int length, int at, int count) {
    // Reads count ASCII digits starting at position at; running past length or meeting a non-digit
    // gives -1.
    if (at + count > length) return -1;
    int value = 0;
    for (int i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Julian day of "yyyy-MM-dd" at the start of text; false when it is not one.
bool dateOf(const char* text, int length, qint32& day) {
    // Fields sit at fixed positions: year at 0-3, month at 5-6 and day at 8-9, with '-' at 4 and
    // 7. The digit reads ensure at least 10 characters before the separators are read.
    int y = digits(text, length, 0, 4), m = digits(text, length, 5, 2),
        d = digits(text, length, 8, 2);
    if (y < 0 || m < 0 || d < 0 || text[4] != '-' || text[7] != '-') return false;
    QDate date(y, m, d);
    // QDate rejects impossible dates such as month 13 or day 31 of a 30-day month.
    if (!date.isValid()) return false;
    day = qint32(date.toJulianDay());
    return true;
}

// A time of day at the start of text: "HH:mm[:ss[.f...]]".
struct TimeText {
    // Milliseconds since midnight.
    qint32 ms = 0;
    int end = 0; // characters read
    bool seconds = false;
    int fraction = 0;   // digits after the point
    bool finer = false; // a non-zero digit past the millisecond
};

bool timeOf(const char* text, int length, TimeText& t) {
    int h = digits(text, length, 0, 2), m = digits(text, length, 3, 2);
    // Hours must be 00-23 and minutes 00-59 at fixed positions, with ':' at 2, so "24:00" and
    // "9:30" both fail.
    if (h < 0 || h > 23 || m < 0 || m > 59 || text[2] != ':') return false;
    int sec = 0, frac = 0;
    t.end = 5;
    if (length > 5 && text[5] == ':') {
        sec = digits(text, length, 6, 2);
        if (sec < 0 || sec > 59) return false;
        t.seconds = true;
        t.end = 8;
        // A fraction needs a digit right after the point; "10:00:05." reads as seconds only and
        // leaves the point unread, which makes it Finer.
        if (length > 9 && text[8] == '.' && text[9] >= '0' && text[9] <= '9') {
            int i = 9, scale = 100;
            // The first three digits scale to 100, 10 and 1 ms, and later digits are only checked
            // for being non-zero. ".5" gives 500 ms, ".1234" gives 123 ms with finer set, and
            // ".1230" gives 123 ms with finer clear.
            for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10) {
                if (scale > 0)
                    frac += (text[i] - '0') * scale;
                else if (text[i] != '0')
                    t.finer = true;
            }
            t.fraction = i - 9;
            t.end = i;
        }
    }
    // 10:30:05.250 gives ((10*60+30)*60+5)*1000+250 = 37805250.
    t.ms = ((h * 60 + m) * 60 + sec) * 1000 + frac;
    return true;
}

TIsoForm formOf(const TimeText& t, int start, int length, bool canonicalSeparator) {
    // Unread characters after the time (a zone such as +02) or lost sub-millisecond digits make
    // the text Finer. Canonical needs the expected separator, seconds and exactly three fraction
    // digits, as in 10:30:05.250, while "10:30" or "10:30:05.5" is Other.
    if (t.finer || start + t.end < length) return TIsoForm::Finer;
    return canonicalSeparator && t.seconds && t.fraction == 3 ? TIsoForm::Canonical
                                                              : TIsoForm::Other;
}

} // namespace

TIsoForm IsoTextToNative(TFieldType type, const char* text, int length, char* out) {
    qint32 day = 0;
    TimeText time;
    switch (type) {
    case ftDate:
        if (!dateOf(text, length, day)) return TIsoForm::Invalid;
        std::memcpy(out, &day, sizeof day);
        // A date followed by anything beyond its 10 characters is Finer, since that part is not
        // kept.
        return length == 10 ? TIsoForm::Canonical : TIsoForm::Finer;
    case ftTime:
        if (!timeOf(text, length, time)) return TIsoForm::Invalid;
        std::memcpy(out, &time.ms, sizeof time.ms);
        return formOf(time, 0, length, true);
    case ftDateTime: {
        if (!dateOf(text, length, day)) return TIsoForm::Invalid;
        const bool withTime = length > 10;
        if (withTime &&
            ((text[10] != ' ' && text[10] != 'T') || !timeOf(text + 11, length - 11, time)))
            return TIsoForm::Invalid;
        // Days since 1899-12-30 (Julian day 2415019), the fraction the time of day.
        double value = double(day - 2415019);
        // Before the epoch the whole part is negative and the time is subtracted: two days after
        // it at noon gives 2.5, one day before it at 06:00 gives -1.25.
        value += (value >= 0 ? 1 : -1) * (time.ms / 86400000.0);
        std::memcpy(out, &value, sizeof value);
        // A date without a time is never Canonical, because the date-time format always writes a
        // time; with a time, 'T' instead of a blank yields at most Other.
        return withTime ? formOf(time, 11, length, text[10] == ' ') : TIsoForm::Other;
    }
    default:
        // Only date, time and date-time types are read here.
        return TIsoForm::Invalid;
    }
}

int SignificantDigits(QStringView number) {
    // Returned for anything that is not a plain decimal, so it exceeds kExactDecimalDigits.
    constexpr int kNoNumber = 1000;
    int first = -1, last = -1, count = 0;
    qsizetype i = 0;
    if (i < number.size() && (number[i] == u'-' || number[i] == u'+')) ++i;
    bool point = false, any = false;
    for (; i < number.size(); ++i) {
        const QChar c = number[i];
        // Only one decimal point is allowed; a second one falls to the non-number case.
        if (c == u'.' && !point) {
            point = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            any = true;
            if (c != u'0') {
                if (first < 0) first = count;
                last = count;
            }
            ++count;
        } else if ((c == u'e' || c == u'E') && any) {
            break; // the exponent only moves the point
        } else {
            return kNoNumber;
        }
    }
    if (!any) return kNoNumber;
    // Leading and trailing zeros are not counted: in "0.0120" first is 2 and last is 3 among the
    // digit positions, giving 2. All zeros, as in "0.00", give 1.
    return first < 0 ? 1 : last - first + 1;
}

QVariant NativeToSql(TFieldType type, const char* native, TDriverKind driver) {
    return VariantToSql(type, NativeToVariant(type, native), driver);
}

QVariant VariantToSql(TFieldType type, const QVariant& value, TDriverKind driver) {
    // Null and invalid values bind as a null string variant.
    if (!value.isValid() || value.isNull()) return QVariant(QMetaType(QMetaType::QString));
    switch (type) {
    case ftDate:
        return value.toDate().toString(kDateFormat);
    case ftTime:
        return value.toTime().toString(kTimeFormat);
    case ftDateTime: {
        // A plain date becomes midnight UTC. The date and time are then reattached as UTC, so
        // toString writes them as given, with no zone shift.
        QDateTime dt = value.typeId() == QMetaType::QDate
                           ? QDateTime(value.toDate(), QTime(0, 0), Qt::UTC)
                           : value.toDateTime();
        return QDateTime(dt.date(), dt.time(), Qt::UTC).toString(kDateTimeFormat);
    }
    case ftBoolean:
        // SQLite receives 1 or 0 as integers; other drivers receive the bool.
        if (driver == TDriverKind::SQLite) return value.toBool() ? 1 : 0;
        return value.toBool();
    case ftString:
    case ftMemo:
        return value.toString();
    case ftFloat:
    case ftCurrency:
        if (driver == TDriverKind::PostgreSQL) {
            bool ok = false;
            const double d = value.toDouble(&ok);
            // The shortest round-trip text is sent, e.g. 0.1 as "0.1"; a value that does not
            // convert to double goes through unchanged.
            if (ok) return QString::number(d, 'g', QLocale::FloatingPointShortest);
        }
        return value;
    default:
        return value;
    }
}

TNativeFit SqlToNative(TFieldType type, int size, const QVariant& value, char* native,
                       TDriverKind driver) {
    const int kind = value.typeId();
    auto converted = [&](bool ok) { return ok ? TNativeFit::Exact : TNativeFit::None; };
    switch (type) {
    case ftString: {
        const QByteArray text = value.toString().toUtf8();
        // StoreNativeText decides the fit of the UTF-8 text against the field size.
        return StoreNativeText(native, text.constData(), text.size(), size);
    }
    case ftDate:
    case ftTime:
    case ftDateTime: {
        // Values already typed as dates or times are converted directly; anything else is read as
        // ISO text.
        if (kind == QMetaType::QDate || kind == QMetaType::QTime || kind == QMetaType::QDateTime)
            return converted(VariantToNative(type, size, value, native));
        const QByteArray text = value.toString().toUtf8();
        switch (IsoTextToNative(type, text.constData(), int(text.size()), native)) {
        case TIsoForm::Invalid:
            return TNativeFit::None;
        case TIsoForm::Canonical:
            return TNativeFit::Exact;
        case TIsoForm::Other:
            // SQLite compares the stored text, so a value spelled other than the written form is
            // only Nearest there; PostgreSQL compares values, so the same spelling is Exact.
            return driver == TDriverKind::SQLite ? TNativeFit::Nearest : TNativeFit::Exact;
        case TIsoForm::Finer:
            return TNativeFit::Nearest;
        }
        return TNativeFit::None;
    }
    case ftBoolean:
        // Text is true only for "1", "t" or "true" in any case; any other text stores false.
        if (kind == QMetaType::QString) {
            const QString s = value.toString().toLower();
            return converted(
                VariantToNative(type, size, s == "1" || s == "t" || s == "true", native));
        }
        // A non-bool value must convert to an integer that IntegerFitsType accepts for the field
        // type before its truth value is stored.
        if (kind != QMetaType::Bool) {
            bool ok = false;
            const qint64 n = value.toLongLong(&ok);
            if (!ok || !IntegerFitsType(type, n)) return TNativeFit::None;
        }
        return converted(VariantToNative(type, size, value.toBool(), native));
    case ftFloat:
    case ftCurrency:
        if (kind == QMetaType::QString) {
            // The engine's text of the number (PostgreSQL's NUMERIC and
            // floating-point columns are read so).
            const QString text = value.toString();
            bool ok = false;
            const double d = text.toDouble(&ok);
            if (!ok || !VariantToNative(type, size, d, native)) return TNativeFit::None;
            // Up to 15 significant digits the double stands exactly for the text: "0.1" is Exact,
            // while "0.12345678901234567" (17 digits) is Nearest.
            return SignificantDigits(text) <= kExactDecimalDigits ? TNativeFit::Exact
                                                                  : TNativeFit::Nearest;
        }
        return converted(VariantToNative(type, size, value, native));
    case ftSmallint:
    case ftWord:
    case ftInteger:
    case ftAutoInc:
    case ftLargeint: {
        // SQLite keeps text, blobs and fractions against an integer column.
        if (kind == QMetaType::QString || kind == QMetaType::QByteArray) return TNativeFit::None;
        bool ok = false;
        qint64 n = 0;
        if (kind == QMetaType::Double || kind == QMetaType::Float) {
            const double d = value.toDouble();
            // A double must be integral and below 9.2e18 in magnitude so the cast to qint64 stays
            // in range: 3.0 gives 3, while 3.5 fails.
            ok = d == std::trunc(d) && std::fabs(d) < 9.2e18;
            n = ok ? qint64(d) : 0;
        } else {
            n = value.toLongLong(&ok);
        }
        // The integer must also pass IntegerFitsType for the field's own type.
        if (!ok || !IntegerFitsType(type, n)) return TNativeFit::None;
        return converted(VariantToNative(type, size, n, native));
    }
    default:
        return converted(VariantToNative(type, size, value, native));
    }
}

} // namespace nuv
