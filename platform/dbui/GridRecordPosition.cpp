#include "platform/dbui/GridRecordPosition.h"

#include "platform/db/DataSet.h"

#include <climits>

namespace nuv {

void TGridRecordPosition::Reset() {
    *this = TGridRecordPosition();
}

// Once per opening: whether the dataset numbers its records, and how many.
void TGridRecordPosition::Check(TDataSet* dataSet) {
    if (checked_) return;
    checked_ = true;
    sequenced_ = dataSet->IsSequenced();
    if (sequenced_) count_ = dataSet->RecordCount();
    if (count_ < 0) sequenced_ = false;
}

void TGridRecordPosition::Remember(TDataSet* dataSet) {
    current_ = dataSet->GetBookmark();
    state_ = dataSet->State();
    if (dataSet->Bof())
        place_ = Top;
    else if (dataSet->Eof())
        place_ = Bottom;
    else
        place_ = Middle;
}

void TGridRecordPosition::Clamp() {
    if (recNo_ < 0 || count_ < 0) return;
    // A count gone stale behind the dataset's back grows with what is seen.
    if (recNo_ > count_) count_ = recNo_;
    if (recNo_ < 1) recNo_ = count_ > 0 ? 1 : 0;
}

void TGridRecordPosition::Scrolled(TDataSet* dataSet, int moved) {
    if (!dataSet || !dataSet->Active()) {
        Reset();
        return;
    }
    Check(dataSet);
    if (sequenced_) {
        if (dataSet->Bof())
            recNo_ = dataSet->IsEmpty() ? 0 : 1;
        else if (dataSet->Eof())
            recNo_ = count_;
        else if (recNo_ >= 0)
            recNo_ += moved;
        Clamp();
    }
    Remember(dataSet);
}

void TGridRecordPosition::Changed(TDataSet* dataSet) {
    if (!dataSet || !dataSet->Active()) {
        Reset();
        return;
    }
    const bool first = !checked_;
    Check(dataSet);
    if (!sequenced_) {
        Remember(dataSet);
        return;
    }
    const TDataSetState state = dataSet->State();
    const TBookmark bookmark = dataSet->GetBookmark();
    if (dataSet->IsEmpty()) {
        recNo_ = 0;
        count_ = 0;
    } else if (state == dsInsert) {
        if (state_ != dsInsert) {
            beforeInsert_ = current_;
            recNoBeforeInsert_ = recNo_;
        }
        // An insert takes the current record's place; an append goes last.
        if (dataSet->Eof()) recNo_ = count_ + 1;
    } else if (state_ == dsInsert && !beforeInsert_.isEmpty() && bookmark == beforeInsert_) {
        // A cancelled insert: back where it started.
        recNo_ = recNoBeforeInsert_;
    } else if (dataSet->Bof() && state_ != dsInsert) {
        recNo_ = 1;
    } else if (dataSet->Eof() && state_ != dsInsert) {
        recNo_ = count_;
    } else if (!first && !bookmark.isEmpty() && bookmark == current_) {
        // The same record (an edit posted or cancelled, a refresh).
    } else {
        if (state_ == dsInsert)
            ++count_;
        else if (!current_.isEmpty() && !dataSet->BookmarkValid(current_))
            --count_;
        recNo_ = dataSet->RecNo();
        if (recNo_ < 1) {
            // The dataset cannot tell after all.
            sequenced_ = false;
            recNo_ = -1;
        }
    }
    Clamp();
    Remember(dataSet);
}

TGridRecordPosition::TScrollRange TGridRecordPosition::Range(int rows) const {
    TScrollRange range;
    range.Page = qMax(1, rows);
    if (!checked_) return range;
    if (sequenced_) {
        if (count_ <= 0 || recNo_ < 1) return range;
        range.Min = 1;
        range.Max = int(qMin<qint64>(count_, INT_MAX));
        range.Pos = int(qBound<qint64>(1, recNo_, qint64(range.Max)));
        return range;
    }
    range.Max = 4;
    range.Page = 1;
    range.Pos = place_ == Top ? 0 : place_ == Bottom ? 4 : 2;
    return range;
}

} // namespace nuv
