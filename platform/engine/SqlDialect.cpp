/*
 * Shared groundwork of the SQL dialects: For picks the SQLite or PostgreSQL dialect for a driver,
 * and the static helpers here serve both dialects. ParseDeclaredType maps declared column text to
 * field types and string sizes. CheckTableDefinition and IndexFields validate table and index
 * definitions before any DDL is written. CheckIndexExpression scans index expressions through
 * SqlCodeMask so they stay inside their statement. Run is the path for prepared queries with
 * positional parameters, and failures here are raised as exceptions rather than returned.
 */
#include "platform/engine/SqlDialect.h"

#include "platform/core/Exceptions.h"
#include "platform/db/DBConsts.h"
#include "platform/engine/Database.h"
#include "platform/engine/EngineError.h"
#include "platform/engine/PostgresDialect.h"
#include "platform/engine/SqlNames.h"
#include "platform/engine/SqliteDialect.h"

#include <QRegularExpression>
#include <QSqlError>
#include <algorithm>

namespace nuv {

namespace {

// Each message format takes the table, index or expression text through %s, and SIndexNoFields
// takes the index name before the table name.
const char* const SNoTable = "Table '%s' does not exist";
const char* const SInvalidName = "Invalid name '%s'";
const char* const SIndexNoName = "An index of table '%s' has no name";
const char* const SIndexNoFields = "Index '%s' of table '%s' has no fields";
const char* const STwoPrimaryIndexes = "Table '%s' has more than one primary index";
const char* const SInvalidIndexExpression = "Invalid index expression: %s";

// Text types whose length, when given, makes them strings of that size.
bool isCharacterType(const QString& base) {
    // Compared against the upper-cased base name with its arguments removed, so "varchar(40)" is
    // matched as VARCHAR.
    static const QStringList names = {
        "VARCHAR",
        "CHAR",
        "CHARACTER",
        "CHARACTER VARYING",
        "VARYING CHARACTER",
        "NCHAR",
        "NVARCHAR",
        "NATIONAL CHARACTER",
        "NATIONAL CHAR",
        "NATIVE CHARACTER",
        "NATIONAL CHARACTER VARYING",
        "TEXT",
        "VARCHAR2",
        "STRING",
    };
    return names.contains(base);
}

// One row of kTypeNames: a declared base name and the field type it maps to.
struct TypeName {
    const char* name;
    TFieldType type;
};

// Declared types other than sized texts, as this engine and common tools
// write them (upper-case, blanks simplified, without the parenthesised part).
const TypeName kTypeNames[] = {
    {"MEMO", ftMemo},
    {"CLOB", ftMemo},
    {"LONGTEXT", ftMemo},
    {"MEDIUMTEXT", ftMemo},
    {"SMALLINT", ftSmallint},
    {"INT2", ftSmallint},
    {"TINYINT", ftSmallint},
    {"INT", ftInteger},
    {"INTEGER", ftInteger},
    {"INT4", ftInteger},
    {"MEDIUMINT", ftInteger},
    {"WORD", ftWord},
    {"BIGINT", ftLargeint},
    {"INT8", ftLargeint},
    {"BOOL", ftBoolean},
    {"BOOLEAN", ftBoolean},
    {"REAL", ftFloat},
    {"FLOAT", ftFloat},
    {"FLOAT4", ftFloat},
    {"FLOAT8", ftFloat},
    {"DOUBLE", ftFloat},
    {"DOUBLE PRECISION", ftFloat},
    {"NUMERIC", ftFloat},
    {"DECIMAL", ftFloat},
    {"MONEY", ftCurrency},
    {"DATE", ftDate},
    {"TIME", ftTime},
    {"TIME WITHOUT TIME ZONE", ftTime},
    {"TIME WITH TIME ZONE", ftTime},
    {"TIMETZ", ftTime},
    {"TIMESTAMP", ftDateTime},
    {"DATETIME", ftDateTime},
    {"TIMESTAMP WITHOUT TIME ZONE", ftDateTime},
    {"TIMESTAMP WITH TIME ZONE", ftDateTime},
    {"TIMESTAMPTZ", ftDateTime},
    {"BLOB", ftBlob},
    {"BYTEA", ftBlob},
    {"BINARY", ftBlob},
    {"VARBINARY", ftBlob},
    {"LONGBLOB", ftBlob},
    {"GRAPHIC", ftGraphic},
};

} // namespace

std::unique_ptr<TSqlDialect> TSqlDialect::For(TDriverKind driver) {
    switch (driver) {
    case TDriverKind::SQLite:
        return std::make_unique<TSqliteDialect>();
    case TDriverKind::PostgreSQL:
        return std::make_unique<TPostgresDialect>();
    }
    // A driver value outside the enumerators leaves the switch without a return and reaches this
    // throw.
    throw EDatabaseError("Unknown database driver %d", int(driver));
}

QString TSqlDialect::QuoteIdentifier(const QString& name) const {
    // An empty name or one containing a NUL character raises; otherwise each double quote is
    // doubled, so a"b becomes "a""b".
    if (name.isEmpty() || name.contains(QChar(0))) throw EDatabaseError(SInvalidName, name);
    QString quoted = name;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

TFieldType TSqlDialect::FieldTypeOf(const QString& declaredType, bool autoIncrement,
                                    int* size) const {
    // The shared parser is the default; a dialect can override this virtual to read its own types
    // first.
    return ParseDeclaredType(declaredType, autoIncrement, size);
}

TFieldType TSqlDialect::ParseDeclaredType(const QString& declaredType, bool autoIncrement,
                                          int* size) {
    // "timestamp(3) without time zone": the name is what is left without
    // the parenthesised arguments.
    const QString text = declaredType.simplified().toUpper();
    // For "timestamp(3) without time zone" the text is TIMESTAMP(3) WITHOUT TIME ZONE, open is 9
    // and close is 11. That gives args ["3"] and base TIMESTAMP WITHOUT TIME ZONE, which maps to
    // ftDateTime. Only the first parenthesised group is split off.
    const qsizetype open = text.indexOf(u'(');
    const qsizetype close = open < 0 ? -1 : text.indexOf(u')', open);
    QStringList args;
    QString base = text;
    if (open >= 0 && close > open) {
        args = text.mid(open + 1, close - open - 1).split(u',');
        base = (text.left(open) + u' ' + text.mid(close + 1)).simplified();
    }
    // Reads an integer argument by position; a missing or non-numeric argument gives -1.
    const auto intArg = [&](int index) {
        bool ok = false;
        const int value = index < args.size() ? args[index].trimmed().toInt(&ok) : 0;
        return ok ? value : -1;
    };

    int length = 0;
    TFieldType type = ftUnknown;
    if (isCharacterType(base)) {
        length = intArg(0);
        // Only a length from 1 to MaxStringSize makes a string: VARCHAR(40) is ftString of size
        // 40, while plain TEXT (length -1) or VARCHAR(9000) becomes ftMemo.
        type = length >= 1 && length <= MaxStringSize ? ftString : ftMemo;
    } else if ((base == "NUMERIC" || base == "DECIMAL") && intArg(1) == 4 && intArg(0) <= 19) {
        type = ftCurrency; // fixed four decimals: what a currency value holds
    } else {
        // Exact comparison against the base name; a name not in the table leaves ftUnknown.
        for (const TypeName& name : kTypeNames)
            if (base == QLatin1String(name.name)) type = name.type;
    }
    // Any unrecognised name, including an empty declared type, becomes a 255-character string.
    if (type == ftUnknown) {
        type = ftString;
        length = 255;
    }
    // Only integer and smallint types become ftAutoInc; an auto-numbered column of another type
    // keeps its type.
    if (autoIncrement && (type == ftInteger || type == ftSmallint)) type = ftAutoInc;
    // size may be null; it is set to the length for strings and to 0 for every other type.
    if (size) *size = type == ftString ? length : 0;
    return type;
}

void TSqlDialect::RaiseNoTable(const QString& table) {
    throw EDatabaseError(SNoTable, table);
}

// Table People and index ByName are stored as "People.ByName".
QString TSqlDialect::StoredIndexName(const QString& table, const QString& index) {
    return table + u'.' + index;
}

QString TSqlDialect::IndexNameOf(const QString& table, const QString& storedName) {
    const QString prefix = table + u'.';
    // The prefix is stripped, ignoring case, only when something follows it; "People." alone, or
    // the name of an index of another table, comes back unchanged.
    if (storedName.size() > prefix.size() && storedName.startsWith(prefix, Qt::CaseInsensitive))
        return storedName.mid(prefix.size());
    return storedName;
}

QStringList TSqlDialect::CheckTableDefinition(const QString& table, const TFieldDefs& fields,
                                              const TIndexDefs& indexes) {
    // A table without fields is rejected before its indexes are looked at.
    if (fields.Count() == 0) throw EDatabaseError(SNoFieldDefs, table);
    QStringList primaryKey;
    bool havePrimary = false;
    for (int i = 0; i < indexes.Count(); ++i) {
        const TIndexDef& index = indexes.Items(i);
        if (!index.Options.testFlag(ixPrimary)) {
            // Non-primary indexes only need a name here; their fields are checked when their
            // CREATE INDEX is built.
            if (index.Name.isEmpty()) throw EDatabaseError(SIndexNoName, table);
            continue;
        }
        // A second primary index raises, so the returned key comes from at most one index.
        if (havePrimary) throw EDatabaseError(STwoPrimaryIndexes, table);
        havePrimary = true;
        TIndexDef columns = index;
        columns.Options &= ~TIndexOptions(ixExpression);
        // The key's names come from the field definitions, in index order, and an unknown field
        // raises inside IndexFields.
        for (const TFieldDef* def : IndexFields(table, columns, fields))
            primaryKey << def->Name;
    }
    return primaryKey;
}

QList<const TFieldDef*> TSqlDialect::IndexFields(const QString& table, const TIndexDef& index,
                                                 const TFieldDefs& fields) {
    const QStringList names = SplitFieldNames(index.Fields);
    // An index whose field list splits to nothing raises with the index name and the table name.
    if (names.isEmpty()) throw EDatabaseError(SIndexNoFields, index.Name, table);
    QList<const TFieldDef*> defs;
    for (const QString& name : names) {
        const TFieldDef* def = fields.Find(name);
        // Each listed name must be a field of the table; the first unknown one raises.
        if (!def) throw EDatabaseError(SFieldNotFound, name);
        defs << def;
    }
    return defs;
}

void TSqlDialect::CheckIndexExpression(const QString& expression) {
    // The scan runs over the masked text, so parentheses and semicolons inside literals and
    // comments are ignored.
    const QString code = SqlCodeMask(expression);
    int depth = 0;
    for (QChar c : code) {
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        // A ')' that closes more than was opened, or a ';', stops the scan. "a) ; drop" stops at
        // depth -1 and is rejected, while "lower(name)" ends at depth 0 and passes.
        if (depth < 0 || c == u';') break;
    }
    // Balanced parentheses and no ';' keep it inside the key list of its
    // statement.
    if (code.trimmed().isEmpty() || depth != 0 || code.contains(u';'))
        throw EDatabaseError(SInvalidIndexExpression, expression);
}

QSqlQuery TSqlDialect::Run(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery query(db);
    // Forward-only, so the result can only be read row by row, in order.
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    if (ok) {
        // Values are bound by position, in list order, to the ? placeholders.
        for (const QVariant& value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    // A failed prepare and a failed exec both raise with the database and the query's last error.
    if (!ok) throw EngineError(db, query.lastError());
    return query;
}

// The list is taken by value, so the sort works on a copy and not on the caller's list.
void TSqlDialect::AddByName(QList<TIndexDef> indexes, TIndexDefs& defs) {
    std::sort(indexes.begin(), indexes.end(), [](const TIndexDef& a, const TIndexDef& b) {
        // Names are ordered ignoring case, and ties are broken by the case-sensitive comparison,
        // so "A" and "a" always come in the same order ("A" first).
        const int c = a.Name.compare(b.Name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.Name < b.Name;
    });
    // An expression index passes its expression where other indexes pass their field list.
    for (const TIndexDef& index : indexes)
        defs.Add(index.Name, index.Options.testFlag(ixExpression) ? index.Expression : index.Fields,
                 index.Options);
}

} // namespace nuv
