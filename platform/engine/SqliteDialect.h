#pragma once

#include "platform/engine/SqlDialect.h"

namespace nuv {

// SQLite keeps a column's declared type as written, so every field type has
// a declared type of its own and comes back unchanged.
class TSqliteDialect final : public TSqlDialect {
public:
    bool TableExists(const QSqlDatabase& db, const QString& table) const override;
    QString StoredTableName(const QSqlDatabase& db, const QString& table) const override;
    void ReadColumns(const QSqlDatabase& db, const QString& table, TFieldDefs& defs) const override;
    void ReadIndexes(const QSqlDatabase& db, const QString& table, TIndexDefs& defs) const override;
    QStringList PrimaryKey(const QSqlDatabase& db, const QString& table) const override;
    // Every column: the engine's filters compare SQLite's text as it is
    // (declared collations are not read).
    QStringList CodePointOrderedColumns(const QSqlDatabase& db,
                                        const QString& table) const override;

    QString DeclaredType(const TFieldDef& def) const override;

    QStringList CreateTableStatements(const QString& table, const TFieldDefs& fields,
                                      const TIndexDefs& indexes) const override;
    QString CreateIndexStatement(const QString& table, const TIndexDef& index,
                                 const TFieldDefs& fields) const override;

    QString RowIdColumn() const override { return QStringLiteral("rowid"); }
    QString NullSafeEquals(const QString& quotedColumn, const QString& parameter) const override;
    QString NullsFirst() const override { return {}; }

private:
    // The stored name of an existing table; raises when there is none.
    QString ExistingTable(const QSqlDatabase& db, const QString& table) const;
};

} // namespace nuv
