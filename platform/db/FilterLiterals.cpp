/*
 * Reads filter operands as typed values: numbers, calendar moments, times of day and booleans.
 * Each reader returns nullopt when the operand has the wrong kind or its text does not parse. Date
 * and time texts are matched against fixed regular expressions in two private helpers, and the
 * results are packed into a Moment as Julian day plus millisecond of the day. IsPrefixLiteral
 * separately decides whether an equality against a string ending in '*' is a prefix match.
 */
#include "platform/db/FilterLiterals.h"

#include <QRegularExpression>

namespace nuv::filter {

namespace {

std::optional<QDate> parseDate(const QString& text) {
    struct Pattern {
        QRegularExpression expression;
        int year, month, day; // capture numbers
    };
    // The three integers name the captures holding year, month and day. "2020-05-01" is
    // year-month-day, "5/1/2020" is month/day/year and "1.5.2020" is day.month.year.
    static const Pattern patterns[] = {
        {QRegularExpression(QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})$)")), 1, 2, 3},
        {QRegularExpression(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})$)")), 3, 1, 2},
        {QRegularExpression(QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})\.(\d{4})$)")), 3, 2, 1},
    };
    for (const Pattern& pattern : patterns) {
        const QRegularExpressionMatch match = pattern.expression.match(text);
        if (!match.hasMatch()) continue;
        const QDate date(match.captured(pattern.year).toInt(),
                         match.captured(pattern.month).toInt(),
                         match.captured(pattern.day).toInt());
        // The first pattern whose shape matches decides. An impossible date such as "2020-02-30"
        // fails outright rather than trying the next pattern.
        if (date.isValid()) return date;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QTime> parseTime(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    // Padding on the right makes ".25" count as 250 ms rather than 25. A missing fraction pads to
    // "000" and a missing seconds capture reads as 0, so "14:30" is 14:30:00.000.
    const QString fraction = match.captured(4);
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt(), fraction.leftJustified(3, u'0').toInt());
    // The pattern only limits digit counts, so "25:00" or "14:75" reach here and are rejected by
    // QTime.
    if (!time.isValid()) return std::nullopt;
    return time;
}

} // namespace

std::optional<Number> NumberLiteral(const Operand& literal) {
    if (literal.kind == Operand::Kind::Number)
        return Number{literal.isInteger, literal.integer, literal.number};
    if (literal.kind != Operand::Kind::String) return std::nullopt;
    Number number;
    const QString text = literal.text.trimmed();
    number.integer = text.toLongLong(&number.isInteger);
    bool ok = number.isInteger;
    number.value = number.isInteger ? double(number.integer) : text.toDouble(&ok);
    if (!ok) return std::nullopt;
    return number;
}

Moment MomentOf(const QDate& date, const QTime& time) {
    return {date.toJulianDay(), time.msecsSinceStartOfDay()};
}

std::optional<Moment> CalendarLiteral(const Operand& literal) {
    if (literal.kind != Operand::Kind::String) return std::nullopt;
    const QString text = literal.text.trimmed();
    // The date and time are split at the first space, otherwise at a 'T', so "2020-05-01T14:30"
    // works too.
    qsizetype split = text.indexOf(u' ');
    if (split < 0) split = text.indexOf(u'T');
    const std::optional<QDate> date = parseDate(split < 0 ? text : text.left(split));
    if (!date) return std::nullopt;
    // A date alone becomes midnight through MomentOf's default time.
    if (split < 0) return MomentOf(*date);
    const std::optional<QTime> time = parseTime(text.mid(split + 1).trimmed());
    if (!time) return std::nullopt;
    return MomentOf(*date, *time);
}

std::optional<Moment> TimeLiteral(const Operand& literal) {
    if (literal.kind != Operand::Kind::String) return std::nullopt;
    const std::optional<QTime> time = parseTime(literal.text.trimmed());
    if (!time) return std::nullopt;
    return Moment{0, time->msecsSinceStartOfDay()};
}

std::optional<bool> BooleanLiteral(const Operand& literal) {
    if (literal.kind == Operand::Kind::Boolean) return literal.boolean;
    if (literal.kind == Operand::Kind::String) {
        const QString text = literal.text.trimmed();
        if (text.compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0) return true;
        if (text.compare(QLatin1StringView("false"), Qt::CaseInsensitive) == 0) return false;
    }
    return std::nullopt;
}

bool IsPrefixLiteral(CompareOp op, const Operand& literal, bool partialCompare) {
    // The untrimmed text is checked, so a trailing space after '*' means an exact comparison.
    return op == CompareOp::Equal && literal.kind == Operand::Kind::String && partialCompare &&
           literal.text.endsWith(u'*');
}

} // namespace nuv::filter
