/*
 * A table carrying the library's metadata; before an insert into a detail, it checks the master's
 * state.
 */
#include "library/data/NuvTable.h"

#include "library/core/NuvDB.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSource.h"

namespace nuv {

TNuvTable::TNuvTable(TComponentCore* owner)
    : TTable(owner), sortingList_(std::make_unique<TStringList>()) {}

TNuvTable::~TNuvTable() {
    NotifyDestroying();
}

void TNuvTable::SetSortingList(TStrings* lines) {
    if (!lines)
        sortingList_->Clear();
    else if (lines != sortingList_.get())
        sortingList_->Assign(lines);
    DataEvent(deDataSetChange);
}

void TNuvTable::InternalOpen() {
    TTable::InternalOpen();
    if (DataSetOpenHook) DataSetOpenHook(this);
}

void TNuvTable::DoBeforeInsert() {
    TDataSet* master = MasterSource() ? MasterSource()->DataSet() : nullptr;
    if (master) {
        // The master record must exist before its first detail.
        if (masterPost_ && master->State() == dsInsert) master->Post();
        // Bof and Eof together mean the master has no records; Abort stops the insert before the
        // inherited handler runs.
        if (master->Bof() && master->Eof()) Abort();
    }
    TTable::DoBeforeInsert();
}

} // namespace nuv
