#pragma once

#include "platform/db/FieldDefs.h"

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <memory>

namespace nuv {

class TSqlDialect;
enum class TDriverKind;

// What opening a table needs from the catalogue: its stored name, columns,
// indexes and primary key.
struct TTableSchema {
    QString StoredName;
    TFieldDefs Columns;
    TIndexDefs Indexes;
    QStringList PrimaryKey;
    QStringList CodePointOrdered; // see TSqlDialect::CodePointOrderedColumns
};

// The catalogue reads of one database's tables, kept by table name, so that
// opening a table again (datasets are reopened and refreshed often) costs
// one cheap check instead of about ten catalogue statements.
//
// SQLite tells every change of the schema, by any connection, through
// PRAGMA schema_version, which is the check. PostgreSQL has no such counter:
// there the entries are dropped when the database connects, rolls back, runs
// DDL through the engine (CreateTable, DeleteTable, EmptyTable, ExecSQL,
// Execute), and a table's entry when its IndexDefs are updated explicitly.
// DDL another program runs on PostgreSQL is seen after one of those.
class TSchemaCache {
public:
    // The table's schema; raises EDatabaseError naming the table when it
    // does not exist (a missing table is never kept).
    std::shared_ptr<const TTableSchema> Table(const QSqlDatabase& db, const TSqlDialect& dialect,
                                              TDriverKind driver, const QString& name);
    // Drops the entries of a table (by any name it was asked for under).
    void Forget(const QString& storedName);
    void Clear();

    // Catalogue reads so far (for tests and benchmarks).
    qint64 Reads() const { return reads_; }

private:
    QHash<QString, std::shared_ptr<const TTableSchema>> tables_; // by the name asked for
    qint64 version_ = -1;
    qint64 reads_ = 0;
};

} // namespace nuv
