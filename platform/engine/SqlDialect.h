#pragma once

#include "platform/db/FieldDefs.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>

namespace nuv {

enum class TDriverKind;

// What differs between the SQL engines: quoting, declared column types,
// reading a table's columns and indexes, and the text of DDL.
class TSqlDialect {
public:
    virtual ~TSqlDialect() = default;
    static std::unique_ptr<TSqlDialect> For(TDriverKind driver);

    // Record buffers hold strings in place, so longer declared texts are
    // memos.
    static constexpr int MaxStringSize = 8192;

    // "name" with embedded quotes doubled.
    QString QuoteIdentifier(const QString& name) const;

    virtual bool TableExists(const QSqlDatabase& db, const QString& table) const = 0;
    // The table's name as the database keeps it, matched without regard to
    // case (an exact match wins); empty when there is no such table.
    virtual QString StoredTableName(const QSqlDatabase& db, const QString& table) const = 0;
    // The table's columns with their field types, taken from the declared
    // column types (SMALLINT, TEXT(40), ...). Raises EDatabaseError naming
    // the table when it does not exist.
    virtual void ReadColumns(const QSqlDatabase& db, const QString& table,
                             TFieldDefs& defs) const = 0;
    // The table's indexes: the primary key first (named after the table,
    // ixPrimary|ixUnique), then the others ordered by name; an index on an
    // expression has an empty field list and ixExpression.
    virtual void ReadIndexes(const QSqlDatabase& db, const QString& table,
                             TIndexDefs& defs) const = 0;
    // Column names of the primary key; empty when the table has none.
    virtual QStringList PrimaryKey(const QSqlDatabase& db, const QString& table) const = 0;
    // Names of the columns whose collation orders text by code point, so
    // that comparisons by code point need no collation of their own (and
    // the column's indexes serve them).
    virtual QStringList CodePointOrderedColumns(const QSqlDatabase& db,
                                                const QString& table) const = 0;

    // The declared type written for a field definition, and back.
    virtual QString DeclaredType(const TFieldDef& def) const = 0;
    // Field type and size of a declared column type; autoIncrement for
    // columns the engine numbers itself. Both engines read the declared
    // types this engine and other tools write (ParseDeclaredType).
    virtual TFieldType FieldTypeOf(const QString& declaredType, bool autoIncrement,
                                   int* size) const;

    // Statements that create the table and its indexes.
    virtual QStringList CreateTableStatements(const QString& table, const TFieldDefs& fields,
                                              const TIndexDefs& indexes) const = 0;
    // CREATE [UNIQUE] INDEX for an index other than the primary key; fields
    // are the table's columns (case-insensitive indexes treat text columns
    // only). Index names are per table here but per database in the engines,
    // so an index is stored as "table.index" and read back without the prefix.
    virtual QString CreateIndexStatement(const QString& table, const TIndexDef& index,
                                         const TFieldDefs& fields) const = 0;

    // A stable row identity the engine keeps (SQLite: "rowid"); empty when
    // the primary key must serve.
    virtual QString RowIdColumn() const = 0;
    // SQL of a null-safe equality of a column and a parameter.
    virtual QString NullSafeEquals(const QString& quotedColumn, const QString& parameter) const = 0;
    // ORDER BY suffix that puts nulls first in ascending order (as the
    // dataset compares them).
    virtual QString NullsFirst() const = 0;

protected:
    // Adds the indexes other than the primary one, ordered by name as
    // ReadIndexes reports them.
    static void AddByName(QList<TIndexDef> indexes, TIndexDefs& defs);
    // Field type and size of the declared types this engine and other tools
    // write; unknown types are strings of 255 (SQLite stores anything).
    static TFieldType ParseDeclaredType(const QString& declaredType, bool autoIncrement, int* size);
    [[noreturn]] static void RaiseNoTable(const QString& table);
    static QString StoredIndexName(const QString& table, const QString& index);
    // An index's name without the "table." prefix the engine stores.
    static QString IndexNameOf(const QString& table, const QString& storedName);
    // Checks the definitions of a new table and returns the names of the
    // primary key's fields (empty without a primary index).
    static QStringList CheckTableDefinition(const QString& table, const TFieldDefs& fields,
                                            const TIndexDefs& indexes);
    // The definitions of an index's fields, in index order; raises for an
    // empty list or an unknown field.
    static QList<const TFieldDef*> IndexFields(const QString& table, const TIndexDef& index,
                                               const TFieldDefs& fields);
    // Raises for an expression that could end the statement it is put into.
    static void CheckIndexExpression(const QString& expression);
    // Runs a query with bound values, raising EDatabaseError with the
    // engine's message on failure.
    static QSqlQuery Run(const QSqlDatabase& db, const QString& sql,
                         const QVariantList& values = {});
};

} // namespace nuv
