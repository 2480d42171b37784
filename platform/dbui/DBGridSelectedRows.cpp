/*
 * Keeps the grid's selected rows as a list of dataset bookmarks. Each method asks the dataSet_
 * callback for the dataset again, and it compares the current record's bookmark with the stored
 * ones. The changed_ callback runs only when the list really grows or shrinks.
 */
#include "platform/dbui/DBGridSelectedRows.h"

#include "platform/db/DataSet.h"

namespace nuv {

TBookmarkList::TBookmarkList(std::function<TDataSet*()> dataSet, std::function<void()> changed)
    : dataSet_(std::move(dataSet)), changed_(std::move(changed)) {}

bool TBookmarkList::CurrentRowSelected() const {
    TDataSet* dataSet = dataSet_();
    if (!dataSet || list_.isEmpty()) return false;
    const TBookmark current = dataSet->GetBookmark();
    return !current.isEmpty() && list_.contains(current);
}

void TBookmarkList::SetCurrentRowSelected(bool selected) {
    TDataSet* dataSet = dataSet_();
    if (!dataSet) return;
    const TBookmark current = dataSet->GetBookmark();
    // An empty bookmark, meaning there is no current record, is never stored. Asking for the state
    // the row already has returns without calling changed_.
    if (current.isEmpty() || list_.contains(current) == selected) return;
    if (selected)
        list_.append(current);
    else
        list_.removeOne(current);
    if (changed_) changed_();
}

void TBookmarkList::Clear() {
    if (list_.isEmpty()) return;
    list_.clear();
    if (changed_) changed_();
}

bool TBookmarkList::Refresh() {
    TDataSet* dataSet = dataSet_();
    const qsizetype before = list_.size();
    if (!dataSet || !dataSet->Active())
        list_.clear();
    else
        list_.removeIf([dataSet](const TBookmark& b) { return !dataSet->BookmarkValid(b); });
    // The size is compared because removeIf drops any number of entries. For example, 5 entries
    // become 3, so changed_ runs once and the method returns true.
    const bool dropped = list_.size() != before;
    if (dropped && changed_) changed_();
    return dropped;
}

} // namespace nuv
