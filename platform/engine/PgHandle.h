#pragma once

#include <QSqlDatabase>

struct pg_conn;

namespace nuv {

// What only libpq tells, asked on the handle of a Qt PostgreSQL connection
// (QSqlDriver::handle() holds a "PGconn*").

// libpq's connection; raises EDatabaseError when db is not a PostgreSQL
// connection.
pg_conn* PgConnectionOf(const QSqlDatabase& db);

// Whether a transaction is open on the connection, failed ones included.
// The server ends a transaction by itself when its connection breaks or a
// COMMIT finds it failed, so only libpq can tell; a connection known to be
// broken has none.
bool PgInTransaction(const QSqlDatabase& db);

// Whether the connection's transaction has failed: the server refuses every
// statement in it, and a COMMIT rolls it back.
bool PgTransactionFailed(const QSqlDatabase& db);

} // namespace nuv
