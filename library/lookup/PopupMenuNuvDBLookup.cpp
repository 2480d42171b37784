/*
 * Builds the lookup combos' menu on top of the field-controls menu. The constructor inserts its
 * six items (three column submenus, Edit Data, Clear and a separator) in front of the inherited
 * ones. UpdateItems calls the inherited version with index + OwnItemCount before setting its own
 * items. The submenus are rebuilt from the combo's list fields at each preparation, and each
 * sub-item's position is the column its click acts on. DBLookupPopupMenu hands out one shared
 * instance.
 */
#include "library/lookup/PopupMenuNuvDBLookup.h"

#include "library/core/NuvConst.h"
#include "library/lookup/LookupListOrder.h"
#include "library/lookup/NuvCustomDBLookupCombo.h"
#include "library/lookup/NuvPopupDataList.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace nuv {

namespace {

// One pointer, shared by DBLookupPopupMenu and FreeDBLookupPopupMenu through the returned
// reference.
TPopupMenuNuvDBLookup*& sharedMenu() {
    static TPopupMenuNuvDBLookup* menu = nullptr;
    return menu;
}

} // namespace

TPopupMenuNuvDBLookup::TPopupMenuNuvDBLookup(TComponentCore* owner)
    : TPopupMenuNuvDBFieldControls(owner) {
    searchBy_ = AddItem(0, SSearchBy, 0, {});
    orderBy_ = AddItem(1, SOrderBy, 0, {});
    searchAndOrderBy_ = AddItem(2, SSearchAndOrderBy, 0, {});
    editData_ = AddItem(3, SEditData, ShortCut(VK_F3, EditDataShiftState),
                        [this](QObject* s) { EditDataClick(s); });
    clear_ = AddItem(4, SClear, ShortCut(VK_BACK, {}), [this](QObject* s) { ClearClick(s); });
    AddItem(5, "-", 0, {});
}

TNuvCustomDBLookupCombo* TPopupMenuNuvDBLookup::Combo() const {
    return qobject_cast<TNuvCustomDBLookupCombo*>(Target());
}

void TPopupMenuNuvDBLookup::UpdateItems(QObject* sender, int index) {
    TPopupMenuNuvDBFieldControls::UpdateItems(sender, index + OwnItemCount);
    // The three submenus start hidden, and only the ones the options allow are shown again.
    for (int i = 0; i < 3; ++i)
        Items()->Items(index + i)->SetVisible(false);
    TNuvCustomDBLookupCombo* combo = Combo();
    TDataSet* list = combo ? combo->ListDataSet() : nullptr;
    if (!list || !list->Active()) return;
    // Column choices need at least two columns. With neither flag or with foAutoResorting alone,
    // only Search by is offered; foResorting alone offers all three. With both flags only Search
    // and order by is offered, and it is checked only when the search column is also the order
    // column.
    if (combo->ListFields().size() >= 2) {
        const int orderColumn = ListOrderColumn(list, combo->ListFields());
        const int searchColumn = combo->EffectiveListFieldIndex();
        const TNuvLookFieldOptions options = combo->EffectiveOptions();
        const bool resorting = options.testFlag(foResorting);
        const bool autoResorting = options.testFlag(foAutoResorting);
        if (!(resorting && autoResorting))
            FillColumns(searchBy_, combo, searchColumn, [this](QObject* s) { SearchByClick(s); });
        if (resorting && !autoResorting)
            FillColumns(orderBy_, combo, orderColumn, [this](QObject* s) { OrderByClick(s); });
        if (resorting)
            FillColumns(searchAndOrderBy_, combo, searchColumn == orderColumn ? searchColumn : -1,
                        [this](QObject* s) { SearchAndOrderByClick(s); });
    }
    editData_->SetEnabled(bool(combo->EditDataHandler()));
    // Clear is also enabled while the list is open, where it takes back a typed character, even
    // when no value is set.
    clear_->SetEnabled(combo->CanModify() && (!combo->KeyValue().isNull() || combo->ListVisible()));
}

void TPopupMenuNuvDBLookup::FillColumns(TMenuItem* submenu, TNuvCustomDBLookupCombo* combo,
                                        int checked, const TNotifyEvent& onClick) {
    // Earlier sub-items are dropped, and items are added in column order, so an item's MenuIndex
    // is its column.
    submenu->Clear();
    const QList<TField*>& columns = combo->ListFields();
    for (int i = 0; i < columns.size(); ++i) {
        auto* item = new TMenuItem;
        item->SetCaption(columns[i]->DisplayName());
        item->SetOnClick(onClick);
        item->SetChecked(i == checked);
        submenu->Add(item);
    }
    submenu->SetEnabled(true);
    submenu->SetVisible(true);
}

int TPopupMenuNuvDBLookup::ColumnOf(QObject* sender) {
    auto* item = qobject_cast<TMenuItem*>(sender);
    return item ? item->MenuIndex() : -1;
}

void TPopupMenuNuvDBLookup::SearchByClick(QObject* sender) {
    TNuvCustomDBLookupCombo* combo = Combo();
    const int column = ColumnOf(sender);
    if (combo && column >= 0) combo->SetSearchColumn(column);
}

void TPopupMenuNuvDBLookup::OrderByClick(QObject* sender) {
    TNuvCustomDBLookupCombo* combo = Combo();
    const int column = ColumnOf(sender);
    if (!combo || column < 0 || column >= combo->ListFields().size()) return;
    SortLookupList(combo->ListDataSet(), combo->ListFields()[column]);
}

void TPopupMenuNuvDBLookup::SearchAndOrderByClick(QObject* sender) {
    TNuvCustomDBLookupCombo* combo = Combo();
    if (!combo || ColumnOf(sender) < 0) return;
    SearchByClick(sender);
    // With foAutoResorting the new search column has re-sorted the list.
    if (!combo->EffectiveOptions().testFlag(foAutoResorting)) OrderByClick(sender);
}

void TPopupMenuNuvDBLookup::EditDataClick(QObject*) {
    if (TNuvCustomDBLookupCombo* combo = Combo()) combo->EditData();
}

void TPopupMenuNuvDBLookup::ClearClick(QObject*) {
    TNuvCustomDBLookupCombo* combo = Combo();
    if (!combo || !combo->CanModify()) return;
    if (combo->ListVisible()) {
        // The list takes the last typed search character back.
        QChar back(VK_BACK);
        if (TNuvPopupDataList* list = combo->NuvDataList()) list->SendKeyPress(back);
        return;
    }
    // A null key value clears the combo's value.
    combo->SelectKeyValue(QVariant());
}

TPopupMenuNuvDBLookup* DBLookupPopupMenu() {
    // Made without owner on the first call; after FreeDBLookupPopupMenu the next call makes a new
    // one.
    if (!sharedMenu()) sharedMenu() = new TPopupMenuNuvDBLookup;
    return sharedMenu();
}

void FreeDBLookupPopupMenu() {
    FreeAndNil(sharedMenu());
}

} // namespace nuv
