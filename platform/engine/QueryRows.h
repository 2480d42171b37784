#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

namespace nuv {

class TDatabase;

// Where the rows of a query's result come from, read forward.
class TQueryRows {
public:
    virtual ~TQueryRows() = default;

    // The result's columns: names and, on PostgreSQL, the type codes and
    // sizes (QSqlField::typeID(), length(), precision()). Known once the
    // first rows were asked for.
    virtual QSqlRecord Record() const = 0;
    // Appends up to count rows (every remaining row when count < 0) to rows;
    // true when the result has no more rows. Raises EDatabaseError with the
    // engine's message.
    virtual bool Read(int count, std::vector<QVariantList>& rows) = 0;
};

// The statement run through the Qt driver (sql has "?" placeholders bound in
// order to values): SQLite steps it as rows are read, PostgreSQL receives the
// whole result at once. Raises EDatabaseError with the engine's message, or
// "No SQL statement available" for a statement that returns no rows (which
// has run by then).
std::unique_ptr<TQueryRows> RunQtQuery(TDatabase* db, const QString& sql,
                                       const QVariantList& values);

} // namespace nuv
