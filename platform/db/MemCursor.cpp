/*
 * Keeps a view of record ids over a shared TMemStore and moves a position through it. The view
 * holds the records that pass the range key and the filter predicate, in natural order,
 * stable-sorted by the order columns when there are any. Open, Refresh, FilterChanged, SetOrder,
 * SetRange and SetFilter rebuild the view in full. Inserts, modifies and deletes patch it in
 * place, and the id-to-position map viewPos_ is rewritten lazily from dirtyFrom_ on the next
 * lookup. Searches build a key of flag-plus-native slots, use a binary search when the view is
 * sorted ascending by the key's columns, and scan otherwise.
 */
#include "platform/db/MemCursor.h"

#include "platform/core/Exceptions.h"
#include "platform/db/DBConsts.h"
#include "platform/db/NativeCompare.h"
#include "platform/db/NativeValue.h"

#include <algorithm>

namespace nuv {

TMemCursor::TMemCursor(std::shared_ptr<TMemStore> store, bool readOnly)
    : store_(std::move(store)), readOnly_(readOnly) {}

void TMemCursor::DescribeColumns(TFieldDefs& defs) {
    defs.Assign(const_cast<TFieldDefs*>(&store_->Defs()));
}

void TMemCursor::Open(const TRecordLayout& layout) {
    layout_ = layout;
    scratch_.Allocate(layout_);
    RebuildView();
}

void TMemCursor::Close() {
    view_.clear();
    viewPos_.clear();
    filter_ = nullptr;
}

void TMemCursor::Clear() {
    store_->Clear();
    RebuildView();
}

// ---------------------------------------------------------------------------
// The view

bool TMemCursor::InRange(TRecordId id) const {
    // Range parts compare case-sensitively, slot against slot; an empty range_ accepts every
    // record.
    for (const KeyPart& part : range_)
        if (CompareNativeSlots(TypeOf(part.column), SlotIn(id, part.column), part.slot.data(),
                               false) != 0)
            return false;
    return true;
}

// The range test reads slots in place, so it runs first; the filter needs the record copied into
// scratch_, so only in-range records pay for that copy.
bool TMemCursor::Accepts(TRecordId id) {
    if (!InRange(id)) return false;
    if (!filter_) return true;
    store_->Read(id, scratch_);
    return filter_(scratch_);
}

// The first differing order column decides, and descending flips its sign. Equal keys give false,
// so stable_sort keeps ties in natural order and upper_bound puts a new record after its equals.
bool TMemCursor::Less(TRecordId a, TRecordId b) const {
    for (int column : orderColumns_) {
        int c = CompareNativeSlots(TypeOf(column), SlotIn(a, column), SlotIn(b, column),
                                   orderCaseInsensitive_);
        if (c != 0) return orderDescending_ ? c > 0 : c < 0;
    }
    return false;
}

void TMemCursor::RebuildView() {
    view_.clear();
    for (TRecordId id : store_->NaturalOrder())
        if (Accepts(id)) view_.push_back(id);
    if (!orderColumns_.isEmpty())
        std::stable_sort(view_.begin(), view_.end(),
                         [this](TRecordId a, TRecordId b) { return Less(a, b); });
    // Every slot starts at -1 and dirtyFrom_ at 0, so the first PositionOf writes the whole map;
    // pos_ -1 puts the cursor before the first record.
    viewPos_.assign(size_t(store_->SlotCount()), -1);
    dirtyFrom_ = 0;
    pos_ = -1;
}

// The map grows when the store has added slots since the last call. Only positions from dirtyFrom_
// on are rewritten, because an insert or removal shifts just the entries after it: removing
// position 3 of 10 sets dirtyFrom_ to 3, so positions 3 to 8 are rewritten.
void TMemCursor::EnsurePositions() {
    if (viewPos_.size() < size_t(store_->SlotCount()))
        viewPos_.resize(size_t(store_->SlotCount()), -1);
    for (size_t i = dirtyFrom_; i < view_.size(); ++i)
        viewPos_[size_t(view_[i])] = qint32(i);
    dirtyFrom_ = view_.size();
}

qint64 TMemCursor::PositionOf(TRecordId id) {
    // Ids outside the store's slots give -1 without touching the map.
    if (id < 0 || id >= store_->SlotCount()) return -1;
    EnsurePositions();
    return viewPos_[size_t(id)];
}

qint64 TMemCursor::SortedPosition(TRecordId id) const {
    auto it = std::upper_bound(view_.begin(), view_.end(), id,
                               [this](TRecordId a, TRecordId b) { return Less(a, b); });
    return qint64(it - view_.begin());
}

void TMemCursor::InsertIntoView(TRecordId id, qint64 position) {
    view_.insert(view_.begin() + position, id);
    // The shifted records' map entries are not fixed here; the next PositionOf rewrites them from
    // this position on.
    dirtyFrom_ = std::min(dirtyFrom_, size_t(position));
}

void TMemCursor::RemoveFromView(TRecordId id) {
    qint64 p = PositionOf(id);
    if (p < 0) return;
    view_.erase(view_.begin() + p);
    // The removed id's own entry must be cleared here, since EnsurePositions only writes ids still
    // in the view.
    viewPos_[size_t(id)] = -1;
    dirtyFrom_ = std::min(dirtyFrom_, size_t(p));
}

// ---------------------------------------------------------------------------
// Position

TGetResult TMemCursor::Fetch(TGetMode mode, TRecordBuffer& buffer) {
    const qint64 count = qint64(view_.size());
    // Next and Prior keep pos_ within -1..count, so repeated Next at the end stays at EOF. Other
    // modes reread the current position.
    if (mode == gmNext) pos_ = std::min(pos_ + 1, count);
    if (mode == gmPrior) pos_ = std::max(pos_ - 1, qint64(-1));
    if (pos_ < 0) return grBOF;
    if (pos_ >= count) return grEOF;
    store_->Read(view_[size_t(pos_)], buffer);
    return grOK;
}

bool TMemCursor::SetToId(TRecordId id) {
    // Walking the records asks for the record just read: no map needed.
    if (pos_ >= 0 && pos_ < qint64(view_.size()) && view_[size_t(pos_)] == id) return true;
    qint64 p = PositionOf(id);
    if (p < 0) return false;
    pos_ = p;
    return true;
}

bool TMemCursor::IdValid(TRecordId id) {
    return store_->Exists(id) && PositionOf(id) >= 0;
}

int TMemCursor::CompareIds(TRecordId a, TRecordId b) {
    qint64 pa = PositionOf(a), pb = PositionOf(b);
    // When either record is outside the view, the ids themselves are compared, which is their
    // store slot order.
    if (pa < 0 || pb < 0) return a < b ? -1 : (a > b ? 1 : 0);
    return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

qint64 TMemCursor::RecNo() {
    return pos_ >= 0 && pos_ < qint64(view_.size()) ? pos_ + 1 : -1;
}

void TMemCursor::SetRecNo(qint64 recNo) {
    if (view_.empty()) {
        pos_ = -1;
        return;
    }
    // Out-of-range numbers clamp: 0 gives the first record, and 100 in a view of 5 gives the
    // fifth.
    pos_ = std::clamp(recNo - 1, qint64(0), qint64(view_.size()) - 1);
}

// ---------------------------------------------------------------------------
// Changes

void TMemCursor::InsertRecord(TRecordBuffer& buffer, TRecordId before) {
    if (readOnly_) throw EDatabaseError(SDataSetReadOnly);
    TRecordId id = store_->Add(buffer);
    auto& natural = store_->NaturalOrder();
    // The new id goes just before `before` in natural order, or at the end when before is -1 or
    // not found.
    auto at = before >= 0 ? std::find(natural.begin(), natural.end(), before) : natural.end();
    natural.insert(at, id);
    buffer.Id = id;
    // A record outside the range or filter is stored but not shown, and the cursor goes to EOF.
    if (!Accepts(id)) {
        pos_ = qint64(view_.size());
        return;
    }
    qint64 position;
    // With sort columns the key decides the position; without them the record takes before's place
    // in the view, or goes at the end.
    if (!orderColumns_.isEmpty())
        position = SortedPosition(id);
    else if (qint64 p = before >= 0 ? PositionOf(before) : -1; p >= 0)
        position = p;
    else
        position = qint64(view_.size());
    InsertIntoView(id, position);
    pos_ = position;
}

void TMemCursor::ModifyRecord(TRecordBuffer& buffer, const TRecordBuffer&) {
    if (readOnly_) throw EDatabaseError(SDataSetReadOnly);
    TRecordId id = buffer.Id;
    if (!store_->Exists(id)) throw EDatabaseError(SRecordNotFound);
    // The store is updated first, so Accepts and Less below see the new values.
    store_->Update(id, buffer);
    bool keep = Accepts(id);
    qint64 p = PositionOf(id);
    if (p >= 0) {
        // A record stays put while it is not out of order against either neighbour. With keys 1,
        // 5, 9 and the 5 changed to 7, 1 ≤ 7 ≤ 9 keeps it in place; changed to 12, it is removed
        // and reinserted after 9.
        bool ordered = orderColumns_.isEmpty() ||
                       ((p == 0 || !Less(id, view_[size_t(p - 1)])) &&
                        (p + 1 >= qint64(view_.size()) || !Less(view_[size_t(p + 1)], id)));
        if (keep && ordered) {
            pos_ = p;
            return;
        }
        RemoveFromView(id);
    }
    if (!keep) {
        // A record that no longer passes leaves the cursor where it stood, now on the next record,
        // or at EOF if it was not in the view.
        pos_ = std::min(p < 0 ? qint64(view_.size()) : p, qint64(view_.size()));
        return;
    }
    // In an unsorted view the record returns to its old position, or goes to the front if it was
    // not in the view before.
    qint64 position = orderColumns_.isEmpty() ? std::max<qint64>(p, 0) : SortedPosition(id);
    InsertIntoView(id, std::min(position, qint64(view_.size())));
    pos_ = PositionOf(id);
}

void TMemCursor::DeleteRecord(const TRecordBuffer& record) {
    TRecordId id = record.Id;
    if (readOnly_) throw EDatabaseError(SDataSetReadOnly);
    if (!store_->Exists(id)) throw EDatabaseError(SRecordNotFound);
    qint64 p = PositionOf(id);
    RemoveFromView(id);
    auto& natural = store_->NaturalOrder();
    natural.erase(std::find(natural.begin(), natural.end(), id));
    store_->Remove(id);
    // The cursor stays at the deleted record's position, so the following record becomes current.
    pos_ = p < 0 ? qint64(view_.size()) : p;
}

// ---------------------------------------------------------------------------
// Order, range, filter

void TMemCursor::SetOrder(const QList<int>& columns, bool caseInsensitive, bool descending) {
    orderColumns_ = columns;
    orderCaseInsensitive_ = caseInsensitive;
    orderDescending_ = descending;
    RebuildView();
}

void TMemCursor::SetRange(const QList<int>& columns, const QVariantList& values) {
    range_ = MakeKey(columns, values, false, false);
    RebuildView();
}

void TMemCursor::SetFilter(TRecordPredicate accept) {
    filter_ = std::move(accept);
    RebuildView();
}

// ---------------------------------------------------------------------------
// Searching

TMemCursor::Key TMemCursor::MakeKey(const QList<int>& columns, const QVariantList& values,
                                    bool partial, bool caseInsensitive) const {
    Q_UNUSED(caseInsensitive);
    Key key;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const TFieldDef& def = store_->Defs().Items(columns[i]);
        KeyPart part;
        part.column = columns[i];
        // The slot is zero-filled with the flag at 0, so a Null or invalid value, or one missing
        // because values is shorter than columns, stays a null key part.
        part.slot.resize(1 + def.DataSize());
        std::fill(part.slot.begin(), part.slot.end(), 0);
        const QVariant value = values.value(i);
        if (value.isValid() && !value.isNull()) {
            if (!VariantToNative(def.DataType, def.Size, value, part.slot.data() + 1))
                throw EDatabaseError(FormatArgs(SInvalidFieldValue, def.Name));
            part.slot[0] = 1;
        }
        // Only the last column of a partial search, and only a text column, matches by prefix.
        part.prefix = partial && i == columns.size() - 1 && def.DataType == ftString;
        key.append(std::move(part));
    }
    return key;
}

bool TMemCursor::Matches(TRecordId id, const Key& key, bool caseInsensitive) const {
    for (const KeyPart& part : key) {
        const char* slot = SlotIn(id, part.column);
        if (part.prefix) {
            if (!NativeTextStartsWith(slot, part.slot.data(), caseInsensitive)) return false;
        } else if (CompareNativeSlots(TypeOf(part.column), slot, part.slot.data(),
                                      caseInsensitive) != 0) {
            return false;
        }
    }
    return true;
}

qint64 TMemCursor::SearchSorted(const Key& key, bool caseInsensitive) const {
    // A binary search needs the key's columns to lead the ascending order columns and text columns
    // to use the view's case sensitivity; otherwise -1 sends the caller to a linear scan.
    if (key.size() > orderColumns_.size() || orderDescending_) return -1;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (orderColumns_[i] != key[i].column) return -1;
        if (TypeOf(key[i].column) == ftString && caseInsensitive != orderCaseInsensitive_)
            return -1;
    }
    // Key parts compare with the view's own case sensitivity, so the lower bound follows the sort
    // that built the view.
    auto below = [&](TRecordId id, const Key& k) {
        for (const KeyPart& part : k) {
            int c = CompareNativeSlots(TypeOf(part.column), SlotIn(id, part.column),
                                       part.slot.data(), orderCaseInsensitive_);
            if (c != 0) return c < 0;
        }
        return false;
    };
    return qint64(std::lower_bound(view_.begin(), view_.end(), key, below) - view_.begin());
}

TRecordId TMemCursor::FindRecord(const QList<int>& columns, const QVariantList& values,
                                 TLocateOptions options) {
    bool ci = options.testFlag(loCaseInsensitive);
    Key key = MakeKey(columns, values, options.testFlag(loPartialKey), ci);
    qint64 start = SearchSorted(key, ci);
    if (start >= 0) {
        // Sorted by the key: matches, if any, start at the lower bound.
        if (start >= qint64(view_.size()) || !Matches(view_[size_t(start)], key, ci)) return -1;
        pos_ = start;
        return view_[size_t(start)];
    }
    // The scan returns the first match in view order and moves the cursor there; with no match
    // pos_ is left unchanged.
    for (qint64 p = 0; p < qint64(view_.size()); ++p) {
        if (Matches(view_[size_t(p)], key, ci)) {
            pos_ = p;
            return view_[size_t(p)];
        }
    }
    return -1;
}

} // namespace nuv
