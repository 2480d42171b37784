#pragma once

#include "platform/engine/QueryRows.h"

#include <QByteArray>

struct pg_conn;
struct pg_result;

namespace nuv {

// A query's result on PostgreSQL read through a server-side cursor
// (DECLARE ... NO SCROLL CURSOR WITH HOLD, then FETCH FORWARD n), so rows
// cross to the client only as they are read, and the connection stays free
// for other statements between reads (lookups, posts, other datasets).
//
// The cursor runs on the database's own connection (libpq's handle of the
// Qt driver), so it sees the connection's uncommitted changes as every other
// statement does. WITH HOLD keeps it across the commits of other statements;
// the server keeps the rest of the result, not the client. A cursor declared
// inside a transaction is dropped by the server when that transaction rolls
// back, so its reader reads the rest before a rollback (see TDatabase).
// Values are bound as parameters ($1...), never spliced into the text.
// Errors name the database (see EngineError.h).
class TPgCursorRows : public TQueryRows {
public:
    // Whether sql can run as a server cursor: a SELECT, VALUES, TABLE or WITH
    // query that neither changes data, locks rows nor makes a table. Other
    // statements go through RunQtQuery.
    static bool Suits(const QString& sql);

    // Declares the cursor (sql with "?" placeholders, bound in order to
    // values). Raises EDatabaseError with the engine's message.
    TPgCursorRows(TDatabase* db, const QString& sql, const QVariantList& values);
    // Closes the cursor on the server.
    ~TPgCursorRows() override;
    TPgCursorRows(const TPgCursorRows&) = delete;
    TPgCursorRows& operator=(const TPgCursorRows&) = delete;

    QSqlRecord Record() const override { return record_; }
    bool Read(int count, std::vector<QVariantList>& rows) override;

    // The cursor's name on the server (pg_cursors.name).
    const QByteArray& Name() const { return name_; }

private:
    void Close();
    [[noreturn]] void Fail(const pg_result* result);

    pg_conn* conn_ = nullptr;
    QString place_; // the database, for messages
    QByteArray name_;
    QSqlRecord record_;
    bool described_ = false;
    bool open_ = false;
};

} // namespace nuv
