#pragma once

#include "platform/db/DBTypes.h"

#include <QString>
#include <QVariant>
#include <functional>

// Running an operation on a dataset and coming back to the record it was
// on; reopening and refreshing. Controls are disabled for the whole
// operation and enabled once at its end, also on error.
namespace nuv {

class TDataSet;

using TDataSetOperation = std::function<void(TDataSet* DataSet)>;

// The two operations handed to the position keeping by ReopenDataSet and
// RefreshDataSet.
struct TReopenObject {
    // Closes and opens the dataset.
    static void Execute(TDataSet* dataSet);
};
struct TRefreshObject {
    static void Execute(TDataSet* dataSet);
};

// DoKeepingBookmark when KeepPositionMode is 1, else DoKeepingKey.
void DoKeepingPosition(TDataSet* dataSet, const TDataSetOperation& operation);
// Runs operation on an open dataset and goes back to the record's bookmark
// (GotoBookmarkSafe). A query, whose bookmarks do not outlive a reopening,
// is then checked against the values of its unique fields and located by
// them when the bookmark led elsewhere. Nothing for nullptr or a closed
// dataset. An error of the operation propagates after the controls are
// enabled again.
void DoKeepingBookmark(TDataSet* dataSet, const TDataSetOperation& operation);
// Runs operation on an open dataset and locates the record by the values of
// its unique fields; when it is gone the dataset stays where the operation
// left it. Without unique fields the operation just runs. Errors propagate
// after the controls are enabled again.
void DoKeepingKey(TDataSet* dataSet, const TDataSetOperation& operation);

// Closes and opens an open dataset keeping the position; opens a closed one.
void ReopenDataSet(TDataSet* dataSet);
// Opens a closed dataset; reopens a query (which cannot refresh itself);
// refreshes any other dataset (keeping the position when
// RefreshKeepsPosition), reopening it when the refresh fails. An error of
// the reopen propagates.
void RefreshDataSet(TDataSet* dataSet);

// Posts or cancels pending edits, then moves to the bookmark with
// BeforeScroll and AfterScroll around the move, the record in the middle of
// the visible window. A bookmark that cannot be reached (a deleted record)
// leaves the record where it was: no error leaves from the move itself.
void GotoBookmarkSafe(TDataSet* dataSet, const TBookmark& bookmark);
// For a database dataset: BeforeScroll, then the first record whose
// keyFields equal keyValues becomes current in the middle of the visible
// window and AfterScroll fires. The result tells whether it was found;
// false without moving for any other dataset. An error of the search
// propagates; a found record that cannot be read again (its calculated
// fields fail, say) raises nothing.
bool LocateCentered(TDataSet* dataSet, const QString& keyFields, const QVariant& keyValues,
                    TLocateOptions options);

} // namespace nuv
