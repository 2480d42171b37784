#pragma once

#include "platform/core/Exceptions.h"

#include <QSqlDatabase>
#include <QStringList>

struct sqlite3;

namespace nuv {

// What only SQLite's own API tells, asked on the handle of a Qt connection
// (QSqlDriver::handle() holds a "sqlite3*"). Raise EDatabaseError when the
// connection is not an SQLite one.

// The declared types of the result columns of a statement (empty for a
// column computed by an expression; no entries for a statement that returns
// no rows). The statement is compiled and finalized without being run.
// Raises EDatabaseError with the engine's message when sql does not compile.
QStringList SqliteDeclaredTypes(const QSqlDatabase& db, const QString& sql);

// Rows changed on the connection since it opened; a statement that leaves it
// unchanged changed nothing (SQLite's per-statement count keeps the value of
// the last data change across DDL).
qint64 SqliteTotalChanges(const QSqlDatabase& db);

// The schema's version number, which every change of a table or index by
// any connection increases (PRAGMA schema_version). Raises EDatabaseError
// with the engine's message when it cannot be read.
qint64 SqliteSchemaVersion(const QSqlDatabase& db);

// Whether a transaction is open on the connection (false for a closed one).
// SQLite rolls a transaction back by itself after some errors (a full disk,
// an I/O error) and keeps it after others (a COMMIT that finds the database
// busy), so only the engine can tell.
bool SqliteInTransaction(const QSqlDatabase& db);

// The path of the database file the connection has open, as SQLite resolved
// it (symbolic links followed); empty for a closed connection.
QString SqliteFilePath(const QSqlDatabase& db);

// The connection's last message as an error naming the file.
EDatabaseError SqliteError(sqlite3* connection);

} // namespace nuv
