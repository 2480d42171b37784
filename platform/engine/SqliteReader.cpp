#include "platform/engine/SqliteReader.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Variants.h"
#include "platform/db/NativeValue.h"
#include "platform/engine/SqlValues.h"

#include <QSqlDriver>
#include <cstring>
#include <sqlite3.h>

namespace nuv {

TSqliteReader::TSqliteReader(const QSqlDatabase& db, const TFieldDefs& defs,
                             const TRecordLayout& layout)
    : defs_(defs), layout_(layout) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        db_ = *static_cast<sqlite3* const*>(handle.constData());
    if (!db_) throw EDatabaseError("The connection is not an SQLite connection");
}

TSqliteReader::~TSqliteReader() {
    for (sqlite3_stmt* s : std::as_const(statements_))
        sqlite3_finalize(s);
}

void TSqliteReader::Fail() {
    throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db_)));
}

sqlite3_stmt* TSqliteReader::Prepare(const QString& sql) {
    sqlite3_stmt*& statement = statements_[sql];
    if (!statement) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &statement, nullptr) !=
            SQLITE_OK) {
            statements_.remove(sql);
            Fail();
        }
    }
    return statement;
}

void TSqliteReader::Bind(sqlite3_stmt* statement, const QVariantList& values) {
    for (int i = 0; i < int(values.size()); ++i) {
        const QVariant& v = values[i];
        int rc;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(statement, i + 1);
        } else {
            const int t = v.typeId();
            if (t == QMetaType::Bool || IsIntegerType(t)) {
                rc = sqlite3_bind_int64(statement, i + 1, v.toLongLong());
            } else if (IsFloatType(t)) {
                rc = sqlite3_bind_double(statement, i + 1, v.toDouble());
            } else if (t == QMetaType::QByteArray) {
                const QByteArray bytes = v.toByteArray();
                rc = sqlite3_bind_blob(statement, i + 1, bytes.constData(), int(bytes.size()),
                                       SQLITE_TRANSIENT);
            } else {
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()),
                                       SQLITE_TRANSIENT);
            }
        }
        if (rc != SQLITE_OK) Fail();
    }
}

void TSqliteReader::ReadColumn(sqlite3_stmt* statement, int column, Row& row) {
    const int kind = sqlite3_column_type(statement, column);
    if (kind == SQLITE_NULL) return;
    const TFieldDef& def = defs_.Items(column);
    const int blob = layout_.BlobIndexes[column];
    if (blob >= 0) {
        const void* bytes = kind == SQLITE_BLOB
                                ? sqlite3_column_blob(statement, column)
                                : static_cast<const void*>(sqlite3_column_text(statement, column));
        row.blobs[blob] =
            QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(statement, column));
        if (row.blobs[blob].isNull()) row.blobs[blob] = QByteArray(""); // an empty value, not Null
        return;
    }
    const TFieldSlot& slot = layout_.DataSlots[column];
    char* out = row.data.data() + slot.Offset + 1;
    bool ok = true;
    switch (def.DataType) {
    case ftString: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        QByteArray cut = TruncateUtf8(
            QByteArray::fromRawData(text, sqlite3_column_bytes(statement, column)), def.Size);
        std::memcpy(out, cut.constData(), size_t(cut.size()));
        out[cut.size()] = 0;
        break;
    }
    case ftSmallint:
    case ftWord:
    case ftInteger:
    case ftAutoInc:
    case ftLargeint:
        if (kind == SQLITE_INTEGER)
            ok = VariantToNative(def.DataType, def.Size,
                                 qint64(sqlite3_column_int64(statement, column)), out);
        else
            ok = false;
        break;
    case ftFloat:
    case ftCurrency:
        if (kind == SQLITE_INTEGER || kind == SQLITE_FLOAT) {
            double d = sqlite3_column_double(statement, column);
            std::memcpy(out, &d, sizeof d);
        } else {
            ok = false;
        }
        break;
    case ftDate:
    case ftTime:
    case ftDateTime:
        ok = kind == SQLITE_TEXT &&
             IsoTextToNative(def.DataType,
                             reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column), out);
        break;
    default:
        ok = false;
        break;
    }
    if (!ok) {
        // Other types, and values stored in another form than the column's
        // (a number kept as text): the general conversion.
        QVariant value;
        switch (kind) {
        case SQLITE_INTEGER:
            value = qint64(sqlite3_column_int64(statement, column));
            break;
        case SQLITE_FLOAT:
            value = sqlite3_column_double(statement, column);
            break;
        case SQLITE_BLOB:
            value = QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                               sqlite3_column_bytes(statement, column));
            break;
        default:
            value = QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                sqlite3_column_bytes(statement, column));
            break;
        }
        ok = SqlToNative(def.DataType, def.Size, value, out);
    }
    if (ok) row.data[size_t(slot.Offset)] = 1;
}

void TSqliteReader::Select(const QString& sql, const QVariantList& values,
                           const std::function<void(Row&&)>& onRow) {
    sqlite3_stmt* statement = Prepare(sql);
    Bind(statement, values);
    const int columns = defs_.Count();
    for (;;) {
        int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            sqlite3_reset(statement);
            Fail();
        }
        Row row;
        row.data.assign(size_t(layout_.DataSize), 0);
        if (layout_.BlobCount > 0) row.blobs = QList<QByteArray>(layout_.BlobCount);
        for (int c = 0; c < columns; ++c)
            ReadColumn(statement, c, row);
        row.identity = sqlite3_column_int64(statement, columns);
        try {
            onRow(std::move(row));
        } catch (...) {
            sqlite3_reset(statement);
            throw;
        }
    }
    // A statement left unfinished would hold the database's read lock.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

} // namespace nuv
