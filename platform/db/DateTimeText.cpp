/*
 * Writes and reads the fixed ISO-ordered date and time texts. Each parser trims the text, tries
 * the caller's format when one is given, then the fixed formats in list order, returning the first
 * valid result.
 */
#include "platform/db/DateTimeText.h"

#include <QRegularExpression>

namespace nuv {

namespace {

// Tried in order: the two-digit form first, then the one that also takes single digits.
const QStringList kDateFormats = {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy-M-d")};
// Longest first: "14:30:00.250" needs the millisecond form, while "14:30" is read only by the last
// one.
const QStringList kTimeFormats = {QStringLiteral("H:mm:ss.zzz"), QStringLiteral("H:mm:ss"),
                                  QStringLiteral("H:mm")};

} // namespace

QString DateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString TimeText(const QTime& time) {
    // Milliseconds appear only when nonzero: 14:30:00 against 14:30:00.250.
    return time.toString(time.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

QString DateTimeText(const QDateTime& dateTime) {
    return DateText(dateTime.date()) + QLatin1Char(' ') + TimeText(dateTime.time());
}

std::optional<QDate> ParseDateText(const QString& text, const QString& format) {
    const QString trimmed = text.trimmed();
    if (!format.isEmpty()) {
        QDate date = QDate::fromString(trimmed, format);
        if (date.isValid()) return date;
    }
    for (const QString& f : kDateFormats) {
        QDate date = QDate::fromString(trimmed, f);
        if (date.isValid()) return date;
    }
    return std::nullopt;
}

std::optional<QTime> ParseTimeText(const QString& text, const QString& format) {
    const QString trimmed = text.trimmed();
    if (!format.isEmpty()) {
        QTime time = QTime::fromString(trimmed, format);
        if (time.isValid()) return time;
    }
    for (const QString& f : kTimeFormats) {
        QTime time = QTime::fromString(trimmed, f);
        if (time.isValid()) return time;
    }
    return std::nullopt;
}

std::optional<QDateTime> ParseDateTimeText(const QString& text, const QString& format) {
    const QString trimmed = text.trimmed();
    if (!format.isEmpty()) {
        QDateTime dateTime = QDateTime::fromString(trimmed, format);
        if (dateTime.isValid()) return dateTime;
    }
    // The first blank or 'T' separates date from time; "2024-03-05T14:30" splits into "2024-03-05"
    // and "14:30".
    const qsizetype split = trimmed.indexOf(QRegularExpression(QStringLiteral("[ T]")));
    // The date and time parts are read with the fixed formats only; the caller's format was
    // applied to the whole text above.
    const std::optional<QDate> date = ParseDateText(split < 0 ? trimmed : trimmed.left(split));
    if (!date) return std::nullopt;
    // A date without a separator becomes midnight UTC.
    if (split < 0) return QDateTime(*date, QTime(0, 0), Qt::UTC);
    const std::optional<QTime> time = ParseTimeText(trimmed.mid(split + 1));
    if (!time) return std::nullopt;
    return QDateTime(*date, *time, Qt::UTC);
}

} // namespace nuv
