/*
 * Backs a dataset with an in-memory store that it shares with each cursor it makes. CreateCursor
 * checks the store's columns against the definitions, redefining the store when they differ, which
 * empties it. When the table is open, index and emptying calls reorder or clear records through
 * the cursor. When it is closed, they only record the setting, or clear the store directly. After
 * a change of order, the current record stays current when its bookmark still holds.
 */
#include "platform/db/MemTable.h"

#include "platform/core/Exceptions.h"
#include "platform/db/DBConsts.h"
#include "platform/db/Field.h"
#include "platform/db/MemCursor.h"
#include "platform/db/MemStore.h"

namespace nuv {

namespace {

// Compares only name (without case), type and size, so definitions that differ elsewhere, such as
// in Required, keep the existing records.
bool sameDefs(const TFieldDefs& a, const TFieldDefs& b) {
    if (a.Count() != b.Count()) return false;
    for (int i = 0; i < a.Count(); ++i) {
        const TFieldDef &x = a.Items(i), &y = b.Items(i);
        if (x.Name.compare(y.Name, Qt::CaseInsensitive) != 0 || x.DataType != y.DataType ||
            x.Size != y.Size)
            return false;
    }
    return true;
}

} // namespace

TMemTable::TMemTable(TComponentCore* owner)
    : TDataSet(owner), store_(std::make_shared<TMemStore>()) {}

TMemTable::~TMemTable() {
    NotifyDestroying();
}

std::unique_ptr<TDataCursor> TMemTable::CreateCursor() {
    // Columns come from FieldDefs, or from persistent data fields when no
    // definitions were given. Changed definitions start a new, empty store.
    if (FieldDefs()->Count() == 0) {
        // The definitions added here stay in FieldDefs, so a later open compares the store against
        // them.
        for (TField* f : Fields()->List())
            if (f->FieldKind() == fkData)
                FieldDefs()->Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
    }
    if (FieldDefs()->Count() == 0) Error(FormatArgs(SNoFieldDefs, Name()));
    if (!store_->IsDefined() || !sameDefs(store_->Defs(), *FieldDefs()))
        store_->Define(*FieldDefs());
    return std::make_unique<TMemCursor>(store_, ReadOnly());
}

void TMemTable::InternalOpen() {
    TDataSet::InternalOpen();
    // The order is set on the cursor, so it follows the base open.
    ApplyIndex();
}

void TMemTable::ApplyIndex() {
    QList<int> columns;
    for (const QString& name : SplitFieldNames(indexFieldNames_)) {
        int column = FieldDefs()->IndexOf(name);
        // An unknown name raises before SetOrder runs, so the cursor keeps its previous order.
        if (column < 0) Error(FormatArgs(SFieldNotFound, name));
        columns << column;
    }
    static_cast<TMemCursor*>(Cursor())->SetOrder(columns, indexCaseInsensitive_, false);
}

void TMemTable::SetIndexFieldNames(const QString& names) {
    if (names == indexFieldNames_) return;
    QString old = indexFieldNames_;
    indexFieldNames_ = names;
    if (!Active()) return;
    CheckBrowseMode();
    TBookmark current = GetBookmark();
    try {
        ApplyIndex();
    } catch (...) {
        // Puts back the previous names and their order, so the table stays sorted as
        // IndexFieldNames reports, then passes the error on.
        indexFieldNames_ = old;
        ApplyIndex();
        throw;
    }
    // The record current before stays current when its bookmark is still valid; otherwise the
    // cursor goes to the start of the new order.
    if (BookmarkValid(current))
        GotoBookmark(current);
    else
        First();
}

void TMemTable::SetIndexCaseInsensitive(bool on) {
    if (on == indexCaseInsensitive_) return;
    indexCaseInsensitive_ = on;
    if (!Active()) return;
    CheckBrowseMode();
    TBookmark current = GetBookmark();
    ApplyIndex();
    if (BookmarkValid(current))
        GotoBookmark(current);
    else
        First();
}

void TMemTable::EmptyDataSet() {
    if (!Active()) {
        // When closed, the kept records are discarded in the store itself, and only once it has
        // columns.
        if (store_->IsDefined()) store_->Clear();
        return;
    }
    CheckBrowseMode();
    // When open, clearing goes through the cursor rather than the store, then the position moves
    // to the start.
    static_cast<TMemCursor*>(Cursor())->Clear();
    First();
}

void TMemTable::AppendRecord(const QVariantList& values) {
    Append();
    try {
        // Values past the field count are ignored.
        for (qsizetype i = 0; i < values.size() && i < FieldCount(); ++i)
            Fields()->Fields(int(i))->SetValue(values[i]);
        Post();
    } catch (...) {
        // A value or post that fails discards the half-filled record before the error goes on.
        Cancel();
        throw;
    }
}

} // namespace nuv
