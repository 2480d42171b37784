#include "platform/engine/SqliteDialect.h"

#include "platform/core/Exceptions.h"
#include "platform/db/DBConsts.h"
#include "platform/engine/SqlNames.h"

#include <QRegularExpression>
#include <algorithm>

namespace nuv {

namespace {

// Raised when the auto-increment field is not the table's sole primary key column.
const char* const SAutoIncNotKey =
    "Auto-increment field '%s' must be the primary key of table '%s'";
const char* const STwoAutoInc = "Table '%s' can have only one auto-increment field";
const char* const SNoDeclaredType = "Field '%s' has no type the database can store";

// A column of PRAGMA table_xinfo.
struct Column {
    QString Name;
    // The declared type as written, which may be empty.
    QString Type;
    bool NotNull = false;
    int KeyPosition = 0; // 1-based position in the primary key, 0 outside it
    int Hidden = 0;      // 1 hidden, 2 and 3 generated
};

// table_xinfo also lists hidden and generated columns, and ordering by cid keeps declaration
// order.
const char* const kTableInfo =
    "SELECT name, type, \"notnull\", pk, hidden FROM pragma_table_xinfo(?) ORDER BY cid";

// Drains the query; the value positions follow the column order of kTableInfo.
QList<Column> tableColumns(QSqlQuery query) {
    QList<Column> columns;
    while (query.next())
        columns.append({query.value(0).toString(), query.value(1).toString(),
                        query.value(2).toBool(), query.value(3).toInt(), query.value(4).toInt()});
    return columns;
}

QStringList keyColumns(const QList<Column>& columns) {
    QList<Column> key;
    for (const Column& c : columns)
        if (c.KeyPosition > 0) key << c;
    // Sorting by key position returns a composite key in its PRIMARY KEY order rather than column
    // order, so PRIMARY KEY (b, a) gives b, a.
    std::sort(key.begin(), key.end(),
              [](const Column& a, const Column& b) { return a.KeyPosition < b.KeyPosition; });
    QStringList names;
    for (const Column& c : key)
        names << c.Name;
    return names;
}

// The key list of a CREATE INDEX text: what stands in the parentheses after
// ON table.
QString indexKeyList(const QString& createIndex) {
    // ON and the parentheses are searched for in the masked text, so an ON or a parenthesis inside
    // a quoted name or literal is skipped; the result is cut from the original text.
    const QString code = SqlCodeMask(createIndex);
    static const QRegularExpression on(QStringLiteral("\\bON\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = on.match(code);
    if (!match.hasMatch()) return {};
    // The first '(' after ON opens the key list: CREATE INDEX "t.i" ON "t" (lower(name)) gives
    // lower(name), with depth counting passing over the inner parentheses.
    const qsizetype open = code.indexOf(u'(', match.capturedEnd());
    if (open < 0) return {};
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        if (code[i] == u'(') ++depth;
        if (code[i] == u')' && --depth == 0)
            return createIndex.mid(open + 1, i - open - 1).trimmed();
    }
    // No ON, no '(' after it, or no matching closing parenthesis gives an empty list.
    return {};
}

bool isText(const TFieldDef& def) {
    return def.DataType == ftString || def.DataType == ftMemo;
}

} // namespace

bool TSqliteDialect::TableExists(const QSqlDatabase& db, const QString& table) const {
    return !StoredTableName(db, table).isEmpty();
}

QString TSqliteDialect::StoredTableName(const QSqlDatabase& db, const QString& table) const {
    // NOCASE finds the table in any case, and ORDER BY name = ? DESC ranks an exact match first
    // when names differ only in case. Views are found as well.
    QSqlQuery query = Run(db,
                          "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                          "AND name = ? COLLATE NOCASE ORDER BY name = ? DESC LIMIT 1",
                          {table, table});
    return query.next() ? query.value(0).toString() : QString();
}

QString TSqliteDialect::ExistingTable(const QSqlDatabase& db, const QString& table) const {
    const QString stored = StoredTableName(db, table);
    if (stored.isEmpty()) RaiseNoTable(table);
    return stored;
}

void TSqliteDialect::ReadColumns(const QSqlDatabase& db, const QString& table,
                                 TFieldDefs& defs) const {
    const QString stored = ExistingTable(db, table);
    const QList<Column> columns = tableColumns(Run(db, kTableInfo, {stored}));

    // Only the table's text tells an AUTOINCREMENT key from a plain rowid
    // alias; sqlite_sequence knows it only after the first insert.
    QSqlQuery sql = Run(db, "SELECT sql FROM sqlite_master WHERE name = ?", {stored});
    // Matched on the masked text, so the word inside a string default or a comment does not count.
    static const QRegularExpression keyword(QStringLiteral("\\bAUTOINCREMENT\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const bool autoIncrement =
        sql.next() && keyword.match(SqlCodeMask(sql.value(0).toString())).hasMatch();
    const QStringList key = keyColumns(columns);

    defs.Clear();
    for (const Column& c : columns) {
        // Hidden columns of virtual tables are left out; generated columns (2 and 3) are kept as
        // read-only fields.
        if (c.Hidden == 1) continue;
        // Only a single-column INTEGER key of a table declared with AUTOINCREMENT is numbered. "id
        // INTEGER PRIMARY KEY AUTOINCREMENT" gives ftAutoInc, while a plain INTEGER PRIMARY KEY
        // stays ftInteger.
        const bool numbered = autoIncrement && key.size() == 1 && c.KeyPosition == 1 &&
                              c.Type.compare("INTEGER", Qt::CaseInsensitive) == 0;
        int size = 0;
        const TFieldType type = FieldTypeOf(c.Type, numbered, &size);
        // A numbered column is never required, since the engine fills it.
        TFieldDef& def = defs.Add(c.Name, type, size, c.NotNull && !numbered);
        def.ReadOnly = numbered || c.Hidden >= 2;
    }
}

QStringList TSqliteDialect::CodePointOrderedColumns(const QSqlDatabase& db,
                                                    const QString& table) const {
    // Every column that ReadColumns reports is returned; no column's collation is looked up.
    TFieldDefs defs;
    ReadColumns(db, table, defs);
    QStringList names;
    for (int i = 0; i < defs.Count(); ++i)
        names << defs.Items(i).Name;
    return names;
}

QStringList TSqliteDialect::PrimaryKey(const QSqlDatabase& db, const QString& table) const {
    // Raises for a missing table; names come in key order.
    return keyColumns(tableColumns(Run(db, kTableInfo, {ExistingTable(db, table)})));
}

void TSqliteDialect::ReadIndexes(const QSqlDatabase& db, const QString& table,
                                 TIndexDefs& defs) const {
    const QString stored = ExistingTable(db, table);
    defs.Clear();
    // The primary key is reported first, named after the stored table name, with its columns
    // joined by ';'.
    const QStringList key = PrimaryKey(db, stored);
    if (!key.isEmpty()) defs.Add(stored, key.join(u';'), ixPrimary | ixUnique);

    QList<TIndexDef> others;
    QSqlQuery list = Run(db, "SELECT name, \"unique\", origin FROM pragma_index_list(?)", {stored});
    while (list.next()) {
        const QString storedIndex = list.value(0).toString();
        const QString origin = list.value(2).toString();
        if (origin == "pk") continue; // the primary key, already reported
        TIndexDef index;
        // For example, sqlite_autoindex_People_2 becomes People_u2, and indexes made by CREATE
        // INDEX lose their table prefix.
        if (origin == "u") // UNIQUE constraint: sqlite_autoindex_<table>_<n>
            index.Name = stored + "_u" + storedIndex.section(u'_', -1);
        else
            index.Name = IndexNameOf(stored, storedIndex);
        if (list.value(1).toBool()) index.Options |= ixUnique;

        // key = 1 keeps the key columns and drops the auxiliary ones that index_xinfo also lists;
        // ordering by seqno keeps key order.
        QSqlQuery keys = Run(db,
                             "SELECT cid, name, \"desc\", coll FROM pragma_index_xinfo(?) "
                             "WHERE key = 1 ORDER BY seqno",
                             {storedIndex});
        QStringList fields;
        bool expression = false;
        while (keys.next()) {
            const int cid = keys.value(0).toInt();
            // cid -2 marks an expression key, and -1 marks the rowid, which is reported under
            // RowIdColumn.
            expression = expression || cid == -2;
            fields << (cid == -1 ? RowIdColumn() : keys.value(1).toString());
            // Options are gathered over all key columns, so one descending or NOCASE column marks
            // the whole index.
            if (keys.value(2).toBool()) index.Options |= ixDescending;
            if (keys.value(3).toString().compare("NOCASE", Qt::CaseInsensitive) == 0)
                index.Options |= ixCaseInsensitive;
        }
        if (expression) {
            QSqlQuery sql =
                Run(db, "SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?",
                    {storedIndex});
            index.Options |= ixExpression;
            // The expression is the whole key list cut from the stored CREATE INDEX text, and it
            // is empty when that text is missing.
            index.Expression = sql.next() ? indexKeyList(sql.value(0).toString()) : QString();
        } else {
            index.Fields = fields.join(u';');
        }
        others << index;
    }
    AddByName(others, defs);
}

QString TSqliteDialect::DeclaredType(const TFieldDef& def) const {
    switch (def.DataType) {
    case ftString:
        // String sizes outside 1 to MaxStringSize raise, the same range ParseDeclaredType reads
        // back as a string.
        if (def.Size < 1 || def.Size > MaxStringSize)
            throw EDatabaseError(SInvalidFieldSize, def.Size, def.Name);
        return QStringLiteral("VARCHAR(%1)").arg(def.Size);
    case ftSmallint:
        return "SMALLINT";
    case ftInteger:
        return "INTEGER";
    case ftWord:
        return "WORD";
    case ftBoolean:
        return "BOOLEAN";
    case ftFloat:
        return "FLOAT";
    case ftCurrency:
        return "MONEY";
    case ftDate:
        return "DATE";
    case ftTime:
        return "TIME";
    case ftDateTime:
        return "TIMESTAMP";
    case ftAutoInc:
        // The column declares itself the primary key, so CreateTableStatements writes no separate
        // PRIMARY KEY clause for it.
        return "INTEGER PRIMARY KEY AUTOINCREMENT";
    case ftLargeint:
        return "BIGINT";
    case ftBlob:
        return "BLOB";
    case ftMemo:
        // Not MEMO: a type name without TEXT, CHAR or CLOB gives the column
        // numeric affinity, and SQLite would store the text "3.0e+5" as the
        // number 300000.
        return "TEXT";
    case ftGraphic:
        return "GRAPHIC";
    case ftUnknown:
        // ftUnknown and any value not listed fall out of the switch and raise.
        break;
    }
    throw EDatabaseError(SNoDeclaredType, def.Name);
}

QStringList TSqliteDialect::CreateTableStatements(const QString& table, const TFieldDefs& fields,
                                                  const TIndexDefs& indexes) const {
    QStringList key = CheckTableDefinition(table, fields, indexes);
    QStringList columns;
    const TFieldDef* numbered = nullptr;
    for (int i = 0; i < fields.Count(); ++i) {
        const TFieldDef& def = fields.Items(i);
        if (def.DataType == ftAutoInc) {
            // A second ftAutoInc field raises.
            if (numbered) throw EDatabaseError(STwoAutoInc, table);
            numbered = &def;
        }
        QString column = QuoteIdentifier(def.Name) + u' ' + DeclaredType(def);
        // NOT NULL is left off the auto-increment column, which the engine fills.
        if (def.Required && def.DataType != ftAutoInc) column += " NOT NULL";
        columns << column;
    }
    // SQLite numbers only an INTEGER PRIMARY KEY, so that column is the key.
    if (numbered) {
        // A primary index, if given, must consist of the auto-increment field alone (compared
        // ignoring case). The key is then cleared because the column definition already declares
        // it.
        if (!key.isEmpty() &&
            !(key.size() == 1 && key[0].compare(numbered->Name, Qt::CaseInsensitive) == 0))
            throw EDatabaseError(SAutoIncNotKey, numbered->Name, table);
        key.clear();
    }
    if (!key.isEmpty()) {
        QStringList quoted;
        for (const QString& name : key)
            quoted << QuoteIdentifier(name);
        // Key a, b gives PRIMARY KEY ("a", "b").
        columns << "PRIMARY KEY (" + quoted.join(", ") + u')';
    }
    QStringList statements{"CREATE TABLE " + QuoteIdentifier(table) + " (" + columns.join(", ") +
                           u')'};
    // Index statements follow the CREATE TABLE, which must run first; the primary index gets no
    // statement.
    for (int i = 0; i < indexes.Count(); ++i)
        if (!indexes.Items(i).Options.testFlag(ixPrimary))
            statements << CreateIndexStatement(table, indexes.Items(i), fields);
    return statements;
}

QString TSqliteDialect::CreateIndexStatement(const QString& table, const TIndexDef& index,
                                             const TFieldDefs& fields) const {
    QString keys;
    if (index.Options.testFlag(ixExpression)) {
        // The expression is checked, then inserted as written.
        CheckIndexExpression(index.Expression);
        keys = index.Expression;
    } else {
        QStringList columns;
        for (const TFieldDef* def : IndexFields(table, index, fields)) {
            QString column = QuoteIdentifier(def->Name);
            // NOCASE goes only on text columns, so a case-insensitive index still orders number
            // columns as usual.
            if (index.Options.testFlag(ixCaseInsensitive) && isText(*def))
                column += " COLLATE NOCASE";
            if (index.Options.testFlag(ixDescending)) column += " DESC";
            columns << column;
        }
        keys = columns.join(", ");
    }
    // A primary index passed here is also made unique.
    const bool unique = index.Options & (ixUnique | ixPrimary);
    // The stored name carries the table prefix, e.g. CREATE UNIQUE INDEX "People.ByName" ON
    // "People" ("Name" COLLATE NOCASE).
    return QString(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
           QuoteIdentifier(StoredIndexName(table, index.Name)) + " ON " + QuoteIdentifier(table) +
           " (" + keys + u')';
}

QString TSqliteDialect::NullSafeEquals(const QString& quotedColumn,
                                       const QString& parameter) const {
    // SQLite's IS is true for two nulls and false for a null and a value, e.g. "Name" IS ?.
    return quotedColumn + " IS " + parameter;
}

} // namespace nuv
