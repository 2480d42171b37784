#pragma once

#include "platform/db/FieldDefs.h"
#include "platform/db/RecordBuffer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <memory>
#include <vector>

namespace nuv {

// The records of an in-memory table: fixed-size rows in the native layout of
// the data area, allocated in chunks and never moved, so a row's slot number
// is its lasting identity (TRecordId). Deleted slots are not reused.
class TMemStore {
public:
    // Starts over with these columns; every record is discarded.
    void Define(const TFieldDefs& defs);
    const TFieldDefs& Defs() const { return defs_; }
    const TRecordLayout& Layout() const { return layout_; }
    bool IsDefined() const { return defined_; }

    const char* Row(TRecordId id) const {
        return chunks_[size_t(id >> kChunkBits)].get() + (id & kChunkMask) * rowSize_;
    }
    char* Row(TRecordId id) {
        return chunks_[size_t(id >> kChunkBits)].get() + (id & kChunkMask) * rowSize_;
    }
    bool Exists(TRecordId id) const { return id >= 0 && id < slotCount_ && !deleted_[size_t(id)]; }
    qint64 SlotCount() const { return slotCount_; }

    // Copies the data area (with blobs and stored values) of buffer into a
    // new row, giving auto-increment columns that are Null the next number.
    TRecordId Add(TRecordBuffer& buffer);
    void Update(TRecordId id, const TRecordBuffer& buffer);
    void Remove(TRecordId id);
    void Clear();
    // Copies row id into buffer's data area, blobs and stored values.
    void Read(TRecordId id, TRecordBuffer& buffer) const;
    QByteArray Blob(TRecordId id, int blobIndex) const;

    // Live records in insertion order (inserts in front of a record keep
    // their place in front of it).
    std::vector<TRecordId>& NaturalOrder() { return natural_; }

    // Bumped on every change, so cursors can tell their caches are stale.
    quint64 Version() const { return version_; }

private:
    static constexpr int kChunkBits = 12;
    static constexpr qint64 kChunkMask = (qint64(1) << kChunkBits) - 1;

    void CopyIn(TRecordId id, const TRecordBuffer& buffer);

    TFieldDefs defs_;
    TRecordLayout layout_;
    bool defined_ = false;
    int rowSize_ = 0;
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::vector<bool> deleted_;
    std::vector<std::vector<QByteArray>> blobs_;   // per blob column, per slot
    QHash<TRecordId, QList<TStoredValue>> stored_; // only of rows that have some
    std::vector<TRecordId> natural_;
    std::vector<qint64> nextAutoInc_; // per column
    qint64 slotCount_ = 0;
    quint64 version_ = 0;
};

} // namespace nuv
