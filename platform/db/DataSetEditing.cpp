// Edit, insert, post, cancel and delete.
#include "platform/core/Exceptions.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <algorithm>

namespace nuv {

// Runs op and returns once it succeeds. On EDatabaseError, OnEditError, OnPostError or
// OnDeleteError may set the action: daFail (the default, and the result when there is no handler)
// rethrows, and daAbort calls Abort. Any other action goes round the loop and runs op again, so a
// handler can fix the cause and retry.
template <typename Op> void TDataSet::CheckOperation(Op op, const TDataSetErrorEvent& onError) {
    for (;;) {
        try {
            op();
            return;
        } catch (EDatabaseError& e) {
            TDataAction action = daFail;
            if (onError) onError(this, e, action);
            if (action == daFail) throw;
            if (action == daAbort) Abort();
        }
    }
}

void TDataSet::CheckBrowseMode() {
    CheckActive();
    // Controls hear deCheckBrowseMode first. UpdateRecord then makes them write pending edits, so
    // modified_ is up to date before it decides between Post and Cancel.
    DataEvent(deCheckBrowseMode);
    switch (state_) {
    case dsEdit:
    case dsInsert:
        UpdateRecord();
        if (modified_)
            Post();
        else
            Cancel();
        break;
    case dsSetKey:
        SetState(dsBrowse);
        break;
    default:
        break;
    }
}

void TDataSet::UpdateRecord() {
    if (state_ != dsEdit && state_ != dsInsert && state_ != dsSetKey) Error(SNotEditing);
    DataEvent(deUpdateRecord);
}

void TDataSet::Edit() {
    // Already editing or inserting: nothing to do. In an empty dataset, Edit turns into Insert.
    if (state_ == dsEdit || state_ == dsInsert) return;
    if (recordCount_ == 0) {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckCanModify();
    RunDataSetEvent(BeforeEdit_);
    CheckOperation(
        [&] {
            // The check runs inside CheckOperation so OnEditError can retry when the record has
            // vanished from the cursor.
            if (!cursor_->IdValid(buffers_[size_t(activeRecord_)].Id)) Error(SRecordNotFound);
        },
        OnEditError_);
    // The copy is taken only after every check has passed. Cancel restores it, and ModifyRecord
    // receives it as the old values.
    originalBuffer_ = buffers_[size_t(activeRecord_)];
    SetState(dsEdit);
    DataEvent(deRecordChange);
    RunDataSetEvent(AfterEdit_);
}

void TDataSet::DoBeforeInsert() {
    RunDataSetEvent(BeforeInsert_);
}

void TDataSet::DoOnNewRecord() {
    RunDataSetEvent(OnNewRecord_);
}

void TDataSet::Insert() {
    CheckBrowseMode();
    CheckCanModify();
    DoBeforeInsert();
    RunDataSetEvent(BeforeScroll_);
    // Must come before the buffers move, so Cancel can go back to the same record and row.
    RememberReturnRecord();
    const bool empty = recordCount_ == 0;
    if (empty) {
        insertBeforeId_ = -1;
        activeRecord_ = 0;
        recordCount_ = 1;
    } else {
        // Post inserts the new record in front of the record that was current.
        insertBeforeId_ = buffers_[size_t(activeRecord_)].Id;
        // Make room at the current row; a full window drops its last record.
        int end = recordCount_ < bufferCount_ ? recordCount_ + 1 : bufferCount_;
        std::rotate(buffers_.begin() + activeRecord_, buffers_.begin() + end - 1,
                    buffers_.begin() + end);
        recordCount_ = end;
    }
    BeginNewRecord(empty, empty);
}

void TDataSet::Append() {
    CheckBrowseMode();
    CheckCanModify();
    DoBeforeInsert();
    RunDataSetEvent(BeforeScroll_);
    RememberReturnRecord();
    const bool empty = recordCount_ == 0;
    ClearBuffers();
    cursor_->SetToEnd();
    // The window is read back from the end with one slot free. Example: bufferCount_ 4 fetches up
    // to 3 records, and the new record becomes row 3.
    while (recordCount_ < bufferCount_ - 1 && FetchPrior()) {
    }
    insertBeforeId_ = -1;
    activeRecord_ = recordCount_;
    ++recordCount_;
    BeginNewRecord(empty, true);
}

void TDataSet::RememberReturnRecord() {
    // -1 when the window is empty; LoadWindowAround then shows the records from the start.
    returnId_ = recordCount_ > 0 ? buffers_[size_t(activeRecord_)].Id : -1;
    returnRow_ = activeRecord_;
}

// The new record goes, and the window is read again as it was before the
// insert or append, however far an append moved it.
void TDataSet::ReturnFromNewRecord() {
    SetState(dsBrowse);
    LoadWindowAround(returnId_, returnRow_);
}

// The new record at the active row: empty, then OnNewRecord fills it. It
// stands at the beginning or end as given (both in an empty dataset, the
// end when appended).
void TDataSet::BeginNewRecord(bool bof, bool eof) {
    TRecordBuffer& rec = buffers_[size_t(activeRecord_)];
    rec.Clear();
    // Id -1 marks a record the cursor has not stored yet.
    rec.Id = -1;
    rec.Flag = bfInserted;
    bof_ = bof;
    eof_ = eof;
    // The state is dsInsert before calculated fields and OnNewRecord run, so their writes land in
    // the new buffer.
    SetState(dsInsert);
    try {
        if (hasCalcFields_) CalculateFields(rec);
        DoOnNewRecord();
    } catch (...) {
        // A failing OnNewRecord leaves the dataset in browse on the record it came from, then
        // rethrows.
        ReturnFromNewRecord();
        DataEvent(deDataSetChange);
        throw;
    }
    // Cleared after OnNewRecord, so values it set do not count as changes. An untouched new record
    // is therefore cancelled by CheckBrowseMode.
    modified_ = false;
    DataEvent(deDataSetChange);
    RunDataSetEvent(AfterInsert_);
    RunDataSetEvent(AfterScroll_);
}

void TDataSet::CheckRequiredFields() {
    for (TField* f : fields_.List()) {
        // Only writable data fields that are required and Null are checked. The first one found
        // gets the focus and the error, raised before the cursor is called, so the state and
        // values stay as typed.
        if (f->Required() && !f->ReadOnly() && f->FieldKind() == fkData && f->IsNull()) {
            f->FocusControl();
            throw EDatabaseError(FormatArgs(SFieldRequired, f->DisplayName()));
        }
    }
}

void TDataSet::Post() {
    // Raises SNotEditing when the dataset is in browse.
    UpdateRecord();
    if (state_ == dsSetKey) {
        SetState(dsBrowse);
        return;
    }
    DataEvent(deCheckBrowseMode);
    RunDataSetEvent(BeforePost_);
    CheckRequiredFields();
    TRecordBuffer& rec = buffers_[size_t(activeRecord_)];
    bool inserting = state_ == dsInsert;
    CheckOperation(
        [&] {
            if (inserting)
                cursor_->InsertRecord(rec, insertBeforeId_);
            else
                cursor_->ModifyRecord(rec, originalBuffer_);
        },
        OnPostError_);
    rec.Flag = bfCurrent;
    // Read after the cursor call, because an insert starts with Id -1. If the Id stays negative,
    // LoadWindowAround shows the window from the start.
    TRecordId id = rec.Id;
    SetState(dsBrowse);
    LoadWindowAround(id, activeRecord_);
    DataEvent(deDataSetChange);
    RunDataSetEvent(AfterPost_);
}

void TDataSet::Cancel() {
    // In browse or closed there is nothing to cancel.
    if (state_ != dsEdit && state_ != dsInsert && state_ != dsSetKey) return;
    if (state_ == dsSetKey) {
        SetState(dsBrowse);
        return;
    }
    DataEvent(deCheckBrowseMode);
    RunDataSetEvent(BeforeCancel_);
    bool inserting = state_ == dsInsert;
    if (inserting) {
        ReturnFromNewRecord();
    } else {
        // An edit is undone from the saved copy alone; the cursor is not called.
        buffers_[size_t(activeRecord_)] = originalBuffer_;
        SetState(dsBrowse);
    }
    DataEvent(deDataSetChange);
    RunDataSetEvent(AfterCancel_);
    // Only an insert changed the current record, so only an insert reports a scroll.
    if (inserting) RunDataSetEvent(AfterScroll_);
}

void TDataSet::Delete() {
    CheckActive();
    if (state_ == dsInsert) {
        // Deleting an unposted new record just cancels it.
        Cancel();
        return;
    }
    if (recordCount_ == 0) Error(SDataSetEmpty);
    CheckCanModify();
    DataEvent(deCheckBrowseMode);
    RunDataSetEvent(BeforeDelete_);
    RunDataSetEvent(BeforeScroll_);
    const TRecordBuffer& rec = buffers_[size_t(activeRecord_)];
    CheckOperation([&] { cursor_->DeleteRecord(rec); }, OnDeleteError_);
    SetState(dsBrowse);
    // The cursor stands on the record that followed the deleted one.
    int row = activeRecord_;
    ClearBuffers();
    // ClearBuffers emptied the window. The cursor's current record is tried, then the prior one,
    // for when the last record was deleted. If neither exists, the dataset is empty.
    TGetResult r = cursor_->Fetch(gmCurrent, tempBuffer_);
    if (r != grOK) r = cursor_->Fetch(gmPrior, tempBuffer_);
    if (r == grOK) {
        // The old row is kept so the window does not jump.
        LoadWindowAround(tempBuffer_.Id, row);
    } else {
        bof_ = eof_ = true;
    }
    DataEvent(deDataSetChange);
    RunDataSetEvent(AfterDelete_);
    RunDataSetEvent(AfterScroll_);
}

} // namespace nuv
