/*
 * Registers the list classes and installs the hooks for editors and field defaults that the header
 * describes.
 */
#include "library/list/NuvList.h"

#include "library/core/NuvOther.h"
#include "library/popup/NuvPopup.h"
#include "platform/core/ClassRegistry.h"
#include "platform/ui/ComboBox.h"

#include <algorithm>

namespace nuv {

namespace {

TControl* plainListEditor(TComponentCore* owner, TField* field) {
    // Any field other than a list field gets no editor from this hook.
    if (!qobject_cast<TNuvListField*>(field)) return nullptr;
    return new TComboBox(owner);
}

TControl* dbListEditor(TComponentCore* owner, TField* field) {
    if (!qobject_cast<TNuvListField*>(field)) return nullptr;
    auto* combo = new TNuvDBCombo(owner);
    combo->SetPopupMenu(DBFieldControlsPopupMenu());
    return combo;
}

void listFieldDefaults(TField* field, qint32, qint32) {
    auto* listField = qobject_cast<TNuvListField*>(field);
    // Calculated and lookup fields are left alone; only data fields get a width.
    if (!listField || listField->FieldKind() != fkData) return;
    qsizetype longest = 0;
    TStrings* lines = listField->Values();
    for (int i = 0; i < lines->Count(); ++i)
        longest = std::max(longest, lines->Strings(i).size());
    // Example: lines "no", "yes", "maybe" give longest 5 and display width 8. No lines, or only
    // empty ones, leave the width as it was.
    if (longest > 0) listField->SetDisplayWidth(int(longest) + 3);
}

} // namespace

void InitializeNuvList() {
    RegisterClasses({&TNuvListField::staticMetaObject, &TNuvCustomDBCombo::staticMetaObject,
                     &TNuvDBCombo::staticMetaObject});
    PlainIntegerEditHook = plainListEditor;
    DBIntegerEditHook = dbListEditor;
    ChainFieldDefaultsHook(listFieldDefaults);
}

void FinalizeNuvList() {}

} // namespace nuv
