// The data grid's layout: columns, row heights, widths and the record
// window.
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBGrid.h"
#include "platform/ui/Font.h"

#include <QFontMetrics>

namespace nuv {

namespace {

// DrawIndicatorImage right-aligns the 8-pixel image with a 2-pixel margin, which leaves 1 pixel on
// the left of this width.
constexpr int kIndicatorWidth = 11;

int TextHeightOf(const TFont* font) {
    return QFontMetrics(font->ToQFont()).height();
}

// Read-only as far as the grid is concerned: a lookup field is as
// read-only as the key field it writes.
bool FieldReadOnly(TField* field) {
    if (field->ReadOnly()) return true;
    if (field->Lookup()) {
        TDataSet* dataSet = field->DataSet();
        // If no key field is found, the lookup field is treated as read-only.
        TField* key = dataSet ? dataSet->FindField(field->KeyFields()) : nullptr;
        return !key || key->ReadOnly();
    }
    return false;
}

} // namespace

void TDBGrid::BeginLayout() {
    // Locks nest: each BeginLayout needs one EndLayout, and layout runs when the count falls back
    // to zero.
    ++layoutLock_;
}

void TDBGrid::EndLayout() {
    // An EndLayout without a matching BeginLayout does nothing. Reaching zero always lays out,
    // whether or not a change was recorded.
    if (layoutLock_ > 0 && --layoutLock_ == 0) LayoutChanged();
}

void TDBGrid::LayoutChanged() {
    if (IsDestroying()) return;
    // Requests during loading, a lock or a running layout are only recorded in layoutPending_.
    if (IsLoading() || layoutLock_ > 0 || layingOut_) {
        layoutPending_ = true;
        return;
    }
    InternalLayout();
}

void TDBGrid::ColumnsChanged(TColumn*) {
    LayoutChanged();
}

void TDBGrid::InternalLayout() {
    layingOut_ = true;
    layoutPending_ = false;
    try {
        columns_->RebuildColumns();
        // With no columns there is still one data column; SetColumnAttributes gives it the default
        // width and no tab stop.
        const int dataCols = qMax(1, columns_->Count());
        // Counts first, so the fixed ones always stay below them.
        SetColCount(IndicatorOffset() + dataCols);
        SetFixedCols(IndicatorOffset());
        // Keeps at least one data row below the titles.
        if (RowCount() <= TitleOffset()) SetRowCount(TitleOffset() + 1);
        SetFixedRows(TitleOffset());
        SetRowHeightsFromFonts();
        SetColumnAttributes();
        UpdateRecordWindow();
    } catch (...) {
        layingOut_ = false;
        throw;
    }
    layingOut_ = false;
    Invalidate();
    // A change asked for while laying out (a field's width) comes now.
    if (layoutPending_) LayoutChanged();
}

void TDBGrid::SetRowHeightsFromFonts() {
    // The 3 is padding. For example, a 16-pixel font with dgRowLines and a 1-pixel line gives rows
    // 20 pixels high.
    int rowHeight = TextHeightOf(Font()) + 3;
    if (options_.testFlag(dgRowLines)) rowHeight += GridLineWidth();
    SetDefaultRowHeight(rowHeight);
    if (!options_.testFlag(dgTitles)) return;
    int titleHeight = 0;
    for (int i = 0; i < columns_->Count(); ++i)
        titleHeight = qMax(titleHeight, TextHeightOf(columns_->Items(i)->Title()->Font()) + 4);
    // The tallest column title font sets the height; titleFont_ is used only when there are no
    // columns.
    if (titleHeight == 0) titleHeight = TextHeightOf(titleFont_) + 4;
    SetRowHeights(0, titleHeight);
}

void TDBGrid::SetColumnAttributes() {
    const int offset = IndicatorOffset();
    for (int i = 0; i < columns_->Count(); ++i) {
        TColumn* column = columns_->Items(i);
        TField* field = column->Field();
        // Calculated fields are tab stops only when their column has an ellipsis button.
        const bool tabStop = !column->ReadOnly() && link_->Active() && field &&
                             !FieldReadOnly(field) &&
                             (!field->Calculated() || column->ButtonStyle() == cbsEllipsis);
        SetTabStops(i + offset, tabStop && column->Visible());
        // Hidden columns keep a grid column of width 0, so grid column always equals column index
        // plus offset.
        SetColWidths(i + offset, column->Visible() ? qMax(0, column->Width()) : 0);
    }
    if (columns_->Count() == 0) {
        SetTabStops(offset, false);
        SetColWidths(offset, DefaultColWidth());
    }
    if (options_.testFlag(dgIndicator)) {
        SetColWidths(0, kIndicatorWidth);
        SetTabStops(0, false);
    }
}

int TDBGrid::RowsThatFit() const {
    const int height = GetClientRect().height();
    const TGridOptions grid = TCustomGrid::Options();
    const int line = grid.testFlag(goHorzLine) ? GridLineWidth() : 0;
    const int fixedLine = grid.testFlag(goFixedHorzLine) ? GridLineWidth() : 0;
    const int used = TitleOffset() ? RowHeights(0) + fixedLine : 0;
    const int rowHeight = DefaultRowHeight();
    const int extent = rowHeight + line;
    // Guards the division below against zero.
    if (extent <= 0) return 1;
    int rows = qMax(0, height - used) / extent;
    // The last row counts when its cell fits, whether or not its line does.
    if (height - used - rows * extent >= rowHeight) ++rows;
    return qMax(1, rows);
}

void TDBGrid::UpdateRecordWindow() {
    if (!ActiveDataSet()) {
        if (RowCount() != TitleOffset() + 1) SetRowCount(TitleOffset() + 1);
        UpdateScrollBars();
        return;
    }
    // The link buffers one record per row that fits, and RowCount then follows the number of
    // records actually buffered, with at least one row.
    link_->SetBufferCount(RowsThatFit());
    link_->NoteActiveRecord();
    const int rows = TitleOffset() + qMax(1, link_->RecordCount());
    if (RowCount() != rows) SetRowCount(rows);
    UpdateActive();
    UpdateScrollBars();
}

void TDBGrid::BoundsChanged() {
    TCustomGrid::BoundsChanged();
    if (!layingOut_ && !IsLoading()) UpdateRecordWindow();
}

void TDBGrid::ColWidthsChanged() {
    TCustomGrid::ColWidthsChanged();
    // Widths set by SetColumnAttributes during layout or under a lock are not copied back into the
    // columns.
    if (layingOut_ || layoutLock_ > 0) return;
    // A column sized by the mouse (or by code on the base grid) keeps its
    // width.
    BeginLayout();
    try {
        const int offset = IndicatorOffset();
        for (int i = 0; i < columns_->Count() && i + offset < ColCount(); ++i) {
            TColumn* column = columns_->Items(i);
            if (column->Visible() && ColWidths(i + offset) != column->Width())
                column->SetWidth(ColWidths(i + offset));
        }
    } catch (...) {
        EndLayout();
        throw;
    }
    EndLayout();
}

void TDBGrid::ColumnMoved(int from, int to) {
    TCustomGrid::ColumnMoved(from, to);
    // Lets MouseUp tell a column move from a click on its title.
    columnMovedInPress_ = true;
    const int offset = IndicatorOffset();
    const int fromIndex = from - offset, toIndex = to - offset;
    if (fromIndex < 0 || toIndex < 0 || fromIndex >= columns_->Count() ||
        toIndex >= columns_->Count())
        return;
    BeginLayout();
    try {
        // The fields are read before SetIndex shifts the columns between from and to.
        TField* moved = columns_->Items(fromIndex)->Field();
        TField* target = columns_->Items(toIndex)->Field();
        columns_->Items(fromIndex)->SetIndex(toIndex);
        // Default columns show the fields in their order: the field moves too.
        if (columns_->State() == csDefault && moved && target) moved->SetIndex(target->Index());
    } catch (...) {
        EndLayout();
        throw;
    }
    EndLayout();
    if (onColumnMoved_) onColumnMoved_(this, fromIndex, toIndex);
}

bool TDBGrid::BeginColumnDrag(int& origin, int& destination, const QPoint& pt) {
    // The indicator column cannot be dragged, and a drop onto it goes to the first data column.
    if (origin < IndicatorOffset()) return false;
    return TCustomGrid::BeginColumnDrag(origin, destination, pt);
}

bool TDBGrid::CheckColumnDrag(int& origin, int& destination, const QPoint& pt) {
    if (destination < IndicatorOffset()) destination = IndicatorOffset();
    return TCustomGrid::CheckColumnDrag(origin, destination, pt);
}

} // namespace nuv
