#pragma once

#include "platform/ui/Control.h"

namespace nuv {

enum TBevelCut { bvNone, bvLowered, bvRaised };

// A container with raised or lowered edges and a caption, painted through
// the canvas. Children are aligned inside the edges.
class TCustomPanel : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(int BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(nuv::Classes::TAlignment Alignment READ Alignment WRITE SetAlignment)

public:
    Q_INVOKABLE explicit TCustomPanel(TComponentCore* owner = nullptr, QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(int cut);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(int cut);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);
    // bsNone (0) or bsSingle (1), as in Form.h.
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);

    QRect ClientRect() const override;

protected:
    void Paint() override;

private:
    void EdgesChanged();

    QString caption_;
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvRaised;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    int borderStyle_ = 0;
    TAlignment alignment_ = taCenter;
};

class TPanel : public TCustomPanel {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPanel(TComponentCore* owner = nullptr, QWidget* parent = nullptr)
        : TCustomPanel(owner, parent) {}
};

// A framed container with a caption in its top edge, drawn by the style.
class TCustomGroupBox : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    Q_INVOKABLE explicit TCustomGroupBox(TComponentCore* owner = nullptr,
                                         QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    QRect ClientRect() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

class TGroupBox : public TCustomGroupBox {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGroupBox(TComponentCore* owner = nullptr, QWidget* parent = nullptr)
        : TCustomGroupBox(owner, parent) {}
};

// Lines and frames in the shadow and highlight colours, painted through the
// canvas; it has no background.
class TBevel : public TControl {
    Q_OBJECT
public:
    enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
    Q_ENUM(TBevelShape)
    enum TBevelStyle { bsLowered, bsRaised };
    Q_ENUM(TBevelStyle)

private:
    Q_PROPERTY(TBevelShape Shape READ Shape WRITE SetShape)
    Q_PROPERTY(TBevelStyle Style READ Style WRITE SetStyle)

public:
    Q_INVOKABLE explicit TBevel(TComponentCore* owner = nullptr, QWidget* parent = nullptr);

    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape shape);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle style);

protected:
    void Paint() override;
    bool PaintsBackground() const override { return false; }

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

using TBevelShape = TBevel::TBevelShape;
inline constexpr TBevelShape bsBox = TBevel::bsBox;
inline constexpr TBevelShape bsFrame = TBevel::bsFrame;
inline constexpr TBevelShape bsTopLine = TBevel::bsTopLine;
inline constexpr TBevelShape bsBottomLine = TBevel::bsBottomLine;
inline constexpr TBevelShape bsLeftLine = TBevel::bsLeftLine;
inline constexpr TBevelShape bsRightLine = TBevel::bsRightLine;
inline constexpr TBevelShape bsSpacer = TBevel::bsSpacer;
using TBevelStyle = TBevel::TBevelStyle;
inline constexpr TBevelStyle bsLowered = TBevel::bsLowered;
inline constexpr TBevelStyle bsRaised = TBevel::bsRaised;

// Draws a 3D frame of width lines inside rect: top and left in topLeft,
// bottom and right in bottomRight; returns the rectangle inside it.
QRect Frame3D(TCanvas* canvas, QRect rect, TColor topLeft, TColor bottomRight, int width);

} // namespace nuv
