/*
 * InstallLookupControlHooks points three global hooks at local factories, and
 * RemoveLookupControlHooks sets them to null again. Each factory creates a control owned by owner.
 * The two combo factories share NewLookupCombo and HandedToComboHook, so each of them gets the
 * popup menu and passes through LookupComboHook. The plain factory copies the lookup field's
 * settings into the combo; the bound factory copies only its head colour and head line.
 */
#include "library/lookup/LookupHooks.h"

#include "library/core/NuvOther.h"
#include "library/lookup/LookupLevels.h"
#include "library/lookup/NuvDBLookupCombo.h"
#include "library/lookup/NuvDBText.h"
#include "library/lookup/NuvLookField.h"
#include "library/lookup/PopupMenuNuvDBLookup.h"

namespace nuv {

namespace {

// Only a TNuvLookField in lookup mode qualifies. For any other field the factories leave the
// control unconfigured.
TNuvLookField* LookupKindField(TField* field) {
    auto* lookField = qobject_cast<TNuvLookField*>(field);
    return lookField && lookField->Lookup() ? lookField : nullptr;
}

TNuvDBLookupCombo* NewLookupCombo(TComponentCore* owner) {
    auto* combo = new TNuvDBLookupCombo(owner);
    combo->SetPopupMenu(DBLookupPopupMenu());
    return combo;
}

// LookupComboHook sees the combo before the form receives it.
TControl* HandedToComboHook(TNuvDBLookupCombo* combo) {
    if (LookupComboHook) LookupComboHook(combo);
    return combo;
}

TControl* MakeDBText(TComponentCore* owner, TField* field) {
    auto* text = new TNuvDBText(owner);
    // All result values, separated by blanks.
    if (TNuvLookField* lookField = LookupKindField(field))
        text->SetLookField(lookField->LookupResultField());
    return text;
}

TControl* MakePlainLookupCombo(TComponentCore* owner, TField* field) {
    TNuvDBLookupCombo* combo = NewLookupCombo(owner);
    // Unbound, the combo has only what is copied here.
    if (TNuvLookField* lookField = LookupKindField(field)) {
        combo->SetListField(lookField->LookupResultField());
        combo->SetListFieldIndex(lookField->ListFieldIndex());
        combo->SetHeadColor(lookField->HeadColor());
        combo->SetHeadLine(lookField->HeadLine());
        combo->SetLookupLevelUp(lookField->LookupLevelUp());
        combo->SetLookupLevelDown(lookField->LookupLevelDown());
        combo->SetLookupFilterField(lookField->LookupFilterField());
        combo->LookupLevels()->Assign(lookField->LookupLevels());
        combo->SetOptions(lookField->Options());
    }
    return HandedToComboHook(combo);
}

TControl* MakeDBLookupCombo(TComponentCore* owner, TField* field) {
    TNuvDBLookupCombo* combo = NewLookupCombo(owner);
    // Bound to the field, the combo reads its other settings from it.
    if (auto* lookField = qobject_cast<TNuvLookField*>(field)) {
        combo->SetHeadColor(lookField->HeadColor());
        combo->SetHeadLine(lookField->HeadLine());
    }
    return HandedToComboHook(combo);
}

} // namespace

void InstallLookupControlHooks() {
    DBTextHook = MakeDBText;
    PlainLookupControlHook = MakePlainLookupCombo;
    DBLookupControlHook = MakeDBLookupCombo;
}

// Clears just the three entries that Install set; LookupComboHook is left unchanged.
void RemoveLookupControlHooks() {
    DBTextHook = nullptr;
    PlainLookupControlHook = nullptr;
    DBLookupControlHook = nullptr;
}

} // namespace nuv
