// The grid text editor's button, drawn over the line edit's right edge,
// which the text area leaves free.
#include "library/grid/DBGridInplaceEditBase.h"
#include "platform/ui/Canvas.h"

#include <QLineEdit>
#include <QPainter>

namespace nuv {

void TDBGridInplaceEditBase::PaintOverLineEdit(QEvent* event) {
    // The line edit paints itself first (QObject's event() is public).
    static_cast<QObject*>(LineEdit())->event(event);
    if (editStyle_ == esSimple) return;
    QPainter painter(LineEdit());
    TCanvas* canvas = Canvas();
    canvas->BeginPaint(&painter);
    canvas->Font()->Assign(Font());
    PaintButton();
    canvas->EndPaint();
}

void TDBGridInplaceEditBase::PaintButton() {
    TCanvas* canvas = Canvas();
    const QRect r = ButtonRect();
    if (editStyle_ == esPickList || editStyle_ == esDataList) {
        TFrameControlState state = fcsNormal;
        if (!activeList_)
            state = fcsInactive;
        else if (pressed_)
            state = TFrameControlState(fcsPushed) | fcsFlat;
        canvas->DrawFrameControl(r, fcComboButton, state);
        return;
    }
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(r);
    if (pressed_) {
        canvas->Brush()->SetColor(clBtnShadow);
        canvas->FrameRect(r);
    } else {
        canvas->DrawEdge(r, edRaised, esRect);
    }
    const int side = std::max(1, height() / 8);
    const int d = buttonWidth_ / 2 - 1 + (pressed_ ? 1 : 0);
    canvas->Brush()->SetColor(clBlack);
    for (int dx : {-2 * side, 0, 2 * side})
        canvas->FillRect(QRect(r.left() + d + dx, r.top() + d, side, side));
}

} // namespace nuv
