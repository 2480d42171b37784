/*
 * Translates single filter conditions on columns into SQL fragments with their bound values, for
 * SQLite or PostgreSQL, so the engine accepts the same records as the dataset's own evaluation.
 * KindOf sorts field types into kinds that WithLiteral and WithColumn switch on. Numbers go to
 * NumberWithLiteral or NumbersCompared, and text, Boolean and moment conditions go to their own
 * helpers. Compared joins the operands with Operator's text. The driver chosen in the constructor
 * (sqlite_) decides on every call whether values are bound as plain marks or typed casts, and how
 * Boolean and date columns are tested. A nullopt result means no matching SQL exists, and the
 * condition stays with the dataset.
 */
#include "platform/engine/FilterSqlTerms.h"

#include "platform/engine/Database.h"

#include <cmath>

namespace nuv {

using filter::CompareOp;
using filter::Operand;

namespace filtersql {

// Field types not listed fall to Other, which IsNull, WithLiteral and WithColumn answer with
// nullopt.
ColumnKind KindOf(TFieldType type) {
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
        return ColumnKind::Integer;
    case ftFloat:
    case ftCurrency:
        return ColumnKind::Float;
    case ftString:
        return ColumnKind::Text;
    case ftBoolean:
        return ColumnKind::Boolean;
    case ftDate:
        return ColumnKind::Date;
    case ftTime:
        return ColumnKind::Time;
    case ftDateTime:
        return ColumnKind::DateTime;
    default:
        return ColumnKind::Other;
    }
}

const char* Operator(CompareOp op) {
    switch (op) {
    case CompareOp::Equal:
        return "=";
    case CompareOp::NotEqual:
        return "<>";
    case CompareOp::Less:
        return "<";
    case CompareOp::Greater:
        return ">";
    case CompareOp::LessEqual:
        return "<=";
    case CompareOp::GreaterEqual:
        return ">=";
    }
    // Reached only for an operator value the switch does not name; it falls back to equality.
    return "=";
}

QString Compared(const QString& left, CompareOp op, const QString& right) {
    return left + ' ' + QLatin1StringView(Operator(op)) + ' ' + right;
}

} // namespace filtersql

using namespace filtersql;

TFilterTerms::TFilterTerms(TDriverKind driver, TFilterOptions options)
    : sqlite_(driver == TDriverKind::SQLite), options_(options) {}

TSqlPart TFilterTerms::Constant(bool value) {
    // A constant condition with no bound values, so it can stand anywhere a term can, for example
    // when a literal rules out every record.
    return {value ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0"), {}};
}

QString TFilterTerms::Mark(const char* postgresType) const {
    // For example, Mark("BIGINT") gives "?" on SQLite and "CAST(? AS BIGINT)" on PostgreSQL.
    return sqlite_ ? QStringLiteral("?")
                   : QStringLiteral("CAST(? AS %1)").arg(QLatin1StringView(postgresType));
}

std::optional<TSqlPart> TFilterTerms::IsNull(const TFilterColumn& column, bool negated) const {
    const QString& c = column.Sql;
    switch (KindOf(column.Type)) {
    case ColumnKind::Other:
        return std::nullopt;
    case ColumnKind::Text:
        // Empty text is Null to the dataset.
        return TSqlPart{negated ? "(" + c + " IS NOT NULL AND " + c + " <> '')"
                                : "(" + c + " IS NULL OR " + c + " = '')",
                        {}};
    case ColumnKind::Date:
    case ColumnKind::Time:
    case ColumnKind::DateTime:
        // On SQLite a moment column may hold text the engine cannot read, which the dataset sees
        // as Null. "Not null" therefore means readable, and "null" means Null or unreadable.
        if (sqlite_) {
            const QString readable = SqliteReadable(c, column.Type);
            return TSqlPart{negated ? readable : "(" + c + " IS NULL OR NOT " + readable + ")", {}};
        }
        break;
    default:
        break;
    }
    // The other kinds, and moments on PostgreSQL, use a plain Null test.
    return TSqlPart{"(" + c + (negated ? " IS NOT NULL)" : " IS NULL)"), {}};
}

std::optional<TSqlPart> TFilterTerms::IsTrue(const TFilterColumn& column) const {
    if (column.Type != ftBoolean) return std::nullopt;
    // SQLite holds Booleans as integers, so any nonzero value counts as true.
    return TSqlPart{sqlite_ ? "(" + column.Sql + " <> 0)" : column.Sql, {}};
}

std::optional<TSqlPart> TFilterTerms::WithLiteral(const TFilterColumn& column, CompareOp op,
                                                  const Operand& literal) const {
    switch (KindOf(column.Type)) {
    case ColumnKind::Integer:
    case ColumnKind::Float: {
        const std::optional<filter::Number> number = filter::NumberLiteral(literal);
        if (!number) return std::nullopt;
        return NumberWithLiteral(column, op, *number);
    }
    case ColumnKind::Text:
        return TextWithLiteral(column, op, literal);
    case ColumnKind::Boolean: {
        const std::optional<bool> value = filter::BooleanLiteral(literal);
        if (!value) return std::nullopt;
        // Compares the normalised 0 or 1 of the column with the literal bound as an int; for
        // example, true binds 1.
        if (sqlite_)
            return TSqlPart{"(" + Compared("(" + column.Sql + " <> 0)", op, "?") + ")",
                            {int(*value)}};
        return TSqlPart{Compared(column.Sql, op, Mark("BOOLEAN")), {*value}};
    }
    case ColumnKind::Date:
    case ColumnKind::Time:
    case ColumnKind::DateTime:
        return MomentWithLiteral(column, op, literal);
    case ColumnKind::Other:
        break;
    }
    return std::nullopt;
}

std::optional<TSqlPart> TFilterTerms::WithColumn(const TFilterColumn& left, CompareOp op,
                                                 const TFilterColumn& right) const {
    const ColumnKind a = KindOf(left.Type), b = KindOf(right.Type);
    auto isNumber = [](ColumnKind k) { return k == ColumnKind::Integer || k == ColumnKind::Float; };
    auto isMoment = [](ColumnKind k) {
        return k == ColumnKind::Date || k == ColumnKind::Time || k == ColumnKind::DateTime;
    };
    // Columns of different kinds, such as a number against a text, fall through to nullopt.
    if (isNumber(a) && isNumber(b)) return NumbersCompared(left, op, right);
    if (a == ColumnKind::Text && b == ColumnKind::Text) return TextsCompared(left, op, right);
    if (isMoment(a) && isMoment(b)) return MomentsCompared(left, op, right);
    if (a == ColumnKind::Boolean && b == ColumnKind::Boolean) {
        if (sqlite_)
            return TSqlPart{
                "(" + Compared("(" + left.Sql + " <> 0)", op, "(" + right.Sql + " <> 0)") + ")",
                {}};
        return TSqlPart{Compared(left.Sql, op, right.Sql), {}};
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Numbers

QString TFilterTerms::AsDouble(const TFilterColumn& column) const {
    // Float columns already compare as doubles; integer and currency columns are cast.
    if (column.Type == ftFloat) return column.Sql;
    return "CAST(" + column.Sql + (sqlite_ ? " AS REAL)" : " AS DOUBLE PRECISION)");
}

// The dataset compares an integer field with an integer literal exactly and
// with any other number as doubles; a float field always as doubles.
std::optional<TSqlPart> TFilterTerms::NumberWithLiteral(const TFilterColumn& column, CompareOp op,
                                                        const filter::Number& number) const {
    auto integer = [&](CompareOp o, qint64 value) {
        return TSqlPart{Compared(column.Sql, o, Mark("BIGINT")), {value}};
    };
    auto asDoubles = [&](double value) {
        return TSqlPart{Compared(AsDouble(column), op, Mark("DOUBLE PRECISION")), {value}};
    };
    const double x = number.value;
    if (KindOf(column.Type) != ColumnKind::Integer) {
        if (std::isnan(x)) return std::nullopt; // compares "equal" to everything there
        return asDoubles(x);
    }
    // An integral literal compares exactly against the column, bound as BIGINT.
    if (number.isInteger) return integer(op, number.integer);
    if (std::isnan(x)) return std::nullopt;
    // Below 2^53 every integer is a double and no larger one rounds down to
    // the number, so the comparison is one of integers.
    constexpr double exactLimit = 9007199254740992.0;
    if (std::abs(x) < exactLimit) {
        // A fractional literal has no integer equal to it. For example, with x = 2.5, Less becomes
        // col <= 2, Greater becomes col >= 3, Equal is always false, and NotEqual holds for every
        // non-null value.
        if (x == std::floor(x)) return integer(op, qint64(x));
        switch (op) {
        case CompareOp::Equal:
            return Constant(false);
        case CompareOp::NotEqual:
            return IsNull(column, true);
        case CompareOp::Less:
        case CompareOp::LessEqual:
            return integer(CompareOp::LessEqual, qint64(std::floor(x)));
        case CompareOp::Greater:
        case CompareOp::GreaterEqual:
            return integer(CompareOp::GreaterEqual, qint64(std::ceil(x)));
        }
    }
    // Beyond 2^63 (or infinite) the number is above or below every value.
    constexpr double integerLimit = 9223372036854775808.0;
    // Every integer column value is below a huge positive x and above a huge negative one. If op
    // accepts that order, every non-null value matches, otherwise none does. For example, x = 1e19
    // with Less matches all non-null values.
    if (std::abs(x) > integerLimit)
        return Holds(op, x > 0 ? -1 : 1) ? IsNull(column, true) : Constant(false);
    // In between, the rounding of large values to doubles decides, as in
    // the dataset; both engines round as C++ does.
    return asDoubles(x);
}

TSqlPart TFilterTerms::NumbersCompared(const TFilterColumn& left, CompareOp op,
                                       const TFilterColumn& right) const {
    // Two integer columns compare exactly; a float on either side casts both sides to doubles.
    if (KindOf(left.Type) == ColumnKind::Integer && KindOf(right.Type) == ColumnKind::Integer)
        return {Compared(left.Sql, op, right.Sql), {}};
    return {Compared(AsDouble(left), op, AsDouble(right)), {}};
}

} // namespace nuv
