#pragma once

#include "platform/db/DBTypes.h"

#include <QByteArray>
#include <QList>
#include <cstring>
#include <vector>

namespace nuv {

// Where a value lives in a record buffer: a null flag byte at Offset (0 =
// null), then Size bytes of native value.
struct TFieldSlot {
    int Offset = 0;
    int Size = 0;
};

// The layout every record buffer of one open dataset shares: the data area
// (one slot per column of the cursor, in column order), then the
// calculated-field area (one slot per calculated or lookup field, sized by
// that field's data size request). Blob values are held beside the bytes,
// one per blob column.
struct TRecordLayout {
    QList<TFieldSlot> DataSlots; // by column (field def) index
    QList<int> BlobIndexes;      // by column index: position in TRecordBuffer::Blobs, or -1
    int DataSize = 0;            // bytes of the data area
    int CalcSize = 0;            // bytes of the calculated-field area
    int BlobCount = 0;

    int RecordSize() const { return DataSize + CalcSize; }
};

// One buffered record.
struct TRecordBuffer {
    std::vector<char> Bytes; // data area followed by the calculated-field area
    QList<QByteArray> Blobs; // blob column values; a null QByteArray is Null
    TRecordId Id = -1;       // the cursor's identity of the record
    TBookmarkFlag Flag = bfCurrent;

    void Allocate(const TRecordLayout& layout) {
        Bytes.assign(size_t(layout.RecordSize()), 0);
        Blobs = QList<QByteArray>(layout.BlobCount);
        Id = -1;
        Flag = bfCurrent;
    }
    // All values Null.
    void Clear() {
        std::memset(Bytes.data(), 0, Bytes.size());
        for (QByteArray& b : Blobs)
            b = QByteArray();
    }
    void ClearCalcArea(const TRecordLayout& layout) {
        std::memset(Bytes.data() + layout.DataSize, 0, size_t(layout.CalcSize));
    }
    bool IsNull(const TFieldSlot& slot) const { return Bytes[size_t(slot.Offset)] == 0; }
    const char* Value(const TFieldSlot& slot) const { return Bytes.data() + slot.Offset + 1; }
    char* Value(const TFieldSlot& slot) { return Bytes.data() + slot.Offset + 1; }
    void SetNull(const TFieldSlot& slot, bool null) { Bytes[size_t(slot.Offset)] = null ? 0 : 1; }
};

} // namespace nuv
