#pragma once

#include "platform/db/DBTypes.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FilterExpression.h"
#include "platform/db/RecordBuffer.h"

#include <QList>
#include <QVariantList>
#include <functional>

namespace nuv {

// The record source behind a dataset: an in-memory table, a table or a
// query of the database engine. The dataset keeps its window of buffered
// records and all event logic; the cursor keeps the records, their order,
// the range and the filter, and one current position.
//
// The position is a record, or the crack before the first or after the last
// record. Records are known by their TRecordId, which stays valid across
// inserts, deletes and re-sorting. A cursor must not assume that all of its
// records fit in memory.
class TDataCursor {
public:
    virtual ~TDataCursor() = default;

    // Fills defs with the columns, in order. Raises EDatabaseError naming
    // what is missing when the source cannot be read.
    virtual void DescribeColumns(TFieldDefs& defs) = 0;
    // Starts delivering records in this layout (one data slot per column).
    virtual void Open(const TRecordLayout& layout) = 0;
    virtual void Close() = 0;

    virtual void SetToBegin() = 0;
    virtual void SetToEnd() = 0;
    // gmNext/gmPrior move first; gmCurrent reads where the cursor stands.
    // Copies the record's values, blobs and id into buffer (the data area
    // only) and returns grOK, or grBOF/grEOF with the cursor on that crack.
    virtual TGetResult Fetch(TGetMode mode, TRecordBuffer& buffer) = 0;
    // Stands on the record; false when it no longer exists or does not pass
    // the range and filter (the position is then undefined).
    virtual bool SetToId(TRecordId id) = 0;
    virtual bool IdValid(TRecordId id) = 0;
    // Order of two records in the current order (-1, 0, 1).
    virtual int CompareIds(TRecordId a, TRecordId b) = 0;

    // Records that pass the range and filter.
    virtual qint64 RecordCount() = 0;
    // 1-based position of the current record; -1 on a crack.
    virtual qint64 RecNo() = 0;
    virtual void SetRecNo(qint64 recNo) = 0;

    virtual bool CanModify() const = 0;
    // Inserts the record in buffer's data area in front of the record before
    // (-1: at the end), or at its sorted place when the cursor is ordered,
    // and stands on it. Fills buffer's id and values the source assigns
    // (auto-increment). Raises EDatabaseError with nothing stored.
    virtual void InsertRecord(TRecordBuffer& buffer, TRecordId before) = 0;
    // Replaces the values of record buffer.Id and stands on it; original
    // holds the values as they were read, so a cursor shared with other
    // writers can refuse to overwrite a record changed meanwhile. Raises
    // with the record unchanged.
    virtual void ModifyRecord(TRecordBuffer& buffer, const TRecordBuffer& original) = 0;
    // Deletes the record (record holds its values as they were read); the
    // cursor stands on the record that followed it, or on the end crack.
    virtual void DeleteRecord(const TRecordBuffer& record) = 0;
    // Reads the records again from their source.
    virtual void Refresh() = 0;

    // Sorts by the columns (empty: the source's natural order).
    virtual void SetOrder(const QList<int>& columns, bool caseInsensitive, bool descending) = 0;
    // Limits the records to those whose columns equal values (empty: no range).
    virtual void SetRange(const QList<int>& columns, const QVariantList& values) = 0;
    // Keeps only records the predicate accepts (nullptr: all). The
    // predicate may compute the buffer's calculated area.
    using TRecordPredicate = std::function<bool(TRecordBuffer&)>;
    virtual void SetFilter(TRecordPredicate accept) = 0;
    // Tells the cursor a filter it was given now decides differently.
    virtual void FilterChanged() = 0;
    // Offers the filter text to a cursor that can evaluate it itself (a
    // database engine); true when it took it, so the predicate need not
    // evaluate the text. Declining, it may still keep to records of a set
    // holding all the text accepts. An empty text removes it.
    virtual bool SetFilterText(const QString& text, TFilterOptions options) {
        Q_UNUSED(text);
        Q_UNUSED(options);
        return false;
    }

    // Finds the first record (in the current order) whose columns match
    // values and stands on it; values are converted to the columns' types
    // (EDatabaseError when one does not convert). Returns -1 when none
    // matches; the position is then undefined.
    virtual TRecordId FindRecord(const QList<int>& columns, const QVariantList& values,
                                 TLocateOptions options) = 0;
};

} // namespace nuv
