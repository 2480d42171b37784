#include "library/data/KeepPosition.h"

#include "library/core/NuvConst.h"
#include "library/data/ControlsDisabled.h"
#include "library/data/DataSetKeys.h"
#include "platform/core/Variants.h"
#include "platform/db/DataSet.h"
#include "platform/engine/DBDataSet.h"
#include "platform/engine/Query.h"

namespace nuv {

namespace {

// The dataset's scroll events, taken off for a move that raises them itself
// around the platform's move, and put back however the scope is left.
class ScrollEventsTaken {
public:
    explicit ScrollEventsTaken(TDataSet* dataSet)
        : dataSet_(dataSet), before_(dataSet->BeforeScroll()), after_(dataSet->AfterScroll()) {}
    ~ScrollEventsTaken() { Restore(); }
    ScrollEventsTaken(const ScrollEventsTaken&) = delete;
    ScrollEventsTaken& operator=(const ScrollEventsTaken&) = delete;

    void FireBefore() {
        if (before_) before_(dataSet_);
    }
    void FireAfter() {
        Restore();
        if (after_) after_(dataSet_);
    }
    // During the move the dataset raises duringMove in place of its own
    // BeforeScroll.
    void Take(const TDataSetNotifyEvent& duringMove = nullptr) {
        dataSet_->SetBeforeScroll(duringMove);
        dataSet_->SetAfterScroll(nullptr);
        taken_ = true;
    }

private:
    void Restore() {
        if (!taken_) return;
        taken_ = false;
        dataSet_->SetBeforeScroll(before_);
        dataSet_->SetAfterScroll(after_);
    }

    TDataSet* dataSet_;
    TDataSetNotifyEvent before_, after_;
    bool taken_ = false;
};

} // namespace

void TReopenObject::Execute(TDataSet* dataSet) {
    dataSet->Close();
    dataSet->Open();
}

void TRefreshObject::Execute(TDataSet* dataSet) {
    dataSet->Refresh();
}

void DoKeepingPosition(TDataSet* dataSet, const TDataSetOperation& operation) {
    if (KeepPositionMode == 1)
        DoKeepingBookmark(dataSet, operation);
    else
        DoKeepingKey(dataSet, operation);
}

void DoKeepingBookmark(TDataSet* dataSet, const TDataSetOperation& operation) {
    if (!dataSet || !dataSet->Active()) return;
    const TBookmark bookmark = dataSet->GetBookmark();
    // A query numbers its records anew at every opening, so after a reopen
    // its bookmark may name another record: the key tells.
    const QString key = qobject_cast<TQuery*>(dataSet) && !bookmark.isEmpty()
                            ? GetUniqueFields(dataSet)
                            : QString();
    const QVariant keyValues = key.isEmpty() ? QVariant() : dataSet->FieldValues(key);
    ControlsDisabled disabled(dataSet);
    operation(dataSet);
    GotoBookmarkSafe(dataSet, bookmark);
    if (!key.isEmpty() && dataSet->Active() && !dataSet->IsEmpty() &&
        !VarEquals(dataSet->FieldValues(key), keyValues))
        dataSet->Locate(key, keyValues);
}

void DoKeepingKey(TDataSet* dataSet, const TDataSetOperation& operation) {
    if (!dataSet || !dataSet->Active()) return;
    const QString key = GetUniqueFields(dataSet);
    if (key.isEmpty()) {
        operation(dataSet);
        return;
    }
    const QVariant keyValues = dataSet->FieldValues(key);
    ControlsDisabled disabled(dataSet);
    operation(dataSet);
    dataSet->Locate(key, keyValues);
}

void ReopenDataSet(TDataSet* dataSet) {
    if (!dataSet) return;
    if (dataSet->Active())
        DoKeepingPosition(dataSet, TReopenObject::Execute);
    else
        dataSet->Open();
}

void RefreshDataSet(TDataSet* dataSet) {
    if (!dataSet) return;
    if (!dataSet->Active()) {
        dataSet->Open();
        return;
    }
    if (qobject_cast<TQuery*>(dataSet)) {
        ReopenDataSet(dataSet);
        return;
    }
    try {
        if (RefreshKeepsPosition)
            DoKeepingPosition(dataSet, TRefreshObject::Execute);
        else
            dataSet->Refresh();
    } catch (const std::exception&) {
        ReopenDataSet(dataSet);
    }
}

void GotoBookmarkSafe(TDataSet* dataSet, const TBookmark& bookmark) {
    if (!dataSet || bookmark.isEmpty() || !dataSet->Active()) return;
    dataSet->CheckBrowseMode();
    ScrollEventsTaken events(dataSet);
    events.FireBefore();
    events.Take();
    try {
        dataSet->GotoBookmark(bookmark);
    } catch (const std::exception&) {
        // The record is gone: stay where we are.
    }
    events.FireAfter();
}

bool LocateCentered(TDataSet* dataSet, const QString& keyFields, const QVariant& keyValues,
                    TLocateOptions options) {
    if (!qobject_cast<TDBDataSet*>(dataSet)) return false;
    dataSet->CheckBrowseMode();
    ScrollEventsTaken events(dataSet);
    events.FireBefore();
    // The platform's move starts with BeforeScroll once the record is found.
    bool moving = false;
    events.Take([&moving](TDataSet*) { moving = true; });
    bool found = false;
    try {
        found = dataSet->Locate(keyFields, keyValues, options);
    } catch (const std::exception&) {
        // Re-reading the record and the window around it failed; the record
        // was found, and the window keeps what could be read.
        if (!moving) throw;
        found = true;
    }
    if (found) events.FireAfter();
    return found;
}

} // namespace nuv
