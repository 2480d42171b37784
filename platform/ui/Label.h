#pragma once

#include "platform/ui/Control.h"

#include <QPointer>

class QShortcut;

namespace nuv {

// Static text painted through the canvas. An "&" in the caption marks the
// accelerator: Alt and that letter anywhere in the window focus
// FocusControl ("&&" shows one "&"). The label never takes the focus.
class TLabel : public TControl {
    Q_OBJECT
public:
    enum TTextLayout { tlTop, tlCenter, tlBottom };
    Q_ENUM(TTextLayout)

private:
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(nuv::TControl* FocusControl READ FocusControl WRITE SetFocusControl)
    Q_PROPERTY(nuv::Classes::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(TTextLayout Layout READ Layout WRITE SetLayout)
    Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE SetShowAccelChar)

public:
    Q_INVOKABLE explicit TLabel(TComponentCore* owner = nullptr, QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    TControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TControl* control);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    // Resizes the label to its text (keeping the width when word-wrapped).
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    // Leaves the background unpainted.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout layout);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool on);

    // The caption as shown: without accelerator marks.
    QString DisplayText() const;
    // The lines the caption is drawn in at the present width.
    QStringList DisplayLines() const;

protected:
    void Paint() override;
    bool PaintsBackground() const override { return !transparent_; }
    void FontChanged() override;
    void BoundsChanged() override;
    void Notification(TComponentCore* component, TOperation operation) override;

private:
    void AdjustBounds();
    void UpdateShortcut();
    void FocusAccelerated();

    QString caption_;
    TControl* focusControl_ = nullptr;
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool transparent_ = false;
    bool showAccelChar_ = true;
    bool adjusting_ = false;
    QShortcut* shortcut_ = nullptr;
};

using TTextLayout = TLabel::TTextLayout;
inline constexpr TTextLayout tlTop = TLabel::tlTop;
inline constexpr TTextLayout tlCenter = TLabel::tlCenter;
inline constexpr TTextLayout tlBottom = TLabel::tlBottom;

} // namespace nuv
