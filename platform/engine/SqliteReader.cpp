/*
 * Copies rows of an SQLite SELECT into record buffers through the raw sqlite3 API. The constructor
 * resolves the handle and caches each column's type, size, slot offset and blob position. Select
 * prepares the statement once per SQL text, binds it and steps it; for each row it asks the caller
 * for a Target and hands every column to ReadColumn. Blob and memo columns go into the blob list.
 * Other columns go into native slots through ReadNative, fall back to the general conversion, and
 * are recorded as stored whenever the slot is not an exact copy.
 */
#include "platform/engine/SqliteReader.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Variants.h"
#include "platform/db/NativeValue.h"
#include "platform/engine/Database.h"
#include "platform/engine/SqlValues.h"
#include "platform/engine/SqliteHandle.h"

#include <QSqlDriver>
#include <cmath>
#include <cstring>
#include <sqlite3.h>

namespace nuv {

TSqliteReader::TSqliteReader(const QSqlDatabase& db, const TFieldDefs& defs,
                             const TRecordLayout& layout) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Only a driver handle typed "sqlite3*" is read; otherwise db_ stays null and the constructor
    // raises.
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
    // The reader owns every cached statement, and this is where they are released.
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
            // operator[] inserted a null entry for the new text. Removing it makes a later call
            // with the same text prepare again instead of returning null.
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
        // SQLite numbers parameters from 1, hence i + 1. An invalid or null QVariant binds SQL
        // NULL.
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(statement, i + 1);
        } else {
            const int t = v.typeId();
            // Booleans and every integer type bind as 64-bit integers, so true binds 1.
            if (t == QMetaType::Bool || IsIntegerType(t)) {
                rc = sqlite3_bind_int64(statement, i + 1, v.toLongLong());
            } else if (IsFloatType(t)) {
                rc = sqlite3_bind_double(statement, i + 1, v.toDouble());
            } else if (t == QMetaType::QByteArray) {
                const QByteArray bytes = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local array is
                // destroyed at the end of this branch.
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

const char* textOf(sqlite3_stmt* statement, int index) {
    return reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
}

// A column's value as SQLite stores it, read by its own storage class (so
// nothing is converted).
QVariant storedValue(sqlite3_stmt* statement, int index, int kind) {
    switch (kind) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, index);
    case SQLITE_BLOB: {
        // sqlite3_column_blob gives a null pointer for a zero-length blob, which yields a null
        // array; the next line turns it into an empty one.
        QByteArray bytes(static_cast<const char*>(sqlite3_column_blob(statement, index)),
                         sqlite3_column_bytes(statement, index));
        if (bytes.isNull()) bytes = QByteArray(""); // an empty value, not Null
        return bytes;
    }
    default:
        return QString::fromUtf8(textOf(statement, index), sqlite3_column_bytes(statement, index));
    }
}

} // namespace

// The native value when the column's storage class is the one its type
// keeps; None for any other, which the general conversion then reads.
TNativeFit TSqliteReader::ReadNative(sqlite3_stmt* statement, int index, int kind,
                                     const Column& column, char* out) const {
    switch (column.type) {
    case ftString:
        if (kind != SQLITE_TEXT) return TNativeFit::None;
        return StoreNativeText(out, textOf(statement, index),
                               sqlite3_column_bytes(statement, index), column.size);
    case ftSmallint:
    case ftWord:
    case ftBoolean:
    case ftInteger:
    case ftAutoInc:
    case ftLargeint: {
        if (kind != SQLITE_INTEGER) return TNativeFit::None;
        const qint64 v = sqlite3_column_int64(statement, index);
        if (column.type == ftBoolean) {
            // Any nonzero integer stores true, but only 0 and 1 are exact. So 2 reads as true with
            // Nearest, and is also kept as stored.
            store<qint16>(out, v != 0);
            return v == 0 || v == 1 ? TNativeFit::Exact : TNativeFit::Nearest;
        }
        // An integer outside the type's range, say 70000 in a Smallint, is not truncated. It is
        // left to the general conversion.
        if (!IntegerFitsType(column.type, v)) return TNativeFit::None;
        if (column.type == ftLargeint)
            store<qint64>(out, v);
        else if (column.type == ftSmallint)
            store<qint16>(out, qint16(v));
        else if (column.type == ftWord)
            store<quint16>(out, quint16(v));
        else
            store<qint32>(out, qint32(v));
        return TNativeFit::Exact;
    }
    case ftFloat:
    case ftCurrency:
        if (kind == SQLITE_FLOAT) {
            store<double>(out, sqlite3_column_double(statement, index));
            return TNativeFit::Exact;
        }
        if (kind == SQLITE_INTEGER) {
            // NUMERIC columns keep whole numbers as integers, which a double
            // holds exactly only up to 2^53.
            const qint64 v = sqlite3_column_int64(statement, index);
            const double d = double(v);
            store<double>(out, d);
            // Example: 2^53 + 1 becomes the double 2^53, and qint64(d) is 2^53, so the fit is
            // Nearest. The 9.2e18 bound keeps the cast back to qint64 within range.
            return std::fabs(d) < 9.2e18 && qint64(d) == v ? TNativeFit::Exact
                                                           : TNativeFit::Nearest;
        }
        return TNativeFit::None;
    case ftDate:
    case ftTime:
    case ftDateTime:
        if (kind != SQLITE_TEXT) return TNativeFit::None;
        // Text compares as text here: only the form this system writes is exact.
        switch (IsoTextToNative(column.type, textOf(statement, index),
                                sqlite3_column_bytes(statement, index), out)) {
        case TIsoForm::Invalid:
            return TNativeFit::None;
        case TIsoForm::Canonical:
            return TNativeFit::Exact;
        default:
            return TNativeFit::Nearest;
        }
    default:
        return TNativeFit::None;
    }
}

void TSqliteReader::ReadColumn(sqlite3_stmt* statement, int index, const Target& target) const {
    const int kind = sqlite3_column_type(statement, index);
    const Column& column = columns_[size_t(index)];
    if (kind == SQLITE_NULL) {
        // A null blob leaves the array null, which is distinct from an empty value. A null in any
        // other column writes nothing, leaving the slot as the caller zeroed it.
        if (column.blob >= 0) (*target.blobs)[column.blob] = QByteArray();
        return;
    }
    if (column.blob >= 0) {
        // Another storage class than the column's (text in a blob column) is
        // kept as stored, since SQLite never takes text and bytes for equal.
        if (kind != (column.type == ftMemo ? SQLITE_TEXT : SQLITE_BLOB))
            target.stored->append({index, storedValue(statement, index, kind)});
        // Any class other than blob is read as text, so an integer 5 arrives as the single byte
        // "5".
        const void* bytes = kind == SQLITE_BLOB
                                ? sqlite3_column_blob(statement, index)
                                : static_cast<const void*>(sqlite3_column_text(statement, index));
        const qsizetype length = sqlite3_column_bytes(statement, index);
        QByteArray& value = (*target.blobs)[column.blob];
        // An earlier row's array, when nothing else holds it, takes the
        // value in place: a scan then allocates nothing per blob.
        if (value.isDetached() && !value.isNull() && value.capacity() >= length)
            value.resize(length);
        else
            value = QByteArray(length, Qt::Uninitialized); // empty, not Null
        // The copy is skipped at zero length, where the source pointer may be null.
        if (length > 0) std::memcpy(value.data(), bytes, size_t(length));
        return;
    }
    // The slot starts with a one-byte flag at offset, and the native value follows it.
    char* out = target.data + column.offset + 1;
    TNativeFit fit = ReadNative(statement, index, kind, column, out);
    if (fit == TNativeFit::Exact) {
        target.data[column.offset] = TRecordBuffer::kValue;
        return;
    }
    // Kept as stored; shown as near as the type allows (a number kept as
    // text shows as that number, a word in a number column as Null).
    QVariant stored = storedValue(statement, index, kind);
    const bool longText = column.type == ftString && kind == SQLITE_TEXT;
    // A None from ReadNative lets the general conversion try, for example text "42" in an Integer
    // column. If that conversion produces a value, the fit becomes Nearest.
    if (fit == TNativeFit::None &&
        SqlToNative(column.type, column.size, stored, out, TDriverKind::SQLite) != TNativeFit::None)
        fit = TNativeFit::Nearest;
    target.stored->append({index, std::move(stored)});
    // With no fit, the flag stays zero and the column reads as Null, while its stored value is
    // kept. A string column holding text gets kHeldBeside instead of kValue.
    if (fit != TNativeFit::None)
        target.data[column.offset] = longText ? TRecordBuffer::kHeldBeside : TRecordBuffer::kValue;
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
            // Any result other than a row or done, such as busy or an error, raises with the
            // connection's message.
            if (rc != SQLITE_ROW) Fail();
            const Target target = next();
            // The identity is read from the column just after the table's columns, which the SQL
            // must supply.
            for (int c = 0; c < count; ++c)
                ReadColumn(statement, c, target);
            *target.identity = sqlite3_column_int64(statement, count);
        }
    } catch (...) {
        // The statement is reset even on failure, so the cached statement releases its lock and
        // can run again before the error propagates.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        throw;
    }
    // A statement left unfinished would hold the database's read lock.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

} // namespace nuv
