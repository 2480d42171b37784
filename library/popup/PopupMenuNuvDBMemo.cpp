/*
 * Context menu for memos and other edit controls: four items of its own (copy, paste, select all
 * and a separator) come first, and the inherited dataset items follow. Each own item acts on the
 * popup component only when it is a TCustomEdit. UpdateItems enables the items from the edit's
 * selection, the data field and the clipboard.
 */
#include "library/popup/PopupMenuNuvDBMemo.h"

#include "library/core/NuvConst.h"
#include "platform/core/PropertyAccess.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Screen.h"

namespace nuv {

namespace {

TCustomEdit* EditOf(QObject* component) {
    return qobject_cast<TCustomEdit*>(component);
}

} // namespace

TPopupMenuNuvDBMemo::TPopupMenuNuvDBMemo(TComponentCore* owner) : TPopupMenuNuvDBControls(owner) {
    // Slots 0 to 3 match OwnItemCount of 4, which UpdateItems uses to move the base items behind
    // these.
    copy_ = AddItem(0, SCopy, 0, [this](QObject*) {
        if (TCustomEdit* edit = EditOf(PopupComponent())) edit->CopyToClipboard();
    });
    paste_ = AddItem(1, SPaste, 0, [this](QObject*) {
        if (TCustomEdit* edit = EditOf(PopupComponent())) edit->PasteFromClipboard();
    });
    selectAll_ = AddItem(2, SSelectAll, 0, [this](QObject*) {
        TCustomEdit* edit = EditOf(PopupComponent());
        // The action is skipped unless the edit has focus.
        if (edit && Screen()->ActiveControl() == edit) edit->SelectAll();
    });
    AddItem(3, "-", 0, {});
}

void TPopupMenuNuvDBMemo::UpdateItems(QObject* sender, int index) {
    // The base items are numbered after this menu's four, so the index is shifted by OwnItemCount.
    TPopupMenuNuvDBControls::UpdateItems(sender, index + OwnItemCount);
    TCustomEdit* edit = EditOf(PopupComponent());
    // Without a dataset or an edit control, the own items keep whatever enabled state they had
    // before.
    if (!DataSet() || !edit) return;
    copy_->SetEnabled(edit->SelLength() > 0);
    // The field is found by the control's "DataField" string property. Paste needs that field to
    // exist, to be modifiable and the clipboard to hold text.
    TField* field = DataSet()->FindField(GetStrProp(edit, "DataField"));
    paste_->SetEnabled(field && field->CanModify() && Clipboard().HasText());
    selectAll_->SetEnabled(Screen()->ActiveControl() == edit);
}

} // namespace nuv
