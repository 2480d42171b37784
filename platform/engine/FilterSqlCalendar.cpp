#include "platform/engine/FilterSqlTerms.h"

namespace nuv {

using filter::CompareOp;
using filter::Moment;
using filter::Operand;
using namespace filtersql;

// SQLite keeps dates and times as text: the engine writes "yyyy-MM-dd",
// "HH:mm:ss.zzz" and "yyyy-MM-dd HH:mm:ss.zzz", other programs often leave
// out the milliseconds or seconds or write a 'T'. These comparisons read
// such texts as the engine's reader does (a date is the first ten
// characters; a missing part of a time is zero), by turning them into the
// engine's own form first.

namespace {

const QString kDatePattern = QStringLiteral("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]");
const QString kTimePattern = QStringLiteral("[0-9][0-9]:[0-9][0-9]");

QString timeKey(const QString& x) {
    return "(substr(" + x + ", 1, 5) || CASE WHEN substr(" + x + ", 6, 1) = ':' THEN substr(" + x +
           ", 6, 3) || CASE WHEN substr(" + x + ", 9, 1) = '.' THEN substr(substr(" + x +
           ", 9) || '000', 1, 4) ELSE '.000' END ELSE ':00.000' END)";
}

QString dateTimeKey(const QString& c) {
    return "(substr(" + c + ", 1, 10) || ' ' || CASE WHEN length(" + c +
           ") = 10 THEN '00:00:00.000' ELSE " + timeKey("substr(" + c + ", 12)") + " END)";
}

// The column's value in the engine's form; a date beside a date-time as the
// date-time of its midnight.
QString sqliteKey(const TFilterColumn& column, bool asDateTime) {
    switch (column.Type) {
    case ftDate:
        return asDateTime ? "(substr(" + column.Sql + ", 1, 10) || ' 00:00:00.000')"
                          : "substr(" + column.Sql + ", 1, 10)";
    case ftTime:
        return timeKey(column.Sql);
    default:
        return dateTimeKey(column.Sql);
    }
}

// The text that follows every text starting with an ASCII text.
QString asciiPrefixEnd(const QString& text) {
    return text.chopped(1) + QChar(text.back().unicode() + 1);
}

QString dateText(const Moment& m) {
    return m.Date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString timeText(const Moment& m) {
    return m.Time().toString(QStringLiteral("HH:mm:ss.zzz"));
}

} // namespace

namespace filtersql {

QString SqliteReadable(const QString& column, TFieldType type) {
    switch (type) {
    case ftDate:
        return "(" + column + " GLOB '" + kDatePattern + "*')";
    case ftTime:
        return "(" + column + " GLOB '" + kTimePattern + "*')";
    default:
        return "(" + column + " GLOB '" + kDatePattern + "' OR " + column + " GLOB '" +
               kDatePattern + "[ T]" + kTimePattern + "*')";
    }
}

} // namespace filtersql

// A date column against a day, as a range of its texts, so an index serves it.
TSqlPart TFilterTerms::SqliteDateRange(const QString& column, CompareOp op,
                                       const QString& day) const {
    const QString next = asciiPrefixEnd(day);
    const QString readable = SqliteReadable(column, ftDate);
    switch (op) {
    case CompareOp::Equal:
        return {"(" + column + " >= ? AND " + column + " < ?)", {day, next}};
    case CompareOp::NotEqual:
        return {"((" + column + " < ? OR " + column + " >= ?) AND " + readable + ")", {day, next}};
    case CompareOp::Less:
        return {"(" + column + " < ? AND " + readable + ")", {day}};
    case CompareOp::LessEqual:
        return {"(" + column + " < ? AND " + readable + ")", {next}};
    case CompareOp::Greater:
        return {"(" + column + " >= ? AND " + readable + ")", {next}};
    case CompareOp::GreaterEqual:
        return {"(" + column + " >= ? AND " + readable + ")", {day}};
    }
    return Constant(false);
}

std::optional<TSqlPart> TFilterTerms::MomentWithLiteral(const TFilterColumn& column, CompareOp op,
                                                        const Operand& literal) const {
    const bool time = column.Type == ftTime;
    const std::optional<Moment> moment =
        time ? filter::TimeLiteral(literal) : filter::CalendarLiteral(literal);
    if (!moment) return std::nullopt;
    const QString& c = column.Sql;
    if (time) {
        if (sqlite_)
            return TSqlPart{"(" + SqliteReadable(c, ftTime) + " AND " +
                                Compared(timeKey(c), op, "?") + ")",
                            {timeText(*moment)}};
        return TSqlPart{Compared(c, op, Mark("TIME")), {timeText(*moment)}};
    }
    if (column.Type == ftDate) {
        // A date is the midnight of its day: against a later time of that
        // day it is below, never equal.
        if (moment->msecs != 0) {
            switch (op) {
            case CompareOp::Equal:
                return Constant(false);
            case CompareOp::NotEqual:
                return IsNull(column, true);
            case CompareOp::Less:
            case CompareOp::LessEqual:
                op = CompareOp::LessEqual;
                break;
            case CompareOp::Greater:
            case CompareOp::GreaterEqual:
                op = CompareOp::Greater;
                break;
            }
        }
        if (sqlite_) return SqliteDateRange(c, op, dateText(*moment));
        return TSqlPart{Compared(c, op, Mark("DATE")), {dateText(*moment)}};
    }
    const QString stamp = dateText(*moment) + ' ' + timeText(*moment);
    if (!sqlite_) return TSqlPart{Compared(c, op, Mark("TIMESTAMP")), {stamp}};
    // The day's range first, so an index narrows the rows the key is made for.
    const QString day = stamp.left(10);
    QString range;
    QVariant bound;
    switch (op) {
    case CompareOp::NotEqual:
        break;
    case CompareOp::Less:
    case CompareOp::LessEqual:
        range = c + " < ? AND ";
        bound = asciiPrefixEnd(day);
        break;
    default:
        range = c + " >= ? AND ";
        bound = day;
        break;
    }
    TSqlPart part{"(" + range + SqliteReadable(c, ftDateTime) + " AND " +
                      Compared(dateTimeKey(c), op, "?") + ")",
                  {}};
    if (bound.isValid()) part.values << bound;
    part.values << stamp;
    return part;
}

std::optional<TSqlPart> TFilterTerms::MomentsCompared(const TFilterColumn& left, CompareOp op,
                                                      const TFilterColumn& right) const {
    // A time of day compares only with another.
    if ((left.Type == ftTime) != (right.Type == ftTime)) return std::nullopt;
    if (!sqlite_) return TSqlPart{Compared(left.Sql, op, right.Sql), {}};
    const bool asDateTime = left.Type == ftDateTime || right.Type == ftDateTime;
    return TSqlPart{"(" + SqliteReadable(left.Sql, left.Type) + " AND " +
                        SqliteReadable(right.Sql, right.Type) + " AND " +
                        Compared(sqliteKey(left, asDateTime), op, sqliteKey(right, asDateTime)) +
                        ")",
                    {}};
}

} // namespace nuv
