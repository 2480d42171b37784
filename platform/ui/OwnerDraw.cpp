/*
 * Bridges Qt item views and owner-drawn controls. The delegate turns a view's style state into
 * TOwnerDrawState and passes the row to the control's paint and height callbacks.
 * PaintOwnerDrawnItem prepares a canvas for one item: font, text colour and brush follow the
 * state. It then runs the control's drawing and adds a focus rectangle when needed.
 */
#include "platform/ui/OwnerDraw.h"

#include "platform/ui/Canvas.h"

#include <QPainter>

namespace nuv {

void PaintOwnerDrawnItem(TCanvas* canvas, QPainter* painter, const QFont& font, TColor color,
                         QRect rect, TOwnerDrawState state, const std::function<void()>& draw) {
    const bool selected = state.testFlag(odSelected);
    canvas->BeginPaint(painter);
    // The local object's destructor ends painting on every way out of the function.
    struct Closer {
        TCanvas* canvas;
        ~Closer() { canvas->EndPaint(); }
    } closer{canvas};
    canvas->Font()->FromQFont(font);
    // A disabled item is drawn grey even when it is selected.
    canvas->Font()->SetColor(state.testFlag(odDisabled) ? clGrayText
                             : selected                 ? clHighlightText
                                                        : clWindowText);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(selected ? clHighlight : color);
    draw();
    if (state.testFlag(odFocused)) canvas->DrawFocusRect(rect);
}

TOwnerDrawDelegate::TOwnerDrawDelegate(PaintFunction paint, HeightFunction height, QObject* parent)
    : QStyledItemDelegate(parent), paint_(std::move(paint)), height_(std::move(height)) {}

void TOwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    TOwnerDrawState state;
    // Only the selected, focused and disabled flags are derived from the view state.
    if (option.state.testFlag(QStyle::State_Selected)) state |= odSelected;
    if (option.state.testFlag(QStyle::State_HasFocus)) state |= odFocused;
    if (!option.state.testFlag(QStyle::State_Enabled)) state |= odDisabled;
    paint_(painter, index.row(), option.rect, state);
}

QSize TOwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    // Only the height comes from the control; the width is the default delegate's.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), height_(index.row()));
}

} // namespace nuv
