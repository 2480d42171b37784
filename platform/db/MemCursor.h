#pragma once

#include "platform/db/DataCursor.h"
#include "platform/db/MemStore.h"

#include <QVarLengthArray>
#include <memory>
#include <vector>

namespace nuv {

// A cursor over a TMemStore. It keeps a view: the store's records that pass
// the range and the filter, in the order of the sort columns (or in the
// store's natural order), and where each record stands in it.
class TMemCursor : public TDataCursor {
public:
    explicit TMemCursor(std::shared_ptr<TMemStore> store, bool readOnly = false);

    void DescribeColumns(TFieldDefs& defs) override;
    void Open(const TRecordLayout& layout) override;
    void Close() override;

    void SetToBegin() override { pos_ = -1; }
    void SetToEnd() override { pos_ = qint64(view_.size()); }
    TGetResult Fetch(TGetMode mode, TRecordBuffer& buffer) override;
    bool SetToId(TRecordId id) override;
    bool IdValid(TRecordId id) override;
    int CompareIds(TRecordId a, TRecordId b) override;

    qint64 RecordCount() override { return qint64(view_.size()); }
    qint64 RecNo() override;
    void SetRecNo(qint64 recNo) override;

    bool CanModify() const override { return !readOnly_; }
    void InsertRecord(TRecordBuffer& buffer, TRecordId before) override;
    void ModifyRecord(TRecordBuffer& buffer, const TRecordBuffer& original) override;
    void DeleteRecord(const TRecordBuffer& record) override;
    void Refresh() override { RebuildView(); }

    void SetOrder(const QList<int>& columns, bool caseInsensitive, bool descending) override;
    void SetRange(const QList<int>& columns, const QVariantList& values) override;
    void SetFilter(TRecordPredicate accept) override;
    void FilterChanged() override { RebuildView(); }
    TRecordId FindRecord(const QList<int>& columns, const QVariantList& values,
                         TLocateOptions options) override;

    // Empties the store and the view.
    void Clear();

private:
    struct KeyPart {
        int column = 0;
        QVarLengthArray<char, 24> slot; // flag byte + native value
        bool prefix = false;            // partial match on the last text column
    };
    // Keys are built per search; short ones stay off the heap.
    using Key = QVarLengthArray<KeyPart, 2>;

    void RebuildView();
    bool Accepts(TRecordId id);
    bool InRange(TRecordId id) const;
    bool Less(TRecordId a, TRecordId b) const;
    // Where a record of these sort keys goes in the view.
    qint64 SortedPosition(TRecordId id) const;
    void InsertIntoView(TRecordId id, qint64 position);
    void RemoveFromView(TRecordId id);
    qint64 PositionOf(TRecordId id);
    void EnsurePositions();
    Key MakeKey(const QList<int>& columns, const QVariantList& values, bool partial,
                bool caseInsensitive) const;
    bool Matches(TRecordId id, const Key& key, bool caseInsensitive) const;
    // First view position whose sort key is not below key, when the view is
    // sorted by key's columns; -1 otherwise.
    qint64 SearchSorted(const Key& key, bool caseInsensitive) const;
    TFieldType TypeOf(int column) const { return store_->Defs().Items(column).DataType; }
    const char* SlotIn(TRecordId id, int column) const {
        return store_->Row(id) + store_->Layout().DataSlots[column].Offset;
    }

    std::shared_ptr<TMemStore> store_;
    bool readOnly_;
    TRecordLayout layout_;  // the dataset's layout (data + calculated area)
    TRecordBuffer scratch_; // for the filter predicate
    std::vector<TRecordId> view_;
    std::vector<qint32> viewPos_; // by slot: position in view_, -1 when not in it
    size_t dirtyFrom_ = 0;        // positions from here on are stale
    qint64 pos_ = -1;
    QList<int> orderColumns_;
    bool orderCaseInsensitive_ = false;
    bool orderDescending_ = false;
    Key range_;
    TRecordPredicate filter_;
};

} // namespace nuv
