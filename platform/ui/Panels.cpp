/*
 * Paints three kinds of container, through the canvas or the Qt style: panels with nested bevels
 * and an aligned caption, group boxes drawn by the style, and bevels made of lines and frames.
 * Frame3D draws edges ring by ring and returns the rectangle left inside them. A panel's Paint
 * peels off, in turn, its border, outer bevel, border width and inner bevel, and ClientRect
 * subtracts the same widths so aligned children sit inside those edges. Panel setters that change
 * edge widths go through EdgesChanged to realign the children before repainting; the other setters
 * only repaint.
 */
#include "platform/ui/Panels.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"

#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace nuv {

namespace {

// Accepts only the three TBevelCut values; an int written through the property outside
// bvNone..bvRaised raises EConvertError instead of being cast to an invalid enum.
TBevelCut checkedCut(int cut) {
    if (cut < bvNone || cut > bvRaised) throw EConvertError("Invalid bevel %d", cut);
    return TBevelCut(cut);
}

void drawLine(TCanvas* canvas, QPoint from, QPoint to, TColor color) {
    canvas->Pen()->SetColor(color);
    canvas->MoveTo(from.x(), from.y());
    canvas->LineTo(to.x(), to.y());
}

} // namespace

QRect Frame3D(TCanvas* canvas, QRect rect, TColor topLeft, TColor bottomRight, int width) {
    // Draws one one-pixel ring per pass and shrinks rect by one pixel on every side. The loop
    // stops early once rect is no more than one pixel wide or high. Example: a 10x10 rect at the
    // origin with width 2 draws rings spanning 0..9 and 1..8, and returns (2,2) sized 6x6.
    for (int i = 0; i < width && rect.width() > 1 && rect.height() > 1; ++i) {
        const int left = rect.left(), top = rect.top();
        const int right = rect.left() + rect.width() - 1, bottom = rect.top() + rect.height() - 1;
        // The left and top edges take topLeft and the right and bottom edges take bottomRight, so
        // a light topLeft looks raised and a dark one looks sunken.
        drawLine(canvas, QPoint(left, bottom), QPoint(left, top), topLeft);
        drawLine(canvas, QPoint(left, top), QPoint(right, top), topLeft);
        drawLine(canvas, QPoint(right, top), QPoint(right, bottom), bottomRight);
        drawLine(canvas, QPoint(right, bottom), QPoint(left - 1, bottom), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
    return rect;
}

// Panel

TCustomPanel::TCustomPanel(TComponentCore* owner, QWidget* parent) : TControl(owner, parent) {
    // Panels take no focus themselves; 185x41 is the size a new panel starts with.
    setFocusPolicy(Qt::NoFocus);
    resize(185, 41);
}

void TCustomPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TCustomPanel::SetBevelInner(int cut) {
    bevelInner_ = checkedCut(cut);
    EdgesChanged();
}

void TCustomPanel::SetBevelOuter(int cut) {
    bevelOuter_ = checkedCut(cut);
    EdgesChanged();
}

void TCustomPanel::SetBevelWidth(int width) {
    // A bevel must be at least one pixel wide, while a border width of 0 is allowed.
    if (width < 1) throw EConvertError("Invalid bevel width %d", width);
    bevelWidth_ = width;
    EdgesChanged();
}

void TCustomPanel::SetBorderWidth(int width) {
    if (width < 0) throw EConvertError("Invalid border width %d", width);
    borderWidth_ = width;
    EdgesChanged();
}

void TCustomPanel::SetBorderStyle(int style) {
    // Any nonzero style counts as a border, both in ClientRect and in Paint.
    borderStyle_ = style;
    EdgesChanged();
}

void TCustomPanel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    update();
}

// Edge widths change ClientRect, so aligned children are laid out again before the repaint.
void TCustomPanel::EdgesChanged() {
    AlignControls();
    update();
}

QRect TCustomPanel::ClientRect() const {
    // The edge is the border width, plus 1 for a border style, plus bevelWidth for each bevel that
    // is not bvNone, which are the widths Paint uses. Example: BorderWidth 2, BorderStyle 1 and
    // both bevels at width 2 give 2+1+2+2 = 7 pixels on each side.
    int edge = borderWidth_ + (borderStyle_ ? 1 : 0);
    if (bevelOuter_ != bvNone) edge += bevelWidth_;
    if (bevelInner_ != bvNone) edge += bevelWidth_;
    return rect().adjusted(edge, edge, -edge, -edge);
}

void TCustomPanel::Paint() {
    TCanvas* canvas = Canvas();
    QRect r = rect();
    // Paints from the outside in: a one-pixel frame for a border style, then the outer bevel, then
    // a gap of BorderWidth left unpainted, then the inner bevel. The caption goes in what remains.
    if (borderStyle_) r = Frame3D(canvas, r, clWindowFrame, clWindowFrame, 1);
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone) return;
        // A raised bevel has the highlight on the top and left and the shadow on the bottom and
        // right; a lowered bevel swaps the two.
        const bool raised = cut == bvRaised;
        r = Frame3D(canvas, r, raised ? clBtnHighlight : clBtnShadow,
                    raised ? clBtnShadow : clBtnHighlight, bevelWidth_);
    };
    bevel(bevelOuter_);
    r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    bevel(bevelInner_);
    if (caption_.isEmpty()) return;
    canvas->Brush()->SetStyle(bsClear);
    const QSize extent = canvas->TextExtent(caption_);
    // Example: with an inner rect at left 1, width 183, and text 40 wide, left-justified text
    // starts at x 1, right-justified at 1+183-40 = 144, and centred at 1+143/2 = 72. The vertical
    // position halves the spare height in the same way.
    const int x = alignment_ == taLeftJustify    ? r.left()
                  : alignment_ == taRightJustify ? r.left() + r.width() - extent.width()
                                                 : r.left() + (r.width() - extent.width()) / 2;
    canvas->TextOut(x, r.top() + (r.height() - extent.height()) / 2, caption_);
}

// Group box

TCustomGroupBox::TCustomGroupBox(TComponentCore* owner, QWidget* parent) : TControl(owner, parent) {
    setFocusPolicy(Qt::NoFocus);
    resize(185, 105);
}

void TCustomGroupBox::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

QRect TCustomGroupBox::ClientRect() const {
    // Leaves one font line at the top for the caption and 2 pixels on the other sides, so aligned
    // children stay clear of the frame and the title.
    const int top = fontMetrics().height();
    return rect().adjusted(2, top, -2, -2);
}

void TCustomGroupBox::paintEvent(QPaintEvent* event) {
    // TControl paints first, then the Qt style draws the frame and label over it, so the group box
    // follows the platform look rather than the canvas.
    TControl::paintEvent(event);
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    option.initFrom(this);
    option.text = caption_;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = Qt::AlignLeft;
    option.lineWidth = 1;
    option.features = QStyleOptionFrame::None;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

// Bevel

TBevel::TBevel(TComponentCore* owner, QWidget* parent) : TControl(owner, parent) {
    setFocusPolicy(Qt::NoFocus);
    // A translucent background, together with PaintsBackground returning false, leaves only the
    // lines painted and lets the parent show through.
    setAttribute(Qt::WA_TranslucentBackground);
    resize(50, 50);
}

void TBevel::SetShape(TBevelShape shape) {
    shape_ = shape;
    update();
}

void TBevel::SetStyle(TBevelStyle style) {
    style_ = style;
    update();
}

void TBevel::Paint() {
    TCanvas* canvas = Canvas();
    TColor first = clBtnShadow, second = clBtnHighlight;
    // Lowered draws the shadow first and the highlight second; raised swaps them. In the line
    // shapes, the first colour is always the upper or left line of a two-pixel pair.
    if (style_ == bsRaised) std::swap(first, second);
    const int w = width(), h = height();
    switch (shape_) {
    case bsBox:
        Frame3D(canvas, rect(), first, second, 1);
        break;
    case bsFrame: {
        // Two single-colour rings offset by one pixel, the second shifted right and down, give an
        // etched frame.
        Frame3D(canvas, QRect(0, 0, w - 1, h - 1), first, first, 1);
        Frame3D(canvas, QRect(1, 1, w - 1, h - 1), second, second, 1);
        break;
    }
    case bsTopLine:
        drawLine(canvas, QPoint(0, 0), QPoint(w, 0), first);
        drawLine(canvas, QPoint(0, 1), QPoint(w, 1), second);
        break;
    case bsBottomLine:
        drawLine(canvas, QPoint(0, h - 2), QPoint(w, h - 2), first);
        drawLine(canvas, QPoint(0, h - 1), QPoint(w, h - 1), second);
        break;
    case bsLeftLine:
        drawLine(canvas, QPoint(0, 0), QPoint(0, h), first);
        drawLine(canvas, QPoint(1, 0), QPoint(1, h), second);
        break;
    case bsRightLine:
        drawLine(canvas, QPoint(w - 2, 0), QPoint(w - 2, h), first);
        drawLine(canvas, QPoint(w - 1, 0), QPoint(w - 1, h), second);
        break;
    // A spacer paints nothing and only takes up space.
    case bsSpacer:
        break;
    }
}

} // namespace nuv
