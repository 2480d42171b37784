#pragma once

#include "platform/core/Alignment.h"
#include "platform/core/Events.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Persistent.h"
#include "platform/ui/CanvasRecorder.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Font.h"

#include <QFlags>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

class QPainter;
class QPaintDevice;

namespace nuv {

class TBitmap;
class TTextFace;

// Drawing on a canvas that has no painter open.
class ECanvasError : public Exception {
public:
    using Exception::Exception;
};

class TPen : public TPersistent {
    Q_OBJECT
public:
    enum TPenStyle { psSolid, psDash, psDot, psClear };
    Q_ENUM(TPenStyle)

private:
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(TPenStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(nuv::TNotifyEvent OnChange READ OnChange WRITE SetOnChange)

public:
    Q_INVOKABLE explicit TPen(QObject* parent = nullptr) : TPersistent(parent) {}

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int Width() const { return width_; }
    // A width below 1 draws one pixel wide and reads back as 1.
    void SetWidth(int width);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style);
    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(const TNotifyEvent& handler) { onChange_ = handler; }

    void Assign(TPersistentCore* source) override;

private:
    void Changed();

    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TNotifyEvent onChange_;
};

class TBrush : public TPersistent {
    Q_OBJECT
public:
    enum TBrushStyle { bsSolid, bsClear };
    Q_ENUM(TBrushStyle)

private:
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(TBrushStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(nuv::TNotifyEvent OnChange READ OnChange WRITE SetOnChange)

public:
    Q_INVOKABLE explicit TBrush(QObject* parent = nullptr) : TPersistent(parent) {}

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);
    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(const TNotifyEvent& handler) { onChange_ = handler; }

    void Assign(TPersistentCore* source) override;

private:
    void Changed();

    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
    TNotifyEvent onChange_;
};

using TPenStyle = TPen::TPenStyle;
using TBrushStyle = TBrush::TBrushStyle;
inline constexpr TPenStyle psSolid = TPen::psSolid;
inline constexpr TPenStyle psDash = TPen::psDash;
inline constexpr TPenStyle psDot = TPen::psDot;
inline constexpr TPenStyle psClear = TPen::psClear;
inline constexpr TBrushStyle bsSolid = TBrush::bsSolid;
inline constexpr TBrushStyle bsClear = TBrush::bsClear;

// The frame controls the grid and the combo boxes draw.
enum TFrameControl { fcComboButton, fcPushButton };
enum TFrameControlStateFlag {
    fcsNormal = 0x00,
    fcsPushed = 0x01,
    fcsFlat = 0x02,
    fcsInactive = 0x04,
};
Q_DECLARE_FLAGS(TFrameControlState, TFrameControlStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFrameControlState)

// The rings of a 3D edge, from the outside in: an outer ring (the first
// pixel) and an inner ring (the next one; the first when there is no outer
// ring). Raised: light top-left, dark bottom-right; sunken the other way.
// Outer rings use 3D light and dark shadow, inner rings button highlight and
// button shadow.
enum TEdgeFlag {
    edRaisedOuter = 0x1,
    edSunkenOuter = 0x2,
    edRaisedInner = 0x4,
    edSunkenInner = 0x8,
    edRaised = edRaisedOuter | edRaisedInner,
    edSunken = edSunkenOuter | edSunkenInner,
};
Q_DECLARE_FLAGS(TEdge, TEdgeFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TEdge)

// The sides of a rectangle an edge is drawn on.
enum TEdgeSideFlag {
    esLeft = 0x1,
    esTop = 0x2,
    esRight = 0x4,
    esBottom = 0x8,
    esTopLeft = esLeft | esTop,
    esBottomRight = esRight | esBottom,
    esRect = esTopLeft | esBottomRight,
};
Q_DECLARE_FLAGS(TEdgeSides, TEdgeSideFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TEdgeSides)

// Paints through a QPainter on any paint device; it never owns the device.
// A paint session is either BeginPaint(device), which opens a painter of
// the canvas's own, or BeginPaint(painter), which borrows a painter someone
// else opened (a widget's paint event); EndPaint closes the first and only
// lets go of the second. Drawing outside a session raises ECanvasError,
// unless a subclass opens one on demand (OpenPainter).
//
// Rectangles are QRects: a rect covers width() x height() pixels from its
// top-left, so right and bottom edges are exclusive as in the classic
// drawing calls. Every operation sets the painter's pen, brush and font from
// Pen, Brush and Font, and restores the painter's clipping afterwards.
class TCanvas : public TPersistent {
    Q_OBJECT
public:
    explicit TCanvas(QObject* parent = nullptr);
    ~TCanvas() override;

    void BeginPaint(QPaintDevice* device);
    void BeginPaint(QPainter* painter);
    void EndPaint();
    bool IsPainting() const { return painter_ != nullptr; }

    TFont* Font() const { return font_; }
    void SetFont(TFont* font) { font_->Assign(font); }
    TPen* Pen() const { return pen_; }
    void SetPen(TPen* pen) { pen_->Assign(pen); }
    TBrush* Brush() const { return brush_; }
    void SetBrush(TBrush* brush) { brush_->Assign(brush); }
    QPoint PenPos() const { return penPos_; }
    void SetPenPos(QPoint pos) { penPos_ = pos; }

    // Not owned; nullptr stops recording.
    void SetRecorder(TCanvasRecorder* recorder) { recorder_ = recorder; }
    TCanvasRecorder* Recorder() const { return recorder_; }

    // Text with its top-left at (x, y), on a background of the brush unless
    // the brush is clear.
    void TextOut(int x, int y, const QString& text);
    // Fills rect with the brush (unless clear), then draws the text with its
    // top-left at (x, y), clipped to rect.
    void TextRect(const QRect& rect, int x, int y, const QString& text);
    // TextRect with the text dy below rect's top and, by alignment, dx in
    // from its left, ending 3 pixels before its right edge, or centred.
    void AlignedTextRect(const QRect& rect, int dx, int dy, const QString& text,
                         TAlignment alignment);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    QSize TextExtent(const QString& text) const;

    void FillRect(const QRect& rect);
    // A one-pixel frame inside rect in the brush colour.
    void FrameRect(const QRect& rect);
    // Pen outline inside rect, brush fill within.
    void Rectangle(const QRect& rect);
    void MoveTo(int x, int y) { penPos_ = QPoint(x, y); }
    // A line from PenPos to (x, y) without its end pixel, so consecutive
    // LineTo calls touch every pixel once; PenPos becomes (x, y).
    void LineTo(int x, int y);
    // A dotted frame inverting what lies under it, so drawing it twice
    // erases it (where the device can invert; elsewhere dotted black).
    void DrawFocusRect(const QRect& rect);
    // Drawn by the application's style, clipped to rect.
    void DrawFrameControl(const QRect& rect, TFrameControl kind, TFrameControlState state);
    // A 3D edge on the given sides inside rect, one pixel per ring; the
    // inside of the rectangle is left as it is.
    void DrawEdge(const QRect& rect, TEdge edge, TEdgeSides sides);
    void Draw(int x, int y, const TBitmap& bitmap);
    void StretchDraw(const QRect& rect, const TBitmap& bitmap);
    // The part source of bitmap copied into dest (same size: no scaling).
    void CopyRect(const QRect& dest, const TBitmap& bitmap, const QRect& source);
    // Text broken into lines at word boundaries to fit rect, tabs expanded,
    // "&" drawn as it is; aligned horizontally by alignment (Qt flags),
    // from the top, clipped to rect, no background. Recorded as TextRect.
    void DrawText(const QRect& rect, const QString& text, Qt::Alignment alignment);
    // Whether the paint device shows color exactly: always on a true-colour
    // device; on a shallower one only colours its channels can hold.
    bool ShowsExactly(TColor color);

protected:
    // Called when drawing starts outside a paint session; a canvas that can
    // open its own device overrides it and calls BeginPaint.
    virtual void OpenPainter();

private:
    QPainter& Painter();
    void ApplyPen(QPainter& painter) const;
    void ApplyBrush(QPainter& painter) const;
    // The face of the current font, made again when the font changed.
    const TTextFace& Face() const;
    void Record(TCanvasOperation operation, const QRect& rect, const QString& text = {},
                QList<QPoint> points = {}, int frameState = 0, int edgeSides = 0) const;

    TFont* font_;
    TPen* pen_;
    TBrush* brush_;
    QPoint penPos_;
    QPainter* painter_ = nullptr;
    std::unique_ptr<QPainter> ownPainter_;
    TCanvasRecorder* recorder_ = nullptr;
    mutable std::shared_ptr<const TTextFace> face_;
};

} // namespace nuv
