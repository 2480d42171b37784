#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The texts of dates and times when no display format is set, and the texts
// accepted back: ISO order, so that a text means the same on every machine.
//   date       2024-03-05            (also 2024-3-5)
//   time       14:30:00, 14:30:00.250 when there are milliseconds (also 14:30)
//   date-time  date and time separated by a blank or 'T'; a date alone is midnight
namespace nuv {

QString DateText(const QDate& date);
QString TimeText(const QTime& time);
QString DateTimeText(const QDateTime& dateTime);

// Each parser first tries format (a QDate/QTime/QDateTime format string)
// when it is not empty, then the texts above. Nothing for an unreadable text.
std::optional<QDate> ParseDateText(const QString& text, const QString& format = QString());
std::optional<QTime> ParseTimeText(const QString& text, const QString& format = QString());
std::optional<QDateTime> ParseDateTimeText(const QString& text, const QString& format = QString());

} // namespace nuv
