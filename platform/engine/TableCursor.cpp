/*
 * Reads and writes one database table through SQL, a page of rows at a time, for a dataset that
 * moves record by record. DescribeColumns must run before Open, since Open and every statement
 * read the column list it stores. Open picks the identity that names each row: the engine's row id
 * column, or else the primary key. Steps move inside the cached page; at its edge LoadPage asks
 * for the rows after or before the current row's sort-and-identity key, so no offset is scanned.
 * Order, range and filter changes call Invalidate, and each write rereads its row by identity so
 * the page holds what the engine stored.
 */
#include "platform/engine/TableCursor.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Variants.h"
#include "platform/db/DBConsts.h"
#include "platform/db/NativeValue.h"
#include "platform/db/TextOrder.h"
#include "platform/engine/Database.h"
#include "platform/engine/EngineConsts.h"
#include "platform/engine/EngineError.h"
#include "platform/engine/FilterSql.h"
#include "platform/engine/FilterSqlTerms.h"
#include "platform/engine/SchemaCache.h"
#include "platform/engine/SqlDialect.h"
#include "platform/engine/SqlValues.h"
#include "platform/engine/SqliteReader.h"

#include <QSqlError>
#include <QSqlRecord>
#include <algorithm>
#include <cstring>

namespace nuv {

namespace {

// Page size after a reset or a change of direction; LoadPage doubles it while moves keep the same
// direction (64, 128, 256, then 256 again).
constexpr int kFirstPage = 64;
// Larger pages cost fewer queries but leave the first rows out of the cache
// by the time they are read: text-heavy rows scan fastest around here.
constexpr int kLargestPage = 256;

// The key text of an identity made of several values.
QString keyText(const QVariantList& values) {
    // Each value is written as its type id and its text, and the parts are joined by a separator
    // character, so an integer 1 and a string "1" give different keys.
    QStringList parts;
    for (const QVariant& v : values)
        parts << QString::number(v.typeId()) + ':' + VarToStr(v);
    return parts.join(QChar(0x1F));
}

} // namespace

// The first condition opens the clause with " WHERE " and later ones add " AND "; bound values are
// appended in the order of their placeholders. Callers that reuse a condition inside another Where
// cut the leading " WHERE " off with mid.
void TTableCursor::Where::And(const QString& condition, const QVariantList& bound) {
    sql += sql.isEmpty() ? " WHERE " : " AND ";
    sql += condition;
    values += bound;
}

// The schema is shared and held for the cursor's life; the quoted table name in every statement
// comes from its StoredName.
TTableCursor::TTableCursor(TDatabase* database, std::shared_ptr<const TTableSchema> schema,
                           bool readOnly)
    : db_(database), dialect_(database->Dialect()), schema_(std::move(schema)),
      table_(schema_->StoredName), readOnly_(readOnly) {}

// Close deletes the cached prepared statements, which the cursor owns.
TTableCursor::~TTableCursor() {
    Close();
}

// Quoted name of a column by its position in defs_, the copy made by DescribeColumns.
QString TTableCursor::Column(int index) const {
    return dialect_.QuoteIdentifier(defs_.Items(index).Name);
}

// Fills the caller's definitions from the schema and keeps a copy in defs_, which Open, SelectList
// and every condition read, so this runs before Open.
void TTableCursor::DescribeColumns(TFieldDefs& defs) {
    defs.Assign(const_cast<TFieldDefs*>(&schema_->Columns));
    defs_.Assign(&defs);
}

// Identity is the dialect's row id column when it has one, and always numeric; else the quoted
// primary key columns, and a table without a key cannot be opened. A single integer-typed key
// column is used as the record id directly; other keys get ids from IdOf.
void TTableCursor::Open(const TRecordLayout& layout) {
    layout_ = layout;
    scratch_.Allocate(layout_);
    identity_.clear();
    QString rowId = dialect_.RowIdColumn();
    if (!rowId.isEmpty()) {
        identity_ << rowId;
        numericIdentity_ = true;
    } else {
        const QStringList& key = schema_->PrimaryKey;
        if (key.isEmpty()) throw EDatabaseError(FormatArgs(STableWithoutKey, table_));
        for (const QString& column : key)
            identity_ << dialect_.QuoteIdentifier(column);
        if (key.size() == 1) {
            int c = defs_.IndexOf(key.first());
            TFieldType t = c >= 0 ? defs_.Items(c).DataType : ftUnknown;
            numericIdentity_ =
                t == ftInteger || t == ftAutoInc || t == ftSmallint || t == ftLargeint;
        }
    }
    // On SQLite rows are read by TSqliteReader straight into the row storage, in place of
    // QSqlQuery in SelectInto.
    if (db_->Driver() == TDriverKind::SQLite)
        reader_ = std::make_unique<TSqliteReader>(db_->Connection(), defs_, layout_);
    Invalidate();
}

// Statements are deleted here; the id map filled by IdOf is kept.
void TTableCursor::Close() {
    reader_.reset();
    for (QSqlQuery* q : std::as_const(statements_))
        delete q;
    statements_.clear();
    page_.clear();
    pos_ = Pos::Bof;
}

// Drops the page and the cached count and restarts page growth at kFirstPage; every change of
// order, range or filter comes through here.
void TTableCursor::Invalidate() {
    page_.clear();
    index_ = -1;
    pos_ = Pos::Bof;
    countCache_.reset();
    lastDirection_ = 0;
    pageSize_ = kFirstPage;
}

// ---------------------------------------------------------------------------
// Statements

QSqlQuery& TTableCursor::Prepare(const QString& sql) {
    // The cache is keyed by the SQL text, and this reference is its slot, inserted as null on
    // first use. When prepare fails the unique_ptr takes the query, the slot is removed so no
    // broken statement stays cached, and Fail throws while the unique_ptr deletes the query.
    QSqlQuery*& q = statements_[sql];
    if (!q) {
        q = new QSqlQuery(db_->Connection());
        q->setForwardOnly(true);
        if (!q->prepare(sql)) {
            std::unique_ptr<QSqlQuery> failed(q);
            statements_.remove(sql);
            Fail(*failed);
        }
    }
    return *q;
}

// Values bind to the ? placeholders by position. The query stays owned by the cache, so callers
// call finish() on it before the same SQL runs again.
QSqlQuery& TTableCursor::Run(const QString& sql, const QVariantList& values) {
    QSqlQuery& q = Prepare(sql);
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(int(i), values[i]);
    if (!q.exec()) Fail(q);
    return q;
}

// Always throws, carrying the connection and the driver's error.
void TTableCursor::Fail(const QSqlQuery& q) const {
    throw EngineError(db_->Connection(), q.lastError());
}

// Fields come in defs_ order and the identity columns after them, so ReadRow and the SQLite reader
// find identity value i at column defs_.Count() + i.
QString TTableCursor::SelectList() const {
    QStringList columns;
    for (int i = 0; i < defs_.Count(); ++i) {
        // PostgreSQL's text of numbers and times is exact (the Qt driver would
        // give doubles and milliseconds), so a record can be named by it.
        const TFieldType type = defs_.Items(i).DataType;
        const bool asText = db_->Driver() == TDriverKind::PostgreSQL &&
                            (type == ftFloat || type == ftCurrency || type == ftDate ||
                             type == ftTime || type == ftDateTime);
        columns << (asText ? "CAST(" + Column(i) + " AS TEXT)" : Column(i));
    }
    columns += identity_;
    return "SELECT " + columns.join(", ") + " FROM " + dialect_.QuoteIdentifier(table_);
}

// Nulls are placed first ascending and last descending only when the dialect gives a NullsFirst
// text; KeyAlternatives assumes Null sorts first. The identity ends the order so that no two rows
// tie and every key names one place.
QString TTableCursor::OrderBy(bool ascending) const {
    QString nulls =
        dialect_.NullsFirst().isEmpty() ? QString() : (ascending ? " NULLS FIRST" : " NULLS LAST");
    QStringList parts;
    // Named through the table: a column read twice (a PostgreSQL date cast
    // to text, and as the identity) would make its bare name ambiguous.
    const QString table = dialect_.QuoteIdentifier(table_) + '.';
    auto add = [&](const QString& column, bool text) {
        // NOCASE only for string sort columns, when the order is case-insensitive and the
        // dialect's row id column is "rowid"; KeyColumns applies the same rule so key conditions
        // compare as the order sorts.
        QString collate = text && orderCaseInsensitive_ && dialect_.RowIdColumn() == "rowid"
                              ? " COLLATE NOCASE"
                              : "";
        parts << table + column + collate + (ascending ? "" : " DESC") + nulls;
    };
    for (int c : orderColumns_)
        add(Column(c), defs_.Items(c).DataType == ftString);
    for (const QString& id : identity_)
        add(id, false);
    return " ORDER BY " + parts.join(", ");
}

// The SQL part of the filter comes first, then one condition per range column. A Null range value,
// or a missing one (value(i) gives an invalid variant), becomes IS NULL, because "= ?" never
// matches Null.
TTableCursor::Where TTableCursor::BaseWhere() const {
    Where where;
    if (!filterSql_.isEmpty()) where.And(filterSql_, filterValues_);
    for (qsizetype i = 0; i < rangeColumns_.size(); ++i) {
        int c = rangeColumns_[i];
        const QVariant& v = rangeValues_.value(i);
        if (VarIsNull(v))
            where.And(Column(c) + " IS NULL");
        else
            where.And(Column(c) + " = ?",
                      {VariantToSql(defs_.Items(c).DataType, v, db_->Driver())});
    }
    return where;
}

// The sort columns as the order compares them, then the identity.
QStringList TTableCursor::KeyColumns() const {
    // One entry per sort column and then per identity column, the same count and order as KeyOf
    // gives, so key[i] pairs with columns[i].
    QStringList columns;
    for (int c : orderColumns_) {
        QString collate = defs_.Items(c).DataType == ftString && orderCaseInsensitive_ &&
                                  dialect_.RowIdColumn() == "rowid"
                              ? " COLLATE NOCASE"
                              : "";
        columns << Column(c) + collate;
    }
    return columns + identity_;
}

// Rows after (or before) key (SqlKeyOf) in the order of the sort columns and
// identity, with Null ordered first: the alternatives in one condition.
void TTableCursor::AddKeyCondition(Where& where, const QVariantList& key, bool after) const {
    // No alternatives arise only backwards with every key value Null; then nothing comes before
    // the key, and "1 = 0" selects no row.
    const std::vector<Where> alternatives = KeyAlternatives(key, after);
    if (alternatives.empty()) {
        where.And("1 = 0");
        return;
    }
    QStringList parts;
    QVariantList bound;
    for (const Where& alternative : alternatives) {
        // Each alternative is a full Where; its leading " WHERE " is cut so it nests in
        // parentheses.
        parts << "(" + alternative.sql.mid(int(qstrlen(" WHERE "))) + ")";
        bound += alternative.values;
    }
    // Joined by "or" they keep the engine from seeking the index; a bound
    // on the first column alone, implied by them, lets it.
    if (after && alternatives.size() > 1 && !VarIsNull(key[0]))
        where.And(KeyColumns().first() + " >= ?", {key[0]});
    where.And("(" + parts.join(" OR ") + ")", bound);
}

// The rows after (or before) key as conditions that each fix the first
// columns and bound the next, in the order a page meets them: the nearest
// (most columns fixed) first. Each is a plain index seek; joined by "or",
// the engine would walk every row sharing the first column's value.
std::vector<TTableCursor::Where> TTableCursor::KeyAlternatives(const QVariantList& key,
                                                               bool after) const {
    // Example with sort column name and identity id, key ("Kim", 7). After: "name = 'Kim' AND id >
    // 7", then "name > 'Kim'". Before: "name = 'Kim' AND id < 7", then "name < 'Kim'", then "name
    // IS NULL". A Null name after gives "name IS NULL AND id > 7" and "name IS NOT NULL".
    const QStringList columns = KeyColumns();
    const qsizetype firstIdentity = orderColumns_.size();
    std::vector<Where> alternatives;
    // From the last column down, so the alternative with the most columns fixed, the nearest rows,
    // comes first.
    for (qsizetype i = columns.size() - 1; i >= 0; --i) {
        Where fixed;
        // Columns before i must equal the key's values; a Null one is matched with IS NULL.
        for (qsizetype j = 0; j < i; ++j) {
            if (VarIsNull(key[j]))
                fixed.And(columns[j] + " IS NULL");
            else
                fixed.And(columns[j] + " = ?", {key[j]});
        }
        // After the key: a larger value, or any value when the key's value is Null, since Null
        // sorts first.
        if (after) {
            Where next = fixed;
            if (VarIsNull(key[i]))
                next.And(columns[i] + " IS NOT NULL");
            else
                next.And(columns[i] + " > ?", {key[i]});
            alternatives.push_back(next);
            continue;
        }
        if (VarIsNull(key[i])) continue; // nothing comes before Null
        Where lower = fixed;
        lower.And(columns[i] + " < ?", {key[i]});
        alternatives.push_back(lower);
        // Null sorts first: backwards, those rows come after the values.
        if (i < firstIdentity) {
            Where nulls = fixed;
            nulls.And(columns[i] + " IS NULL");
            alternatives.push_back(nulls);
        }
    }
    return alternatives;
}

// Zeroed data sets every slot's flag byte to Null, so ReadRow only writes columns that hold a
// value; id -1 until one is read and accepted until a filter says otherwise.
void TTableCursor::ClearRow(Row& row) const {
    row.data.assign(size_t(layout_.DataSize), 0);
    // The readers write every blob column, so a list no record buffer shares
    // is kept and its arrays' storage reused; a shared one would be copied
    // on the first write, so it is replaced.
    if (row.blobs.size() != layout_.BlobCount || !row.blobs.isDetached())
        row.blobs = QList<QByteArray>(layout_.BlobCount);
    // The held-beside values are replaced by an empty list only when some were left from an
    // earlier row.
    if (!row.stored.isEmpty()) row.stored = QList<TStoredValue>();
    row.identity.clear();
    row.id = -1;
    row.accepted = true;
}

// The row must come from ClearRow: a Null column is skipped and leaves its slot as cleared. Memo
// text is kept as UTF-8 bytes. A value that fits the native slot only nearly, or not at all, is
// also kept in row.stored as the engine gave it; a string that fits nearly is flagged held beside,
// one that does not fit keeps a Null flag.
void TTableCursor::ReadRow(QSqlQuery& q, Row& row) {
    for (int i = 0; i < defs_.Count(); ++i) {
        const TFieldDef& def = defs_.Items(i);
        QVariant v = q.value(i);
        const int blob = layout_.BlobIndexes[i];
        if (v.isNull()) {
            if (blob >= 0) row.blobs[blob] = QByteArray();
            continue;
        }
        if (blob >= 0) {
            row.blobs[blob] = def.DataType == ftMemo ? v.toString().toUtf8() : v.toByteArray();
            continue;
        }
        const TFieldSlot& slot = layout_.DataSlots[i];
        const TNativeFit fit = SqlToNative(def.DataType, def.Size, v,
                                           row.data.data() + slot.Offset + 1, db_->Driver());
        if (fit != TNativeFit::Exact) row.stored.append({i, v});
        if (fit != TNativeFit::None)
            row.data[size_t(slot.Offset)] = fit == TNativeFit::Nearest && def.DataType == ftString
                                                ? TRecordBuffer::kHeldBeside
                                                : TRecordBuffer::kValue;
    }
    // The identity values follow the field columns in SelectList; only a non-numeric identity is
    // kept on the row, since a numeric one is the id itself.
    QVariantList identity;
    for (qsizetype i = 0; i < identity_.size(); ++i)
        identity << q.value(int(defs_.Count() + i));
    row.id = IdOf(identity);
    if (!numericIdentity_) row.identity = identity;
}

// The sort column values and the identity: where the row stands in the order.
QVariantList TTableCursor::KeyOf(const Row& row) const {
    // A held-beside string gives its stored text, a native value is converted back to a variant,
    // and a Null slot gives an invalid variant.
    QVariantList key;
    for (int c : orderColumns_) {
        const TFieldSlot& slot = layout_.DataSlots[c];
        const char flag = row.data[size_t(slot.Offset)];
        if (flag == TRecordBuffer::kHeldBeside)
            key << row.StoredValue(c)->toString();
        else if (flag == TRecordBuffer::kValue)
            key << NativeToVariant(defs_.Items(c).DataType, row.data.data() + slot.Offset + 1);
        else
            key << QVariant();
    }
    if (numericIdentity_)
        key << QVariant(qint64(row.id));
    else
        key += row.identity;
    return key;
}

// The key as the values to bind: what the engine stored where the native
// value is not exact, or the next page would start at a nearby value and
// could hold the row again.
QVariantList TTableCursor::SqlKeyOf(const Row& row) const {
    // Only the sort column entries change; the identity part is already as the engine holds it.
    QVariantList key = KeyOf(row);
    for (qsizetype i = 0; i < orderColumns_.size(); ++i) {
        const int c = orderColumns_[i];
        if (const QVariant* stored = row.StoredValue(c))
            key[i] = *stored;
        else if (!VarIsNull(key[i]))
            key[i] = VariantToSql(defs_.Items(c).DataType, key[i], db_->Driver());
    }
    return key;
}

// A numeric identity is its own id. Other identities get ids in the order they are first seen, 0,
// 1, 2, and the same key text always gets the same id back; keyById_ maps an id back to its values
// for WhereIdentity.
TRecordId TTableCursor::IdOf(const QVariantList& identity) {
    if (numericIdentity_) return identity.value(0).toLongLong();
    QString text = keyText(identity);
    auto it = idByKey_.find(text);
    if (it != idByKey_.end()) return it.value();
    TRecordId id = TRecordId(keyById_.size());
    keyById_ << identity;
    idByKey_.insert(text, id);
    return id;
}

// A numeric id binds to the single identity column; otherwise each identity column is matched with
// the values IdOf recorded for the id.
void TTableCursor::WhereIdentity(Where& where, TRecordId id) const {
    if (numericIdentity_) {
        where.And(identity_.first() + " = ?", {qint64(id)});
        return;
    }
    const QVariantList& values = keyById_.value(qsizetype(id));
    for (qsizetype i = 0; i < identity_.size(); ++i)
        where.And(identity_[i] + " = ?", {values.value(i)});
}

// Reads into a fresh vector; LoadPage uses SelectInto to reuse the page's storage.
std::vector<TTableCursor::Row> TTableCursor::Select(const Where& where, bool ascending, int limit,
                                                    int offset) {
    std::vector<Row> rows;
    SelectInto(rows, where, ascending, limit, offset);
    return rows;
}

// Rows go into the storage of those rows already holds, so walking a table
// page by page allocates nothing per row.
void TTableCursor::SelectInto(std::vector<Row>& rows, const Where& where, bool ascending, int limit,
                              int offset, size_t start) {
    // NOT INDEXED is added only on SQLite when the Where asks for it. LIMIT is always given,
    // OFFSET only when positive.
    QString sql =
        SelectList() +
        (where.withoutIndexes && db_->Driver() == TDriverKind::SQLite ? " NOT INDEXED" : "") +
        where.sql + OrderBy(ascending) + " LIMIT " + QString::number(limit);
    if (offset > 0) sql += " OFFSET " + QString::number(offset);
    size_t count = start;
    // Hands out the row at position count, appending one only when the vector is full, and clears
    // it before it is read.
    auto nextRow = [&]() -> Row& {
        if (count == rows.size()) rows.emplace_back();
        Row& row = rows[count++];
        ClearRow(row);
        return row;
    };
    try {
        if (reader_) {
            // The reader asks for a target for each row it reads and writes the native data,
            // blobs, held-beside values and id through these pointers.
            rows.reserve(size_t(limit));
            reader_->Select(sql, where.values, [&] {
                Row& row = nextRow();
                return TSqliteReader::Target{row.data.data(), &row.blobs, &row.stored, &row.id};
            });
        } else {
            QSqlQuery& q = Run(sql, where.values);
            while (q.next())
                ReadRow(q, nextRow());
            q.finish();
        }
    } catch (...) {
        // On a failed read no partly filled rows remain; LoadPage then resets the position.
        rows.clear();
        throw;
    }
    // Drops rows left past count from a larger earlier page.
    rows.resize(count);
    const auto read = rows.begin() + qsizetype(start);
    // A descending read is reversed, only the part read now, so the page is always in ascending
    // order; then each row is checked by the filter.
    if (!ascending) std::reverse(read, rows.end());
    for (auto row = read; row != rows.end(); ++row)
        Accept(*row);
}

// Without a filter every row is accepted. Otherwise the row is copied into scratch_, the buffer
// Open allocated, the predicate runs on it, and its answer is kept on the row so Step skips
// rejected rows.
bool TTableCursor::Accept(Row& row) {
    if (!filter_) return row.accepted = true;
    CopyOut(row, scratch_);
    return row.accepted = filter_(scratch_);
}

std::optional<TTableCursor::Row> TTableCursor::RowById(TRecordId id) {
    // A non-numeric id that IdOf never assigned names no row and runs no query.
    if (!numericIdentity_ && (id < 0 || id >= keyById_.size())) return std::nullopt;
    // The range and the filter's SQL apply, so a row outside them is not found.
    Where where = BaseWhere();
    WhereIdentity(where, id);
    std::vector<Row> rows = Select(where, true, 1);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

// ---------------------------------------------------------------------------
// Position

void TTableCursor::SetToBegin() {
    // The page is dropped, so the next forward Step loads the first page.
    pos_ = Pos::Bof;
    page_.clear();
}

void TTableCursor::SetToEnd() {
    pos_ = Pos::Eof;
    page_.clear();
}

// Page size doubles while moves keep one direction and restarts at kFirstPage on a turn: forward,
// forward, back gives 64, 128, 64. When ScanningRowsFor gives a value, the page is read by
// ScanPageInto with it.
void TTableCursor::LoadPage(const QVariantList* fromKey, bool forward) {
    int direction = forward ? 1 : -1;
    pageSize_ = direction == lastDirection_ ? std::min(pageSize_ * 2, kLargestPage) : kFirstPage;
    lastDirection_ = direction;
    try {
        if (const std::optional<qint64> patience = ScanningRowsFor(pageSize_)) {
            Where where = BaseWhere();
            if (fromKey) AddKeyCondition(where, *fromKey, forward);
            ScanPageInto(page_, where, fromKey, forward, pageSize_, *patience);
        } else if (!fromKey) {
            // From either end no key is needed: the first page forwards, or the last page read in
            // descending order and then reversed.
            SelectInto(page_, BaseWhere(), forward, pageSize_);
        } else {
            // Each block is read after the rows already there, into their
            // storage; backwards, a block comes before the nearer ones.
            size_t filled = 0;
            // Alternatives come nearest first; reading stops once the page is full.
            for (const Where& alternative : KeyAlternatives(*fromKey, forward)) {
                if (filled >= size_t(pageSize_)) break;
                Where where = BaseWhere();
                where.And(alternative.sql.mid(int(qstrlen(" WHERE "))), alternative.values);
                SelectInto(page_, where, forward, pageSize_ - int(filled), 0, filled);
                // Backwards, the block just read lies before the rows already held, so it is
                // rotated to the front: with 3 rows held and 5 read at positions 3 to 7, the 5
                // move to 0 to 4.
                if (!forward)
                    std::rotate(page_.begin(), page_.begin() + qsizetype(filled), page_.end());
                filled = page_.size();
            }
            // With no alternatives the loop never ran and filled is 0, so this clears the previous
            // page's rows.
            page_.resize(filled);
        }
    } catch (...) {
        // The page is gone: the next move finds its place again by id.
        pos_ = Pos::Bof;
        index_ = -1;
        throw;
    }
}

// Moves inside the page while it can; at an edge it loads the page after or before the current
// row's key, or from the table's end when at Bof or Eof. The loop passes over rows the filter
// rejected. An empty page sets Bof or Eof and reports it.
TGetResult TTableCursor::Step(int direction) {
    for (;;) {
        if (pos_ == Pos::OnRow && index_ + direction >= 0 &&
            index_ + direction < qint64(page_.size())) {
            index_ += direction;
        } else {
            if ((pos_ == Pos::Bof && direction < 0) || (pos_ == Pos::Eof && direction > 0))
                return direction < 0 ? grBOF : grEOF;
            if (pos_ == Pos::OnRow) {
                QVariantList key = SqlKeyOf(page_[size_t(index_)]);
                LoadPage(&key, direction > 0);
            } else {
                LoadPage(nullptr, direction > 0);
            }
            if (page_.empty()) {
                pos_ = direction > 0 ? Pos::Eof : Pos::Bof;
                return direction > 0 ? grEOF : grBOF;
            }
            pos_ = Pos::OnRow;
            index_ = direction > 0 ? 0 : qint64(page_.size()) - 1;
        }
        if (page_[size_t(index_)].accepted) return grOK;
    }
}

// The buffer's bytes must be at least the layout's DataSize; blobs and held-beside values are
// assigned as lists.
void TTableCursor::CopyOut(const Row& row, TRecordBuffer& buffer) const {
    std::memcpy(buffer.Bytes.data(), row.data.data(), row.data.size());
    buffer.Blobs = row.blobs;
    buffer.Stored = row.stored;
    buffer.Id = row.id;
}

// gmCurrent on a row the filter now rejects moves on to the next accepted row.
TGetResult TTableCursor::Fetch(TGetMode mode, TRecordBuffer& buffer) {
    TGetResult result;
    if (mode == gmCurrent) {
        if (pos_ != Pos::OnRow) return pos_ == Pos::Bof ? grBOF : grEOF;
        result = page_[size_t(index_)].accepted ? grOK : Step(1);
    } else {
        result = Step(mode == gmNext ? 1 : -1);
    }
    if (result == grOK) CopyOut(page_[size_t(index_)], buffer);
    return result;
}

// Tried in turn: the current row, the rows in the page, then one query by id, whose row becomes a
// one-row page. A rejected row counts as not found.
bool TTableCursor::SetToId(TRecordId id) {
    if (pos_ == Pos::OnRow && page_[size_t(index_)].id == id) return page_[size_t(index_)].accepted;
    for (size_t i = 0; i < page_.size(); ++i) {
        if (page_[i].id == id && page_[i].accepted) {
            index_ = qint64(i);
            pos_ = Pos::OnRow;
            return true;
        }
    }
    std::optional<Row> row = RowById(id);
    if (!row || !row->accepted) return false;
    page_ = {*row};
    index_ = 0;
    pos_ = Pos::OnRow;
    // The next page load starts small again after this jump.
    lastDirection_ = 0;
    return true;
}

// The page answers when it holds the id; otherwise one query by id.
bool TTableCursor::IdValid(TRecordId id) {
    for (const Row& row : page_)
        if (row.id == id) return row.accepted;
    std::optional<Row> row = RowById(id);
    return row && row->accepted;
}

// Compares the two rows' sort-and-identity keys as lists; a row that cannot be read gives an empty
// key.
int TTableCursor::CompareIds(TRecordId a, TRecordId b) {
    auto keyOf = [&](TRecordId id) -> QVariantList {
        for (const Row& row : page_)
            if (row.id == id) return KeyOf(row);
        std::optional<Row> row = RowById(id);
        return row ? KeyOf(*row) : QVariantList();
    };
    int c = VarCompare(QVariant(keyOf(a)), QVariant(keyOf(b)), orderCaseInsensitive_);
    return c;
}

// Cached until Invalidate or a write; without a filter a COUNT(*) under the range and the filter's
// SQL, with one every such row is read and tested.
qint64 TTableCursor::RecordCount() {
    if (countCache_) return *countCache_;
    Where where = BaseWhere();
    qint64 count = 0;
    if (!filter_) {
        QSqlQuery& q = Run("SELECT COUNT(*) FROM " + dialect_.QuoteIdentifier(table_) + where.sql,
                           where.values);
        if (q.next()) count = q.value(0).toLongLong();
        q.finish();
    } else {
        // A filter the engine cannot express: every record is read once.
        QSqlQuery& q = Run(SelectList() + where.sql, where.values);
        Row row;
        while (q.next()) {
            ClearRow(row);
            ReadRow(q, row);
            if (Accept(row)) ++count;
        }
        q.finish();
    }
    countCache_ = count;
    return count;
}

// Counts the rows before the current key with the backward key conditions, so two rows before
// gives 3. Each call runs a query, and with a filter reads every earlier row.
qint64 TTableCursor::RecNo() {
    if (pos_ != Pos::OnRow) return -1;
    QVariantList key = SqlKeyOf(page_[size_t(index_)]);
    Where where = BaseWhere();
    AddKeyCondition(where, key, false);
    qint64 before = 0;
    if (!filter_) {
        QSqlQuery& q = Run("SELECT COUNT(*) FROM " + dialect_.QuoteIdentifier(table_) + where.sql,
                           where.values);
        if (q.next()) before = q.value(0).toLongLong();
        q.finish();
    } else {
        QSqlQuery& q = Run(SelectList() + where.sql, where.values);
        Row row;
        while (q.next()) {
            ClearRow(row);
            ReadRow(q, row);
            if (Accept(row)) ++before;
        }
        q.finish();
    }
    return before + 1;
}

// Numbers below 1 mean 1. With a filter the cursor steps from the beginning and stops at the last
// accepted row when the count runs out.
void TTableCursor::SetRecNo(qint64 recNo) {
    recNo = std::max<qint64>(1, recNo);
    if (filter_) {
        SetToBegin();
        for (qint64 i = 0; i < recNo; ++i)
            if (Step(1) != grOK) break;
        return;
    }
    Where where = BaseWhere();
    // OFFSET recNo - 1 in the current order: record 5 is the row after skipping 4. The offset is
    // capped at INT_MAX.
    std::vector<Row> rows = Select(where, true, 1, int(std::min<qint64>(recNo - 1, INT_MAX)));
    // Past the end the cursor lands on the last row.
    if (rows.empty()) {
        SetToEnd();
        Step(-1);
        return;
    }
    page_ = rows;
    index_ = 0;
    pos_ = Pos::OnRow;
}

// ---------------------------------------------------------------------------
// Writing

// Every column equals what was read: the value the engine stored where the
// native value is not exact (a time with microseconds, a NUMERIC of 19
// digits, text in a number column), else the native value, which then
// names the stored one exactly. No tolerance: a change of any size by
// another user leaves no row to update.
void TTableCursor::WhereOriginal(Where& where, const TRecordBuffer& original) const {
    // Blob columns compare by their text or bytes, a Null blob by IS NULL; the identity conditions
    // are added by the caller before these.
    for (int i = 0; i < defs_.Count(); ++i) {
        const TFieldDef& def = defs_.Items(i);
        const int blob = layout_.BlobIndexes[i];
        QVariant v;
        if (const QVariant* stored = original.StoredValue(i)) {
            v = *stored;
        } else if (blob >= 0) {
            const QByteArray& b = original.Blobs[blob];
            if (!b.isNull())
                v = def.DataType == ftMemo ? QVariant(QString::fromUtf8(b)) : QVariant(b);
        } else if (const TFieldSlot& slot = layout_.DataSlots[i]; !original.IsNull(slot)) {
            v = NativeToSql(def.DataType, original.Value(slot), db_->Driver());
        }
        if (VarIsNull(v))
            where.And(Column(i) + " IS NULL");
        else
            where.And(Column(i) + " = ?", {v});
    }
}

// Non-string columns are converted from the native slot. Text comes from the held-beside value
// when the slot flags it, else from the slot's UTF-8, read up to the slot size with strnlen since
// a full slot has no terminator. The limit counts characters, not bytes: with Size 10, 11
// characters throw.
QVariant TTableCursor::ValueToWrite(int column, const TRecordBuffer& buffer) const {
    const TFieldDef& def = defs_.Items(column);
    const TFieldSlot& slot = layout_.DataSlots[column];
    if (def.DataType != ftString)
        return NativeToSql(def.DataType, buffer.Value(slot), db_->Driver());
    QString text;
    qsizetype characters;
    const QVariant* stored = buffer.IsHeldBeside(slot) ? buffer.StoredValue(column) : nullptr;
    if (stored) {
        text = stored->toString();
        characters = CharacterCount(text);
    } else {
        const char* utf8 = buffer.Value(slot);
        const qsizetype length = qsizetype(strnlen(utf8, size_t(slot.Size)));
        text = QString::fromUtf8(utf8, length);
        characters = Utf8CharacterCount(utf8, length);
    }
    if (characters > def.Size) throw EDatabaseError(STextTooLong, def.Name, def.Size);
    return text;
}

// Always throws. With the identity alone still matching a row, the row was changed by someone
// else; with none, it was deleted.
void TTableCursor::ExplainNoRowsAffected(TRecordId id) {
    Where where;
    WhereIdentity(where, id);
    QSqlQuery& q =
        Run("SELECT COUNT(*) FROM " + dialect_.QuoteIdentifier(table_) + where.sql, where.values);
    bool exists = q.next() && q.value(0).toLongLong() > 0;
    q.finish();
    throw EDatabaseError(exists ? SRecordChanged : SRecordDeleted);
}

// Null columns are left out so the engine fills them (defaults, auto numbers); with no columns at
// all the row is DEFAULT VALUES. The record id passed in is not used.
void TTableCursor::InsertRecord(TRecordBuffer& buffer, TRecordId) {
    if (readOnly_) throw EDatabaseError(SDataSetReadOnly);
    QStringList columns, marks;
    QVariantList values;
    for (int i = 0; i < defs_.Count(); ++i) {
        const TFieldDef& def = defs_.Items(i);
        int blob = layout_.BlobIndexes[i];
        QVariant v;
        if (blob >= 0) {
            const QByteArray& b = buffer.Blobs[blob];
            if (b.isNull()) continue;
            v = def.DataType == ftMemo ? QVariant(QString::fromUtf8(b)) : QVariant(b);
        } else {
            const TFieldSlot& slot = layout_.DataSlots[i];
            if (buffer.IsNull(slot)) continue; // the engine's default or number
            v = ValueToWrite(i, buffer);
        }
        columns << Column(i);
        marks << "?";
        values << v;
    }
    QString sql = "INSERT INTO " + dialect_.QuoteIdentifier(table_);
    sql += columns.isEmpty() ? " DEFAULT VALUES"
                             : " (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")";
    // PostgreSQL returns the identity values from the insert; other drivers give the one value
    // lastInsertId reports.
    bool returning = db_->Driver() == TDriverKind::PostgreSQL;
    if (returning) sql += " RETURNING " + identity_.join(", ");
    QSqlQuery& q = Run(sql, values);
    QVariantList identity;
    if (returning) {
        if (q.next())
            for (qsizetype i = 0; i < identity_.size(); ++i)
                identity << q.value(int(i));
    } else {
        identity << q.lastInsertId();
    }
    q.finish();
    countCache_.reset();
    // The new row is read back by its identity so the buffer holds what the engine stored,
    // engine-filled columns included, and it becomes a one-row page.
    TRecordId id = IdOf(identity);
    std::optional<Row> row = RowById(id);
    if (!row) throw EDatabaseError(SRecordNotFound);
    CopyOut(*row, buffer);
    page_ = {*row};
    index_ = 0;
    pos_ = Pos::OnRow;
}

// Only changed columns are written, and the update matches the identity plus every column as
// originally read; zero affected rows means the row moved under this user, and
// ExplainNoRowsAffected throws.
void TTableCursor::ModifyRecord(TRecordBuffer& buffer, const TRecordBuffer& original) {
    if (readOnly_) throw EDatabaseError(SDataSetReadOnly);
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < defs_.Count(); ++i) {
        const TFieldDef& def = defs_.Items(i);
        int blob = layout_.BlobIndexes[i];
        if (blob >= 0) {
            const QByteArray& b = buffer.Blobs[blob];
            // QByteArray equality treats null and empty as equal, so nullness is compared as well:
            // clearing a memo to empty text is a change.
            if (b == original.Blobs[blob] && b.isNull() == original.Blobs[blob].isNull()) continue;
            sets << Column(i) + " = ?";
            values << (b.isNull()               ? QVariant(QMetaType(QMetaType::QByteArray))
                       : def.DataType == ftMemo ? QVariant(QString::fromUtf8(b))
                                                : QVariant(b));
            continue;
        }
        const TFieldSlot& slot = layout_.DataSlots[i];
        const char* now = buffer.Bytes.data() + slot.Offset;
        const char* was = original.Bytes.data() + slot.Offset;
        // A slot is unchanged when its flag byte matches and either both are Null or the slot
        // bytes are equal.
        if (now[0] == was[0] &&
            (now[0] == 0 || std::memcmp(now + 1, was + 1, size_t(slot.Size)) == 0))
            continue;
        sets << Column(i) + " = ?";
        values << (now[0] ? ValueToWrite(i, buffer) : QVariant(QMetaType(QMetaType::QString)));
    }
    TRecordId id = original.Id;
    Where where;
    WhereIdentity(where, id);
    WhereOriginal(where, original);
    if (!sets.isEmpty()) {
        QString sql =
            "UPDATE " + dialect_.QuoteIdentifier(table_) + " SET " + sets.join(", ") + where.sql;
        // SET values come before the WHERE values, matching the placeholders' order.
        QSqlQuery& q = Run(sql, values + where.values);
        int affected = q.numRowsAffected();
        q.finish();
        if (affected == 0) ExplainNoRowsAffected(id);
    } else {
        // Nothing to write, yet the post still vouches for the values as
        // read: another user's change or delete meanwhile is reported, not
        // shown as the outcome of this post.
        QSqlQuery& q = Run("SELECT COUNT(*) FROM " + dialect_.QuoteIdentifier(table_) + where.sql,
                           where.values);
        const bool unchanged = q.next() && q.value(0).toLongLong() > 0;
        q.finish();
        if (!unchanged) ExplainNoRowsAffected(id);
    }
    // The page is dropped and the row reread, since the written values may move it in the order.
    countCache_.reset();
    page_.clear();
    std::optional<Row> row = RowById(id);
    if (!row) {
        // The record left the range: it is written, just not shown.
        pos_ = Pos::Bof;
        return;
    }
    CopyOut(*row, buffer);
    page_ = {*row};
    index_ = 0;
    pos_ = Pos::OnRow;
}

// The row is read first to keep its key. After the delete it becomes a one-row page marked
// rejected, so Step(1) loads the rows after its key and lands on the next one, or Eof.
void TTableCursor::DeleteRecord(const TRecordBuffer& record) {
    if (readOnly_) throw EDatabaseError(SDataSetReadOnly);
    // Where the record stood, to go on with the one after it.
    std::optional<Row> gone = RowById(record.Id);
    Where where;
    WhereIdentity(where, record.Id);
    WhereOriginal(where, record);
    QSqlQuery& q = Run("DELETE FROM " + dialect_.QuoteIdentifier(table_) + where.sql, where.values);
    int affected = q.numRowsAffected();
    q.finish();
    if (affected == 0) ExplainNoRowsAffected(record.Id);
    countCache_.reset();
    // A row not visible under the range and filter leaves no place to go on from.
    if (!gone) {
        SetToBegin();
        return;
    }
    gone->accepted = false;
    page_ = {*gone};
    index_ = 0;
    pos_ = Pos::OnRow;
    lastDirection_ = 0;
    Step(1);
}

// Only an accepted current row is found again; when it is gone, SetToId fails and the cursor stays
// at Bof.
void TTableCursor::Refresh() {
    std::optional<TRecordId> current;
    if (pos_ == Pos::OnRow && page_[size_t(index_)].accepted) current = page_[size_t(index_)].id;
    Invalidate();
    if (current) SetToId(*current);
}

// ---------------------------------------------------------------------------
// Order, range, filter, search

void TTableCursor::SetOrder(const QList<int>& columns, bool caseInsensitive, bool) {
    orderColumns_ = columns;
    orderCaseInsensitive_ = caseInsensitive;
    Invalidate();
}

void TTableCursor::SetRange(const QList<int>& columns, const QVariantList& values) {
    rangeColumns_ = columns;
    rangeValues_ = values;
    Invalidate();
}

void TTableCursor::SetFilter(TRecordPredicate accept) {
    filter_ = std::move(accept);
    Invalidate();
}

// A missing column (index below 0) or a blob column gives a default result with no SQL.
TFilterColumn TTableCursor::FilterColumn(int c) const {
    TFilterColumn result;
    if (c >= 0 && layout_.BlobIndexes[c] < 0) {
        result.Sql = Column(c);
        result.Type = defs_.Items(c).DataType;
        result.CodePointOrder = schema_->CodePointOrdered.contains(defs_.Items(c).Name);
    }
    return result;
}

// Like KeyOf for one column: held-beside text, the native value as text, or an empty string for
// Null.
QString TTableCursor::TextOf(const Row& row, int c) const {
    const TFieldSlot& slot = layout_.DataSlots[c];
    const char flag = row.data[size_t(slot.Offset)];
    if (flag == TRecordBuffer::kHeldBeside) return row.StoredValue(c)->toString();
    if (flag != TRecordBuffer::kValue) return QString();
    return NativeToVariant(defs_.Items(c).DataType, row.data.data() + slot.Offset + 1).toString();
}

void TTableCursor::FilterChanged() {
    Invalidate();
}

// Returns true only when the whole filter became SQL. Otherwise a wider condition, when one can be
// built, still narrows the rows read; with neither, no SQL filter remains.
bool TTableCursor::SetFilterText(const QString& text, TFilterOptions options) {
    TFilterSql sql;
    auto column = [this](const QString& name) { return FilterColumn(defs_.IndexOf(name)); };
    const bool given = !text.trimmed().isEmpty();
    const bool taken = given && FilterToSql(text, options, db_->Driver(), column, sql);
    // Declined, the text may still narrow the rows the dataset evaluates it on.
    const bool narrowed =
        taken || (given && FilterSupersetToSql(text, options, db_->Driver(), column, sql));
    filterSql_ = narrowed ? sql.Condition : QString();
    filterValues_ = narrowed ? sql.Values : QVariantList();
    Invalidate();
    return taken;
}

// Builds one condition per searched column and returns the id of the first matching row in the
// current order, positioned on it, or -1. Rows are read under the range and the filter's SQL, and
// the filter predicate is applied to them.
TRecordId TTableCursor::FindRecord(const QList<int>& columns, const QVariantList& values,
                                   TLocateOptions options) {
    bool ci = options.testFlag(loCaseInsensitive);
    bool sqlite = db_->Driver() == TDriverKind::SQLite;
    Where where = BaseWhere();
    // Texts the engine's folding misses are searched for in a wider set and
    // the rows checked here.
    struct TextCheck {
        int column;
        QString text;
        bool prefix;
    };
    QList<TextCheck> checks;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        int c = columns[i];
        const TFieldDef& def = defs_.Items(c);
        QVariant v = values.value(i);
        QString column = Column(c);
        if (VarIsNull(v)) {
            where.And(column + " IS NULL");
            continue;
        }
        bool text = def.DataType == ftString || def.DataType == ftMemo;
        // Only the last searched column may match as a prefix, and only with loPartialKey.
        bool prefix = text && options.testFlag(loPartialKey) && i == columns.size() - 1;
        if (!text) {
            char probe[16]; // large enough for every non-text native value
            // The value must convert to the column's native type; a value that cannot is an error
            // rather than a search that finds nothing.
            if (!IsBlobType(def.DataType) && !VariantToNative(def.DataType, def.Size, v, probe))
                throw EDatabaseError(FormatArgs(SInvalidFieldValue, def.Name));
            where.And(column + " = ?", {VariantToSql(def.DataType, v, db_->Driver())});
            continue;
        }
        QString s = v.toString();
        if (ci && def.DataType == ftString && !FoldsAsTheEngineDoes(s)) {
            bool exact = false;
            const TFilterTerms terms(db_->Driver(), foCaseInsensitive);
            const std::optional<TSqlPart> wider =
                terms.CaseInsensitivePrefixSuperset(FilterColumn(c), s, &exact);
            // Without one (forms the engine may not hold), every row is checked.
            if (wider) where.And(wider->text, wider->values);
            if (!orderColumns_.isEmpty())
                if (const auto bounds = terms.CaseInsensitivePrefixBounds(FilterColumn(c), s))
                    where.And(bounds->text, bounds->values);
            // Rows must be checked here unless the engine's condition already matches exactly and
            // the search is by prefix.
            if (!exact || !prefix) checks << TextCheck{c, s, prefix};
            continue;
        }
        if (prefix) {
            // A range, so an index (case-insensitive with COLLATE NOCASE) answers it.
            QString upper = s + HighestTextCharacter();
            if (sqlite) {
                QString collate = ci ? " COLLATE NOCASE" : "";
                where.And(column + " >= ?" + collate + " AND " + column + " < ?" + collate,
                          {s, upper});
            } else if (ci) {
                where.And("lower(" + column + ") >= lower(?) AND lower(" + column + ") < lower(?)",
                          {s, upper});
            } else {
                where.And(column + " >= ? AND " + column + " < ?", {s, upper});
            }
        } else if (ci) {
            where.And(sqlite ? column + " = ? COLLATE NOCASE" : "lower(" + column + ") = lower(?)",
                      {s});
        } else {
            where.And(column + " = ?", {s});
        }
    }
    // A search by the primary key finds one row at most: the plain select.
    const bool byKey = !options.testFlag(loPartialKey) && schema_->PrimaryKey.size() == 1 &&
                       !columns.isEmpty() &&
                       defs_.Items(columns.first())
                               .Name.compare(schema_->PrimaryKey.first(), Qt::CaseInsensitive) == 0;
    auto matches = [&](const Row& row) {
        if (!row.accepted) return false;
        for (const TextCheck& check : std::as_const(checks)) {
            const QString text = TextOf(row, check.column);
            if (check.prefix ? !text.startsWith(check.text, Qt::CaseInsensitive)
                             : text.compare(check.text, Qt::CaseInsensitive) != 0)
                return false;
        }
        return true;
    };
    // With nothing to check in code, no sort columns, a numeric identity and no single-row key
    // search, the match is found by FirstMatchById and positioned with SetToId; a row the range no
    // longer shows gives -1.
    if (!filter_ && checks.isEmpty() && orderColumns_.isEmpty() && numericIdentity_ && !byKey) {
        const std::optional<TRecordId> id = FirstMatchById(where, columns.value(0, -1));
        if (!id || !SetToId(*id)) return -1;
        lastDirection_ = 0;
        return *id;
    }
    // The first match in the current order that the filter accepts; without
    // a filter the first row is the answer.
    int limit = filter_ || !checks.isEmpty() ? kFirstPage : 1;
    std::vector<Row> rows = Select(where, true, limit);
    for (;;) {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!matches(rows[i])) continue;
            page_ = {rows[i]};
            index_ = 0;
            pos_ = Pos::OnRow;
            lastDirection_ = 0;
            return rows[i].id;
        }
        // A short page means the table holds no more candidates.
        if (int(rows.size()) < limit) return -1;
        Where next = where;
        // The next page starts after the last row read, in the same order.
        AddKeyCondition(next, SqlKeyOf(rows.back()), true);
        rows = Select(next, true, limit);
    }
}

} // namespace nuv
