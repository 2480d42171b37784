#pragma once

#include <QObject>
#include <QString>

// The SQL text of a dataset and its "order by" clause. Texts built here take
// field names from the program, never values from the user.
namespace nuv {

// name in double quotes, an embedded double quote doubled.
QString QuoteSqlName(QString name);

// The "SQL" lines of the dataset (each followed by CR LF), else its
// "CommandText"; empty for nullptr or a dataset with neither.
QString GetSQLText(const QObject* dataSet);
// Makes text the dataset's "SQL" (one item) or "CommandText". A component
// with neither keeps its text, the message SSQLPropertyAbsent is shown and
// the result is false; also false for nullptr.
bool SetSQLText(QObject* component, const QString& text);

// Position (from 1) of the order-by clause, 0 when there is none: with
// returnStart the position of "order", else the one just after "by". An
// "order" inside a quoted string or name does not count; one inside a
// longer word does.
int FindOrderBy(const QString& sql, bool returnStart);
// The ";"-list of the first word of each item of the order-by clause
// ("Name desc, Sex" gives "Name;Sex"). A double-quoted name is taken whole
// without its quotes; a ";" ends the clause.
QString GetOrderByFields(const QString& sql);
// sql with its order-by clause (and everything after it) replaced by one
// for the ";"-list fields, each double-quoted with quote; an empty list
// removes the clause.
QString ReplaceOrderBy(const QString& sql, const QString& fields, bool quote);

} // namespace nuv
