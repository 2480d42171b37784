// The grid's properties and the notifications a subclass overrides.
#include "platform/ui/Grid.h"

#include "platform/ui/InplaceEdit.h"

namespace nuv {

namespace {

constexpr const char* IndexOutOfRange = "Grid index out of range";

} // namespace

// The column tab-stop list is sized from cols_.count here, one true entry per column; SetColCount
// keeps it that length, so TabStops can index it directly once the column range is checked.
TCustomGrid::TCustomGrid(TComponentCore* owner, QWidget* parent) : TControl(owner, parent) {
    cols_.defaultSize = 64;
    rows_.defaultSize = 24;
    tabStops_.assign(std::size_t(cols_.count), true);
    options_ = DefaultGridOptions;
    SetColor(clWindow);
    // A grid clicks when its current cell moves, not on every release.
    SetClicksOnRelease(false);
    CreateScrollBars();
    resize(320, 120);
    Relayout();
}

TCustomGrid::~TCustomGrid() {
    NotifyDestroying();
}

// Size and layout

void TCustomGrid::SetColCount(int count) {
    if (count < 1) throw EInvalidGridOperation(IndexOutOfRange);
    if (count == cols_.count) return;
    const int old = cols_.count;
    // Lowering the count to or below the fixed columns keeps one scrolling column: with FixedCols
    // 2 and count 2, fixed becomes 1, leaving column 1 scrolling.
    if (count <= cols_.fixed) cols_.fixed = count - 1;
    cols_.Resize(count);
    tabStops_.resize(std::size_t(count), true);
    // std::clamp needs fixed <= count - 1, which the step above guarantees; the current cell and
    // the anchor are pulled back into the scrolling columns that remain.
    const auto clampX = [&](TGridCoord& c) { c.X = std::clamp(c.X, cols_.fixed, count - 1); };
    const TGridCoord before = current_;
    clampX(current_);
    clampX(anchor_);
    // The editor's cell is forgotten when its column is gone, so no text is later written back to
    // a column that no longer exists.
    if (editorCell_.X >= count) editorCell_ = {-1, -1};
    Relayout();
    // The editor is reloaded only when clamping actually moved the current cell.
    if (editorMode_ && !(current_ == before)) InvalidateEditor();
    // Passes the old column count and the unchanged row count.
    SizeChanged(old, rows_.count);
}

void TCustomGrid::SetRowCount(int count) {
    if (count < 1) throw EInvalidGridOperation(IndexOutOfRange);
    if (count == rows_.count) return;
    const int old = rows_.count;
    // Same rule as for columns: at least one scrolling row always remains.
    if (count <= rows_.fixed) rows_.fixed = count - 1;
    rows_.Resize(count);
    const auto clampY = [&](TGridCoord& c) { c.Y = std::clamp(c.Y, rows_.fixed, count - 1); };
    const TGridCoord before = current_;
    clampY(current_);
    clampY(anchor_);
    if (editorCell_.Y >= count) editorCell_ = {-1, -1};
    Relayout();
    if (editorMode_ && !(current_ == before)) InvalidateEditor();
    SizeChanged(cols_.count, old);
}

void TCustomGrid::SetFixedCols(int count) {
    if (count < 0) throw EInvalidGridOperation(IndexOutOfRange);
    // A fixed count equal to ColCount is refused, so the grid always keeps a scrolling column for
    // the current cell.
    if (count >= cols_.count)
        throw EInvalidGridOperation("Fixed column count must be less than column count");
    if (count == cols_.fixed) return;
    cols_.fixed = count;
    // Scrolls back to the first scrolling column, since LeftCol must never point into the fixed
    // ones.
    cols_.first = count;
    // Keeps the current cell and the anchor out of the fixed columns; X values already past count
    // are left as they are.
    current_.X = std::max(current_.X, count);
    anchor_.X = std::max(anchor_.X, count);
    Relayout();
    // Reloads the editor unconditionally, because its cell may have moved into or out of the fixed
    // area.
    if (editorMode_) InvalidateEditor();
}

void TCustomGrid::SetFixedRows(int count) {
    if (count < 0) throw EInvalidGridOperation(IndexOutOfRange);
    if (count >= rows_.count)
        throw EInvalidGridOperation("Fixed row count must be less than row count");
    if (count == rows_.fixed) return;
    rows_.fixed = count;
    rows_.first = count;
    current_.Y = std::max(current_.Y, count);
    anchor_.Y = std::max(anchor_.Y, count);
    Relayout();
    if (editorMode_) InvalidateEditor();
}

void TCustomGrid::SetFixedColor(TColor color) {
    if (color == fixedColor_) return;
    fixedColor_ = color;
    update();
}

void TCustomGrid::SetDefaultColWidth(int width) {
    // A negative default becomes 0, and ResetSizes gives every column that default, dropping any
    // widths set column by column.
    cols_.defaultSize = std::max(0, width);
    cols_.ResetSizes();
    Relayout();
    ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int height) {
    rows_.defaultSize = std::max(0, height);
    rows_.ResetSizes();
    Relayout();
    RowHeightsChanged();
}

int TCustomGrid::ColWidths(int col) const {
    if (col < 0 || col >= cols_.count) throw EInvalidGridOperation(IndexOutOfRange);
    return cols_.Size(col);
}

void TCustomGrid::SetColWidths(int col, int width) {
    if (col < 0 || col >= cols_.count) throw EInvalidGridOperation(IndexOutOfRange);
    // Compares against the clamped value, so asking for -5 on a column already 0 wide changes
    // nothing and raises no notification.
    if (std::max(0, width) == cols_.Size(col)) return;
    cols_.SetSize(col, width);
    Relayout();
    ColWidthsChanged();
}

int TCustomGrid::RowHeights(int row) const {
    if (row < 0 || row >= rows_.count) throw EInvalidGridOperation(IndexOutOfRange);
    return rows_.Size(row);
}

void TCustomGrid::SetRowHeights(int row, int height) {
    if (row < 0 || row >= rows_.count) throw EInvalidGridOperation(IndexOutOfRange);
    if (std::max(0, height) == rows_.Size(row)) return;
    rows_.SetSize(row, height);
    Relayout();
    RowHeightsChanged();
}

bool TCustomGrid::TabStops(int col) const {
    if (col < 0 || col >= cols_.count) throw EInvalidGridOperation(IndexOutOfRange);
    return tabStops_[std::size_t(col)];
}

void TCustomGrid::SetTabStops(int col, bool on) {
    if (col < 0 || col >= cols_.count) throw EInvalidGridOperation(IndexOutOfRange);
    tabStops_[std::size_t(col)] = on;
}

void TCustomGrid::SetGridLineWidth(int width) {
    width = std::max(0, width);
    if (width == lineWidth_) return;
    lineWidth_ = width;
    Relayout();
}

void TCustomGrid::SetOptions(TGridOptions options) {
    if (options == options_) return;
    const TGridOptions old = options_;
    options_ = options;
    // Without range selection, the selection collapses onto the current cell.
    if (!options.testFlag(goRangeSelect)) anchor_ = current_;
    // The same test as the base CanEditShow, done directly instead of through the virtual call.
    const bool editable = options.testFlag(goEditing) && !options.testFlag(goRowSelect);
    if (editorMode_ && !editable) HideEditor();
    Relayout();
    // The editor appears only when goAlwaysShowEditor has just been turned on; it is not shown
    // again if that option was already set.
    if (options.testFlag(goAlwaysShowEditor) && !old.testFlag(goAlwaysShowEditor) && editable)
        ShowEditor();
}

void TCustomGrid::SetScrollBars(TScrollStyle style) {
    if (style == scrollBars_) return;
    scrollBars_ = style;
    Relayout();
}

void TCustomGrid::SetBorderStyle(int style) {
    // Any nonzero style counts as bsSingle (1).
    style = style ? 1 : 0;
    if (style == borderStyle_) return;
    borderStyle_ = style;
    Relayout();
}

void TCustomGrid::SetFixedEdges(bool on) {
    // There is no early return here, so even setting an unchanged value repaints the grid.
    fixedEdges_ = on;
    update();
}

void TCustomGrid::SetFocusFrame(bool on) {
    focusFrame_ = on;
    update();
}

void TCustomGrid::SetEditorMode(bool on) {
    // Turning the editor off is ignored while goAlwaysShowEditor is set; turning it on always goes
    // through ShowEditor.
    if (on)
        ShowEditor();
    else if (!options_.testFlag(goAlwaysShowEditor))
        HideEditor();
}

// What a subclass overrides

bool TCustomGrid::SelectCell(int, int) {
    // The base lets the current cell move to any cell.
    return true;
}

bool TCustomGrid::CanEditAcceptKey(QChar) {
    return true;
}

bool TCustomGrid::CanGridAcceptKey(quint16, TShiftState) {
    return true;
}

bool TCustomGrid::CanEditShow() {
    return options_.testFlag(goEditing) && !options_.testFlag(goRowSelect);
}

bool TCustomGrid::CanEditModify() {
    return true;
}

QString TCustomGrid::GetEditText(int, int) {
    return {};
}

void TCustomGrid::SetEditText(int, int, const QString&) {}

QString TCustomGrid::GetEditMask(int, int) {
    return {};
}

int TCustomGrid::GetEditLimit() {
    return 0;
}

void TCustomGrid::ColumnMoved(int, int) {}

void TCustomGrid::RowMoved(int, int) {}

void TCustomGrid::ColWidthsChanged() {}

void TCustomGrid::RowHeightsChanged() {}

void TCustomGrid::TopLeftChanged() {}

void TCustomGrid::SizeChanged(int, int) {}

bool TCustomGrid::BeginColumnDrag(int&, int&, const QPoint&) {
    return true;
}

bool TCustomGrid::CheckColumnDrag(int&, int&, const QPoint&) {
    return true;
}

bool TCustomGrid::EndColumnDrag(int& origin, int& destination, const QPoint&) {
    // A column dropped back onto its own place is not moved.
    return origin != destination;
}

void TCustomGrid::BoundsChanged() {
    TControl::BoundsChanged();
    // Relayout runs after the base has taken the new bounds, so the layout uses the new size.
    Relayout();
}

void TCustomGrid::FontChanged() {
    TControl::FontChanged();
    update();
}

} // namespace nuv
