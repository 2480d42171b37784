#pragma once

#include "platform/db/FilterExpression.h"
#include "platform/db/FilterLiterals.h"
#include "platform/engine/FilterSql.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace nuv {

// A piece of SQL and the values its marks bind, in order.
struct TSqlPart {
    QString text;
    QVariantList values;
};

// ASCII without k and s: lowering ASCII letters (the engines' folding)
// then folds the text as Qt does, as nothing else folds to those letters.
bool FoldsAsTheEngineDoes(const QString& text);

// The SQL of the single conditions of a filter (a comparison, a null test, a
// Boolean field) on one engine. A part is true exactly for the records the
// dataset's evaluation accepts and false or Null for the others; nullopt
// when a condition has no such form on the engine. Compound parts come
// parenthesised.
class TFilterTerms {
public:
    TFilterTerms(TDriverKind driver, TFilterOptions options);

    TFilterOptions Options() const { return options_; }
    static TSqlPart Constant(bool value);
    std::optional<TSqlPart> IsNull(const TFilterColumn& column, bool negated) const;
    std::optional<TSqlPart> IsTrue(const TFilterColumn& column) const;
    std::optional<TSqlPart> WithLiteral(const TFilterColumn& column, filter::CompareOp op,
                                        const filter::Operand& literal) const;
    std::optional<TSqlPart> WithColumn(const TFilterColumn& left, filter::CompareOp op,
                                       const TFilterColumn& right) const;
    // For "column >= from and column <= through" where through is from +
    // HighestTextCharacter() (the texts that begin with from): a condition
    // those texts all meet that a case-insensitive index answers, to be
    // joined to the two. nullopt when there is none.
    std::optional<TSqlPart> PrefixRangeHint(const TFilterColumn& column, const QString& from,
                                            const QString& through) const;
    // For a case-insensitive prefix the engine's folding misses (a letter
    // outside ASCII, k or s): a condition every text that begins with it
    // meets, which a case-insensitive index answers; exact (set when given)
    // when it selects those texts alone. throughHighest: the texts from
    // prefix up to prefix + HighestTextCharacter() instead. nullopt when
    // there is none.
    std::optional<TSqlPart> CaseInsensitivePrefixSuperset(const TFilterColumn& column,
                                                          const QString& prefix,
                                                          bool* exact = nullptr,
                                                          bool throughHighest = false) const;
    // One range holding those of CaseInsensitivePrefixSuperset, which an
    // index seeks in its order (the forms' "or" would be gathered and
    // sorted).
    std::optional<TSqlPart> CaseInsensitivePrefixBounds(const TFilterColumn& column,
                                                        const QString& prefix) const;

private:
    // Numbers (FilterSqlTerms.cpp).
    std::optional<TSqlPart> NumberWithLiteral(const TFilterColumn& column, filter::CompareOp op,
                                              const filter::Number& number) const;
    TSqlPart NumbersCompared(const TFilterColumn& left, filter::CompareOp op,
                             const TFilterColumn& right) const;
    QString AsDouble(const TFilterColumn& column) const;
    // Text (FilterSqlText.cpp).
    std::optional<QStringList> SpeltForms(const QString& prefix, bool& whole) const;
    std::optional<TSqlPart> TextWithLiteral(const TFilterColumn& column, filter::CompareOp op,
                                            const filter::Operand& literal) const;
    std::optional<TSqlPart> CaseInsensitiveText(const TFilterColumn& column, filter::CompareOp op,
                                                const QString& text, bool prefix) const;
    std::optional<TSqlPart> TextsCompared(const TFilterColumn& left, filter::CompareOp op,
                                          const TFilterColumn& right) const;
    // The column for comparisons by code point.
    QString CodePointOrdered(const TFilterColumn& column) const;
    // PostgreSQL: the column with its ASCII letters lowered, nothing else.
    QString AsciiLowered(const TFilterColumn& column) const;
    // The texts whose ASCII letters, lowered, begin with prefix lowered the
    // same way, as the engine's case-insensitive index holds them (SQLite's
    // NOCASE, PostgreSQL's lower(column) on a column ordered by code point);
    // nullopt when no such index can exist.
    std::optional<TSqlPart> PrefixHint(const TFilterColumn& column, const QString& prefix) const;
    // Dates and times (FilterSqlCalendar.cpp).
    std::optional<TSqlPart> MomentWithLiteral(const TFilterColumn& column, filter::CompareOp op,
                                              const filter::Operand& literal) const;
    std::optional<TSqlPart> MomentsCompared(const TFilterColumn& left, filter::CompareOp op,
                                            const TFilterColumn& right) const;
    TSqlPart SqliteDateRange(const QString& column, filter::CompareOp op, const QString& day) const;

    // A value bound for a comparison; typed on PostgreSQL, whose own guess
    // from the column (an int4 for an integer column) would round 1.5 or
    // overflow on a large number.
    QString Mark(const char* postgresType) const;

    bool sqlite_;
    TFilterOptions options_;
};

namespace filtersql {

enum class ColumnKind { Integer, Float, Text, Boolean, Date, Time, DateTime, Other };
ColumnKind KindOf(TFieldType type);

const char* Operator(filter::CompareOp op);
// "left op right".
QString Compared(const QString& left, filter::CompareOp op, const QString& right);

// On SQLite, whether a date, time or date-time column's value is text the
// engine reads as one (anything else reads as Null).
QString SqliteReadable(const QString& column, TFieldType type);

} // namespace filtersql

} // namespace nuv
