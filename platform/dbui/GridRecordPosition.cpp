#include "platform/dbui/GridRecordPosition.h"

#include "platform/db/DataSet.h"

#include <climits>

namespace nuv {

void TGridRecordPosition::Reset() {
    *this = TGridRecordPosition();
}

// Whether the dataset numbers its records, and how many there are: at the
// opening, and whenever the dataset goes to its first record (which is
// where a new filter, range or order leaves it). The engine's cursor keeps
// the count, so asking again costs nothing while the records stay the same.
void TGridRecordPosition::Recount(TDataSet* dataSet) {
    checked_ = true;
    sequenced_ = dataSet->IsSequenced();
    count_ = sequenced_ ? dataSet->RecordCount() : -1;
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

void TGridRecordPosition::Clamp(TDataSetState state) {
    // A record being appended stands after the last one.
    if (recNo_ < 0 || count_ < 0 || state == dsInsert) return;
    // A count gone stale behind the dataset's back grows with what is seen.
    if (recNo_ > count_) count_ = recNo_;
    if (recNo_ < 1) recNo_ = count_ > 0 ? 1 : 0;
}

void TGridRecordPosition::Scrolled(TDataSet* dataSet, int moved) {
    if (!dataSet || !dataSet->Active()) {
        Reset();
        return;
    }
    if (!checked_) Recount(dataSet);
    if (sequenced_) {
        if (dataSet->Bof())
            recNo_ = dataSet->IsEmpty() ? 0 : 1;
        else if (dataSet->Eof())
            recNo_ = count_;
        else if (recNo_ >= 0)
            recNo_ += moved;
        Clamp(dataSet->State());
    }
    Remember(dataSet);
}

void TGridRecordPosition::Changed(TDataSet* dataSet) {
    if (!dataSet || !dataSet->Active()) {
        Reset();
        return;
    }
    const TDataSetState state = dataSet->State();
    if (!checked_ || (dataSet->Bof() && state == dsBrowse)) Recount(dataSet);
    if (!sequenced_) {
        Remember(dataSet);
        return;
    }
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
    } else if (dataSet->Bof()) {
        // First, or a new filter, range or order (counted again above).
        recNo_ = 1;
    } else if (dataSet->Eof()) {
        recNo_ = count_;
    } else if (state_ == dsInsert && !beforeInsert_.isEmpty() && bookmark == beforeInsert_) {
        // A cancelled insert: back where it started.
        recNo_ = recNoBeforeInsert_;
    } else {
        // A jump, or the records changed around the current one (a post may
        // move it in a sorted dataset, so may a new order): asked once.
        if (state_ == dsInsert)
            ++count_;
        else if (!current_.isEmpty() && bookmark != current_ && !dataSet->BookmarkValid(current_))
            --count_;
        recNo_ = dataSet->RecNo();
        if (recNo_ < 1) {
            // The dataset cannot tell after all.
            sequenced_ = false;
            recNo_ = -1;
        }
    }
    Clamp(state);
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
