#pragma once

#include "platform/db/DBTypes.h"

#include <QList>
#include <functional>

namespace nuv {

class TDataSet;

// The records a grid has multi-selected, as bookmarks of its dataset, in
// the order they were selected. Only what the user selects is kept, so a
// long scroll costs nothing here.
class TBookmarkList {
public:
    // dataSet gives the current record; changed is told of every change.
    TBookmarkList(std::function<TDataSet*()> dataSet, std::function<void()> changed);

    int Count() const { return int(list_.size()); }
    const TBookmark& Items(int index) const { return list_.at(index); }
    // Whether the dataset's current record is selected.
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool selected);
    bool Find(const TBookmark& bookmark) const { return list_.contains(bookmark); }
    void Clear();
    // Drops the bookmarks whose records are gone; true when one was dropped.
    bool Refresh();

private:
    std::function<TDataSet*()> dataSet_;
    std::function<void()> changed_;
    QList<TBookmark> list_;
};

} // namespace nuv
