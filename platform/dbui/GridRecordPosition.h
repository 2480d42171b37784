#pragma once

#include "platform/db/DBTypes.h"

#include <QByteArray>
#include <QtGlobal>

namespace nuv {

class TDataSet;

// Where a grid's current record lies in its dataset, for the vertical
// scroll bar, kept without walking the dataset: the record count is asked
// at the opening and when the dataset goes to its first record (a filter,
// range or order ends there; the engine's cursor answers from its cache
// while the records stay the same), and the record number only when the
// dataset changed otherwise (a locate, a bookmark, a post, a delete, a new
// order), never for a move or a paint. A move by a known
// distance (the keys, the scroll bar, Next and Prior from anywhere) moves
// the number by that distance; First and Last set it. Deletes and posted
// inserts adjust the count. A dataset that cannot number its records
// cheaply (IsSequenced false) gets three positions: top, middle, bottom.
class TGridRecordPosition {
public:
    // A scroll bar's values, as Qt counts them: Pos runs from Min to Max,
    // Page is the part shown.
    struct TScrollRange {
        int Min = 0;
        int Max = 0;
        int Page = 1;
        int Pos = 0;
        bool operator==(const TScrollRange&) const = default;
    };

    // Forgets everything (the dataset closed or opened again).
    void Reset();
    // The current record moved by moved records in the dataset's order.
    void Scrolled(TDataSet* dataSet, int moved);
    // The dataset changed otherwise: First, Last, a jump, an insert, a
    // post, a cancel, a delete, a refresh.
    void Changed(TDataSet* dataSet);

    // 1-based number of the current record; -1 when unknown.
    qint64 RecNo() const { return recNo_; }
    // The number of records as kept; -1 when unknown.
    qint64 Count() const { return count_; }
    bool Sequenced() const { return sequenced_; }
    // The scroll bar for a grid showing rows records at a time.
    TScrollRange Range(int rows) const;

private:
    enum TPlace { Top, Middle, Bottom };
    void Recount(TDataSet* dataSet);
    void Remember(TDataSet* dataSet);
    void Clamp(TDataSetState state);

    bool checked_ = false;
    bool sequenced_ = false;
    qint64 count_ = -1;
    qint64 recNo_ = -1;
    TPlace place_ = Top;
    QByteArray current_; // bookmark of the record recNo_ numbers
    TDataSetState state_ = dsInactive;
    QByteArray beforeInsert_; // the record an insert started from
    qint64 recNoBeforeInsert_ = -1;
};

} // namespace nuv
