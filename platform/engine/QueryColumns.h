#pragma once

#include "platform/db/FieldDefs.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace nuv {

class TSqlDialect;
enum class TDriverKind;

// Field type of a PostgreSQL result column from its type (QSqlField::typeID()
// is the type's OID), length and precision; ftUnknown for types without a
// field class of their own (their values decide). *size is set for strings.
TFieldType PostgresColumnType(const QSqlField& field, int* size);

// Field type of a column without a declared type, from its values in the
// first rows read: integers make an integer field (ftLargeint unless the
// rows are the whole result and every value fits in 32 bits), reals a float,
// blobs a blob, text a string as long as the longest value (a memo when
// longer than a string can be); a column of Nulls only is a string of size
// 1. When more rows follow, a string column is at least 255 bytes. Mixed
// numbers are floats, numbers mixed with text are text.
TFieldType ColumnTypeFromValues(const std::vector<QVariantList>& rows, int column, bool complete,
                                int* size);

// Field definitions of a query result: the declared types where the engine
// has them (SQLite: declaredTypes; PostgreSQL: the record's field types),
// otherwise ColumnTypeFromValues. Column names repeated in the result get a
// suffix ("Id", "Id_1"); an empty name becomes "Column<n>". Auto-increment
// columns become integers: a query's rows are values, numbered by nothing.
void DescribeResultColumns(TDriverKind driver, const TSqlDialect& dialect, const QSqlRecord& record,
                           const QStringList& declaredTypes,
                           const std::vector<QVariantList>& firstRows, bool complete,
                           TFieldDefs& defs);

} // namespace nuv
