#pragma once

#include "platform/db/DBEvents.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace nuv {

class TDataSet;
class TField;

// Copies the current record into a new one: every field that can be set
// (not calculated or lookup, not read-only, not auto-increment) carries the
// raw value of the copied record, blobs and nulls included. The dataset is
// left in insert state; the application's OnNewRecord runs after the copy,
// so it can give the copy a key of its own.
class TRecordCloner {
public:
    // A raw field value; nothing for Null.
    using TRawValue = std::optional<QByteArray>;

    // Posts or cancels pending edits first; errors of that and of the
    // insert reach the caller. A field that refuses its value keeps what
    // the insert gave it.
    void Clone(TDataSet* dataSet);

    void ReadRecord(TDataSet* dataSet, QList<TRawValue>& values);
    void InsertCopy(TDataSet* dataSet, const QList<TRawValue>& values);

private:
    void NewRecordHandler(TDataSet* dataSet);

    const QList<TRawValue>* values_ = nullptr;
    QList<TField*> fields_;
    TDataSetNotifyEvent savedOnNewRecord_;
};

void CloneRecord(TDataSet* dataSet);

} // namespace nuv
