// The grid's keys and mouse rules: every key message is recorded before the
// control handles it (the in-place editors read it), Enter acts through its
// character and the editors, a list column takes digits as values, Enter
// that reaches the grid's key-down moves on like Tab, Options2 may forbid
// inserting and deleting, and F3 or Alt+click call the edit form.
#include "library/core/NuvConst.h"
#include "library/core/NuvUtils.h"
#include "library/grid/NuvDbGrid.h"
#include "library/list/NuvListField.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>

namespace nuv {

bool TNuvDbGrid::event(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return TDBGrid::event(event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const quint16 key = VirtualKeyOf(keyEvent->key(), keyEvent->modifiers());
    const TShiftState shift = ShiftStateOf(keyEvent);
    const QScopedValueRollback message(inKeyMessage_, true);
    const QScopedValueRollback cleared(enterKeyCleared_, false);
    if (!RunGuarded(this, [&] { KeyDownMessage(key, shift); })) return true;
    return TDBGrid::event(event);
}

void TNuvDbGrid::KeyDownMessage(quint16 key, TShiftState shift) {
    lastShift_ = shift;
    lastKey_ = key;
    lastKeyIsChar_ = false;
    if (key != VK_RETURN) return;
    if (shift.testFlag(ssCtrl)) ShowEditor();
    // Without Alt, Enter acts through its character and through the
    // editors, which hand it to KeyDown themselves.
    if (!shift.testFlag(ssAlt)) enterKeyCleared_ = true;
}

void TNuvDbGrid::KeyDown(quint16& key, TShiftState shift) {
    if (key == VK_RETURN && inKeyMessage_ && enterKeyCleared_) return;
    const TShiftState modifiers = shift & (TShiftState(ssShift) | ssAlt | ssCtrl);
    switch (key) {
    case VK_TAB:
    case VK_DOWN:
    case VK_INSERT:
        if (!modifiers.testFlag(ssCtrl) && Options().testFlag(dgEditing) &&
            !options2_.testFlag(dgInsert)) {
            KeyDownWithoutInserting(key, shift);
            return;
        }
        break;
    case VK_DELETE:
        if (modifiers.testFlag(ssCtrl) && !options2_.testFlag(dgDelete)) key = 0;
        break;
    case 'Z':
        if (modifiers == ssCtrl) {
            key = 0;
            if (editorKind_ == ekLookup) {
                SetSearchColumn(SearchColumn() + 1);
                Invalidate(); // the search mark moves
            }
        }
        break;
    case VK_F3:
        if (modifiers == EditDataShiftState && editorKind_ == ekLookup) {
            key = 0;
            EditData();
        }
        break;
    default:
        break;
    }
    TDBGrid::KeyDown(key, shift);
}

void TNuvDbGrid::KeyDownWithoutInserting(quint16& key, TShiftState shift) {
    // Only the base grid's insert and append read dgEditing during the key.
    // A relayout without it would close an open cell editor, so the option
    // is taken out without one.
    const TDBGridOptions options = Options();
    SetOptionsWithoutLayout(options & ~TDBGridOptions(dgEditing));
    struct Restore {
        TNuvDbGrid* grid;
        TDBGridOptions options;
        ~Restore() {
            grid->SetOptionsWithoutLayout(options);
            // A column entered meanwhile was taken for a plain one.
            grid->UpdateEditorKind();
        }
    } restore{this, options};
    TDBGrid::KeyDown(key, shift);
}

void TNuvDbGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && shift.testFlag(ssAlt)) {
        EditData();
        return;
    }
    TDBGrid::MouseDown(button, shift, x, y);
}

void TNuvDbGrid::KeyPress(QChar& key) {
    if (inKeyMessage_) {
        lastKey_ = key.unicode();
        lastKeyIsChar_ = true;
        // Ctrl+Enter and Alt+Enter type no Enter: their key-down acted.
        if (key == QChar(VK_RETURN) && lastShift_.testAnyFlags(TShiftState(ssCtrl) | ssAlt)) {
            key = QChar();
            return;
        }
        if (editorKind_ == ekList && key >= u'0' && key <= u'9' && !lastShift_) {
            WriteListDigit(key.digitValue());
            key = QChar();
            return;
        }
    }
    TDBGrid::KeyPress(key);
}

void TNuvDbGrid::WriteListDigit(int digit) {
    auto* field = qobject_cast<TNuvListField*>(SelectedField());
    if (!field) return;
    if (digit > field->MaxValue()) {
        QApplication::beep();
        return;
    }
    // A grid, column or field that cannot be changed takes no value.
    if (ReadOnly() || Columns()->Items(SelectedIndex())->ReadOnly() || !field->CanModify()) return;
    DataSource()->Edit();
    field->SetAsInteger(digit);
}

void TNuvDbGrid::EditorEnter() {
    const QScopedValueRollback message(inKeyMessage_, false);
    quint16 key = VK_RETURN;
    KeyDown(key, {});
}

void TNuvDbGrid::GridKeyDown(QObject* sender, quint16& key, TShiftState shift) {
    if (onKeyDown_) onKeyDown_(sender, key, shift);
    if (key != VK_RETURN) return;
    try {
        UpdateData();
        if (keyEnterToTab_) EnterToTab(this, key);
    } catch (...) {
        // A refused text stays in the editor, pending; nothing moves.
    }
}

} // namespace nuv
