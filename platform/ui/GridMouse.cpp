// The mouse: selecting, sizing and moving columns and rows.
#include "platform/ui/Grid.h"
#include "platform/ui/InplaceEdit.h"

namespace nuv {

namespace {

// How close to a border the mouse must be to size it.
constexpr int SizingSlack = 3;

// The shown item before index (fixed ones included), -1 for none.
int ShownBefore(const TGridAxis& axis, int index) {
    // The fixed items come just before first, so the item shown before first is the last fixed
    // one, or none when there are no fixed items.
    if (index == axis.first) return axis.fixed > 0 ? axis.fixed - 1 : -1;
    return index - 1;
}

// The item whose far border (its line) lies near offset, -1 for none.
int BorderNear(const TGridAxis& axis, int offset, int length) {
    const int index = axis.IndexAt(offset, length);
    if (index < 0) return -1;
    const int start = axis.Start(index, length);
    // The border lies right after the cell's own size, where its line begins.
    const int border = start + axis.Size(index);
    // Within SizingSlack of that border, the item itself is sized. For example, with a start of 65
    // and a size of 64 the border is at 129, and offsets 126 to 132 hit it.
    if (std::abs(offset - border) <= SizingSlack) return index;
    const int before = ShownBefore(axis, index);
    // Near the start of a cell the border belongs to the shown item before it.
    if (before >= 0 && offset - start < SizingSlack) return before;
    return -1;
}

} // namespace

bool TCustomGrid::SizingBorderAt(int x, int y, Qt::Orientation& orientation, int& index) const {
    const QRect area = GetClientRect();
    const TGridCoord cell = MouseCoord(x, y);
    // A miss on either axis also sets X to -1, so no border is found outside the cells.
    if (cell.X < 0) return false;
    // Columns are sized from the fixed rows and rows from the fixed columns. A corner cell tries
    // columns first.
    if (cell.Y < rows_.fixed && options_.testFlag(goColSizing)) {
        index = BorderNear(cols_, x - area.left(), area.width());
        orientation = Qt::Horizontal;
        if (index >= 0) return true;
    }
    if (cell.X < cols_.fixed && options_.testFlag(goRowSizing)) {
        index = BorderNear(rows_, y - area.top(), area.height());
        orientation = Qt::Vertical;
        if (index >= 0) return true;
    }
    return false;
}

void TCustomGrid::UpdateHoverCursor(int x, int y) {
    Qt::Orientation orientation;
    int index;
    if (SizingBorderAt(x, y, orientation, index))
        setCursor(orientation == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
    else
        SetCursor(Cursor()); // the control's own cursor back
}

bool TCustomGrid::LeftButtonDown(TShiftState shift, int x, int y) {
    // Qt focuses the grid before the press arrives; a press on the current
    // cell opens the editor only when the grid had the focus already.
    focusedAtPress_ = Focused() || (editor_ && editor_->Focused());
    return TControl::LeftButtonDown(shift, x, y);
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TControl::MouseDown(button, shift, x, y);
    const bool hadFocus = focusedAtPress_;
    // The flag holds only for the press at which it was taken.
    focusedAtPress_ = false;
    // Other buttons, double clicks and presses during a drag or selection are ignored.
    if (button != mbLeft || shift.testFlag(ssDouble) || state_ != gsNormal) return;
    // Focus is left with the editor when the editor already has it.
    if (!Focused() && CanFocus() && !(editor_ && editor_->Focused())) SetFocus();

    Qt::Orientation orientation;
    int index;
    if (SizingBorderAt(x, y, orientation, index)) {
        const bool cols = orientation == Qt::Horizontal;
        state_ = cols ? gsColSizing : gsRowSizing;
        dragIndex_ = index;
        dragOrigin_ = QPoint(x, y);
        // The size before the drag is kept for the offset in MouseMove and for the change test in
        // EndSizing.
        dragOldSize_ = (cols ? cols_ : rows_).Size(index);
        return;
    }
    const TGridCoord cell = MouseCoord(x, y);
    if (cell.X < 0) return;
    const QPoint pt(x, y);
    if (cell.Y < rows_.fixed && cell.X >= cols_.fixed && options_.testFlag(goColMoving)) {
        int origin = cell.X, destination = cell.X;
        // The drag starts only if BeginColumnDrag returns true, and the origin and destination it
        // leaves are kept.
        if (BeginColumnDrag(origin, destination, pt)) {
            state_ = gsColMoving;
            dragIndex_ = origin;
            dragTarget_ = destination;
        }
        return;
    }
    if (cell.X < cols_.fixed && cell.Y >= rows_.fixed && options_.testFlag(goRowMoving)) {
        state_ = gsRowMoving;
        // Rows start moving without a hook, with the origin and target both at the pressed row.
        dragIndex_ = dragTarget_ = cell.Y;
        return;
    }
    // Presses on other fixed cells do nothing.
    if (cell.X < cols_.fixed || cell.Y < rows_.fixed) return;

    // This is taken before MoveColRow changes current_.
    const bool onCurrent = cell == current_;
    const bool extend = shift.testFlag(ssShift) && options_.testFlag(goRangeSelect);
    MoveColRow(cell.X, cell.Y, !extend, true);
    // With range select, mouse moves extend the block from here until the release.
    if (options_.testFlag(goRangeSelect)) state_ = gsSelecting;
    // A second press on the current cell edits it, as in desktop grids.
    if (onCurrent && hadFocus && !extend && options_.testFlag(goEditing) && !editorMode_) {
        // Opening the editor replaces the selecting drag.
        state_ = gsNormal;
        ShowEditor();
    }
}

void TCustomGrid::MouseMove(TShiftState shift, int x, int y) {
    TControl::MouseMove(shift, x, y);
    const QRect area = GetClientRect();
    switch (state_) {
    case gsSelecting: {
        // Outside the cells the selection follows the nearest shown one.
        const int cx = std::clamp(x, area.left(), area.left() + GridWidth() - 1);
        const int cy = std::clamp(y, area.top(), area.top() + GridHeight() - 1);
        const TGridCoord cell = MouseCoord(cx, cy);
        // Fixed cells are skipped, and the anchor stays put so the block grows.
        if (cell.X >= cols_.fixed && cell.Y >= rows_.fixed && !(cell == current_))
            MoveColRow(cell.X, cell.Y, false, true);
        break;
    }
    case gsColSizing:
    case gsRowSizing: {
        const bool cols = state_ == gsColSizing;
        TGridAxis& axis = cols ? cols_ : rows_;
        // The border keeps its distance to the mouse from the press on.
        const int moved = cols ? x - dragOrigin_.x() : y - dragOrigin_.y();
        // The size never drops below 1. For example, an old size of 64, a press at x 200 and a
        // mouse at 150 give 14.
        const int size = std::max(1, dragOldSize_ + moved);
        if (size != axis.Size(dragIndex_)) {
            // Notified once, at the release.
            axis.SetSize(dragIndex_, size);
            // Relayout repaints and clamps first again on each change during the drag.
            Relayout();
        }
        break;
    }
    case gsColMoving:
    case gsRowMoving: {
        const bool cols = state_ == gsColMoving;
        const TGridCoord cell = MouseCoord(x, y);
        int destination = cols ? cell.X : cell.Y;
        // Fixed items and misses, which are -1, leave the target as it was.
        if (destination < (cols ? cols_.fixed : rows_.fixed)) break;
        int origin = dragIndex_;
        // Columns ask CheckColumnDrag about each hovered target, while rows accept any scrolling
        // target.
        if (!cols || CheckColumnDrag(origin, destination, QPoint(x, y))) dragTarget_ = destination;
        break;
    }
    default:
        UpdateHoverCursor(x, y);
        break;
    }
}

void TCustomGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TControl::MouseUp(button, shift, x, y);
    if (button != mbLeft) return;
    if (state_ == gsColMoving) {
        int origin = dragIndex_, destination = dragTarget_;
        state_ = gsNormal;
        // The state is back to normal before EndColumnDrag and the move, whatever they return.
        if (EndColumnDrag(origin, destination, QPoint(x, y)) && origin != destination)
            MoveColumn(origin, destination);
    } else if (state_ == gsRowMoving) {
        state_ = gsNormal;
        if (dragIndex_ != dragTarget_) MoveRow(dragIndex_, dragTarget_);
    } else {
        // Any other state, selecting included, ends here, and EndSizing resets it to gsNormal.
        EndSizing();
    }
    UpdateHoverCursor(x, y);
}

void TCustomGrid::EndSizing() {
    const TGridState state = state_;
    state_ = gsNormal;
    // Change notices go out once per drag, and only when the size ended up different.
    if (state == gsColSizing && cols_.Size(dragIndex_) != dragOldSize_) ColWidthsChanged();
    if (state == gsRowSizing && rows_.Size(dragIndex_) != dragOldSize_) RowHeightsChanged();
}

void TCustomGrid::CancelMode(TControl* sender) {
    TControl::CancelMode(sender);
    // A cancelled mouse mode ends sizing in the same way as a release.
    EndSizing();
}

} // namespace nuv
