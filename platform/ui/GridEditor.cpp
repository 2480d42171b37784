// The editor host: showing, placing, reloading and hiding the editor, and
// the text going back to the cell.
#include "platform/ui/Grid.h"
#include "platform/ui/InplaceEdit.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace nuv {

TInplaceEdit* TCustomGrid::InplaceEditor() const {
    return editor_;
}

TInplaceEdit* TCustomGrid::CreateEditor() {
    return new TInplaceEdit(this);
}

void TCustomGrid::ShowEditor() {
    if (!CanEditShow()) return;
    if (!editor_) editor_ = CreateEditor();
    const bool reload = !editorMode_ || !(editorCell_ == current_);
    const bool hadFocus = Focused() || editor_->Focused();
    editorMode_ = true;
    if (reload) {
        editorCell_ = current_;
        editor_->UpdateContents();
        // It handed the cell to another editor.
        if (!editorMode_) return;
    }
    PlaceEditor();
    if (hadFocus && editor_->CanFocus() && !editor_->Focused()) editor_->SetFocus();
}

void TCustomGrid::HideEditor() {
    if (!editorMode_) return;
    UpdateText();
    editorMode_ = false;
    if (!editor_) return;
    // The grid takes the focus first, or Qt would pass it on to the next
    // control when the editor hides.
    if (editor_->Focused() && CanFocus()) setFocus(Qt::OtherFocusReason);
    editor_->hide();
    InvalidateCell(current_.X, current_.Y);
}

void TCustomGrid::ShowEditorChar(QChar ch) {
    ShowEditor();
    if (!editorMode_ || !editor_ || !editor_->isVisible()) return;
    // Typed into the editor as a key, so its own rules apply.
    const int qtKey = ch == '\b' ? int(Qt::Key_Backspace) : ch.toUpper().unicode();
    QKeyEvent typed(QEvent::KeyPress, qtKey, Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(editor_->KeyTarget(), &typed);
}

void TCustomGrid::UpdateText() {
    if (!editor_ || !editorMode_ || editorCell_.X < 0 || !editor_->Modified()) return;
    if (editorCell_.X >= cols_.count || editorCell_.Y >= rows_.count) return;
    editor_->SetModified(false);
    SetEditText(editorCell_.X, editorCell_.Y, editor_->Text());
}

void TCustomGrid::InvalidateEditor() {
    if (!editorMode_ || !editor_) return;
    editorCell_ = current_;
    editor_->UpdateContents();
    PlaceEditor();
}

void TCustomGrid::PlaceEditor() {
    if (!editor_ || !editorMode_) return;
    const QRect cell = CellRect(current_.X, current_.Y);
    if (cell.isEmpty()) {
        // Scrolled out of view: hidden until it shows again, still editing.
        if (editor_->Focused() && CanFocus()) setFocus(Qt::OtherFocusReason);
        editor_->hide();
        return;
    }
    editor_->SetBounds(cell.x(), cell.y(), cell.width(), cell.height());
    editor_->show();
    editor_->raise();
}

void TCustomGrid::LeaveByTab(bool forward) {
    // Qt moves on from the focused widget: from the grid, not its editor.
    leavingByTab_ = true;
    setFocus(Qt::TabFocusReason);
    leavingByTab_ = false;
    focusNextPrevChild(forward);
}

void TCustomGrid::DoEnter() {
    TControl::DoEnter();
    InvalidateCell(current_.X, current_.Y);
    if (editorMode_ && editor_ && editor_->isVisible() && !leavingByTab_ && editor_->CanFocus())
        editor_->SetFocus();
}

void TCustomGrid::DoExit() {
    TControl::DoExit();
    InvalidateCell(current_.X, current_.Y);
}

} // namespace nuv
