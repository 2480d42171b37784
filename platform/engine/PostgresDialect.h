#pragma once

#include "platform/engine/SqlDialect.h"

namespace nuv {

// PostgreSQL reports its own canonical type names, so the field types it
// cannot tell apart (word, graphic) carry a column comment "nuv:WORD",
// "nuv:GRAPHIC".
//
// The engine creates tables, columns and indexes with lower-case names
// (quoted all the same): PostgreSQL folds unquoted names in SQL texts to
// lower case, so user SQL finds "People" and "Name" written in any case.
class TPostgresDialect final : public TSqlDialect {
public:
    bool TableExists(const QSqlDatabase& db, const QString& table) const override;
    QString StoredTableName(const QSqlDatabase& db, const QString& table) const override;
    void ReadColumns(const QSqlDatabase& db, const QString& table, TFieldDefs& defs) const override;
    void ReadIndexes(const QSqlDatabase& db, const QString& table, TIndexDefs& defs) const override;
    QStringList PrimaryKey(const QSqlDatabase& db, const QString& table) const override;
    // Columns of the "C" or "POSIX" collation of the libc provider, also as
    // the database's default.
    QStringList CodePointOrderedColumns(const QSqlDatabase& db,
                                        const QString& table) const override;

    QString DeclaredType(const TFieldDef& def) const override;

    QStringList CreateTableStatements(const QString& table, const TFieldDefs& fields,
                                      const TIndexDefs& indexes) const override;
    QString CreateIndexStatement(const QString& table, const TIndexDef& index,
                                 const TFieldDefs& fields) const override;

    QString RowIdColumn() const override { return {}; }
    QString NullSafeEquals(const QString& quotedColumn, const QString& parameter) const override;
    QString NullsFirst() const override { return QStringLiteral(" NULLS FIRST"); }

private:
    struct TableRef {
        qint64 Oid = 0;
        QString Name;
    };
    TableRef FindTable(const QSqlDatabase& db, const QString& table) const;
    TableRef ExistingTable(const QSqlDatabase& db, const QString& table) const;
};

} // namespace nuv
