/*
 * Holds records as fixed-size rows in chunks of 2^kChunkBits rows, with blob columns, stored
 * extras, deletion flags and one auto-increment counter per column kept alongside, all indexed by
 * record id. Define works out the row layout and empties the store. Add, Update, Remove and Read
 * copy between a TRecordBuffer and a row. Ids are slot numbers that Clear alone resets: Remove
 * only marks a slot deleted. version_ grows on every change.
 */
#include "platform/db/MemStore.h"

#include <cstring>

namespace nuv {

void TMemStore::Define(const TFieldDefs& defs) {
    defs_.Assign(const_cast<TFieldDefs*>(&defs));
    layout_ = TRecordLayout();
    int offset = 0;
    for (int i = 0; i < defs_.Count(); ++i) {
        const TFieldDef& def = defs_.Items(i);
        layout_.DataSlots << TFieldSlot{offset, def.DataSize()};
        layout_.BlobIndexes << (IsBlobType(def.DataType) ? layout_.BlobCount++ : -1);
        // Each field takes one byte more than its data, matching the flag-plus-value form that key
        // slots use.
        offset += 1 + def.DataSize();
    }
    layout_.DataSize = offset;
    // A store with no fields still gets a row size of 1, so each chunk allocation has a non-zero
    // size.
    rowSize_ = qMax(1, offset);
    defined_ = true;
    Clear();
}

void TMemStore::Clear() {
    chunks_.clear();
    deleted_.clear();
    blobs_.assign(size_t(layout_.BlobCount), {});
    stored_.clear();
    natural_.clear();
    nextAutoInc_.assign(size_t(defs_.Count()), 1);
    slotCount_ = 0;
    ++version_;
}

void TMemStore::CopyIn(TRecordId id, const TRecordBuffer& buffer) {
    std::memcpy(Row(id), buffer.Bytes.data(), size_t(layout_.DataSize));
    for (int b = 0; b < layout_.BlobCount; ++b)
        blobs_[size_t(b)][size_t(id)] = buffer.Blobs[b];
    if (!buffer.Stored.isEmpty())
        stored_.insert(id, buffer.Stored);
    else if (!stored_.isEmpty())
        stored_.remove(id);
}

TRecordId TMemStore::Add(TRecordBuffer& buffer) {
    // Give auto-increment columns their number first, so the buffer shows it.
    for (int i = 0; i < defs_.Count(); ++i) {
        if (defs_.Items(i).DataType != ftAutoInc) continue;
        const TFieldSlot& slot = layout_.DataSlots[i];
        // A Null value takes the counter's next value; a given value only raises the counter past
        // it. With the counter at 5, a given 10 makes the next one 11, while a given 3 leaves it
        // at 5.
        if (buffer.IsNull(slot)) {
            qint32 v = qint32(nextAutoInc_[size_t(i)]++);
            std::memcpy(buffer.Value(slot), &v, sizeof v);
            buffer.SetNull(slot, false);
        } else {
            qint32 v;
            std::memcpy(&v, buffer.Value(slot), sizeof v);
            nextAutoInc_[size_t(i)] = qMax<qint64>(nextAutoInc_[size_t(i)], qint64(v) + 1);
        }
    }
    TRecordId id = slotCount_++;
    // Ids grow by one, so at most one chunk is added, and rows already written never move.
    if (size_t(id >> kChunkBits) >= chunks_.size())
        chunks_.push_back(std::make_unique<char[]>(size_t(rowSize_) << kChunkBits));
    deleted_.push_back(false);
    for (auto& column : blobs_)
        column.emplace_back();
    CopyIn(id, buffer);
    ++version_;
    return id;
}

void TMemStore::Update(TRecordId id, const TRecordBuffer& buffer) {
    CopyIn(id, buffer);
    ++version_;
}

void TMemStore::Remove(TRecordId id) {
    deleted_[size_t(id)] = true;
    for (auto& column : blobs_)
        column[size_t(id)] = QByteArray();
    stored_.remove(id);
    ++version_;
}

void TMemStore::Read(TRecordId id, TRecordBuffer& buffer) const {
    std::memcpy(buffer.Bytes.data(), Row(id), size_t(layout_.DataSize));
    for (int b = 0; b < layout_.BlobCount; ++b)
        buffer.Blobs[b] = blobs_[size_t(b)][size_t(id)];
    buffer.Stored = stored_.value(id);
    buffer.Id = id;
}

QByteArray TMemStore::Blob(TRecordId id, int blobIndex) const {
    return blobs_[size_t(blobIndex)][size_t(id)];
}

} // namespace nuv
