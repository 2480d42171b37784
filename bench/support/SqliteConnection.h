#pragma once

#include <sqlite3.h>
#include <string>

namespace bench {

// A connection of the SQLite C API of its own, for generating data and for
// the anchors. Errors throw std::runtime_error with the engine's message.
class SqliteConnection {
public:
    explicit SqliteConnection(const std::string& file);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void Exec(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);
    // Steps a statement that returns no rows, and resets it.
    void Done(sqlite3_stmt* statement);
    [[noreturn]] void Fail(const char* what);

private:
    sqlite3* db_ = nullptr;
};

// A prepared statement, finalized when it goes.
class Statement {
public:
    Statement(SqliteConnection& db, const char* sql) : statement_(db.Prepare(sql)) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    operator sqlite3_stmt*() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

// Reads every column of the current row as the C API hands it out: numbers
// as numbers, text and blobs as pointers to the engine's bytes.
void ReadRawColumns(sqlite3_stmt* statement);
// The same, making a QVariant of every value (text as QString): the floor
// for any cursor whose fields answer with a QVariant.
void ReadColumnsAsVariants(sqlite3_stmt* statement);

void BindText(sqlite3_stmt* statement, int column, const std::string& text);

// Steps a statement to its end, reading each row with read, and resets it;
// returns the rows.
template <typename Read> long long StepAll(sqlite3_stmt* statement, Read read) {
    long long rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        read(statement);
        ++rows;
    }
    sqlite3_reset(statement);
    return rows;
}

} // namespace bench
