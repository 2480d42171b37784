/*
 * Gives a table's catalogue data, asking the dialect for it only when no entry is kept under the
 * name asked for. On SQLite each call first compares the schema version and drops every entry when
 * it has changed. Other drivers depend on Forget and Clear being called.
 */
#include "platform/engine/SchemaCache.h"

#include "platform/engine/Database.h"
#include "platform/engine/SqlDialect.h"
#include "platform/engine/SqliteHandle.h"

namespace nuv {

std::shared_ptr<const TTableSchema> TSchemaCache::Table(const QSqlDatabase& db,
                                                        const TSqlDialect& dialect,
                                                        TDriverKind driver, const QString& name) {
    if (driver == TDriverKind::SQLite) {
        const qint64 version = SqliteSchemaVersion(db);
        if (version != version_) {
            tables_.clear();
            version_ = version;
        }
    }
    // A hit returns the shared entry without any catalogue statement.
    if (auto it = tables_.constFind(name); it != tables_.constEnd()) return it.value();

    // Counted before reading, so a failed read of a missing table still counts.
    ++reads_;
    auto schema = std::make_shared<TTableSchema>();
    schema->StoredName = dialect.StoredTableName(db, name);
    // Reading the columns of a missing table raises the error naming it.
    dialect.ReadColumns(db, schema->StoredName.isEmpty() ? name : schema->StoredName,
                        schema->Columns);
    dialect.ReadIndexes(db, schema->StoredName, schema->Indexes);
    schema->Indexes.Updated = true;
    schema->PrimaryKey = dialect.PrimaryKey(db, schema->StoredName);
    schema->CodePointOrdered = dialect.CodePointOrderedColumns(db, schema->StoredName);
    // Stored only after every read has succeeded; an exception leaves the map unchanged.
    tables_.insert(name, schema);
    return schema;
}

void TSchemaCache::Forget(const QString& storedName) {
    // Case-insensitive match on the stored name, so every name that entry was asked under goes.
    tables_.removeIf([&](const auto& entry) {
        return entry.value()->StoredName.compare(storedName, Qt::CaseInsensitive) == 0;
    });
}

void TSchemaCache::Clear() {
    tables_.clear();
    // Resetting the version keeps the next SQLite call from trusting an older version.
    version_ = -1;
}

} // namespace nuv
