/*
 * Hosts children on a content widget inside a QScrollArea and sizes that widget so the area's bars
 * show the scroll range. The range is either the extent of the visible unaligned children
 * (AutoScroll) or a range set explicitly per bar. Event filters on the content, its child widgets
 * and the viewport call UpdateRange whenever children are added, removed, moved, resized, shown or
 * hidden, or the viewport is resized. ClientRect and NeedsBar predict Qt's bar decisions, so
 * children can be aligned against the space left by the bars before Qt updates the viewport.
 */
#include "platform/ui/ScrollBox.h"

#include <QChildEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace nuv {

// Scroll bar

TControlScrollBar::TControlScrollBar(TScrollBox* box, Qt::Orientation kind)
    : TPersistent(box), box_(box), kind_(kind) {}

QScrollBar* TControlScrollBar::Bar() const {
    // The bar is Qt's own, so Position reads and writes the area's scroll value directly.
    return kind_ == Qt::Vertical ? box_->area_->verticalScrollBar()
                                 : box_->area_->horizontalScrollBar();
}

void TControlScrollBar::SetVisible(bool on) {
    // A hidden bar is switched off in Qt and also drops its range from NeedsBar and UpdateRange,
    // so the content then matches the viewport in that direction.
    visible_ = on;
    const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (kind_ == Qt::Vertical)
        box_->area_->setVerticalScrollBarPolicy(policy);
    else
        box_->area_->setHorizontalScrollBarPolicy(policy);
    box_->UpdateRange();
}

int TControlScrollBar::Range() const {
    // With AutoScroll, the range is recomputed from the children on every call; range_ is used
    // only once AutoScroll is off.
    if (box_->autoScroll_) {
        const QSize extent = box_->ChildrenExtent();
        return kind_ == Qt::Vertical ? extent.height() : extent.width();
    }
    return range_;
}

void TControlScrollBar::SetRange(int range) {
    if (range < 0) throw EConvertError("Invalid scroll range %d", range);
    // An explicit range ends the automatic one, for both bars.
    if (box_->autoScroll_) {
        // Both bars freeze their current automatic range, so setting one bar does not zero the
        // other. These reads must come before autoScroll_ is cleared, because Range() still
        // computes from the children until then.
        box_->vert_->range_ = box_->vert_->Range();
        box_->horz_->range_ = box_->horz_->Range();
        box_->autoScroll_ = false;
    }
    range_ = range;
    box_->UpdateRange();
}

int TControlScrollBar::Position() const {
    return Bar()->value();
}

void TControlScrollBar::SetPosition(int position) {
    // The content size is brought up to date before the value is set, since QScrollBar clamps a
    // value to its range.
    box_->UpdateRange();
    Bar()->setValue(position);
}

bool TControlScrollBar::IsScrollBarVisible() const {
    box_->UpdateRange();
    return box_->NeedsBar(kind_);
}

// Scroll box

TScrollBox::TScrollBox(TComponentCore* owner, QWidget* parent)
    : TControl(owner, parent), area_(new QScrollArea), content_(new QWidget) {
    area_->setWidgetResizable(false);
    area_->setWidget(content_);
    vert_ = new TControlScrollBar(this, Qt::Vertical);
    horz_ = new TControlScrollBar(this, Qt::Horizontal);
    SetInnerWidget(area_);
    setFocusPolicy(Qt::NoFocus);
    area_->setFocusPolicy(Qt::NoFocus);
    content_->installEventFilter(this);
    area_->viewport()->installEventFilter(this);
    resize(185, 41);
}

QWidget* TScrollBox::ClientParent() {
    return content_;
}

QRect TScrollBox::ClientRect() const {
    // Worked out rather than read from the viewport, which Qt resizes later.
    QSize size = area_->maximumViewportSize();
    // Each bar that is needed takes its style thickness off the viewport, and the result is never
    // negative.
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_);
    if (NeedsBar(Qt::Vertical)) size.rwidth() -= extent;
    if (NeedsBar(Qt::Horizontal)) size.rheight() -= extent;
    return QRect(QPoint(0, 0), size.expandedTo(QSize(0, 0)));
}

bool TScrollBox::NeedsBar(Qt::Orientation kind) const {
    // As Qt decides: a bar is needed when the content does not fit, and
    // one bar can make the other needed.
    const QSize full = area_->maximumViewportSize();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_);
    const int vertical = vert_->visible_ ? vert_->Range() : 0;
    const int horizontal = horz_->visible_ ? horz_->Range() : 0;
    bool needV = vertical > full.height();
    bool needH = horizontal > full.width();
    // Example: with a 200x100 viewport, 16-pixel bars and ranges 190 wide by 150 high, the
    // vertical bar is needed; that leaves 184 of width, so 190 then needs the horizontal bar too.
    if (needV && !needH) needH = horizontal > full.width() - extent;
    if (needH && !needV) needV = vertical > full.height() - extent;
    return kind == Qt::Vertical ? needV : needH;
}

void TScrollBox::SetAutoScroll(bool on) {
    autoScroll_ = on;
    UpdateRange();
}

void TScrollBox::SetBorderStyle(int style) {
    borderStyle_ = style;
    area_->setFrameShape(style ? QFrame::StyledPanel : QFrame::NoFrame);
    UpdateRange();
}

QSize TScrollBox::ChildrenExtent() const {
    // The extent is the farthest right and bottom edge among the visible unaligned children, in
    // content coordinates; with no such children it is 0x0.
    QSize extent(0, 0);
    for (QObject* child : content_->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || !w->isVisibleTo(content_)) continue;
        // A control with an alignment fills what it is given; it sets no extent.
        if (auto* control = qobject_cast<TControl*>(w); control && control->Align() != alNone)
            continue;
        extent = extent.expandedTo(QSize(w->x() + w->width(), w->y() + w->height()));
    }
    return extent;
}

void TScrollBox::UpdateRange() {
    // updating_ guards against re-entry, since resizing the content and showing or hiding the bars
    // can come back here through the event filters.
    if (updating_) return;
    updating_ = true;
    const QSize viewport = ClientRect().size();
    // The content is at least the size of the viewport, so aligned children fill the visible area;
    // a hidden bar pins that dimension to the viewport.
    const int w = horz_->visible_ ? std::max(viewport.width(), horz_->Range()) : viewport.width();
    const int h = vert_->visible_ ? std::max(viewport.height(), vert_->Range()) : viewport.height();
    content_->resize(w, h);
    // Qt shows or hides its bars later, from a queued call; now, so that
    // the viewport agrees with ClientRect.
    QMetaObject::invokeMethod(area_, "_q_showOrHideScrollBars");
    updating_ = false;
}

void TScrollBox::ScrollInView(TControl* control) {
    // Controls outside the content are ignored, and the range is updated first so that the target
    // position exists.
    if (!control || !content_->isAncestorOf(control)) return;
    UpdateRange();
    area_->ensureWidgetVisible(control, 0, 0);
}

bool TScrollBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_) {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            // New child widgets of the content get this filter as well, so their moves, resizes,
            // shows and hides update the range.
            if (event->type() == QEvent::ChildAdded && child->isWidgetType())
                child->installEventFilter(this);
            UpdateRange();
        }
        return false;
    }
    // A viewport resize changes the space available to aligned children, so the range and then the
    // alignment are redone.
    if (watched == area_->viewport() && event->type() == QEvent::Resize) {
        UpdateRange();
        AlignControls();
    } else if (watched->parent() == content_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            UpdateRange();
            break;
        default:
            break;
        }
        return false;
    }
    return TControl::eventFilter(watched, event);
}

} // namespace nuv
