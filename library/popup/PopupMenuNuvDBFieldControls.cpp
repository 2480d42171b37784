/*
 * Adds the navigation items. The constructor inserts first, prior, next and last record plus a
 * separator in front of the inherited items, and each handler calls the matching TDataSet step on
 * the dataset of the last preparation.
 */
#include "library/popup/PopupMenuNuvDBFieldControls.h"

#include "library/core/NuvConst.h"
#include "platform/db/DataSet.h"

namespace nuv {

TPopupMenuNuvDBFieldControls::TPopupMenuNuvDBFieldControls(TComponentCore* owner)
    : TPopupMenuNuvDBControls(owner) {
    auto move = [this](void (TDataSet::*step)()) {
        return [this, step](QObject*) {
            if (DataSet()) (DataSet()->*step)();
        };
    };
    first_ = AddItem(0, SFirstRecord, ShortCut(VK_HOME, ssCtrl), move(&TDataSet::First));
    prior_ = AddItem(1, SPriorRecord, ShortCut(VK_PRIOR, ssCtrl), move(&TDataSet::Prior));
    next_ = AddItem(2, SNextRecord, ShortCut(VK_NEXT, ssCtrl), move(&TDataSet::Next));
    last_ = AddItem(3, SLastRecord, ShortCut(VK_END, ssCtrl), move(&TDataSet::Last));
    AddItem(4, "-", 0, {});
}

void TPopupMenuNuvDBFieldControls::UpdateItems(QObject* sender, int index) {
    TPopupMenuNuvDBControls::UpdateItems(sender, index + OwnItemCount);
    for (int i = index; i < index + OwnItemCount && i < Items()->Count(); ++i)
        Items()->Items(i)->SetVisible(false);
    TDataSet* dataSet = DataSet();
    if (!dataSet || !navigation_ || !Actions().testFlag(daNav)) return;
    // First and prior are enabled unless at Bof, and next and last unless at Eof.
    first_->SetEnabled(!dataSet->Bof());
    prior_->SetEnabled(!dataSet->Bof());
    next_->SetEnabled(!dataSet->Eof());
    last_->SetEnabled(!dataSet->Eof());
}

} // namespace nuv
