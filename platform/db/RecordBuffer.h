#pragma once

#include "platform/db/DBTypes.h"

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <cstring>
#include <vector>

namespace nuv {

// Where a value lives in a record buffer: a flag byte at Offset (0 = null,
// 1 = a value, 2 = a text longer than the slot, held beside the record in
// TRecordBuffer::Stored, the slot holding its beginning), then Size bytes of
// native value.
struct TFieldSlot {
    int Offset = 0;
    int Size = 0;
};

// A value as the database stored it, kept beside a record read from it where
// the native value cannot reproduce it exactly (a text longer than its slot,
// a time with microseconds, text in a number column), so the record can be
// named by what it holds when it is written back.
struct TStoredValue {
    int Column = -1;
    QVariant Value;
};

// The stored value of a column in such a list, or nullptr.
inline const QVariant* FindStoredValue(const QList<TStoredValue>& stored, int column) {
    for (const TStoredValue& s : stored)
        if (s.Column == column) return &s.Value;
    return nullptr;
}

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
    static constexpr char kNull = 0, kValue = 1, kHeldBeside = 2; // slot flags

    std::vector<char> Bytes; // data area followed by the calculated-field area
    QList<QByteArray> Blobs; // blob column values; a null QByteArray is Null
    // What the database stored where a slot cannot reproduce it, by column
    // in ascending order: the record as it was read (writing a field leaves
    // it alone). Empty for ordinary records, so reading those allocates
    // nothing.
    QList<TStoredValue> Stored;
    TRecordId Id = -1; // the cursor's identity of the record
    TBookmarkFlag Flag = bfCurrent;

    void Allocate(const TRecordLayout& layout) {
        Bytes.assign(size_t(layout.RecordSize()), 0);
        Blobs = QList<QByteArray>(layout.BlobCount);
        Stored = QList<TStoredValue>();
        Id = -1;
        Flag = bfCurrent;
    }
    // All values Null.
    void Clear() {
        std::memset(Bytes.data(), 0, Bytes.size());
        for (QByteArray& b : Blobs)
            b = QByteArray();
        Stored = QList<TStoredValue>();
    }
    // The stored value of a column, or nullptr when its slot holds it exactly.
    const QVariant* StoredValue(int column) const { return FindStoredValue(Stored, column); }
    void ClearCalcArea(const TRecordLayout& layout) {
        std::memset(Bytes.data() + layout.DataSize, 0, size_t(layout.CalcSize));
    }
    bool IsNull(const TFieldSlot& slot) const { return Bytes[size_t(slot.Offset)] == kNull; }
    bool IsHeldBeside(const TFieldSlot& slot) const {
        return Bytes[size_t(slot.Offset)] == kHeldBeside;
    }
    const char* Value(const TFieldSlot& slot) const { return Bytes.data() + slot.Offset + 1; }
    char* Value(const TFieldSlot& slot) { return Bytes.data() + slot.Offset + 1; }
    void SetNull(const TFieldSlot& slot, bool null) {
        Bytes[size_t(slot.Offset)] = null ? kNull : kValue;
    }
};

} // namespace nuv
