// Where cells lie, what is shown, and scrolling to a cell.
#include "platform/ui/Grid.h"
#include "platform/ui/InplaceEdit.h"

#include <QScrollBar>

namespace nuv {

QRect TCustomGrid::GetClientRect() const {
    const int b = BorderWidth();
    // The client area is the widget inside its border, less any shown scroll bars. A negative
    // width or height is set to 0 when the widget is too small.
    QRect r = rect().adjusted(b, b, -b, -b);
    if (vertShown_) r.setRight(r.right() - vertBar_->width());
    if (horzShown_) r.setBottom(r.bottom() - horzBar_->height());
    if (r.width() < 0) r.setWidth(0);
    if (r.height() < 0) r.setHeight(0);
    return r;
}

void TCustomGrid::SyncLineWidths() {
    cols_.fixedLine = options_.testFlag(goFixedVertLine) ? lineWidth_ : 0;
    cols_.dataLine = options_.testFlag(goVertLine) ? lineWidth_ : 0;
    rows_.fixedLine = options_.testFlag(goFixedHorzLine) ? lineWidth_ : 0;
    rows_.dataLine = options_.testFlag(goHorzLine) ? lineWidth_ : 0;
}

int TCustomGrid::AxisLength(const TGridAxis& axis) const {
    const QRect r = GetClientRect();
    // Only cols_ is recognised by address; any other axis gets the height.
    return &axis == &cols_ ? r.width() : r.height();
}

QRect TCustomGrid::CellRect(int col, int row) const {
    // Out-of-range cells give an empty rectangle, as scrolled-out cells do below.
    if (col < 0 || col >= cols_.count || row < 0 || row >= rows_.count) return {};
    const QRect area = GetClientRect();
    const int x = cols_.Start(col, area.width());
    const int y = rows_.Start(row, area.height());
    if (x < 0 || y < 0) return {};
    const QRect cell(area.left() + x, area.top() + y, cols_.Size(col), rows_.Size(row));
    // A cell cut by the far edge comes back clipped, so it can be smaller than its column and row
    // sizes.
    const QRect shown = cell & area;
    return shown.isEmpty() ? QRect() : shown;
}

TGridCoord TCustomGrid::MouseCoord(int x, int y) const {
    const QRect area = GetClientRect();
    // The coordinates are made relative to the area before each axis is looked up. A miss on
    // either axis gives {-1, -1}.
    const int col = cols_.IndexAt(x - area.left(), area.width());
    const int row = rows_.IndexAt(y - area.top(), area.height());
    if (col < 0 || row < 0) return {-1, -1};
    return {col, row};
}

int TCustomGrid::GridWidth() const {
    return cols_.ShownEnd(AxisLength(cols_));
}

int TCustomGrid::GridHeight() const {
    return rows_.ShownEnd(AxisLength(rows_));
}

int TCustomGrid::VisibleColCount() const {
    return cols_.FullyShownCount(AxisLength(cols_));
}

int TCustomGrid::VisibleRowCount() const {
    return rows_.FullyShownCount(AxisLength(rows_));
}

TGridRect TCustomGrid::Selection() const {
    TGridRect r{std::min(anchor_.X, current_.X), std::min(anchor_.Y, current_.Y),
                std::max(anchor_.X, current_.X), std::max(anchor_.Y, current_.Y)};
    // In row select the block spans every scrolling column, whatever the anchor and current
    // columns are.
    if (options_.testFlag(goRowSelect)) {
        r.Left = cols_.fixed;
        r.Right = cols_.count - 1;
    }
    return r;
}

void TCustomGrid::SetSelection(const TGridRect& rect) {
    // Both corners must be scrolling cells; otherwise CheckCell throws before anything changes.
    CheckCell(rect.Left, rect.Top);
    CheckCell(rect.Right, rect.Bottom);
    const TGridRect old = Selection();
    const bool moved = !(current_ == TGridCoord{rect.Right, rect.Bottom});
    // The editor text is written back while current_ still names the cell being left.
    if (moved) UpdateText();
    anchor_ = {rect.Left, rect.Top};
    current_ = {rect.Right, rect.Bottom};
    // Both the old and the new block are repainted, so cells that leave the selection lose their
    // highlight.
    InvalidateSelection(old);
    InvalidateSelection(Selection());
    if (moved && editorMode_) ShowEditor();
}

void TCustomGrid::SetLeftCol(int col) {
    SetTopLeft(col, rows_.first);
}

void TCustomGrid::SetTopRow(int row) {
    SetTopLeft(cols_.first, row);
}

void TCustomGrid::SetTopLeft(int col, int row) {
    // first is held between fixed and MaxFirst, so scrolling stops once the last item reaches the
    // far edge. If neither value changes, nothing is updated or notified.
    col = std::clamp(col, cols_.fixed, std::max(cols_.fixed, cols_.MaxFirst(AxisLength(cols_))));
    row = std::clamp(row, rows_.fixed, std::max(rows_.fixed, rows_.MaxFirst(AxisLength(rows_))));
    if (col == cols_.first && row == rows_.first) return;
    cols_.first = col;
    rows_.first = row;
    // The scroll bars and the editor follow the new first before the repaint and the
    // TopLeftChanged notification.
    UpdateScrollBars();
    PlaceEditor();
    update();
    TopLeftChanged();
}

void TCustomGrid::ClampTopLeft() {
    // Passing the current first back through SetTopLeft clamps it again after sizes, counts or the
    // area have changed.
    SetTopLeft(cols_.first, rows_.first);
}

void TCustomGrid::ScrollInView(int col, int row) {
    // Each axis chooses its own first, and a fixed index leaves that axis alone.
    SetTopLeft(cols_.FirstToShow(col, AxisLength(cols_)),
               rows_.FirstToShow(row, AxisLength(rows_)));
}

void TCustomGrid::Relayout() {
    SyncLineWidths();
    // LayoutScrollBars runs before the clamp, which reads the client area the bars leave, and
    // again after it once first is settled.
    LayoutScrollBars();
    ClampTopLeft();
    LayoutScrollBars();
    UpdateScrollBars();
    PlaceEditor();
    update();
}

void TCustomGrid::InvalidateCell(int col, int row) {
    const QRect r = CellRect(col, row);
    if (!r.isEmpty()) update(r);
}

void TCustomGrid::InvalidateRow(int row) {
    const QRect area = GetClientRect();
    const int y = rows_.Start(row, area.height());
    // The whole shown width of the row is repainted, fixed columns included, clipped to the area.
    if (y >= 0) update(QRect(area.left(), area.top() + y, area.width(), rows_.Size(row)) & area);
}

void TCustomGrid::InvalidateCol(int col) {
    const QRect area = GetClientRect();
    const int x = cols_.Start(col, area.width());
    if (x >= 0) update(QRect(area.left() + x, area.top(), cols_.Size(col), area.height()) & area);
}

void TCustomGrid::InvalidateSelection(const TGridRect& sel) {
    // The shown part of the block: from its first shown cell to its last.
    const QRect area = GetClientRect();
    QRect region;
    // The lambda narrows an index range to its shown part on one axis, starting no earlier than
    // first and ending no later than the last shown item. start and end stay -1 when none of the
    // range shows.
    auto clampTo = [](const TGridAxis& axis, int from, int to, int length, int& start, int& end) {
        start = -1;
        end = -1;
        const int firstShown = std::max(from, axis.first);
        const int last = std::min(to, axis.LastShown(length));
        if (firstShown > last) return;
        start = axis.Start(firstShown, length);
        // end includes the last item's line and can run past the area, which the final
        // intersection clips.
        end = axis.Start(last, length) + axis.Extent(last);
    };
    int x0, x1, y0, y1;
    clampTo(cols_, sel.Left, sel.Right, area.width(), x0, x1);
    clampTo(rows_, sel.Top, sel.Bottom, area.height(), y0, y1);
    // Nothing is repainted when the block is scrolled out on either axis.
    if (x0 < 0 || y0 < 0) return;
    update(QRect(area.left() + x0, area.top() + y0, x1 - x0, y1 - y0) & area);
}

} // namespace nuv
