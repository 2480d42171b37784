#pragma once

#include "platform/db/FieldDefs.h"
#include "platform/db/NativeValue.h"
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
// first, which costs more than the rest of reading a table. A value its slot
// cannot reproduce exactly (SQLite keeps any value in any column) is also
// kept as stored, which is the only time a row allocates.
class TSqliteReader {
public:
    // Where one row goes: a zeroed data area of the layout's DataSize, the
    // blob values (BlobCount of them, maybe an earlier row's, all
    // overwritten), the stored values (empty; see TRecordBuffer::Stored) and
    // the row identity.
    struct Target {
        char* data = nullptr;
        QList<QByteArray>* blobs = nullptr;
        QList<TStoredValue>* stored = nullptr;
        TRecordId* identity = nullptr;
    };

    TSqliteReader(const QSqlDatabase& db, const TFieldDefs& defs, const TRecordLayout& layout);
    ~TSqliteReader();
    TSqliteReader(const TSqliteReader&) = delete;
    TSqliteReader& operator=(const TSqliteReader&) = delete;

    // Runs sql (the table's columns in order, then the identity) with the
    // values bound in order; for every row, next() says where it goes, so a
    // caller can reuse the storage of rows read before. Statements are
    // prepared once per text. Raises EDatabaseError with the engine's
    // message.
    void Select(const QString& sql, const QVariantList& values,
                const std::function<Target()>& next);

private:
    // What reading a column needs, looked up once instead of for every value.
    struct Column {
        TFieldType type = ftUnknown;
        int size = 0;
        int offset = 0; // of the slot's null flag in the data area
        int blob = -1;  // position among the blobs, or -1
    };

    sqlite3_stmt* Prepare(const QString& sql);
    void Bind(sqlite3_stmt* statement, const QVariantList& values);
    TNativeFit ReadNative(sqlite3_stmt* statement, int index, int kind, const Column& column,
                          char* out) const;
    void ReadColumn(sqlite3_stmt* statement, int index, const Target& target) const;
    [[noreturn]] void Fail();

    sqlite3* db_ = nullptr;
    std::vector<Column> columns_;
    QHash<QString, sqlite3_stmt*> statements_;
};

} // namespace nuv
