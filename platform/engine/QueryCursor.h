#pragma once

#include "platform/db/DataCursor.h"
#include "platform/db/MemStore.h"
#include "platform/engine/QueryRows.h"

#include <QSqlRecord>
#include <QVarLengthArray>
#include <memory>
#include <vector>

namespace nuv {

class TDatabase;

// A cursor over the result of one SQL statement, read forward as records
// are needed: rows are fetched in batches into a TMemStore (the record of a
// row is its slot there), and the whole result is read only when something
// asks for it (the end of the result, RecordCount, a record number or a
// search beyond what is read, a sort order). The records are read-only.
//
// SQLite steps its statement as rows are needed. On PostgreSQL a query runs
// as a server-side cursor fetched forward in batches (TPgCursorRows), so the
// connection serves other statements between batches; statements that
// cannot be a cursor (data changes with RETURNING, row locks) get their
// whole result at once through the Qt driver.
//
// Range, filter and sort work on the rows read, as in the in-memory cursor.
// Refresh runs the statement again; its records get new ids.
//
// A statement that returns no rows is refused with "No SQL statement
// available"; SQLite compiles it first and so never runs it, PostgreSQL
// can tell only after running it.
class TQueryCursor : public TDataCursor {
public:
    // sql has "?" placeholders, bound in order to values.
    TQueryCursor(TDatabase* database, const QString& sql, const QVariantList& values);
    ~TQueryCursor() override;

    // Runs the statement (once) and describes its result from the declared
    // column types and the first rows.
    void DescribeColumns(TFieldDefs& defs) override;
    void Open(const TRecordLayout& layout) override;
    void Close() override;

    void SetToBegin() override;
    void SetToEnd() override;
    TGetResult Fetch(TGetMode mode, TRecordBuffer& buffer) override;
    bool SetToId(TRecordId id) override;
    bool IdValid(TRecordId id) override;
    int CompareIds(TRecordId a, TRecordId b) override;

    qint64 RecordCount() override;
    qint64 RecNo() override;
    void SetRecNo(qint64 recNo) override;

    bool CanModify() const override { return false; }
    void InsertRecord(TRecordBuffer& buffer, TRecordId before) override;
    void ModifyRecord(TRecordBuffer& buffer, const TRecordBuffer& original) override;
    void DeleteRecord(const TRecordBuffer& record) override;
    void Refresh() override;

    void SetOrder(const QList<int>& columns, bool caseInsensitive, bool descending) override;
    void SetRange(const QList<int>& columns, const QVariantList& values) override;
    void SetFilter(TRecordPredicate accept) override;
    void FilterChanged() override { RebuildView(); }
    TRecordId FindRecord(const QList<int>& columns, const QVariantList& values,
                         TLocateOptions options) override;

    // Rows read from the engine so far, and whether that is all of them.
    qint64 FetchedRows() const { return store_.SlotCount(); }
    bool FetchedAll() const { return done_; }

private:
    struct KeyPart {
        int column = 0;
        QVarLengthArray<char, 24> slot; // flag byte + native value
        bool prefix = false;            // partial match on the last text column
    };
    using Key = std::vector<KeyPart>;

    void Run(bool describe);
    // Up to count rows (every remaining one when count < 0).
    std::vector<QVariantList> ReadRows(int count);
    // Called by the database before a rollback would drop the server cursor.
    void ReadAllBeforeRollback();
    bool FetchBatch();
    void FetchAll();
    // True when view position p exists, reading further rows as needed.
    bool HasPosition(qint64 p);
    void AddRow(const QVariantList& values);
    void RebuildView();
    bool Accepts(qint64 slot);
    bool Less(qint64 a, qint64 b) const;
    qint64 SlotOf(TRecordId id) const;
    qint64 PositionOf(TRecordId id) const;
    void ReadInto(qint64 slot, TRecordBuffer& buffer) const;
    Key MakeKey(const QList<int>& columns, const QVariantList& values, bool partial) const;
    bool Matches(qint64 slot, const Key& key, bool caseInsensitive) const;
    const char* SlotIn(qint64 slot, int column) const {
        return store_.Row(slot) + store_.Layout().DataSlots[column].Offset;
    }
    TFieldType TypeOf(int column) const { return store_.Defs().Items(column).DataType; }
    // Lets go of the statement; nothing more is read from it.
    void Abandon();

    TDatabase* db_;
    QString sql_;
    QVariantList values_;
    std::unique_ptr<TQueryRows> rows_;
    QSqlRecord firstRecord_; // the columns, kept when the rows are all read
    bool executed_ = false;
    bool done_ = false;
    bool lost_ = false; // a rollback dropped the cursor before it was read
    bool watchingRollback_ = false;
    int columnCount_ = 0;
    int batchSize_ = 0;
    TMemStore store_;
    TRecordBuffer row_;     // one row in the store's layout, while converting
    TRecordLayout layout_;  // the dataset's layout (data + calculated area)
    TRecordBuffer scratch_; // for the filter predicate
    // Ids of this run are idBase_ + slot, so a new run never reuses an id.
    TRecordId idBase_ = 0;
    std::vector<qint64> view_;    // slots passing range and filter, in order
    std::vector<qint64> viewPos_; // by slot: position in view_, or -1
    qint64 pos_ = -1;             // position in view_; view_.size() is the end crack
    bool atEnd_ = false;          // on the end crack before the end is known
    QList<int> orderColumns_;
    bool orderCaseInsensitive_ = false;
    bool orderDescending_ = false;
    Key range_;
    TRecordPredicate filter_;
};

} // namespace nuv
