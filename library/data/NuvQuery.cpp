/*
 * A query that carries the library's metadata and owns a sorting list, which is filled on open
 * from the indexes of the table it reads.
 */
#include "library/data/NuvQuery.h"

#include "library/core/NuvDB.h"
#include "platform/engine/Table.h"

namespace nuv {

TNuvQuery::TNuvQuery(TComponentCore* owner)
    : TQuery(owner), sortingList_(std::make_unique<TStringList>()) {}

TNuvQuery::~TNuvQuery() {
    // The call runs in the body, before the members are destroyed, so sortingList_ is still alive
    // during it.
    NotifyDestroying();
}

void TNuvQuery::SetSortingList(TStrings* lines) {
    // nullptr clears the list, and assigning the list's own object to it is skipped.
    if (!lines)
        sortingList_->Clear();
    else if (lines != sortingList_.get())
        sortingList_->Assign(lines);
    DataEvent(deDataSetChange);
}

void TNuvQuery::InternalOpen() {
    TQuery::InternalOpen();
    if (DataSetOpenHook) DataSetOpenHook(this);
    // The list is filled only while it is empty, so lines that were set explicitly are kept.
    if (!tableName_.isEmpty() && sortingList_->Count() == 0 && !IsDesigning()) ReadSortingList();
}

void TNuvQuery::ReadSortingList() {
    TTable table;
    table.SetDatabaseName(DatabaseName());
    table.SetTableName(tableName_);
    table.IndexDefs()->Update();
    QStringList orders;
    for (int i = 0; i < table.IndexDefs()->Count(); ++i)
        orders << table.IndexDefs()->Items(i).Fields;
    // The list gets one line per index, in IndexDefs order.
    sortingList_->FromStringList(orders);
}

} // namespace nuv
