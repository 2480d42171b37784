/*
 * Runs the dual list dialog on copies of the caller's two lists and copies the results back only
 * after OK.
 */
#include "library/dialogs/DiDual.h"

#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"

#include <memory>

namespace nuv {

namespace {

// The deleter calls Free, so the dialog is freed on every return and when an exception passes
// through.
struct FreeDialog {
    void operator()(TNuvDualListDlg* dialog) const { dialog->Free(); }
};

} // namespace

bool ExecuteDualList(TComponentCore* owner, const QString& caption, const QString& sourceCaption,
                     const QString& targetCaption, TStrings* source, TStrings* target) {
    std::unique_ptr<TNuvDualListDlg, FreeDialog> dialog(new TNuvDualListDlg(owner));
    dialog->SetCaption(caption);
    dialog->SrcLabel->SetCaption(sourceCaption);
    dialog->DstLabel->SetCaption(targetCaption);
    dialog->SrcList->Items()->Assign(source);
    dialog->DstList->Items()->Assign(target);
    // Cancel returns before anything is copied back.
    if (dialog->ShowModal() != mrOk) return false;
    source->Assign(dialog->SrcList->Items());
    target->Assign(dialog->DstList->Items());
    return true;
}

} // namespace nuv
