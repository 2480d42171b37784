#pragma once

#include "platform/db/FilterParser.h"

#include <QDate>
#include <QTime>
#include <optional>

// How filter literals are read as values of a field's type. The dataset's
// evaluation and the engine's SQL translation both read them here, so they
// cannot disagree about what a literal means.
namespace nuv::filter {

// A number literal, or a string literal holding a number: integers exactly,
// anything else as a double (which may be infinite or NaN).
struct Number {
    bool isInteger = false;
    qint64 integer = 0;
    double value = 0;
};
std::optional<Number> NumberLiteral(const Operand& literal);

// A date, date-time or time of day as (day, millisecond of the day); a time
// of day alone has day 0. Kept as a pair so no date, however far off,
// overflows a single count.
struct Moment {
    qint64 day = 0;
    int msecs = 0;
    friend bool operator<(const Moment& a, const Moment& b) {
        return a.day < b.day || (a.day == b.day && a.msecs < b.msecs);
    }
    QDate Date() const { return QDate::fromJulianDay(day); }
    QTime Time() const { return QTime::fromMSecsSinceStartOfDay(msecs); }
};
Moment MomentOf(const QDate& date, const QTime& time = QTime(0, 0));

// A string literal holding a date ("2020-05-01", "5/1/2020", "1.5.2020"),
// optionally followed by a time ("2020-05-01 14:30").
std::optional<Moment> CalendarLiteral(const Operand& literal);
// A string literal holding a time of day ("14:30", "14:30:05.250").
std::optional<Moment> TimeLiteral(const Operand& literal);
// true or false, written as a word or as a string.
std::optional<bool> BooleanLiteral(const Operand& literal);

// Whether a prefix comparison is meant: "= 'abc*'" unless partial
// comparison is switched off.
bool IsPrefixLiteral(CompareOp op, const Operand& literal, bool partialCompare);

} // namespace nuv::filter
