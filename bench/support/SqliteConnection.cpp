/*
 * Wraps a raw SQLite C API handle for benchmark setup and baselines. SqliteConnection owns the
 * handle: Exec runs plain SQL, Prepare compiles a statement, and Done steps a statement that
 * returns no rows. Every failure goes through Fail, which throws with the engine's message.
 * Statement finalizes what Prepare made. The column readers and StepAll are meant to be called on
 * each row while a statement is being stepped.
 */
#include "bench/support/SqliteConnection.h"

#include <QString>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdexcept>

namespace bench {

SqliteConnection::SqliteConnection(const std::string& file) {
    // The handle can be set even when opening fails, so Fail can still read the engine's message
    // from it.
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) Fail("open");
}

SqliteConnection::~SqliteConnection() {
    sqlite3_close(db_);
}

void SqliteConnection::Exec(const char* sql) {
    // No row callback is passed, so any rows produced are discarded.
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
}

sqlite3_stmt* SqliteConnection::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    // A length of -1 makes SQLite read the SQL up to its terminating NUL.
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) Fail(sql);
    return statement;
}

void SqliteConnection::Done(sqlite3_stmt* statement) {
    // Any result other than SQLITE_DONE throws, including SQLITE_ROW. The reset below happens only
    // on success.
    if (sqlite3_step(statement) != SQLITE_DONE) Fail("step");
    sqlite3_reset(statement);
}

void SqliteConnection::Fail(const char* what) {
    // The message has the form "<what>: <engine message>", for example "step: constraint failed".
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db_));
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

void ReadRawColumns(sqlite3_stmt* statement) {
    const int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) {
        // A NULL column takes the default branch and reads nothing.
        switch (sqlite3_column_type(statement, c)) {
        case SQLITE_INTEGER:
            benchmark::DoNotOptimize(sqlite3_column_int64(statement, c));
            break;
        case SQLITE_FLOAT:
            benchmark::DoNotOptimize(sqlite3_column_double(statement, c));
            break;
        case SQLITE_TEXT:
            benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
            benchmark::DoNotOptimize(sqlite3_column_bytes(statement, c));
            break;
        case SQLITE_BLOB:
            benchmark::DoNotOptimize(sqlite3_column_blob(statement, c));
            benchmark::DoNotOptimize(sqlite3_column_bytes(statement, c));
            break;
        default:
            break;
        }
    }
}

void ReadColumnsAsVariants(sqlite3_stmt* statement) {
    const int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) {
        QVariant v;
        switch (sqlite3_column_type(statement, c)) {
        case SQLITE_INTEGER:
            v = qint64(sqlite3_column_int64(statement, c));
            break;
        case SQLITE_FLOAT:
            v = sqlite3_column_double(statement, c);
            break;
        case SQLITE_TEXT:
            // The text is read before its byte count, and the byte count is passed as the length,
            // so the string does not depend on a terminating NUL.
            v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                                  sqlite3_column_bytes(statement, c));
            break;
        case SQLITE_BLOB:
            v = QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, c)),
                           sqlite3_column_bytes(statement, c));
            break;
        default:
            break;
        }
        // A NULL column leaves v as an invalid QVariant, and that is still passed to
        // DoNotOptimize.
        benchmark::DoNotOptimize(v);
    }
}

void BindText(sqlite3_stmt* statement, int column, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so text may be destroyed after the call.
    // column is SQLite's 1-based parameter index.
    sqlite3_bind_text(statement, column, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
}

} // namespace bench
