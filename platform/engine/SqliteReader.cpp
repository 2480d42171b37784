#include "platform/engine/SqliteReader.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Variants.h"
#include "platform/db/NativeValue.h"
#include "platform/engine/SqlValues.h"
#include "platform/engine/SqliteHandle.h"

#include <QSqlDriver>
#include <cstring>
#include <sqlite3.h>

namespace nuv {

TSqliteReader::TSqliteReader(const QSqlDatabase& db, const TFieldDefs& defs,
                             const TRecordLayout& layout) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        db_ = *static_cast<sqlite3* const*>(handle.constData());
    if (!db_) throw EDatabaseError("The connection is not an SQLite connection");
    columns_.resize(size_t(defs.Count()));
    for (int i = 0; i < defs.Count(); ++i) {
        Column& c = columns_[size_t(i)];
        c.type = defs.Items(i).DataType;
        c.size = defs.Items(i).Size;
        c.offset = layout.DataSlots.at(i).Offset;
        c.blob = layout.BlobIndexes.at(i);
    }
}

TSqliteReader::~TSqliteReader() {
    for (sqlite3_stmt* s : std::as_const(statements_))
        sqlite3_finalize(s);
}

void TSqliteReader::Fail() {
    throw SqliteError(db_);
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

namespace {

template <typename T> void store(char* out, T value) {
    std::memcpy(out, &value, sizeof value);
}

// Text into a string slot of size bytes, cut at a character boundary.
void storeText(char* out, const char* text, int length, int size) {
    if (length > size) {
        length = size;
        // Step back over continuation bytes (10xxxxxx) to a character start.
        while (length > 0 && (uchar(text[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(out, text, size_t(length));
    out[length] = 0;
}

} // namespace

void TSqliteReader::ReadColumn(sqlite3_stmt* statement, int index, const Target& target) const {
    const int kind = sqlite3_column_type(statement, index);
    if (kind == SQLITE_NULL) return;
    const Column& column = columns_[size_t(index)];
    if (column.blob >= 0) {
        const void* bytes = kind == SQLITE_BLOB
                                ? sqlite3_column_blob(statement, index)
                                : static_cast<const void*>(sqlite3_column_text(statement, index));
        QByteArray& value = (*target.blobs)[column.blob];
        value = QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(statement, index));
        if (value.isNull()) value = QByteArray(""); // an empty value, not Null
        return;
    }
    char* out = target.data + column.offset + 1;
    bool ok = true;
    switch (column.type) {
    case ftString:
        // Values of other storage classes become text too, as SQLite writes them.
        storeText(out, reinterpret_cast<const char*>(sqlite3_column_text(statement, index)),
                  sqlite3_column_bytes(statement, index), column.size);
        break;
    case ftSmallint:
    case ftWord:
    case ftBoolean:
    case ftInteger:
    case ftAutoInc:
    case ftLargeint: {
        if (kind != SQLITE_INTEGER) {
            ok = false;
            break;
        }
        const qint64 v = sqlite3_column_int64(statement, index);
        if (column.type == ftLargeint)
            store<qint64>(out, v);
        else if (column.type == ftBoolean)
            store<qint16>(out, v != 0);
        else if (column.type == ftSmallint)
            store<qint16>(out, qint16(v));
        else if (column.type == ftWord)
            store<quint16>(out, quint16(v));
        else
            store<qint32>(out, qint32(v));
        break;
    }
    case ftFloat:
    case ftCurrency:
        if (kind == SQLITE_INTEGER || kind == SQLITE_FLOAT)
            store<double>(out, sqlite3_column_double(statement, index));
        else
            ok = false;
        break;
    case ftDate:
    case ftTime:
    case ftDateTime:
        ok = kind == SQLITE_TEXT &&
             IsoTextToNative(column.type,
                             reinterpret_cast<const char*>(sqlite3_column_text(statement, index)),
                             sqlite3_column_bytes(statement, index), out);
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
            value = qint64(sqlite3_column_int64(statement, index));
            break;
        case SQLITE_FLOAT:
            value = sqlite3_column_double(statement, index);
            break;
        case SQLITE_BLOB:
            value = QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, index)),
                               sqlite3_column_bytes(statement, index));
            break;
        default:
            value = QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, index)),
                sqlite3_column_bytes(statement, index));
            break;
        }
        ok = SqlToNative(column.type, column.size, value, out);
    }
    if (ok) target.data[column.offset] = 1;
}

void TSqliteReader::Select(const QString& sql, const QVariantList& values,
                           const std::function<Target()>& next) {
    sqlite3_stmt* statement = Prepare(sql);
    Bind(statement, values);
    const int count = int(columns_.size());
    try {
        for (;;) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) Fail();
            const Target target = next();
            for (int c = 0; c < count; ++c)
                ReadColumn(statement, c, target);
            *target.identity = sqlite3_column_int64(statement, count);
        }
    } catch (...) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        throw;
    }
    // A statement left unfinished would hold the database's read lock.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

} // namespace nuv
