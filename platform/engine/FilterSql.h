#pragma once

#include "platform/db/DBTypes.h"
#include "platform/db/FilterExpression.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace nuv {

enum class TDriverKind;

// A filter text the engine can evaluate: an SQL condition with its bound
// values, selecting exactly the records the dataset's own evaluation
// accepts (Null compares false, `not` negates that, empty text is Null,
// literals are read in the field's type).
struct TFilterSql {
    QString Condition;
    QVariantList Values;
};

// The quoted column and type of a field name; an empty column when the
// engine does not hold the field (a calculated one). CodePointOrder: on
// PostgreSQL, the column's collation orders text by code point ("C"), so
// comparisons need no collation of their own and its indexes serve them.
struct TFilterColumn {
    QString Sql;
    TFieldType Type = ftUnknown;
    bool CodePointOrder = false;
};
using TFilterColumnResolver = std::function<TFilterColumn(const QString& name)>;

// Translates a filter text; false when some part of it has no exact SQL
// form on the engine, or the text is too long or deeply nested for it (the
// dataset then evaluates the text itself). Raises for a malformed text, as
// the dataset would.
bool FilterToSql(const QString& text, TFilterOptions options, TDriverKind driver,
                 const TFilterColumnResolver& resolve, TFilterSql& result);

// For a text FilterToSql declines: a condition every record the text
// accepts meets (of its "and"ed parts, those with an exact form, and
// case-insensitive prefixes the engine cannot fold, widened to what an
// index answers), for the dataset to evaluate the text on fewer records.
// false when the text has no such prefix.
bool FilterSupersetToSql(const QString& text, TFilterOptions options, TDriverKind driver,
                         const TFilterColumnResolver& resolve, TFilterSql& result);

} // namespace nuv
