/*
 * Implements the PostgreSQL dialect: it reads a table's columns, primary key and indexes from the
 * system catalogs, and writes CREATE TABLE and CREATE INDEX statements. Table lookups go through
 * FindTable, which matches names without regard to ASCII case and prefers the exact spelling; the
 * other readers query by the oid it returns. Field types the server lacks are stored as a column
 * of another type plus a "nuv:" comment, which markedType maps back when columns are read. Created
 * names are lower-cased in ASCII and limited to 63 bytes. Rows of the index-key query are grouped
 * per index and folded into TIndexDef values by indexOf.
 */
#include "platform/engine/PostgresDialect.h"

#include "platform/core/Exceptions.h"
#include "platform/db/DBConsts.h"

#include <QRegularExpression>
#include <algorithm>

namespace nuv {

namespace {

const char* const SNameTooLong = "Name '%s' is longer than the database allows";
const char* const SNoDeclaredType = "Field '%s' has no type the database can store";

const QLatin1String kMarkerPrefix("nuv:");
// Checked and raised instead, so an overly long name never silently becomes another name.
constexpr int kMaxNameBytes = 63; // longer names are cut short by the server

// Only ASCII letters: that is all the server folds in unquoted names.
QString asciiLower(const QString& name) {
    // Only A-Z changes, so "ÄB" becomes "Äb".
    QString lower = name;
    for (QChar& c : lower)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + ('a' - 'A'));
    return lower;
}

// The name a table, column or index gets when the engine creates it.
QString createdName(const QString& name) {
    const QString lower = asciiLower(name);
    // Length is counted in UTF-8 bytes, so 32 two-byte letters (64 bytes) raise even though they
    // are 32 characters.
    if (lower.toUtf8().size() > kMaxNameBytes) throw EDatabaseError(SNameTooLong, name);
    return lower;
}

// The field types PostgreSQL has no type of their own for: the column's
// comment names them, on a column of the type they are stored as.
struct Marker {
    TFieldType Type;
    const char* Name;
    const char* StoredAs; // as format_type reports it
};
// For example, ftWord is created as INTEGER with the comment "nuv:WORD".
const Marker kMarkers[] = {
    {ftWord, "WORD", "integer"},
    {ftGraphic, "GRAPHIC", "bytea"},
};

// The declared type a column's comment stands for, or the column's own.
QString markedType(const QString& formattedType, const QString& comment) {
    // A column with no marker comment keeps the type the server reports.
    if (!comment.startsWith(kMarkerPrefix)) return formattedType;
    const QString name = comment.mid(kMarkerPrefix.size()).trimmed();
    // The marker is honoured only while the column still has its stored type: "nuv:WORD" on
    // "integer" gives "WORD", but on "bigint" it gives "bigint".
    for (const Marker& m : kMarkers)
        if (name.compare(QLatin1String(m.Name), Qt::CaseInsensitive) == 0 &&
            formattedType == QLatin1String(m.StoredAs))
            return QLatin1String(m.Name);
    return formattedType;
}

bool isText(const TFieldDef& def) {
    return def.DataType == ftString || def.DataType == ftMemo;
}

// One key of an index, as pg_index lists it.
struct IndexKey {
    QString Index;
    bool Unique = false;
    bool Primary = false;
    bool Descending = false;
    QString Column; // empty for an expression
    QString Text;   // the key as the server writes it
};

// Returns one row per key column in key order (ordinality n). Included non-key columns are cut off
// by indnkeyatts. An expression key has attnum 0, so the LEFT JOIN leaves its column Null.
// Primary-key rows sort first, and keys of the same index stay adjacent.
const char* const kIndexKeys = R"(
SELECT ic.relname, i.indisunique, i.indisprimary, k.opt, a.attname,
       pg_catalog.pg_get_indexdef(i.indexrelid, CAST(k.n AS integer), true)
FROM pg_catalog.pg_index i
JOIN pg_catalog.pg_class ic ON ic.oid = i.indexrelid
CROSS JOIN LATERAL unnest(CAST(i.indkey AS int2[]), CAST(i.indoption AS int2[]))
    WITH ORDINALITY AS k(attnum, opt, n)
LEFT JOIN pg_catalog.pg_attribute a
    ON a.attrelid = i.indrelid AND a.attnum = k.attnum AND k.attnum > 0
WHERE i.indrelid = ? AND k.n <= i.indnkeyatts
ORDER BY i.indisprimary DESC, ic.relname, k.n)";

// Takes an executed query and reads all of its rows.
QList<IndexKey> indexKeys(QSqlQuery query) {
    QList<IndexKey> keys;
    while (query.next()) {
        IndexKey key;
        key.Index = query.value(0).toString();
        key.Unique = query.value(1).toBool();
        key.Primary = query.value(2).toBool();
        // Only the lowest bit is read, so an option value of 3 still counts as descending.
        key.Descending = query.value(3).toInt() & 1; // INDOPTION_DESC
        key.Column = query.value(4).toString();
        key.Text = query.value(5).toString();
        keys << key;
    }
    return keys;
}

// The column of a key lower(column), as the server writes it: lower(name),
// lower(name::text), lower((name)::text), lower("Name").
QString loweredColumn(const QString& text) {
    // Accepts an optional extra pair of parentheses, a double-quoted name with doubled quotes or a
    // bare name, and an optional cast such as "::text".
    static const QRegularExpression pattern(
        QStringLiteral(R"(^lower\(\(?("(?:[^"]|"")+"|[^\s"():]+)\)?(?:::[a-z ]+)?\)$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return {};
    QString name = match.captured(1);
    // Strips the outer quotes and undoubles inner ones, so "A""B" becomes A"B.
    if (name.startsWith(u'"')) name = name.mid(1, name.size() - 2).replace("\"\"", "\"");
    return name;
}

// The definition of one index from its keys. Keys on lower(column) make a
// case-insensitive index of those columns, as the engine writes it.
TIndexDef indexOf(const QList<IndexKey>& keys) {
    TIndexDef index;
    QStringList fields, texts;
    bool expression = false;
    for (const IndexKey& key : keys) {
        // A flag found on any key sets it for the whole index.
        if (key.Unique) index.Options |= ixUnique;
        if (key.Descending) index.Options |= ixDescending;
        // Each key keeps its own direction here, for use if the index turns out to be an
        // expression.
        texts << key.Text + (key.Descending ? " DESC" : "");
        QString field = key.Column;
        if (field.isEmpty()) {
            field = loweredColumn(key.Text);
            if (!field.isEmpty()) index.Options |= ixCaseInsensitive;
        }
        // A single key that is neither a column nor lower(column) makes the whole index an
        // expression.
        expression = expression || field.isEmpty();
        fields << field;
    }
    if (expression) {
        // An expression index keeps no case-insensitive flag; its lower() calls stay inside
        // Expression instead.
        index.Options &= ~TIndexOptions(ixCaseInsensitive);
        index.Options |= ixExpression;
        index.Expression = texts.join(", ");
    } else {
        // For example, keys "name" and "lower(city)" give Fields "name;city" with
        // ixCaseInsensitive.
        index.Fields = fields.join(u';');
    }
    return index;
}

} // namespace

TPostgresDialect::TableRef TPostgresDialect::FindTable(const QSqlDatabase& db,
                                                       const QString& table) const {
    // Covers tables, partitioned tables, views, materialized views and foreign tables visible on
    // the search path. "c.relname = ? DESC" puts an exact-spelling match first, so asking for
    // "Orders" when both "Orders" and "orders" exist returns "Orders".
    QSqlQuery query = Run(db, R"(
SELECT c.oid, c.relname FROM pg_catalog.pg_class c
WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND pg_catalog.pg_table_is_visible(c.oid)
  AND lower(c.relname) = lower(?)
ORDER BY c.relname = ? DESC, c.relname LIMIT 1)",
                          {table, table});
    // An empty TableRef, whose empty Name callers test for "not found".
    if (!query.next()) return {};
    return {query.value(0).toLongLong(), query.value(1).toString()};
}

TPostgresDialect::TableRef TPostgresDialect::ExistingTable(const QSqlDatabase& db,
                                                           const QString& table) const {
    TableRef ref = FindTable(db, table);
    if (ref.Name.isEmpty()) RaiseNoTable(table);
    return ref;
}

bool TPostgresDialect::TableExists(const QSqlDatabase& db, const QString& table) const {
    return !FindTable(db, table).Name.isEmpty();
}

// Returns the name as the server stores it, or empty when the table is missing.
QString TPostgresDialect::StoredTableName(const QSqlDatabase& db, const QString& table) const {
    return FindTable(db, table).Name;
}

void TPostgresDialect::ReadColumns(const QSqlDatabase& db, const QString& table,
                                   TFieldDefs& defs) const {
    const TableRef ref = ExistingTable(db, table);
    // attnum > 0 drops system columns. Column 3 marks identity and serial columns (defaults
    // starting with nextval), column 4 marks generated columns, and column 5 is the comment, or
    // empty when there is none.
    QSqlQuery query = Run(db, R"(
SELECT a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod), a.attnotnull,
       a.attidentity <> '' OR COALESCE(pg_catalog.pg_get_expr(d.adbin, d.adrelid), '') LIKE 'nextval(%',
       a.attgenerated <> '', COALESCE(pg_catalog.col_description(a.attrelid, a.attnum), '')
FROM pg_catalog.pg_attribute a
LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
WHERE a.attrelid = ? AND a.attnum > 0 AND NOT a.attisdropped
ORDER BY a.attnum)",
                          {ref.Oid});
    defs.Clear();
    while (query.next()) {
        const bool numbered = query.value(3).toBool();
        int size = 0;
        const TFieldType type = FieldTypeOf(
            markedType(query.value(1).toString(), query.value(5).toString()), numbered, &size);
        // The engine fills a numbered column, so no value is required.
        TFieldDef& def =
            defs.Add(query.value(0).toString(), type, size, query.value(2).toBool() && !numbered);
        // Generated columns are read-only as well.
        def.ReadOnly = numbered || query.value(4).toBool();
    }
}

// Selects columns that sort by code point: those with an explicit libc C or POSIX collation, or
// those on the default collation when the database's own is libc C or POSIX. Reading
// datlocprovider through to_jsonb yields Null instead of an error on servers without that column.
QStringList TPostgresDialect::CodePointOrderedColumns(const QSqlDatabase& db,
                                                      const QString& table) const {
    // The default collation is the database's; datlocprovider is missing
    // before version 15, where every database's collation came from libc.
    QSqlQuery query = Run(db, R"(
SELECT a.attname FROM pg_catalog.pg_attribute a
JOIN pg_catalog.pg_collation co ON co.oid = a.attcollation
WHERE a.attrelid = ? AND a.attnum > 0 AND NOT a.attisdropped AND
  CASE WHEN co.collprovider = 'd' THEN
    (SELECT d.datcollate IN ('C', 'POSIX') AND
            COALESCE(pg_catalog.to_jsonb(d) ->> 'datlocprovider', 'c') = 'c'
     FROM pg_catalog.pg_database d WHERE d.datname = pg_catalog.current_database())
  ELSE co.collprovider = 'c' AND co.collcollate IN ('C', 'POSIX') END)",
                          {ExistingTable(db, table).Oid});
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QStringList TPostgresDialect::PrimaryKey(const QSqlDatabase& db, const QString& table) const {
    QStringList key;
    // The query puts primary rows first and in key order, so the key comes out in column order.
    for (const IndexKey& k : indexKeys(Run(db, kIndexKeys, {ExistingTable(db, table).Oid})))
        if (k.Primary) key << k.Column;
    return key;
}

void TPostgresDialect::ReadIndexes(const QSqlDatabase& db, const QString& table,
                                   TIndexDefs& defs) const {
    const TableRef ref = ExistingTable(db, table);
    const QList<IndexKey> keys = indexKeys(Run(db, kIndexKeys, {ref.Oid}));
    defs.Clear();
    QList<TIndexDef> others;
    // Each pass takes the adjacent rows [first, end) that share one index name.
    for (qsizetype first = 0; first < keys.size();) {
        qsizetype end = first + 1;
        while (end < keys.size() && keys[end].Index == keys[first].Index)
            ++end;
        TIndexDef index = indexOf(keys.mid(first, end - first));
        if (keys[first].Primary) {
            // The primary key is recorded under the table's stored name, with its flags replaced
            // by primary and unique.
            defs.Add(ref.Name, index.Fields, ixPrimary | ixUnique);
        } else {
            index.Name = IndexNameOf(ref.Name, keys[first].Index);
            others << index;
        }
        first = end;
    }
    // Non-primary indexes are handed over together, after the primary key.
    AddByName(others, defs);
}

QString TPostgresDialect::DeclaredType(const TFieldDef& def) const {
    switch (def.DataType) {
    case ftString:
        // Sizes outside 1..MaxStringSize raise instead of producing an invalid VARCHAR.
        if (def.Size < 1 || def.Size > MaxStringSize)
            throw EDatabaseError(SInvalidFieldSize, def.Size, def.Name);
        return QStringLiteral("VARCHAR(%1)").arg(def.Size);
    case ftSmallint:
        return "SMALLINT";
    case ftInteger:
    // ftWord has no type of its own; its kMarkers comment tells it apart from a plain integer.
    case ftWord:
        return "INTEGER";
    case ftBoolean:
        return "BOOLEAN";
    case ftFloat:
        return "DOUBLE PRECISION";
    case ftCurrency:
        // Exact decimal with four places, rather than a binary float.
        return "NUMERIC(19,4)";
    case ftDate:
        return "DATE";
    case ftTime:
        return "TIME";
    case ftDateTime:
        return "TIMESTAMP";
    case ftAutoInc:
        // BY DEFAULT, so that rows copied from elsewhere keep their numbers.
        return "INTEGER GENERATED BY DEFAULT AS IDENTITY";
    case ftLargeint:
        return "BIGINT";
    case ftBlob:
    case ftGraphic:
        return "BYTEA";
    case ftMemo:
        return "TEXT";
    // ftUnknown, and any enumerator not listed here, falls through to the error below.
    case ftUnknown:
        break;
    }
    throw EDatabaseError(SNoDeclaredType, def.Name);
}

QStringList TPostgresDialect::CreateTableStatements(const QString& table, const TFieldDefs& fields,
                                                    const TIndexDefs& indexes) const {
    // key starts with the columns CheckTableDefinition returns.
    QStringList key = CheckTableDefinition(table, fields, indexes);
    const QString quotedTable = QuoteIdentifier(createdName(table));
    QStringList columns, comments;
    for (int i = 0; i < fields.Count(); ++i) {
        const TFieldDef& def = fields.Items(i);
        const QString quoted = QuoteIdentifier(createdName(def.Name));
        QString column = quoted + u' ' + DeclaredType(def);
        // Identity columns are already NOT NULL on the server.
        if (def.Required && def.DataType != ftAutoInc) column += " NOT NULL";
        columns << column;
        // Only the first auto-increment field becomes the key, and only when no key was defined.
        if (def.DataType == ftAutoInc && key.isEmpty()) key << def.Name;
        // COMMENT takes no parameters; the text is our own constant.
        for (const Marker& m : kMarkers)
            if (def.DataType == m.Type)
                comments << "COMMENT ON COLUMN " + quotedTable + u'.' + quoted + " IS '" +
                                kMarkerPrefix + QLatin1String(m.Name) + u'\'';
    }
    if (!key.isEmpty()) {
        QStringList quoted;
        for (const QString& name : key)
            quoted << QuoteIdentifier(createdName(name));
        columns << "PRIMARY KEY (" + quoted.join(", ") + u')';
    }
    // Order matters: the comments and indexes refer to the table, so CREATE TABLE comes first.
    QStringList statements{"CREATE TABLE " + quotedTable + " (" + columns.join(", ") + u')'};
    statements << comments;
    // Primary indexes are skipped because the PRIMARY KEY clause already makes them.
    for (int i = 0; i < indexes.Count(); ++i)
        if (!indexes.Items(i).Options.testFlag(ixPrimary))
            statements << CreateIndexStatement(table, indexes.Items(i), fields);
    return statements;
}

QString TPostgresDialect::CreateIndexStatement(const QString& table, const TIndexDef& index,
                                               const TFieldDefs& fields) const {
    QString keys;
    // The expression is used verbatim once CheckIndexExpression accepts it.
    if (index.Options.testFlag(ixExpression)) {
        CheckIndexExpression(index.Expression);
        keys = index.Expression;
    } else {
        QStringList columns;
        for (const TFieldDef* def : IndexFields(table, index, fields)) {
            QString column = QuoteIdentifier(createdName(def->Name));
            // Only text columns are wrapped in lower(); other columns of a case-insensitive index
            // stay plain.
            if (index.Options.testFlag(ixCaseInsensitive) && isText(*def))
                column = "lower(" + column + u')';
            if (index.Options.testFlag(ixDescending)) column += " DESC";
            columns << column;
        }
        keys = columns.join(", ");
    }
    // A primary index is also created as unique.
    const bool unique = index.Options & (ixUnique | ixPrimary);
    return QString(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
           QuoteIdentifier(createdName(StoredIndexName(table, index.Name))) + " ON " +
           QuoteIdentifier(createdName(table)) + " (" + keys + u')';
}

QString TPostgresDialect::NullSafeEquals(const QString& quotedColumn,
                                         const QString& parameter) const {
    // Unlike "=", this is true when both sides are Null and false when only one is: NULL vs NULL
    // is true, 1 vs NULL is false.
    return quotedColumn + " IS NOT DISTINCT FROM " + parameter;
}

} // namespace nuv
