#include "platform/engine/PgHandle.h"

#include "platform/core/Exceptions.h"

#include <QSqlDriver>
#include <libpq-fe.h>

namespace nuv {

namespace {

const char* const kNotPostgres = "The connection is not a PostgreSQL connection";

PGconn* handleOrNull(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the type by the typedef or by the struct, depending on its build.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

} // namespace

pg_conn* PgConnectionOf(const QSqlDatabase& db) {
    PGconn* conn = handleOrNull(db);
    if (!conn) throw EDatabaseError(kNotPostgres);
    return conn;
}

bool PgInTransaction(const QSqlDatabase& db) {
    PGconn* conn = handleOrNull(db);
    if (!conn) return false;
    switch (PQtransactionStatus(conn)) {
    case PQTRANS_ACTIVE:
    case PQTRANS_INTRANS:
    case PQTRANS_INERROR:
        return true;
    default: // idle, or the connection is broken
        return false;
    }
}

bool PgTransactionFailed(const QSqlDatabase& db) {
    PGconn* conn = handleOrNull(db);
    return conn && PQtransactionStatus(conn) == PQTRANS_INERROR;
}

} // namespace nuv
