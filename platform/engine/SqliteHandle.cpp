/*
 * Reaches the sqlite3 handle behind a Qt connection and asks SQLite's C API what the Qt driver
 * does not expose: declared column types, schema version, change count, transaction state and file
 * path. The helper handleOrNull serves the queries that accept a closed or non-SQLite connection,
 * and handleOf serves those that raise. Every engine failure is reported through SqliteError,
 * which joins the engine's last message with the file name.
 */
#include "platform/engine/SqliteHandle.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/EngineError.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace nuv {

namespace {

const char* const kNotSqlite = "The connection is not an SQLite connection";

// nullptr for a closed or other connection.
sqlite3* handleOrNull(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The driver's QVariant carries the pointer under the type name "sqlite3*". Any other name
    // means another driver, so its data is never cast.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

sqlite3* handleOf(const QSqlDatabase& db) {
    sqlite3* connection = handleOrNull(db);
    if (!connection) throw EDatabaseError(kNotSqlite);
    return connection;
}

QString filePath(sqlite3* connection) {
    const char* file = sqlite3_db_filename(connection, "main");
    return file ? QString::fromUtf8(file) : QString();
}

} // namespace

EDatabaseError SqliteError(sqlite3* connection) {
    return EDatabaseError(
        EngineMessage(filePath(connection), QString::fromUtf8(sqlite3_errmsg(connection))));
}

QStringList SqliteDeclaredTypes(const QSqlDatabase& db, const QString& sql) {
    sqlite3* connection = handleOf(db);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &statement, nullptr) !=
        SQLITE_OK) {
        // The error is built before finalizing, so its message is read while it still describes
        // the failed prepare.
        const EDatabaseError error = SqliteError(connection);
        sqlite3_finalize(statement);
        throw error;
    }
    QStringList types;
    if (!statement) return types; // only blanks or comments
    const int count = sqlite3_column_count(statement);
    for (int i = 0; i < count; ++i) {
        const char* declared = sqlite3_column_decltype(statement, i);
        types << (declared ? QString::fromUtf8(declared) : QString());
    }
    sqlite3_finalize(statement);
    return types;
}

qint64 SqliteSchemaVersion(const QSqlDatabase& db) {
    sqlite3* connection = handleOf(db);
    sqlite3_stmt* statement = nullptr;
    // Both a failed prepare and a step that yields no row raise. On the first the statement may be
    // null, which sqlite3_finalize accepts.
    if (sqlite3_prepare_v2(connection, "PRAGMA schema_version", -1, &statement, nullptr) !=
            SQLITE_OK ||
        sqlite3_step(statement) != SQLITE_ROW) {
        const EDatabaseError error = SqliteError(connection);
        sqlite3_finalize(statement);
        throw error;
    }
    const qint64 version = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

qint64 SqliteTotalChanges(const QSqlDatabase& db) {
    return sqlite3_total_changes64(handleOf(db));
}

bool SqliteInTransaction(const QSqlDatabase& db) {
    sqlite3* connection = handleOrNull(db);
    // SQLite leaves autocommit mode while a transaction is open, so autocommit off means one is
    // open.
    return connection && !sqlite3_get_autocommit(connection);
}

QString SqliteFilePath(const QSqlDatabase& db) {
    sqlite3* connection = handleOrNull(db);
    return connection ? filePath(connection) : QString();
}

} // namespace nuv
