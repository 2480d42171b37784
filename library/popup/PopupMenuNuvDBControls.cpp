/*
 * Implements the base data-control menu. The constructor hooks the root's OnClick and the menu's
 * OnPopup, and both call Prepare. Prepare disables every item at any depth, resolves the target's
 * "DataSource" to an active dataset and calls the virtual UpdateItems from index 0, so each
 * subclass sets its own items and chains down to this one. The click handlers act on the dataset
 * found by the last preparation and check it again before changing it.
 */
#include "library/popup/PopupMenuNuvDBControls.h"

#include "library/core/NuvApp.h"
#include "library/core/NuvConst.h"
#include "library/core/NuvUtils.h"
#include "library/core/RecordCloner.h"
#include "library/data/KeepPosition.h"
#include "platform/core/PropertyAccess.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Control.h"
#include "platform/ui/ModalService.h"
#include "platform/ui/Screen.h"

namespace nuv {

namespace {

// Walks every item of a menu's root, at any depth.
template <typename Visit> void ForEachItem(TMenuItem* item, Visit visit) {
    // Depth-first, each item before its children.
    for (int i = 0; i < item->Count(); ++i) {
        visit(item->Items(i));
        ForEachItem(item->Items(i), visit);
    }
}

bool Empty(TDataSet* dataSet) {
    // At the beginning and at the end at once: no records.
    return dataSet->Bof() && dataSet->Eof();
}

} // namespace

TPopupMenuNuvDBControls::TPopupMenuNuvDBControls(TComponentCore* owner) : TPopupMenu(owner) {
    Items()->SetOnClick([this](QObject* sender) { RootEntry(sender); });
    SetOnPopup([this](QObject* sender) { PopupEntry(sender); });
    insert_ =
        AddItem(0, SInsertRecord, ShortCut(VK_ADD, ssCtrl), [this](QObject* s) { InsertClick(s); });
    delete_ = AddItem(1, SDeleteRecord, ShortCut(VK_SUBTRACT, ssCtrl),
                      [this](QObject* s) { DeleteClick(s); });
    edit_ = AddItem(2, SEditRecord, 0, [this](QObject* s) { EditClick(s); });
    post_ = AddItem(3, SPostEdit, ShortCut('S', ssCtrl), [this](QObject* s) { PostClick(s); });
    cancel_ = AddItem(4, SCancelEdit, 0, [this](QObject* s) { CancelClick(s); });
    refresh_ =
        AddItem(5, SRefreshData, ShortCut(VK_F5, {}), [this](QObject* s) { RefreshClick(s); });
    clone_ = AddItem(6, SCloneRecord, 0, [this](QObject* s) { CloneClick(s); });
}

TMenuItem* TPopupMenuNuvDBControls::AddItem(int index, const QString& caption, TShortCut shortCut,
                                            const TNotifyEvent& onClick) {
    auto* item = new TMenuItem;
    Items()->Insert(index, item);
    item->SetCaption(caption);
    item->SetOnClick(onClick);
    if (shortCut > 0) item->SetShortCut(shortCut);
    return item;
}

void TPopupMenuNuvDBControls::PopupEntry(QObject* sender) {
    // PopupComponent is the control the menu was shown on, taken as it is.
    Prepare(sender, PopupComponent());
}

void TPopupMenuNuvDBControls::RootEntry(QObject* sender) {
    // Only the focused control's own menu acts for it: the menu may be
    // shared with controls elsewhere, and a key reaches it through the
    // focused control.
    TControl* focused = Screen()->ActiveControl();
    TControl* target = focused ? FocusedTarget(focused) : nullptr;
    // PopupComponent is set to the focused control, so code that reads it later sees that control.
    if (target) SetPopupComponent(target);
    // With no target no dataset is found, so this class's items stay disabled.
    Prepare(sender, target);
}

TControl* TPopupMenuNuvDBControls::FocusedTarget(TControl* focused) const {
    return focused->PopupMenu() == this ? focused : nullptr;
}

void TPopupMenuNuvDBControls::Prepare(QObject* sender, QObject* target) {
    // Everything is disabled first, so items that UpdateItems leaves alone, or all of them when no
    // dataset is found, stay disabled.
    ForEachItem(Items(), [](TMenuItem* item) { item->SetEnabled(false); });
    dataSet_ = nullptr;
    target_ = target;
    if (target) {
        auto* source = GetObjectProp<TDataSource>(target, "DataSource");
        TDataSet* dataSet = source ? source->DataSet() : nullptr;
        // An inactive dataset counts as none.
        if (dataSet && dataSet->Active()) dataSet_ = dataSet;
    }
    UpdateItems(sender, 0);
}

void TPopupMenuNuvDBControls::UpdateItems(QObject*, int index) {
    if (!dataSet_) return;
    actions_ = GetDataSetActions(dataSet_);
    const auto has = [this](TNuvDataSetAction a) { return actions_.testFlag(a); };
    TMenuItem* root = Items();
    // One entry per own item in constructor order, insert to clone; edit, post and cancel all
    // follow daEdit. The loop stops at the root's item count.
    const bool shown[] = {has(daInsert), has(daDelete),  has(daEdit), has(daEdit),
                          has(daEdit),   has(daRefresh), has(daClone)};
    for (int i = 0; i < 7 && index + i < root->Count(); ++i)
        root->Items(index + i)->SetVisible(shown[i]);
    // Apart from refresh, items are enabled only for a modifiable dataset; delete and edit also
    // need a record, and edit also needs a browsing dataset.
    if (dataSet_->CanModify()) {
        const bool editing = dataSet_->Editing();
        insert_->SetEnabled(has(daInsert));
        delete_->SetEnabled(has(daDelete) && !Empty(dataSet_));
        edit_->SetEnabled(has(daEdit) && dataSet_->State() == dsBrowse && !Empty(dataSet_));
        post_->SetEnabled(has(daEdit) && editing);
        cancel_->SetEnabled(has(daEdit) && editing);
        clone_->SetEnabled(has(daClone));
    }
    refresh_->SetEnabled(has(daRefresh));
}

bool TPopupMenuNuvDBControls::ActionAllowed(TNuvDataSetAction action) {
    bool actionNeed = true;
    // The handler may set actionNeed to false to stop the action; without a handler the action
    // goes on.
    if (auto handler = GetEventProp<TOnDataSetActionEvent>(dataSet_, "OnAction"))
        handler(this, dataSet_, action, actionNeed);
    return actionNeed;
}

void TPopupMenuNuvDBControls::InsertClick(QObject*) {
    if (!dataSet_ || !dataSet_->CanModify()) return;
    if (ActionAllowed(daInsert)) dataSet_->Insert();
}

void TPopupMenuNuvDBControls::DeleteClick(QObject*) {
    if (!dataSet_ || !dataSet_->CanModify() || !ActionAllowed(daDelete)) return;
    // The form that gets the activation back after the dialog must not refresh.
    NuvApp()->BeginHold();
    // EndHold runs on every way out of this method, including an exception from the dialog or from
    // Delete.
    struct Release {
        ~Release() { NuvApp()->EndHold(); }
    } release;
    const QString caption = GetStrPropByName(dataSet_, "Caption");
    // The dataset's Caption, when set, goes on a line of its own above the question.
    const QString question =
        caption.isEmpty() ? QString(SDeleteQuestion) : caption + QChar(10) + SDeleteQuestion;
    if (Modal().Confirm(question, QString())) dataSet_->Delete();
}

void TPopupMenuNuvDBControls::EditClick(QObject*) {
    if (dataSet_ && dataSet_->CanModify() && dataSet_->State() == dsBrowse) dataSet_->Edit();
}

void TPopupMenuNuvDBControls::PostClick(QObject*) {
    if (dataSet_ && dataSet_->Editing()) dataSet_->Post();
}

void TPopupMenuNuvDBControls::CancelClick(QObject*) {
    if (dataSet_ && dataSet_->Editing()) dataSet_->Cancel();
}

void TPopupMenuNuvDBControls::RefreshClick(QObject*) {
    if (dataSet_) RefreshDataSet(dataSet_);
}

void TPopupMenuNuvDBControls::CloneClick(QObject*) {
    if (dataSet_) CloneRecord(dataSet_);
}

} // namespace nuv
