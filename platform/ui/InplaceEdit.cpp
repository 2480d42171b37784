#include "platform/ui/InplaceEdit.h"

#include "platform/ui/Grid.h"

#include <QLineEdit>

namespace nuv {

TInplaceEdit::TInplaceEdit(TCustomGrid* grid) : TMaskEdit(grid, grid), grid_(grid) {
    hide();
    SetBorderStyle(0);
    // The grid is the tab stop; the editor gets the focus from it.
    SetTabStop(false);
    LineEdit()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LineEdit()->setAcceptDrops(false);
}

void TInplaceEdit::UpdateContents() {
    const int col = grid_->Col();
    const int row = grid_->Row();
    SetEditMask(grid_->GetEditMask(col, row));
    SetMaxLength(grid_->GetEditLimit());
    SetText(grid_->GetEditText(col, row));
    SetModified(false);
    SelectAll();
}

bool TInplaceEdit::EditCanModify() {
    return grid_->CanEditModify();
}

void TInplaceEdit::BoundsChanged() {
    TMaskEdit::BoundsChanged();
    // The line edit keeps 2 pixels left and 1 above its text area: the text
    // starts where the grid's cell texts do, 2 in from the cell's corner.
    SetTextRect(QRect(0, 1, width(), std::max(0, height() - 1)));
}

bool TInplaceEdit::ForwardsMovement(quint16 key, TShiftState shift) const {
    const bool ctrl = shift.testFlag(ssCtrl);
    const QLineEdit* edit = LineEdit();
    const int length = int(edit->displayText().size());
    const bool noSelection = !edit->hasSelectedText();
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        return true;
    case VK_TAB:
        return !ctrl;
    case VK_LEFT:
    case VK_HOME:
        return (key == VK_HOME && ctrl) || (noSelection && edit->cursorPosition() == 0);
    case VK_RIGHT:
    case VK_END:
        return (key == VK_END && ctrl) || (noSelection && edit->cursorPosition() >= length);
    default:
        return false;
    }
}

void TInplaceEdit::KeyDown(quint16& key, TShiftState shift) {
    TMaskEdit::KeyDown(key, shift);
    if (!key) return;
    // F2 toggles the editor, from the grid and from here.
    if (ForwardsMovement(key, shift) || (key == VK_F2 && !shift)) {
        grid_->KeyDown(key, shift);
        // Tab the grid does not take leaves the grid, not just the editor.
        if (key == VK_TAB) {
            grid_->LeaveByTab(!shift.testFlag(ssShift));
            key = 0;
        }
        return;
    }
    // Enter typed here reaches the grid's key-down event as an Enter typed
    // on the grid does (a grid that moves on with Enter hears it).
    if (key == VK_RETURN && grid_->OnKeyDown()) {
        grid_->OnKeyDown()(grid_, key, shift);
        if (!key) return;
    }
    const bool ctrl = shift.testFlag(ssCtrl);
    const bool changesText = key == VK_DELETE || (key == VK_INSERT && shift.testFlag(ssShift)) ||
                             (ctrl && (key == 'X' || key == 'V' || key == 'Z'));
    if (changesText && !ReadOnly() && !grid_->CanEditModify()) key = 0;
}

void TInplaceEdit::KeyPress(QChar& key) {
    TMaskEdit::KeyPress(key);
    if (key.isNull()) return;
    if (key == '\r' || key == '\x1b') {
        grid_->KeyPress(key);
        key = QChar();
        return;
    }
    if (key != '\b' && key.unicode() < 32) return;
    if (key != '\b' && !grid_->CanEditAcceptKey(key)) {
        key = QChar();
        return;
    }
    if (!ReadOnly() && !grid_->CanEditModify()) key = QChar();
}

bool TInplaceEdit::WantKey(quint16 key, TShiftState shift) {
    return key == VK_RETURN || key == VK_ESCAPE || TMaskEdit::WantKey(key, shift);
}

} // namespace nuv
