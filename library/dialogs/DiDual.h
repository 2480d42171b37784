#pragma once

// The dual list dialog and the routine that runs it on the caller's lists.
#include "library/dialogs/NuvDualListDlg.h"

namespace nuv {

// Shows a TNuvDualListDlg owned by owner, titled caption, with copies of
// source and target (texts and objects) under the two list captions. After
// OK, source and target hold the final entries in the dialog's order and
// the result is true; after Cancel, or an error, they are left as they were
// and the result is false. The dialog is freed before returning.
bool ExecuteDualList(TComponentCore* owner, const QString& caption, const QString& sourceCaption,
                     const QString& targetCaption, TStrings* source, TStrings* target);

} // namespace nuv
