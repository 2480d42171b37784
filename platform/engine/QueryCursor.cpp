/*
 * Serves a query's result as a read-only cursor that reads from the engine only as records are
 * needed. The statement runs on the first DescribeColumns or Open call. Rows then arrive in
 * batches from a PostgreSQL server cursor or a Qt query and are copied into store_, one slot each.
 * view_ lists the slots that pass the range and filter, sorted when an order is set, and viewPos_
 * maps each slot back to its view position or to -1. A record id is idBase_ plus its slot, and
 * every insert, modify or delete raises SQueryReadOnly.
 */
#include "platform/engine/QueryCursor.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Variants.h"
#include "platform/db/DBConsts.h"
#include "platform/db/NativeCompare.h"
#include "platform/db/NativeValue.h"
#include "platform/engine/Database.h"
#include "platform/engine/EngineConsts.h"
#include "platform/engine/PgCursorRows.h"
#include "platform/engine/QueryColumns.h"
#include "platform/engine/SqlDialect.h"
#include "platform/engine/SqlValues.h"
#include "platform/engine/SqliteHandle.h"

#include <QSqlRecord>
#include <algorithm>

namespace nuv {

namespace {

// The first batch is what opening a query reads; later batches grow, so a
// walk through a large result makes few round trips.
constexpr int kFirstBatch = 64;
// FetchBatch doubles the size before reading, so the reads after the first ask for 128, 256, 512
// and so on, up to 4096 rows.
constexpr int kLargestBatch = 4096;

const char* const kColumnsChanged = "The columns of the query result changed; reopen the query";
const char* const kResultLost =
    "The rest of the query result was lost when its transaction rolled back; reopen the query";

} // namespace

TQueryCursor::TQueryCursor(TDatabase* database, const QString& sql, const QVariantList& values)
    : db_(database), sql_(sql), values_(values) {}

TQueryCursor::~TQueryCursor() {
    Abandon();
}

// Can be called repeatedly: the rollback watch is dropped only once, and done_ stops any further
// reads.
void TQueryCursor::Abandon() {
    rows_.reset();
    done_ = true;
    if (watchingRollback_) {
        watchingRollback_ = false;
        db_->UnwatchRollback(this);
    }
}

// ---------------------------------------------------------------------------
// Running and reading

void TQueryCursor::Run(bool describe) {
    const bool sqlite = db_->Driver() == TDriverKind::SQLite;
    QStringList declaredTypes;
    if (sqlite && describe) {
        // Compiling first also keeps a statement that returns no rows from running.
        declaredTypes = SqliteDeclaredTypes(db_->Connection(), sql_);
        // An empty list of declared types is refused as if there were no statement.
        if (declaredTypes.isEmpty()) throw EDatabaseError(SNoSQL);
    }
    lost_ = false;
    try {
        // The PostgreSQL row source is used only for statements that TPgCursorRows accepts;
        // everything else, and all of SQLite, goes through a Qt query.
        if (!sqlite && TPgCursorRows::Suits(sql_)) {
            rows_ = std::make_unique<TPgCursorRows>(db_, sql_, values_);
            if (db_->InTransaction()) {
                // The server drops a cursor with the transaction that made it.
                watchingRollback_ = true;
                // The callback reads the rest of the result into the store before the rollback
                // removes the server cursor.
                db_->WatchRollback(this, [this] { ReadAllBeforeRollback(); });
            }
        } else {
            rows_ = RunQtQuery(db_, sql_, values_);
        }
    } catch (...) {
        Abandon();
        throw;
    }
    done_ = false;
    batchSize_ = kFirstBatch;
    std::vector<QVariantList> rows = ReadRows(kFirstBatch);
    // When the first batch already finished the result, ReadRows has dropped rows_ and kept its
    // record in firstRecord_.
    const QSqlRecord record = rows_ ? rows_->Record() : firstRecord_;
    columnCount_ = record.count();
    // A rerun from Refresh keeps the old definitions, so it must yield the same number of columns.
    if (!describe && columnCount_ != store_.Defs().Count()) {
        Abandon();
        throw EDatabaseError(kColumnsChanged);
    }
    if (describe) {
        TFieldDefs defs;
        // done_ tells DescribeResultColumns whether these rows are the whole result, which decides
        // the string floor and the 32-bit integer choice.
        DescribeResultColumns(db_->Driver(), db_->Dialect(), record, declaredTypes, rows, done_,
                              defs);
        store_.Define(defs);
        row_.Allocate(store_.Layout());
    }
    for (const QVariantList& values : rows)
        AddRow(values);
    executed_ = true;
}

std::vector<QVariantList> TQueryCursor::ReadRows(int count) {
    std::vector<QVariantList> rows;
    // This check comes before done_: after a lost result every read raises, even though nothing
    // more is pending.
    if (lost_) throw EDatabaseError(kResultLost);
    if (done_ || !rows_) return rows;
    try {
        done_ = rows_->Read(count, rows);
    } catch (...) {
        Abandon();
        throw;
    }
    if (done_) {
        // Everything is read: the statement's resources go (SQLite's read
        // lock, PostgreSQL's cursor), the columns stay known.
        firstRecord_ = rows_->Record();
        Abandon();
    }
    return rows;
}

void TQueryCursor::ReadAllBeforeRollback() {
    // Called from the database before a rollback; clearing the flag first keeps Abandon from
    // unwatching from inside this callback.
    watchingRollback_ = false;
    try {
        FetchAll();
    } catch (...) {
        // The transaction failed already: what was not read is lost.
        lost_ = true;
    }
}

void TQueryCursor::AddRow(const QVariantList& values) {
    const TFieldDefs& defs = store_.Defs();
    const TRecordLayout& layout = store_.Layout();
    row_.Clear();
    for (int i = 0; i < defs.Count(); ++i) {
        const TFieldDef& def = defs.Items(i);
        const QVariant& v = values.at(i);
        if (VarIsNull(v)) continue;
        const int blob = layout.BlobIndexes[i];
        if (blob >= 0) {
            // Memo text is stored as UTF-8 bytes; other blobs are stored as their raw bytes.
            row_.Blobs[blob] = def.DataType == ftMemo ? v.toString().toUtf8() : v.toByteArray();
            continue;
        }
        const TFieldSlot& slot = layout.DataSlots[i];
        const TNativeFit fit =
            SqlToNative(def.DataType, def.Size, v, row_.Value(slot), db_->Driver());
        // A value that cannot be represented at all leaves the slot null.
        row_.SetNull(slot, fit == TNativeFit::None);
        // A result is read-only: only a text longer than its slot is kept whole.
        if (fit == TNativeFit::Nearest && def.DataType == ftString) {
            // The slot is marked as held beside, and the full text is kept in Stored with its
            // column index.
            row_.Bytes[size_t(slot.Offset)] = TRecordBuffer::kHeldBeside;
            row_.Stored.append({i, v.toString()});
        }
    }
    const qint64 slot = store_.Add(row_);
    // Every slot gets a viewPos_ entry, which stays -1 until the slot is placed in the view.
    viewPos_.push_back(-1);
    // A sorted view holds the whole result already; rows arrive only unsorted.
    if (orderColumns_.isEmpty() && Accepts(slot)) {
        viewPos_[size_t(slot)] = qint64(view_.size());
        view_.push_back(slot);
    }
}

bool TQueryCursor::FetchBatch() {
    // When the result was lost, the call still reaches ReadRows so that it raises kResultLost.
    if (done_ && !lost_) return false;
    batchSize_ = std::min(batchSize_ * 2, kLargestBatch);
    std::vector<QVariantList> rows = ReadRows(batchSize_);
    for (const QVariantList& values : rows)
        AddRow(values);
    // Returns true while more rows may come, even after a batch that the filter or range left out
    // of the view entirely.
    return !rows.empty() || !done_;
}

void TQueryCursor::FetchAll() {
    for (const QVariantList& values : ReadRows(-1))
        AddRow(values);
}

bool TQueryCursor::HasPosition(qint64 p) {
    // Reads batch after batch, since filtered rows may leave the view short, until position p
    // exists or the result ends.
    while (p >= qint64(view_.size()) && FetchBatch()) {
    }
    return p >= 0 && p < qint64(view_.size());
}

// ---------------------------------------------------------------------------
// Columns and opening

void TQueryCursor::DescribeColumns(TFieldDefs& defs) {
    if (!executed_) Run(true);
    defs.Assign(const_cast<TFieldDefs*>(&store_.Defs()));
}

void TQueryCursor::Open(const TRecordLayout& layout) {
    if (!executed_) Run(true);
    layout_ = layout;
    scratch_.Allocate(layout_);
    pos_ = -1;
    atEnd_ = false;
}

void TQueryCursor::Close() {
    Abandon();
    view_.clear();
    viewPos_.clear();
    store_.Clear();
    filter_ = nullptr;
    // Clearing executed_ makes the next Open run the statement again; the order, the range and
    // idBase_ stay as they are.
    executed_ = false;
}

// ---------------------------------------------------------------------------
// The view

bool TQueryCursor::Accepts(qint64 slot) {
    // Range parts compare exactly and case-sensitively; the filter sees a full record read into
    // scratch_.
    for (const KeyPart& part : range_)
        if (CompareNativeSlots(TypeOf(part.column), SlotIn(slot, part.column), part.slot.data(),
                               false) != 0)
            return false;
    if (!filter_) return true;
    ReadInto(slot, scratch_);
    return filter_(scratch_);
}

bool TQueryCursor::Less(qint64 a, qint64 b) const {
    for (int column : orderColumns_) {
        const int c = CompareNativeSlots(TypeOf(column), SlotIn(a, column), SlotIn(b, column),
                                         orderCaseInsensitive_);
        // A tie on one column falls through to the next; rows equal in every order column are not
        // less.
        if (c != 0) return orderDescending_ ? c > 0 : c < 0;
    }
    return false;
}

void TQueryCursor::RebuildView() {
    view_.clear();
    viewPos_.assign(size_t(store_.SlotCount()), -1);
    for (qint64 slot = 0; slot < store_.SlotCount(); ++slot)
        if (Accepts(slot)) view_.push_back(slot);
    if (!orderColumns_.isEmpty())
        std::stable_sort(view_.begin(), view_.end(),
                         [this](qint64 a, qint64 b) { return Less(a, b); });
    for (size_t i = 0; i < view_.size(); ++i)
        viewPos_[size_t(view_[i])] = qint64(i);
    pos_ = -1;
    atEnd_ = false;
}

qint64 TQueryCursor::SlotOf(TRecordId id) const {
    const qint64 slot = id - idBase_;
    // Ids from before a Refresh fall below idBase_ and map to -1.
    return slot >= 0 && slot < store_.SlotCount() ? slot : -1;
}

qint64 TQueryCursor::PositionOf(TRecordId id) const {
    const qint64 slot = SlotOf(id);
    return slot < 0 ? -1 : viewPos_[size_t(slot)];
}

void TQueryCursor::ReadInto(qint64 slot, TRecordBuffer& buffer) const {
    store_.Read(slot, buffer);
    buffer.Id = idBase_ + slot;
}

// ---------------------------------------------------------------------------
// Position

void TQueryCursor::SetToBegin() {
    pos_ = -1;
    atEnd_ = false;
}

void TQueryCursor::SetToEnd() {
    // Where the end is becomes known only when a record before it is asked for.
    atEnd_ = true;
}

TGetResult TQueryCursor::Fetch(TGetMode mode, TRecordBuffer& buffer) {
    if (atEnd_) {
        if (mode != gmPrior) return grEOF;
        // Going back from the end needs the true end, so the rest of the result is read; setting
        // pos_ past the last row makes the gmPrior step below land on the last one.
        FetchAll();
        pos_ = qint64(view_.size());
        atEnd_ = false;
    }
    if (mode == gmNext) {
        if (!HasPosition(pos_ + 1)) {
            pos_ = qint64(view_.size());
            return grEOF;
        }
        ++pos_;
    } else if (mode == gmPrior) {
        // Example: after gmNext ran past 10 rows, pos_ is 10, so gmPrior gives 9, the last row.
        pos_ = std::min(pos_, qint64(view_.size())) - 1;
        if (pos_ < 0) {
            pos_ = -1;
            return grBOF;
        }
    } else {
        // Any other mode returns the current row without moving.
        if (pos_ < 0) return grBOF;
        if (pos_ >= qint64(view_.size())) return grEOF;
    }
    ReadInto(view_[size_t(pos_)], buffer);
    return grOK;
}

bool TQueryCursor::SetToId(TRecordId id) {
    const qint64 p = PositionOf(id);
    if (p < 0) return false;
    pos_ = p;
    atEnd_ = false;
    return true;
}

bool TQueryCursor::IdValid(TRecordId id) {
    return PositionOf(id) >= 0;
}

int TQueryCursor::CompareIds(TRecordId a, TRecordId b) {
    const qint64 pa = PositionOf(a), pb = PositionOf(b);
    // Ids outside the view compare by their raw values.
    if (pa < 0 || pb < 0) return a < b ? -1 : (a > b ? 1 : 0);
    return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

qint64 TQueryCursor::RecordCount() {
    // Counting needs the whole result, so every remaining row is read.
    FetchAll();
    return qint64(view_.size());
}

qint64 TQueryCursor::RecNo() {
    if (atEnd_ || pos_ < 0 || pos_ >= qint64(view_.size())) return -1;
    return pos_ + 1;
}

void TQueryCursor::SetRecNo(qint64 recNo) {
    atEnd_ = false;
    // Reads up to the wanted row, then clamps: with 5 rows in a fully read view, SetRecNo(0) lands
    // on the first row and SetRecNo(9) on the last.
    HasPosition(recNo - 1);
    if (view_.empty()) {
        pos_ = -1;
        return;
    }
    pos_ = std::clamp(recNo - 1, qint64(0), qint64(view_.size()) - 1);
}

// ---------------------------------------------------------------------------
// Changes

void TQueryCursor::InsertRecord(TRecordBuffer&, TRecordId) {
    throw EDatabaseError(SQueryReadOnly);
}

void TQueryCursor::ModifyRecord(TRecordBuffer&, const TRecordBuffer&) {
    throw EDatabaseError(SQueryReadOnly);
}

void TQueryCursor::DeleteRecord(const TRecordBuffer&) {
    throw EDatabaseError(SQueryReadOnly);
}

void TQueryCursor::Refresh() {
    Abandon();
    // Example: after 100 rows with idBase_ 0, the new rows get ids from 100, so ids held from the
    // old result no longer resolve.
    idBase_ += store_.SlotCount();
    store_.Clear();
    view_.clear();
    viewPos_.clear();
    Run(false);
    // A sorted view needs every row before RebuildView.
    if (!orderColumns_.isEmpty()) FetchAll();
    RebuildView();
}

// ---------------------------------------------------------------------------
// Order, range, filter, search

void TQueryCursor::SetOrder(const QList<int>& columns, bool caseInsensitive, bool descending) {
    orderColumns_ = columns;
    orderCaseInsensitive_ = caseInsensitive;
    orderDescending_ = descending;
    // Sorting needs every row; rows read later would land out of order.
    if (!orderColumns_.isEmpty()) FetchAll();
    RebuildView();
}

void TQueryCursor::SetRange(const QList<int>& columns, const QVariantList& values) {
    // Range keys never match by prefix.
    range_ = MakeKey(columns, values, false);
    RebuildView();
}

void TQueryCursor::SetFilter(TRecordPredicate accept) {
    filter_ = std::move(accept);
    RebuildView();
}

TQueryCursor::Key TQueryCursor::MakeKey(const QList<int>& columns, const QVariantList& values,
                                        bool partial) const {
    Key key;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const int column = columns[i];
        if (column < 0 || column >= store_.Defs().Count()) throw EDatabaseError(SFieldIndexError);
        const TFieldDef& def = store_.Defs().Items(column);
        KeyPart part;
        part.column = column;
        // Byte 0 flags a value as present; the native value follows it, all zero for a Null.
        part.slot.resize(1 + def.DataSize());
        std::fill(part.slot.begin(), part.slot.end(), 0);
        const QVariant value = values.value(i);
        if (!VarIsNull(value)) {
            if (!VariantToNative(def.DataType, def.Size, value, part.slot.data() + 1))
                throw EDatabaseError(FormatArgs(SInvalidFieldValue, def.Name));
            part.slot[0] = 1;
        }
        // Only the last column of a partial key, and only when it is a string, matches by prefix.
        part.prefix = partial && i == columns.size() - 1 && def.DataType == ftString;
        key.push_back(std::move(part));
    }
    return key;
}

bool TQueryCursor::Matches(qint64 slot, const Key& key, bool caseInsensitive) const {
    for (const KeyPart& part : key) {
        const char* value = SlotIn(slot, part.column);
        if (part.prefix) {
            if (!NativeTextStartsWith(value, part.slot.data(), caseInsensitive)) return false;
        } else if (CompareNativeSlots(TypeOf(part.column), value, part.slot.data(),
                                      caseInsensitive) != 0) {
            return false;
        }
    }
    return true;
}

TRecordId TQueryCursor::FindRecord(const QList<int>& columns, const QVariantList& values,
                                   TLocateOptions options) {
    const bool ci = options.testFlag(loCaseInsensitive);
    const Key key = MakeKey(columns, values, options.testFlag(loPartialKey));
    // Rows are read only as far as the first match.
    for (qint64 p = 0; HasPosition(p); ++p) {
        if (Matches(view_[size_t(p)], key, ci)) {
            pos_ = p;
            atEnd_ = false;
            return idBase_ + view_[size_t(p)];
        }
    }
    // Returns -1 when no row in the view matches; the position is left where it was.
    return -1;
}

} // namespace nuv
