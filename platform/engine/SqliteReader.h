#pragma once

#include "platform/db/FieldDefs.h"
#include "platform/db/RecordBuffer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QVariantList>
#include <functional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace nuv {

// Reads SELECT results of an SQLite connection through its raw handle,
// writing each column straight into the native slots of a record's data
// area: the Qt driver would make a QVariant and a UTF-16 copy of every value
// first, which costs more than the rest of reading a table.
class TSqliteReader {
public:
    // One row as read: the data area, the blob columns and the value of the
    // column after the table's columns (the row identity).
    struct Row {
        std::vector<char> data;
        QList<QByteArray> blobs;
        qint64 identity = 0;
    };

    TSqliteReader(const QSqlDatabase& db, const TFieldDefs& defs, const TRecordLayout& layout);
    ~TSqliteReader();
    TSqliteReader(const TSqliteReader&) = delete;
    TSqliteReader& operator=(const TSqliteReader&) = delete;

    // Runs sql (the table's columns in order, then the identity) with the
    // values bound in order, calling onRow for every row. Statements are
    // prepared once per text. Raises EDatabaseError with the engine's
    // message.
    void Select(const QString& sql, const QVariantList& values,
                const std::function<void(Row&&)>& onRow);

private:
    sqlite3_stmt* Prepare(const QString& sql);
    void Bind(sqlite3_stmt* statement, const QVariantList& values);
    void ReadColumn(sqlite3_stmt* statement, int column, Row& row);
    [[noreturn]] void Fail();

    sqlite3* db_ = nullptr;
    const TFieldDefs& defs_;
    const TRecordLayout& layout_;
    QHash<QString, sqlite3_stmt*> statements_;
};

} // namespace nuv
