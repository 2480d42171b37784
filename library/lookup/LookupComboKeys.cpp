/*
 * Keyboard and mouse handling of the lookup combo. KeyDown acts on the special keys and zeroes
 * each key it consumes. KeyPress closes the open list or opens a closed one, choosing the search
 * column first. LeftButtonDown records whether a press came without focus, and MouseDown reads
 * that flag so that a first click into the text only focuses the combo. pendingKey_ is cleared at
 * each key down and mouse down, and holds a plain Enter pressed while the list is open.
 */
#include "library/core/NuvConst.h"
#include "library/lookup/NuvCustomDBLookupCombo.h"
#include "library/lookup/NuvLookField.h"
#include "library/lookup/NuvPopupDataList.h"

namespace nuv {

namespace {

constexpr TShiftState kModifiers = TShiftState(ssShift) | ssAlt | ssCtrl;

bool IsLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c.unicode() >= 192;
}

} // namespace

void TNuvCustomDBLookupCombo::KeyDown(quint16& key, TShiftState shift) {
    pendingKey_ = 0;
    const TShiftState modifiers = shift & kModifiers;
    const bool open = ListVisible();
    const TNuvPopupDataList* list = NuvDataList();
    switch (key) {
    case VK_BACK:
        // With a search text in the open list, Backspace shortens it there.
        if (!modifiers && CanModify() && !(open && list && !list->SearchText().isEmpty())) {
            key = 0;
            SelectKeyValue(QVariant());
        }
        break;
    case VK_RETURN:
        if (open && modifiers.testFlag(ssCtrl)) {
            // Ctrl+Enter on the open list sends an Enter character with immediateSelect_ set;
            // KeyPress then closes the list and takes the selection.
            immediateSelect_ = true;
            QChar enter(VK_RETURN);
            KeyPress(enter);
            key = 0;
        } else if (open) {
            // A plain Enter on the open list is remembered with its shift state and also passed
            // on.
            pendingKey_ = key;
            pendingShift_ = shift;
        } else if (modifiers.testFlag(ssCtrl)) {
            key = 0;
            // Ctrl+Enter with the list closed opens it.
            DropDown();
        }
        break;
    case VK_UP:
    case VK_DOWN:
        if (open && modifiers.testFlag(ssAlt)) {
            CloseUp(true);
            key = 0;
        } else if (!open && !modifiers.testFlag(ssAlt)) {
            // A filtered lookup list has no order to step through.
            const TNuvLookField* field = LookField();
            // On a closed list the arrows are swallowed when the lookup is filtered or
            // foUpDownInClose is off; otherwise they reach the inherited handler.
            if ((field && (!field->LookupFilterKey().isEmpty() || field->OnFilter())) ||
                !EffectiveOptions().testFlag(foUpDownInClose))
                key = 0;
        }
        break;
    case 'Z':
        if (modifiers == ssCtrl) {
            key = 0;
            // Ctrl+Z moves the search to the next column; an open list is closed before the change
            // and reopened after it.
            if (open) CloseUp(false);
            SetSearchColumn(EffectiveListFieldIndex() + 1);
            if (open) DropDown();
        }
        break;
    case VK_F3:
        if (modifiers == EditDataShiftState) {
            key = 0;
            EditData();
        }
        break;
    default:
        break;
    }
    // Keys zeroed above stop here.
    if (key) TDBLookupComboBox::KeyDown(key, shift);
}

void TNuvCustomDBLookupCombo::KeyPress(QChar& key) {
    const bool open = ListVisible();
    if (open && key == QChar(VK_RETURN)) {
        CloseUp(true);
        key = QChar();
    } else if (open && key == QChar(VK_ESCAPE)) {
        CloseUp(false);
        key = QChar();
    } else if (!open && key.unicode() > 32) {
        const TNuvLookFieldOptions options = EffectiveOptions();
        // A printable character on a closed combo opens the list, unless only the edit window is
        // wanted (foEditWindow without foAutoDropDown).
        if (options.testFlag(foAutoDropDown) || !options.testFlag(foEditWindow)) {
            ChooseColumnByCharacter(key);
            // The platform's key press hands the character to the open list,
            // which starts the search with it.
            DropDown();
        }
    }
    if (!key.isNull()) TDBLookupComboBox::KeyPress(key);
}

void TNuvCustomDBLookupCombo::ChooseColumnByCharacter(QChar key) {
    // With foAutoCodeName, a digit searches column 0 and a letter column 1; other characters leave
    // the column alone.
    if (!EffectiveOptions().testFlag(foAutoCodeName)) return;
    if (key >= u'0' && key <= u'9')
        SetSearchColumn(0);
    else if (IsLetter(key))
        SetSearchColumn(1);
}

bool TNuvCustomDBLookupCombo::LeftButtonDown(TShiftState shift, int x, int y) {
    // Qt focuses the combo before the press reaches MouseDown.
    pressWithoutFocus_ = !Focused();
    return TDBLookupComboBox::LeftButtonDown(shift, x, y);
}

void TNuvCustomDBLookupCombo::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    pendingKey_ = 0;
    // The flag is read and reset at once, so it applies to this press only.
    const bool withoutFocus = pressWithoutFocus_;
    pressWithoutFocus_ = false;
    // Other buttons and double clicks get the inherited handling.
    if (button != mbLeft || shift.testFlag(ssDouble)) {
        TDBLookupComboBox::MouseDown(button, shift, x, y);
        return;
    }
    // Alt+click runs the edit-data routine instead of pressing.
    if (shift.testFlag(ssAlt)) {
        EditData();
        return;
    }
    // A first click into the text only focuses the combo.
    bool focusClick = withoutFocus && x < ClientWidth() - ButtonWidth();
    if (CanFocus() && !Focused()) SetFocus();
    // If the focus could not be taken, the click is dropped.
    if (!Focused()) return;
    if (ListVisible()) {
        CloseUp(false);
        // A click while the list is open only closes it.
        focusClick = true;
    }
    if (!focusClick) {
        TDBLookupComboBox::MouseDown(button, shift, x, y);
        return;
    }
    const bool active = ListActive();
    // For a focusing click the inherited press runs with the list inactive. The previous state is
    // restored afterwards, and also when the press throws.
    SetListActive(false);
    try {
        TDBLookupComboBox::MouseDown(button, shift, x, y);
    } catch (...) {
        SetListActive(active);
        throw;
    }
    SetListActive(active);
}

} // namespace nuv
