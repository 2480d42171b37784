// Moving the current cell, moving columns and rows, and the keys.
#include "platform/ui/Grid.h"
#include "platform/ui/InplaceEdit.h"

namespace nuv {

void TCustomGrid::CheckCell(int col, int row) const {
    // Only scrolling cells are valid targets; fixed cells throw just as out-of-range cells do.
    if (col < cols_.fixed || col >= cols_.count || row < rows_.fixed || row >= rows_.count)
        throw EInvalidGridOperation("Grid index out of range");
}

void TCustomGrid::SetCol(int col) {
    FocusCell(col, current_.Y, true);
}

void TCustomGrid::SetRow(int row) {
    FocusCell(current_.X, row, true);
}

void TCustomGrid::FocusCell(int col, int row, bool moveAnchor) {
    MoveColRow(col, row, moveAnchor, true);
}

void TCustomGrid::MoveColRow(int col, int row, bool moveAnchor, bool show) {
    CheckCell(col, row);
    // SelectCell can refuse the move, which leaves the current cell, the selection and the editor
    // as they were.
    if (!SelectCell(col, row)) return;
    const TGridCoord target{col, row};
    const bool moved = !(target == current_);
    // The edit belongs to the cell being left.
    if (moved) UpdateText();
    const TGridRect old = Selection();
    const TGridCoord oldCurrent = current_;
    current_ = target;
    // Without range select the anchor always follows, so the selection stays a single cell.
    if (moveAnchor || !options_.testFlag(goRangeSelect)) anchor_ = current_;
    if (show) ScrollInView(col, row);
    InvalidateSelection(old);
    InvalidateSelection(Selection());
    // The old current cell is repainted so it loses its focus look, even when it lies outside both
    // blocks.
    InvalidateCell(oldCurrent.X, oldCurrent.Y);
    // Staying on the same cell only repaints, with no change to the editor and no Click.
    if (!moved) return;
    if (editorMode_) {
        // Editing carries over to the new cell when that cell allows it; otherwise the editor
        // closes.
        if (CanEditShow())
            ShowEditor();
        else
            HideEditor();
    }
    Click();
}

namespace {

// Where an index lands when the item at from moves to to: the moved item
// goes with it, those between shift by one; never onto a fixed one.
int IndexAfterMove(int index, int from, int to, int fixed) {
    // For example, with from 2 and to 5, index 2 becomes 5, indexes 3 to 5 become 2 to 4, and the
    // others stay. The clamp to fixed keeps current_ and anchor_ on scrolling items.
    if (index == from)
        index = to;
    else if (from < to && index > from && index <= to)
        --index;
    else if (from > to && index >= to && index < from)
        ++index;
    return std::max(index, fixed);
}

} // namespace

void TCustomGrid::MoveColumn(int from, int to) {
    if (from < 0 || from >= cols_.count || to < 0 || to >= cols_.count)
        throw EInvalidGridOperation("Grid index out of range");
    if (from == to) return;
    // Pending text goes to its cell under the old numbering, before the columns are renumbered.
    UpdateText();
    cols_.Move(from, to);
    // Tab stops are kept per column, and are moved by a removal and an insertion that match the
    // rotation of the sizes.
    const bool stop = tabStops_[std::size_t(from)];
    tabStops_.erase(tabStops_.begin() + from);
    tabStops_.insert(tabStops_.begin() + to, stop);
    // The current column moves with its column; the others shift.
    current_.X = IndexAfterMove(current_.X, from, to, cols_.fixed);
    anchor_.X = IndexAfterMove(anchor_.X, from, to, cols_.fixed);
    // With X at -1, UpdateText writes nothing until the editor reloads, and a later ShowEditor
    // sees a different cell and reloads.
    editorCell_ = {-1, -1};
    ColumnMoved(from, to);
    Relayout();
    // The editor reloads from the cell that is now current and is placed again.
    if (editorMode_) InvalidateEditor();
}

void TCustomGrid::MoveRow(int from, int to) {
    if (from < 0 || from >= rows_.count || to < 0 || to >= rows_.count)
        throw EInvalidGridOperation("Grid index out of range");
    if (from == to) return;
    UpdateText();
    rows_.Move(from, to);
    current_.Y = IndexAfterMove(current_.Y, from, to, rows_.fixed);
    anchor_.Y = IndexAfterMove(anchor_.Y, from, to, rows_.fixed);
    editorCell_ = {-1, -1};
    RowMoved(from, to);
    Relayout();
    if (editorMode_) InvalidateEditor();
}

void TCustomGrid::DeleteColumn(int col) {
    // The column is first moved to the last index, so shrinking the count removes it and keeps the
    // order of the rest.
    MoveColumn(col, cols_.count - 1);
    SetColCount(cols_.count - 1);
}

void TCustomGrid::DeleteRow(int row) {
    MoveRow(row, rows_.count - 1);
    SetRowCount(rows_.count - 1);
}

bool TCustomGrid::MoveByTab(bool forward) {
    // Row select has no per-cell tab order, so false leaves the key unconsumed.
    if (options_.testFlag(goRowSelect)) return false;
    bool anyStop = false;
    for (int c = cols_.fixed; c < cols_.count && !anyStop; ++c)
        anyStop = tabStops_[std::size_t(c)];
    // With no scrolling column marked as a stop, the search below could never stop, so this case
    // is ruled out first.
    if (!anyStop) return false;
    int col = current_.X;
    int row = current_.Y;
    // At most one row further: some column of it has a stop.
    do {
        col += forward ? 1 : -1;
        // Past the last column the walk wraps to the first scrolling column of the next row, and
        // before the first scrolling column it wraps to the last column of the row above. For
        // example, with 4 columns, 1 fixed and a start at column 3 going forward, the walk lands
        // on column 1 of the next row.
        if (col >= cols_.count) {
            col = cols_.fixed;
            ++row;
        } else if (col < cols_.fixed) {
            col = cols_.count - 1;
            --row;
        }
        // Leaving the scrolling rows ends the search, and false leaves the key unconsumed.
        if (row < rows_.fixed || row >= rows_.count) return false;
    } while (!tabStops_[std::size_t(col)]);
    MoveColRow(col, row, true, true);
    return true;
}

void TCustomGrid::KeyDown(quint16& key, TShiftState shift) {
    TControl::KeyDown(key, shift);
    // A key the base handler zeroed has already been consumed. Alt combinations and keys that
    // CanGridAcceptKey rejects are left alone.
    if (!key || shift.testFlag(ssAlt) || !CanGridAcceptKey(key, shift)) return;
    const bool ctrl = shift.testFlag(ssCtrl);
    const bool rowSelect = options_.testFlag(goRowSelect);
    TGridCoord target = current_;
    int pageRows = 0; // PgUp/PgDn scroll the rows shown by as much
    switch (key) {
    case VK_UP:
        --target.Y;
        break;
    case VK_DOWN:
        ++target.Y;
        break;
    case VK_LEFT:
    case VK_RIGHT: {
        const int step = key == VK_LEFT ? -1 : 1;
        if (rowSelect) {
            // In row select the whole row is selected, so left and right scroll the columns by one
            // instead of moving the cell.
            SetLeftCol(cols_.first + step);
            key = 0;
            return;
        }
        target.X += step;
        break;
    }
    case VK_PRIOR:
    case VK_NEXT:
        // The page keys step by the number of rows shown whole, which is at least 1 while a
        // scrolling row shows.
        pageRows = (key == VK_PRIOR ? -1 : 1) * VisibleRowCount();
        target.Y += pageRows;
        break;
    case VK_HOME:
        target.X = cols_.fixed;
        // Ctrl, or row select, also takes Home and End to the first or last scrolling row.
        if (ctrl || rowSelect) target.Y = rows_.fixed;
        break;
    case VK_END:
        target.X = cols_.count - 1;
        if (ctrl || rowSelect) target.Y = rows_.count - 1;
        break;
    case VK_TAB:
        if (!options_.testFlag(goTabs) || ctrl) return;
        // The key is consumed only when a stop was found.
        if (MoveByTab(!shift.testFlag(ssShift))) key = 0;
        return;
    case VK_F2:
        if (!options_.testFlag(goEditing)) return;
        SetEditorMode(!editorMode_);
        key = 0;
        return;
    default:
        return;
    }
    // The target is clamped to the scrolling cells, so an arrow at an edge stays put instead of
    // throwing in CheckCell.
    key = 0;
    target.X = std::clamp(target.X, cols_.fixed, cols_.count - 1);
    target.Y = std::clamp(target.Y, rows_.fixed, rows_.count - 1);
    // Paging scrolls the top row by the same number of rows before the move.
    if (pageRows) SetTopRow(rows_.first + pageRows);
    const bool extend = shift.testFlag(ssShift) && options_.testFlag(goRangeSelect);
    // Even without a move, a plain key collapses a range back to the current cell.
    if (!(target == current_) || (!extend && !(anchor_ == current_)))
        MoveColRow(target.X, target.Y, !extend, true);
}

void TCustomGrid::KeyPress(QChar& key) {
    TControl::KeyPress(key);
    if (key.isNull() || !options_.testFlag(goEditing)) return;
    const bool always = options_.testFlag(goAlwaysShowEditor);
    // Enter opens the editor. When the editor must stay shown, Enter only writes the text back;
    // otherwise it also closes the editor.
    if (key == '\r') {
        if (!editorMode_)
            ShowEditor();
        else if (always)
            UpdateText();
        else
            HideEditor();
        key = QChar();
    } else if (key == '\x1b') {
        if (!editorMode_) return;
        // Dropping the edit: the cell's text as it was, nothing written.
        InvalidateEditor();
        // With goAlwaysShowEditor the editor stays open on the reloaded text.
        if (!always) HideEditor();
        key = QChar();
    } else if ((key.unicode() >= 32 || key == '\b') && CanEditShow() && CanEditAcceptKey(key)) {
        ShowEditorChar(key);
        key = QChar();
    }
}

bool TCustomGrid::WantKey(quint16 key, TShiftState shift) {
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
        return true;
    case VK_TAB:
        // Tab is claimed only when it moves between cells.
        return options_.testFlag(goTabs) && !options_.testFlag(goRowSelect);
    case VK_RETURN:
        return options_.testFlag(goEditing);
    case VK_ESCAPE:
        // Escape is claimed only while editing.
        return editorMode_;
    default:
        return TControl::WantKey(key, shift);
    }
}

} // namespace nuv
