// The scroll bars: placing them, their ranges, and their actions.
#include "platform/ui/Application.h"
#include "platform/ui/Grid.h"
#include "platform/ui/SystemMetrics.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace nuv {

// Makes one bar per orientation as a child of the grid, hidden until LayoutScrollBars finds it
// needed. Each connection carries the bar's orientation, so one pair of handlers serves both bars.
void TCustomGrid::CreateScrollBars() {
    for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        auto* bar = new QScrollBar(orientation, this);
        // Clicking a bar leaves the focus where it is, as with native grids.
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, orientation](int action) { ScrollBarAction(orientation, action); });
        connect(bar, &QAbstractSlider::sliderMoved, this,
                [this, orientation](int pos) { ScrollBarMoved(orientation, pos); });
        (orientation == Qt::Vertical ? vertBar_ : horzBar_) = bar;
    }
}

// A bar is needed when the axis's items do not all fit in the length AxisLength reports for that
// axis.
bool TCustomGrid::NeedsScrollBar(Qt::Orientation orientation) const {
    return orientation == Qt::Vertical ? !rows_.AllFit(AxisLength(rows_))
                                       : !cols_.AllFit(AxisLength(cols_));
}

void TCustomGrid::LayoutScrollBars() {
    // layingOutBars_ blocks re-entry while the bars are resized and placed. A null vertBar_ means
    // CreateScrollBars has not run, and it creates both bars together.
    if (layingOutBars_ || !vertBar_) return;
    layingOutBars_ = true;
    const bool allowVert = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    const bool allowHorz = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    // Both bars use the vertical bar width as their thickness.
    const int extent = VerticalScrollBarWidth();
    vertBar_->resize(extent, vertBar_->height());
    horzBar_->resize(horzBar_->width(), extent);
    // One bar takes room that can make the other needed; a bar once found
    // needed stays, so this settles in two rounds.
    vertShown_ = horzShown_ = false;
    // Bars are OR-ed in, so neither disappears between rounds. Example: rows overflow and columns
    // fit. Round 0 shows the vertical bar, and round 1 can then add the horizontal one if the
    // narrower width no longer holds the columns.
    for (int round = 0; round < 2; ++round) {
        vertShown_ = vertShown_ || (allowVert && NeedsScrollBar(Qt::Vertical));
        horzShown_ = horzShown_ || (allowHorz && NeedsScrollBar(Qt::Horizontal));
    }
    // Both bars sit inside the border. When both show, each is shortened by the other's thickness
    // so they do not overlap in the corner. max(0, …) keeps a tiny grid from giving negative
    // sizes.
    const int b = BorderWidth();
    const QRect inner = rect().adjusted(b, b, -b, -b);
    vertBar_->setGeometry(inner.right() + 1 - extent, inner.top(), extent,
                          std::max(0, inner.height() - (horzShown_ ? extent : 0)));
    horzBar_->setGeometry(inner.left(), inner.bottom() + 1 - extent,
                          std::max(0, inner.width() - (vertShown_ ? extent : 0)), extent);
    vertBar_->setVisible(vertShown_);
    horzBar_->setVisible(horzShown_);
    layingOutBars_ = false;
}

// Bar values count from the first scrollable item: value = first - fixed. With 2 fixed rows and
// row 5 first, the thumb sits at 3. The range ends at MaxFirst - fixed.
void TCustomGrid::UpdateScrollBars() {
    if (!vertBar_) return;
    const auto update = [this](QScrollBar* bar, const TGridAxis& axis, int visible) {
        // Signals are blocked so that setting range and value here does not feed back into
        // ScrollBarAction or ScrollBarMoved.
        const QSignalBlocker blocker(bar);
        bar->setTracking(options_.testFlag(goThumbTracking));
        bar->setRange(0, std::max(0, axis.MaxFirst(AxisLength(axis)) - axis.fixed));
        bar->setSingleStep(1);
        // The page step is the visible count, at least 1, so paging still moves in an empty view.
        bar->setPageStep(std::max(1, visible));
        // A thumb dragged without tracking stays where the user holds it.
        if (!bar->isSliderDown() || bar->hasTracking()) bar->setValue(axis.first - axis.fixed);
    };
    update(vertBar_, rows_, VisibleRowCount());
    update(horzBar_, cols_, VisibleColCount());
}

void TCustomGrid::ScrollBarAction(Qt::Orientation orientation, int action) {
    QScrollBar* bar = orientation == Qt::Vertical ? vertBar_ : horzBar_;
    TScrollCode code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        code = scLineDown;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        code = scLineUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = scPageDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = scPageUp;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = scTop;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = scBottom;
        break;
    case QAbstractSlider::SliderMove:
        // While the thumb is held, sliderMoved reports it.
        if (bar->isSliderDown()) return;
        code = scPosition;
        break;
    default:
        return;
    }
    // The position is read before the grid scrolls. Only scPosition uses it; the step, page and
    // top/bottom codes work from the grid's own first item or limits.
    const int pos = bar->sliderPosition();
    RunGuarded(this, [&] {
        if (orientation == Qt::Vertical)
            VerticalScroll(code, pos);
        else
            HorizontalScroll(code, pos);
    });
    // The bar shows what the grid made of the action, not where the bar
    // itself would have gone.
    UpdateScrollBars();
}

// A thumb drag arrives as scTrack. Without goThumbTracking, ScrolledFirst gives -1 and the grid
// stays put. A SliderMove action arriving while the thumb is not held takes the scPosition path
// instead.
void TCustomGrid::ScrollBarMoved(Qt::Orientation orientation, int pos) {
    RunGuarded(this, [&] {
        if (orientation == Qt::Vertical)
            VerticalScroll(scTrack, pos);
        else
            HorizontalScroll(scTrack, pos);
    });
}

namespace {

// The first item a scroll code asks for, -1 for none.
int ScrolledFirst(TScrollCode code, int pos, const TGridAxis& axis, int visible, int maxFirst,
                  bool tracking) {
    // Step and page codes start from the current first item. Bar positions add fixed back, the
    // inverse of UpdateScrollBars. Results are not limited to the scrollable range here.
    switch (code) {
    case scLineUp:
        return axis.first - 1;
    case scLineDown:
        return axis.first + 1;
    case scPageUp:
        // Example: first at 10 with 7 visible asks for 3 on PageUp and 17 on PageDown.
        return axis.first - std::max(1, visible);
    case scPageDown:
        return axis.first + std::max(1, visible);
    case scTrack:
        return tracking ? axis.fixed + pos : -1;
    case scPosition:
        return axis.fixed + pos;
    case scTop:
        return axis.fixed;
    case scBottom:
        return maxFirst;
    default:
        return -1;
    }
}

} // namespace

void TCustomGrid::VerticalScroll(TScrollCode code, int pos) {
    const int row =
        ScrolledFirst(code, pos, rows_, VisibleRowCount(), rows_.MaxFirst(AxisLength(rows_)),
                      options_.testFlag(goThumbTracking));
    // A negative result means the code asks for no move.
    if (row >= 0) SetTopRow(row);
}

void TCustomGrid::HorizontalScroll(TScrollCode code, int pos) {
    const int col =
        ScrolledFirst(code, pos, cols_, VisibleColCount(), cols_.MaxFirst(AxisLength(cols_)),
                      options_.testFlag(goThumbTracking));
    if (col >= 0) SetLeftCol(col);
}

void TCustomGrid::wheelEvent(QWheelEvent* event) {
    // Wheel deltas add up in wheelRest_, so a fine-stepped wheel scrolls only after a full notch
    // and the remainder is kept. Example: deltas 40, 40, 50 give 130, which is 1 notch with 10
    // left over; with 3 wheel lines that makes 3 line-ups. A negative total truncates toward zero,
    // so -130 gives -1 notch with -10 left over.
    RunGuarded(this, [&] {
        wheelRest_ += event->angleDelta().y();
        const int notches = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
        wheelRest_ -= notches * QWheelEvent::DefaultDeltasPerStep;
        const int lines = std::abs(notches) * QApplication::wheelScrollLines();
        for (int i = 0; i < lines; ++i)
            VerticalScroll(notches > 0 ? scLineUp : scLineDown, 0);
    });
    // The event is accepted so it does not pass on to the parent widget.
    event->accept();
}

} // namespace nuv
