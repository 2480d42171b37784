// The window of buffered records and moving through it.
#include "platform/core/Exceptions.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataLink.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <algorithm>

namespace nuv {

void TDataSet::AllocateBuffers() {
    // assign discards the old buffers. The work buffers are sized from the same layout_, so copies
    // between them fit.
    buffers_.assign(size_t(bufferCount_), TRecordBuffer());
    for (TRecordBuffer& b : buffers_)
        b.Allocate(layout_);
    tempBuffer_.Allocate(layout_);
    originalBuffer_.Allocate(layout_);
}

void TDataSet::ClearBuffers() {
    // Only the counts are reset; the buffers keep their memory and are overwritten by later
    // fetches.
    recordCount_ = 0;
    activeRecord_ = 0;
}

void TDataSet::SetActiveRecord(int index) {
    // An index outside the buffered records is ignored.
    if (index >= 0 && index < recordCount_) activeRecord_ = index;
}

// The window moves forward by one record: a record is fetched after the last
// one, dropping the first when the window is full.
bool TDataSet::FetchNext() {
    if (recordCount_ == 0)
        cursor_->SetToBegin();
    else if (!cursor_->SetToId(buffers_[size_t(recordCount_ - 1)].Id))
        return false;
    bool full = recordCount_ == bufferCount_;
    // The first buffer becomes the free last slot. On a failed fetch the rotation is undone, so
    // the window stays as it was.
    if (full) std::rotate(buffers_.begin(), buffers_.begin() + 1, buffers_.end());
    TRecordBuffer& target = buffers_[size_t(full ? bufferCount_ - 1 : recordCount_)];
    if (cursor_->Fetch(gmNext, target) != grOK) {
        if (full) std::rotate(buffers_.begin(), buffers_.end() - 1, buffers_.end());
        return false;
    }
    target.Flag = bfCurrent;
    if (hasCalcFields_) CalculateFields(target);
    // Example: rows A,B,C with activeRecord_ 2 become B,C,D with activeRecord_ 1 and windowShift_
    // 1.
    if (full) {
        --activeRecord_;
        ++windowShift_;
    } else {
        ++recordCount_;
    }
    return true;
}

// The window moves back by one record: a record is fetched before the first
// one, dropping the last when the window is full.
bool TDataSet::FetchPrior() {
    if (recordCount_ == 0)
        cursor_->SetToEnd();
    else if (!cursor_->SetToId(buffers_[0].Id))
        return false;
    bool full = recordCount_ == bufferCount_;
    auto end = buffers_.begin() + (full ? bufferCount_ : recordCount_ + 1);
    // The slot to fill moves to the front: the last record's buffer when full, otherwise the first
    // unused one. Example: [A,B,x] becomes [x,A,B].
    std::rotate(buffers_.begin(), end - 1, end);
    TRecordBuffer& target = buffers_[0];
    if (cursor_->Fetch(gmPrior, target) != grOK) {
        std::rotate(buffers_.begin(), buffers_.begin() + 1, end);
        return false;
    }
    target.Flag = bfCurrent;
    if (hasCalcFields_) CalculateFields(target);
    // Every row moved down by one, so the active row follows. windowShift_ goes down only when a
    // record was dropped.
    ++activeRecord_;
    if (full)
        --windowShift_;
    else
        ++recordCount_;
    return true;
}

void TDataSet::FillForward() {
    while (recordCount_ < bufferCount_ && FetchNext()) {
    }
}

void TDataSet::LoadWindowAround(TRecordId id, int activeIndex) {
    ClearBuffers();
    // The target record is fetched into row 0. Example: bufferCount_ 5 and activeIndex 2, with the
    // target second to last: two FetchPrior calls give active 2, FillForward adds the last record,
    // and one more FetchPrior fills the window, leaving active 3.
    if (id < 0 || !cursor_->SetToId(id) || cursor_->Fetch(gmCurrent, buffers_[0]) != grOK) {
        // The record is gone (deleted, or no longer passing the filter):
        // show the window from the start.
        cursor_->SetToBegin();
        FillForward();
        bof_ = true;
        eof_ = recordCount_ == 0;
        return;
    }
    buffers_[0].Flag = bfCurrent;
    if (hasCalcFields_) CalculateFields(buffers_[0]);
    recordCount_ = 1;
    activeRecord_ = 0;
    // Keeps the wanted row inside the window.
    activeIndex = qBound(0, activeIndex, bufferCount_ - 1);
    while (activeRecord_ < activeIndex && FetchPrior()) {
    }
    FillForward();
    while (recordCount_ < bufferCount_ && FetchPrior()) {
    }
    bof_ = false;
    eof_ = false;
}

void TDataSet::UpdateBufferCount() {
    // The largest BufferCount among all links of all data sources, at least 1.
    int count = 1;
    for (TDataSource* source : dataSources_)
        for (TDataLink* link : source->DataLinks())
            count = qMax(count, link->BufferCount());
    SetBufferCount(count);
}

void TDataSet::SetBufferCount(int count) {
    if (count == bufferCount_) return;
    if (!Active() || buffers_.empty()) {
        // While closed only the number is kept; AllocateBuffers uses it at opening.
        bufferCount_ = count;
        return;
    }
    // The active buffer keeps its contents (it may hold an unposted edit).
    if (count > bufferCount_) {
        buffers_.resize(size_t(count));
        for (int i = bufferCount_; i < count; ++i)
            buffers_[size_t(i)].Allocate(layout_);
        bufferCount_ = count;
        // New buffers are filled forward first, then backward when the end of the data was
        // reached.
        FillForward();
        while (recordCount_ < bufferCount_ && FetchPrior()) {
        }
    } else {
        // Shrinking first drops records after the active one, then earlier ones. Example: 5
        // records, active 3, new count 2 ends with records 2 and 3, active 1.
        while (recordCount_ > count && recordCount_ - 1 > activeRecord_)
            --recordCount_;
        while (recordCount_ > count) {
            std::rotate(buffers_.begin(), buffers_.begin() + 1, buffers_.begin() + recordCount_);
            --recordCount_;
            --activeRecord_;
        }
        buffers_.resize(size_t(count));
        bufferCount_ = count;
    }
    // The resize is not a scroll, so no shift is left for the links.
    windowShift_ = 0;
}

void TDataSet::First() {
    // A pending edit is posted or cancelled before the current record changes.
    CheckBrowseMode();
    RunDataSetEvent(BeforeScroll_);
    ClearBuffers();
    cursor_->SetToBegin();
    FillForward();
    activeRecord_ = 0;
    windowShift_ = 0;
    bof_ = true;
    eof_ = recordCount_ == 0;
    DataEvent(deDataSetChange);
    RunDataSetEvent(AfterScroll_);
}

void TDataSet::Last() {
    CheckBrowseMode();
    RunDataSetEvent(BeforeScroll_);
    ClearBuffers();
    cursor_->SetToEnd();
    while (recordCount_ < bufferCount_ && FetchPrior()) {
    }
    // qMax keeps activeRecord_ at 0 in an empty dataset.
    activeRecord_ = qMax(0, recordCount_ - 1);
    windowShift_ = 0;
    eof_ = true;
    bof_ = recordCount_ == 0;
    DataEvent(deDataSetChange);
    RunDataSetEvent(AfterScroll_);
}

int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    // An empty dataset sets both cracks and sends no events.
    if (distance == 0 || recordCount_ == 0) {
        if (recordCount_ == 0) bof_ = eof_ = true;
        return 0;
    }
    RunDataSetEvent(BeforeScroll_);
    bof_ = false;
    eof_ = false;
    windowShift_ = 0;
    int moved = 0;
    // Moves one record at a time inside the window, fetching only at its edges. moved is signed
    // and counts the records actually passed.
    while (distance > 0) {
        if (activeRecord_ < recordCount_ - 1)
            ++activeRecord_;
        else if (FetchNext())
            activeRecord_ = recordCount_ - 1;
        else {
            eof_ = true;
            break;
        }
        --distance;
        ++moved;
    }
    while (distance < 0) {
        if (activeRecord_ > 0)
            --activeRecord_;
        else if (FetchPrior())
            activeRecord_ = 0;
        else {
            bof_ = true;
            break;
        }
        ++distance;
        --moved;
    }
    // Sent also when nothing moved: the links learn that Bof or Eof is set.
    DataEvent(deDataSetScroll, windowShift_);
    windowShift_ = 0;
    RunDataSetEvent(AfterScroll_);
    return moved;
}

qint64 TDataSet::RecordCount() {
    CheckActive();
    return cursor_->RecordCount();
}

qint64 TDataSet::RecNo() {
    CheckActive();
    // 0 when empty, -1 while inserting or when the current record is gone from the cursor.
    if (recordCount_ == 0 || state_ == dsInsert) return recordCount_ == 0 ? 0 : -1;
    if (!cursor_->SetToId(buffers_[size_t(activeRecord_)].Id)) return -1;
    return cursor_->RecNo();
}

bool TDataSet::IsSequenced() const {
    // Not sequenced when filtered and either the cursor does not evaluate the filter text or an
    // OnFilterRecord handler is set.
    return Active() && !(filtered_ && (!engineFilter_ || OnFilterRecord_));
}

void TDataSet::SetRecNo(qint64 recNo) {
    CheckBrowseMode();
    cursor_->SetRecNo(recNo);
    // A position with no record is ignored without an error.
    if (cursor_->Fetch(gmCurrent, tempBuffer_) != grOK) return;
    GotoRecordId(tempBuffer_.Id);
}

bool TDataSet::GotoRecordId(TRecordId id) {
    CheckBrowseMode();
    if (!cursor_->IdValid(id)) return false;
    RunDataSetEvent(BeforeScroll_);
    // The middle row: 2 for five buffers, 1 for four.
    LoadWindowAround(id, (bufferCount_ - 1) / 2);
    DataEvent(deDataSetChange);
    RunDataSetEvent(AfterScroll_);
    return true;
}

void TDataSet::Resync(bool exact, bool center) {
    CheckActive();
    // An empty window is read again from the start.
    if (recordCount_ == 0) {
        ClearBuffers();
        cursor_->SetToBegin();
        FillForward();
        bof_ = true;
        eof_ = recordCount_ == 0;
    } else {
        TRecordId id = buffers_[size_t(activeRecord_)].Id;
        // With exact, a current record that has vanished raises instead of falling back to the
        // start.
        if (exact && !cursor_->IdValid(id)) Error(SRecordNotFound);
        LoadWindowAround(id, center ? (bufferCount_ - 1) / 2 : activeRecord_);
    }
    DataEvent(deDataSetChange);
}

void TDataSet::Refresh() {
    CheckBrowseMode();
    // The cursor reloads first; Resync then reads the window around the current record.
    cursor_->Refresh();
    Resync();
}

void TDataSet::ApplyRange(const QList<TField*>& fields, const QVariantList& values) {
    CheckBrowseMode();
    QList<int> columns;
    for (TField* f : fields)
        columns << f->FieldNo() - 1;
    cursor_->SetRange(columns, values);
    First();
}

} // namespace nuv
