/*
 * Turns the columns of a query result into field definitions. PostgresColumnType maps a column's
 * type OID, length and precision. SQLite columns go through the dialect's reading of their
 * declared type. Any column whose type is still ftUnknown is judged by ColumnTypeFromValues from
 * the rows already read. DescribeResultColumns ties these steps together and makes the column
 * names unique.
 */
#include "platform/engine/QueryColumns.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Variants.h"
#include "platform/db/NativeValue.h"
#include "platform/engine/Database.h"
#include "platform/engine/SqlDialect.h"

#include <QSqlField>
#include <limits>

namespace nuv {

namespace {

// Floor of a text column's size when later rows may hold longer values.
constexpr int kOpenTextSize = 255;

enum class ValueKind { Null, Integer, Real, Text, Blob };

// Only integer, floating-point and byte-array variants get their own kind; strings, dates,
// Booleans and every other non-null type count as text.
ValueKind kindOf(const QVariant& v) {
    if (VarIsNull(v)) return ValueKind::Null;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return ValueKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return ValueKind::Real;
    case QMetaType::QByteArray:
        return ValueKind::Blob;
    default:
        return ValueKind::Text;
    }
}

// PostgreSQL type OIDs (pg_type.h).
enum PgType {
    pgBool = 16,
    pgBytea = 17,
    pgInt8 = 20,
    pgInt2 = 21,
    pgInt4 = 23,
    pgText = 25,
    pgFloat4 = 700,
    pgFloat8 = 701,
    pgBpchar = 1042,
    pgVarchar = 1043,
    pgDate = 1082,
    pgTime = 1083,
    pgTimestamp = 1114,
    pgTimestampTz = 1184,
    pgTimeTz = 1266,
    pgNumeric = 1700,
};

// Tries suffixes 1, 2, ... until one is free: with "Id" and "Id_1" already defined, another "Id"
// becomes "Id_2".
QString uniqueName(const QString& name, const TFieldDefs& defs) {
    if (defs.IndexOf(name) < 0) return name;
    for (int suffix = 1;; ++suffix) {
        QString candidate = name + u'_' + QString::number(suffix);
        if (defs.IndexOf(candidate) < 0) return candidate;
    }
}

} // namespace

TFieldType PostgresColumnType(const QSqlField& field, int* size) {
    *size = 0;
    switch (field.typeID()) {
    case pgBool:
        return ftBoolean;
    case pgBytea:
        return ftBlob;
    case pgInt8:
        return ftLargeint;
    case pgInt2:
        return ftSmallint;
    case pgInt4:
        return ftInteger;
    case pgText:
        return ftMemo;
    case pgFloat4:
    case pgFloat8:
        return ftFloat;
    case pgNumeric:
        // Qt reports a numeric's precision as length and its scale as precision.
        return field.precision() == 4 && field.length() > 0 && field.length() <= 19 ? ftCurrency
                                                                                    : ftFloat;
    case pgBpchar:
    case pgVarchar:
        // A length below 1 or above MaxStringSize gives a memo, so only sized columns up to that
        // limit become strings.
        if (field.length() < 1 || field.length() > TSqlDialect::MaxStringSize) return ftMemo;
        *size = field.length();
        return ftString;
    case pgDate:
        return ftDate;
    case pgTime:
    case pgTimeTz:
        return ftTime;
    case pgTimestamp:
    case pgTimestampTz:
        return ftDateTime;
    default:
        return ftUnknown;
    }
}

TFieldType ColumnTypeFromValues(const std::vector<QVariantList>& rows, int column, bool complete,
                                int* size) {
    // The flags record which kinds appear among the non-null values; fits32 stays true only while
    // every integer seen lies within 32 bits.
    bool integer = false, real = false, text = false, blob = false, fits32 = true;
    qsizetype longest = 0;
    for (const QVariantList& row : rows) {
        const QVariant& v = row.at(column);
        switch (kindOf(v)) {
        case ValueKind::Null:
            continue;
        case ValueKind::Integer: {
            integer = true;
            const qint64 n = v.toLongLong();
            fits32 = fits32 && n >= std::numeric_limits<qint32>::min() &&
                     n <= std::numeric_limits<qint32>::max();
            break;
        }
        case ValueKind::Real:
            real = true;
            break;
        case ValueKind::Text:
            text = true;
            break;
        case ValueKind::Blob:
            blob = true;
            break;
        }
        // Numbers count their printed length too, which matters when they end up in a text column.
        if (!blob) longest = std::max(longest, CharacterCount(v.toString()));
    }
    *size = 0;
    if (blob) return ftBlob;
    // Text in any row, or no non-null value at all, makes a string. Example: values "ab" and
    // "abcd" give size 4 when the result is complete and 255 when more rows follow; a column of
    // only Nulls gives size 1.
    if (text || (!integer && !real)) {
        int length = int(std::max<qsizetype>(longest, 1));
        if (!complete) length = std::max(length, kOpenTextSize);
        if (length > TSqlDialect::MaxStringSize) return ftMemo;
        *size = length;
        return ftString;
    }
    if (real) return ftFloat;
    // An incomplete result stays ftLargeint even when every value seen is small, since later rows
    // may not fit in 32 bits.
    return complete && fits32 ? ftInteger : ftLargeint;
}

void DescribeResultColumns(TDriverKind driver, const TSqlDialect& dialect, const QSqlRecord& record,
                           const QStringList& declaredTypes,
                           const std::vector<QVariantList>& firstRows, bool complete,
                           TFieldDefs& defs) {
    defs.Clear();
    for (int i = 0; i < record.count(); ++i) {
        QString name = record.fieldName(i);
        // Names are 1-based: an unnamed third column becomes "Column3".
        if (name.trimmed().isEmpty()) name = "Column" + QString::number(i + 1);
        int size = 0;
        TFieldType type = ftUnknown;
        if (driver == TDriverKind::PostgreSQL) {
            type = PostgresColumnType(record.field(i), &size);
        } else {
            const QString declared = declaredTypes.value(i).trimmed();
            if (!declared.isEmpty()) type = dialect.FieldTypeOf(declared, false, &size);
        }
        // Falls back to the values when the engine's type has no field class of its own or SQLite
        // declared nothing usable.
        if (type == ftUnknown) type = ColumnTypeFromValues(firstRows, i, complete, &size);
        if (type == ftAutoInc) type = ftInteger;
        // A string field always gets at least one byte, whichever branch set its size.
        if (type == ftString) size = std::max(size, 1);
        defs.Add(uniqueName(name, defs), type, size);
    }
}

} // namespace nuv
