/*
 * TPen and TBrush hold drawing attributes and call onChange_ only when a value really changes.
 * TCanvas draws through painter_, which is either a QPainter it owns and began on a device, or an
 * active painter it borrows from a caller. When no painter is set, Painter() asks OpenPainter for
 * one; the base refuses, and subclasses that own a drawing surface open one there. Each drawing
 * call gets the painter before it records the operation with the current font, brush and pen in
 * recorder_, so a canvas that cannot draw records nothing. Outlines stay inside their rectangle
 * and lines stop one pixel before their end point.
 */
#include "platform/ui/Canvas.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/TextFace.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionButton>
#include <cmath>

namespace nuv {

// --- TPen, TBrush -----------------------------------------------------------

void TPen::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TPen::SetWidth(int width) {
    // Widths below 1 clamp to 1, so 0 and -3 both give 1, and setting 0 on a pen of width 1 fires
    // no change.
    width = std::max(width, 1);
    if (width == width_) return;
    width_ = width;
    Changed();
}

void TPen::SetStyle(TPenStyle style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TPen::Assign(TPersistentCore* source) {
    auto* pen = dynamic_cast<TPen*>(source);
    if (!pen) return TPersistent::Assign(source);
    // Changed fires once for a whole copy, and only when some field differs.
    if (pen->color_ == color_ && pen->width_ == width_ && pen->style_ == style_) return;
    color_ = pen->color_;
    width_ = pen->width_;
    style_ = pen->style_;
    Changed();
}

void TPen::Changed() {
    if (onChange_) onChange_(this);
}

void TBrush::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TBrush::Assign(TPersistentCore* source) {
    auto* brush = dynamic_cast<TBrush*>(source);
    if (!brush) return TPersistent::Assign(source);
    if (brush->color_ == color_ && brush->style_ == style_) return;
    color_ = brush->color_;
    style_ = brush->style_;
    Changed();
}

void TBrush::Changed() {
    if (onChange_) onChange_(this);
}

// --- TCanvas ----------------------------------------------------------------

TCanvas::TCanvas(QObject* parent)
    : TPersistent(parent), font_(new TFont(this)), pen_(new TPen(this)), brush_(new TBrush(this)) {}

TCanvas::~TCanvas() {
    EndPaint();
}

void TCanvas::BeginPaint(QPaintDevice* device) {
    if (!device) throw ECanvasError("Cannot paint on a nil device");
    // Ending the old painter first means that if begin fails, the canvas has no painter at all
    // rather than a stale one.
    EndPaint();
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(device)) throw ECanvasError("The device does not allow drawing");
    // Ownership is taken only after begin succeeds; on a throw the new painter is simply freed.
    ownPainter_ = std::move(painter);
    painter_ = ownPainter_.get();
}

void TCanvas::BeginPaint(QPainter* painter) {
    if (!painter || !painter->isActive()) throw ECanvasError("The painter is not active");
    EndPaint();
    // A borrowed painter is not owned; EndPaint only drops the pointer and leaves ending it to its
    // owner.
    painter_ = painter;
}

void TCanvas::EndPaint() {
    painter_ = nullptr;
    // painter_ is cleared before the owned painter ends, so nothing draws through an ending
    // painter.
    if (ownPainter_) ownPainter_->end();
    ownPainter_.reset();
}

void TCanvas::OpenPainter() {
    throw ECanvasError("Canvas does not allow drawing");
}

QPainter& TCanvas::Painter() {
    if (!painter_) OpenPainter();
    // The second check covers an OpenPainter override that returns without setting a painter.
    if (!painter_) throw ECanvasError("Canvas does not allow drawing");
    return *painter_;
}

void TCanvas::ApplyPen(QPainter& painter) const {
    // A clear pen draws no outline; the styles table below never sees psClear.
    if (pen_->Style() == psClear) {
        painter.setPen(Qt::NoPen);
        return;
    }
    static constexpr Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};
    QPen pen(ColorToQColor(pen_->Color()), pen_->Width(), styles[pen_->Style()]);
    // Square caps and miter joins give square line ends and sharp corners instead of rounded ones.
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
}

void TCanvas::ApplyBrush(QPainter& painter) const {
    if (brush_->Style() == bsClear)
        painter.setBrush(Qt::NoBrush);
    else
        painter.setBrush(ColorToQColor(brush_->Color()));
}

void TCanvas::Record(TCanvasOperation operation, const QRect& rect, const QString& text,
                     QList<QPoint> points, int frameState, int edgeSides) const {
    if (!recorder_) return;
    TCanvasRecord record;
    record.operation = operation;
    record.rect = rect;
    record.points = std::move(points);
    record.text = text;
    record.fontName = font_->Name();
    record.fontSize = font_->Size();
    record.fontStyle = font_->Style();
    record.fontColor = font_->Color();
    record.brushColor = brush_->Color();
    record.brushClear = brush_->Style() == bsClear;
    // The record stores clNone for a clear pen, so a reader can tell "no outline" from a pen
    // colour.
    record.penColor = pen_->Style() == psClear ? clNone : pen_->Color();
    record.frameState = frameState;
    record.edgeSides = edgeSides;
    recorder_->Add(record);
}

namespace {

// Draws a laid-out text at (x, y) in color, clipped to clip.
void DrawTextAt(QPainter& painter, const QRect& clip, int x, int y, const QString& text,
                const TTextFace& face, const TTextFace::TLaidOutText& laidOut,
                const QColor& color) {
    // Most cell texts fit their cell: they need no clip, and so no saved
    // painter state to take the clip off again.
    const bool fits = x >= clip.left() && y >= clip.top() &&
                      y + face.Height() <= clip.bottom() + 1 &&
                      x + laidOut.width <= clip.right() + 1;
    // When the text fits, only the pen changes, so restoring it is cheaper than a full save and
    // restore; with clip (0, 0, 50, 20), text at (2, 2) of width 48 and height 16 fits, since 18
    // <= 20 and 50 <= 50.
    const QPen previous = painter.pen();
    if (!fits) {
        painter.save();
        painter.setClipRect(clip, Qt::IntersectClip);
    }
    painter.setPen(color);
    face.Draw(painter, x, y, text, laidOut);
    if (!fits)
        painter.restore();
    else
        painter.setPen(previous);
}

} // namespace

const TTextFace& TCanvas::Face() const {
    // The face is cached and rebuilt only when the font no longer matches it.
    if (!face_ || !face_->Matches(*font_)) face_ = TTextFace::For(*font_);
    return *face_;
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    const TTextFace& face = Face();
    const TTextFace::TLaidOutText laidOut = face.LayOut(text);
    // The extent is as wide as the laid-out text and as tall as the face; an unclear brush fills
    // it behind the text.
    const QRect extent(x, y, laidOut.width, face.Height());
    QPainter& painter = Painter();
    Record(TCanvasOperation::TextOut, extent, text);
    if (brush_->Style() != bsClear) painter.fillRect(extent, ColorToQColor(brush_->Color()));
    DrawTextAt(painter, extent, x, y, text, face, laidOut, ColorToQColor(font_->Color()));
}

void TCanvas::TextRect(const QRect& rect, int x, int y, const QString& text) {
    QPainter& painter = Painter();
    Record(TCanvasOperation::TextRect, rect, text, {QPoint(x, y)});
    if (brush_->Style() != bsClear) painter.fillRect(rect, ColorToQColor(brush_->Color()));
    // An empty rectangle is still recorded and filled, but no text is laid out.
    if (rect.isEmpty()) return;
    const TTextFace& face = Face();
    DrawTextAt(painter, rect, x, y, text, face, face.LayOut(text), ColorToQColor(font_->Color()));
}

void TCanvas::AlignedTextRect(const QRect& rect, int dx, int dy, const QString& text,
                              TAlignment alignment) {
    int x = rect.left() + dx;
    // Right and centre alignment ignore dx: in a rectangle at left 10 and width 100, a 40-pixel
    // text starts at 67 when right-justified and at 40 when centred; dy always applies.
    if (alignment == taRightJustify)
        x = rect.left() + rect.width() - TextWidth(text) - 3;
    else if (alignment == taCenter)
        x = rect.left() + rect.width() / 2 - TextWidth(text) / 2;
    TextRect(rect, x, rect.top() + dy, text);
}

int TCanvas::TextWidth(const QString& text) const {
    return Face().Width(text);
}

int TCanvas::TextHeight(const QString&) const {
    // The height comes from the face alone, so every text gives the same value.
    return Face().Height();
}

QSize TCanvas::TextExtent(const QString& text) const {
    return {Face().Width(text), Face().Height()};
}

void TCanvas::FillRect(const QRect& rect) {
    QPainter& painter = Painter();
    Record(TCanvasOperation::FillRect, rect);
    if (brush_->Style() != bsClear) painter.fillRect(rect, ColorToQColor(brush_->Color()));
}

void TCanvas::FrameRect(const QRect& rect) {
    QPainter& painter = Painter();
    Record(TCanvasOperation::FrameRect, rect);
    // FrameRect outlines with the brush colour, one pixel wide; right() and bottom() are the last
    // pixels inside, so the frame stays in the rectangle.
    if (brush_->Style() == bsClear || rect.isEmpty()) return;
    const QColor color = ColorToQColor(brush_->Color());
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), color);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), color);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), color);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), color);
}

void TCanvas::Rectangle(const QRect& rect) {
    QPainter& painter = Painter();
    Record(TCanvasOperation::Rectangle, rect);
    if (rect.isEmpty()) return;
    painter.save();
    if (brush_->Style() != bsClear) painter.fillRect(rect, ColorToQColor(brush_->Color()));
    if (pen_->Style() != psClear) {
        ApplyPen(painter);
        painter.setBrush(Qt::NoBrush);
        // QPainter's outline of (x, y, w, h) covers w + 1 pixels; the
        // outline belongs inside the rectangle.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

void TCanvas::LineTo(int x, int y) {
    const QPoint from = penPos_;
    const QPoint to(x, y);
    QPainter& painter = Painter();
    Record(TCanvasOperation::LineTo, QRect(from, to).normalized(), {}, {from, to});
    // The pen position moves even when nothing is drawn.
    penPos_ = to;
    if (pen_->Style() == psClear || from == to) return;
    painter.save();
    ApplyPen(painter);
    // Qt draws both ends of a line and orders the points its own way, so
    // the line is cut short at the pixel before the end here.
    const QPoint delta = to - from;
    const int steps = std::max(std::abs(delta.x()), std::abs(delta.y()));
    // From (0, 0) to (10, 0): steps is 10 and last is (9, 0), so pixels 0 to 9 are set; from (0,
    // 0) to (1, 1) last equals from and a single point is drawn.
    const QPoint last = from + QPoint(int(std::lround(double(delta.x()) * (steps - 1) / steps)),
                                      int(std::lround(double(delta.y()) * (steps - 1) / steps)));
    if (last == from)
        painter.drawPoint(from);
    else
        painter.drawLine(from, last);
    painter.restore();
}

void TCanvas::DrawFocusRect(const QRect& rect) {
    QPainter& painter = Painter();
    Record(TCanvasOperation::FocusRect, rect);
    if (rect.isEmpty()) return;
    QPolygon dots;
    auto add = [&](int px, int py) {
        // Dots go where px + py is even, so the checkerboard follows absolute coordinates and
        // lines up across neighbouring rectangles.
        if ((px + py) % 2 == 0) dots.append(QPoint(px, py));
    };
    for (int px = rect.left(); px <= rect.right(); ++px) {
        add(px, rect.top());
        // A one-pixel-high rectangle draws its row once; the same holds for a one-pixel-wide
        // column below.
        if (rect.height() > 1) add(px, rect.bottom());
    }
    for (int py = rect.top() + 1; py < rect.bottom(); ++py) {
        add(rect.left(), py);
        if (rect.width() > 1) add(rect.right(), py);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPaintEngine* engine = painter.paintEngine();
    if (engine && engine->hasFeature(QPaintEngine::RasterOpModes)) {
        // Inverting the destination means drawing the same focus rectangle twice restores the
        // pixels; engines without raster operations get plain black dots instead.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.setPen(Qt::white);
    } else {
        painter.setPen(Qt::black);
    }
    painter.drawPoints(dots);
    painter.restore();
}

void TCanvas::DrawFrameControl(const QRect& rect, TFrameControl kind, TFrameControlState state) {
    QPainter& painter = Painter();
    Record(TCanvasOperation::FrameControl, rect, {}, {}, int(state));
    if (rect.isEmpty()) return;
    QStyle* style = QApplication::style();
    if (!style) throw ECanvasError("No style to draw frame controls with");

    QStyleOptionButton option;
    option.rect = rect;
    option.palette = QApplication::palette();
    option.state = state.testFlag(fcsPushed) ? QStyle::State_Sunken : QStyle::State_Raised;
    if (!state.testFlag(fcsInactive)) option.state |= QStyle::State_Enabled;
    if (state.testFlag(fcsFlat)) option.features |= QStyleOptionButton::Flat;

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    // Styles draw flat buttons as nothing at all; the face is always there.
    painter.fillRect(rect, option.palette.color(QPalette::Button));
    style->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, nullptr);
    if (kind == fcComboButton) {
        QStyleOption arrow = option;
        // The arrow is a square half the smaller side, at least 1: a 20 x 16 button gets an 8 x 8
        // arrow at its centre, shifted by (1, 1) when pushed.
        const int side = std::max(1, std::min(rect.width(), rect.height()) / 2);
        arrow.rect = QRect(0, 0, side, side);
        arrow.rect.moveCenter(rect.center());
        if (state.testFlag(fcsPushed)) arrow.rect.translate(1, 1);
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, nullptr);
    }
    painter.restore();
}

void TCanvas::DrawEdge(const QRect& rect, TEdge edge, TEdgeSides sides) {
    QPainter& painter = Painter();
    Record(TCanvasOperation::Edge, rect, {}, {}, int(edge), int(sides));
    struct Ring {
        TColor topLeft;
        TColor bottomRight;
    };
    QList<Ring> rings;
    // Raised wins over sunken when both flags of a ring are set; the outer ring is drawn first,
    // then the inner one a pixel further in.
    if (edge.testFlag(edRaisedOuter))
        rings.append({cl3DLight, cl3DDkShadow});
    else if (edge.testFlag(edSunkenOuter))
        rings.append({clBtnShadow, clBtnHighlight});
    if (edge.testFlag(edRaisedInner))
        rings.append({clBtnHighlight, clBtnShadow});
    else if (edge.testFlag(edSunkenInner))
        rings.append({cl3DDkShadow, cl3DLight});
    QRect r = rect;
    for (const Ring& ring : rings) {
        // Rings stop once the inset rectangle is empty.
        if (r.isEmpty()) break;
        const QColor light = ColorToQColor(ring.topLeft);
        const QColor dark = ColorToQColor(ring.bottomRight);
        // The bottom-right sides own the corners they share with the others.
        if (sides.testFlag(esTop))
            painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), light);
        if (sides.testFlag(esLeft))
            painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), light);
        if (sides.testFlag(esRight))
            painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
        if (sides.testFlag(esBottom))
            painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
        r.adjust(1, 1, -1, -1);
    }
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    // ToImage ends the bitmap's own painter first, so pending strokes are drawn; the image keeps
    // its natural size.
    const QImage image = bitmap.ToImage();
    QPainter& painter = Painter();
    Record(TCanvasOperation::Draw, QRect(QPoint(x, y), image.size()));
    painter.drawImage(QPoint(x, y), image);
}

void TCanvas::CopyRect(const QRect& dest, const TBitmap& bitmap, const QRect& source) {
    QPainter& painter = Painter();
    Record(TCanvasOperation::Draw, dest);
    // Only dest's top-left is used for drawing; the source area keeps its size, and dest's size
    // goes to the record alone.
    painter.drawImage(dest.topLeft(), bitmap.ToImage(), source);
}

void TCanvas::DrawText(const QRect& rect, const QString& text, Qt::Alignment alignment) {
    QPainter& painter = Painter();
    Record(TCanvasOperation::TextRect, rect, text, {rect.topLeft()});
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(font_->ToQFont());
    painter.setPen(ColorToQColor(font_->Color()));
    // Unlike TextOut, Qt lays out this text with the font's QFont: only the horizontal alignment
    // is kept, text starts at the top, wraps at words, expands tabs and gets no background fill.
    painter.drawText(rect,
                     int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextWordWrap |
                         Qt::TextExpandTabs,
                     text);
    painter.restore();
}

bool TCanvas::ShowsExactly(TColor color) {
    // A depth of 24 bits or more counts as exact; shallower devices are checked by storing the
    // colour in one RGB16 pixel and comparing what comes back.
    if (Painter().device()->depth() >= 24) return true;
    // A shallower device keeps fewer bits per channel (16 bits: 5, 6, 5).
    const QRgb wanted = ColorToQColor(color).rgb();
    QImage pixel(1, 1, QImage::Format_RGB16);
    pixel.setPixel(0, 0, wanted);
    return pixel.pixel(0, 0) == wanted;
}

void TCanvas::StretchDraw(const QRect& rect, const TBitmap& bitmap) {
    const QImage image = bitmap.ToImage();
    QPainter& painter = Painter();
    Record(TCanvasOperation::StretchDraw, rect);
    // The whole bitmap is scaled to fill rect.
    painter.drawImage(rect, image);
}

} // namespace nuv
