#pragma once

#include "platform/core/Persistent.h"
#include "platform/ui/Control.h"

class QScrollArea;
class QScrollBar;

namespace nuv {

class TScrollBox;

// One scroll bar of a scroll box. Range is the extent of the content in
// that direction (worked out from the children while the box has
// AutoScroll; setting it turns AutoScroll off). Visible false never shows
// the bar (and the content then does not scroll that way).
class TControlScrollBar : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(int Range READ Range WRITE SetRange)
    Q_PROPERTY(int Position READ Position WRITE SetPosition STORED false)

public:
    TControlScrollBar(TScrollBox* box, Qt::Orientation kind);

    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    int Range() const;
    void SetRange(int range);
    int Position() const;
    void SetPosition(int position);
    // Whether the bar shows now.
    bool IsScrollBarVisible() const;

private:
    friend class TScrollBox;
    QScrollBar* Bar() const;

    TScrollBox* box_;
    Qt::Orientation kind_;
    bool visible_ = true;
    int range_ = 0;
};

// A container whose children scroll. Children go into its client area:
// give them the box as parent with SetParent(box), or parent them to
// ClientParent() directly. Their positions are in the scrolled content's
// coordinates (scrolling does not change them).
class TScrollBox : public TControl {
    Q_OBJECT
    Q_PROPERTY(nuv::TControlScrollBar* VertScrollBar READ VertScrollBar)
    Q_PROPERTY(nuv::TControlScrollBar* HorzScrollBar READ HorzScrollBar)
    Q_PROPERTY(bool AutoScroll READ AutoScroll WRITE SetAutoScroll)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)

public:
    Q_INVOKABLE explicit TScrollBox(TComponentCore* owner = nullptr, QWidget* parent = nullptr);

    TControlScrollBar* VertScrollBar() const { return vert_; }
    TControlScrollBar* HorzScrollBar() const { return horz_; }
    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool on);
    // bsNone (0) or bsSingle (1), as in Form.h.
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);

    QWidget* ClientParent() override;
    // The visible part of the content, without the scroll bars.
    QRect ClientRect() const override;
    // Scrolls so that control (a child in the client area) shows.
    void ScrollInView(TControl* control);
    // Works out the ranges from the children and sizes the content.
    void UpdateRange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TControlScrollBar;
    QSize ChildrenExtent() const;
    bool NeedsBar(Qt::Orientation kind) const;

    QScrollArea* area_;
    QWidget* content_;
    TControlScrollBar* vert_;
    TControlScrollBar* horz_;
    bool autoScroll_ = true;
    bool updating_ = false;
    int borderStyle_ = 1;
};

} // namespace nuv
