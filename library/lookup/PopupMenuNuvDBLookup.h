#pragma once

#include "library/popup/PopupMenuNuvDBFieldControls.h"

namespace nuv {

class TNuvCustomDBLookupCombo;

// The menu of lookup combos: in front of the field-controls items it lets
// the user choose the search column ("Search by"), re-sort the list
// ("Order by"), do both ("Search and order by"), call the lookup dataset's
// edit form ("Edit Data", F3 with EditDataShiftState) and clear the value
// ("Clear", Backspace). The three submenus hold one item per column of the
// combo the menu is prepared for, rebuilt at every preparation; which of
// them are offered follows foResorting and foAutoResorting.
class TPopupMenuNuvDBLookup : public TPopupMenuNuvDBFieldControls {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPopupMenuNuvDBLookup(TComponentCore* owner = nullptr);
    static constexpr int OwnItemCount = 6;

    void UpdateItems(QObject* sender, int index) override;

    TMenuItem* SearchByItem() const { return searchBy_; }
    TMenuItem* OrderByItem() const { return orderBy_; }
    TMenuItem* SearchAndOrderByItem() const { return searchAndOrderBy_; }
    TMenuItem* EditDataItem() const { return editData_; }
    TMenuItem* ClearItem() const { return clear_; }

private:
    // The lookup combo the last preparation acted for, or nullptr.
    TNuvCustomDBLookupCombo* Combo() const;
    // Fills submenu with one item per column of combo, checking the one at
    // checked (none for -1), enables and shows it.
    void FillColumns(TMenuItem* submenu, TNuvCustomDBLookupCombo* combo, int checked,
                     const TNotifyEvent& onClick);
    // The column a sub-item stands for, or -1 when sender is none.
    static int ColumnOf(QObject* sender);

    void SearchByClick(QObject* sender);
    void OrderByClick(QObject* sender);
    void SearchAndOrderByClick(QObject* sender);
    void EditDataClick(QObject* sender);
    void ClearClick(QObject* sender);

    TMenuItem *searchBy_, *orderBy_, *searchAndOrderBy_, *editData_, *clear_;
};

// The one instance all lookup combos share, made without owner on first use
// and freed when the lookup unit is finalised.
TPopupMenuNuvDBLookup* DBLookupPopupMenu();
// Frees the shared instance when it was made.
void FreeDBLookupPopupMenu();

} // namespace nuv
