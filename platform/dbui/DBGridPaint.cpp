// Painting the data grid's cells: titles, the indicator column and data
// cells, which read the buffered record of their row.
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBGrid.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"

namespace nuv {

// Makes a buffered row's record the one fields read, and the current one
// again afterwards, also when painting raises.
class TDBGrid::ActiveRecordScope {
public:
    ActiveRecordScope(TGridDataLink* link, int row)
        : dataSet_(link->DataSet()), saved_(dataSet_ ? dataSet_->ActiveRecord() : 0) {
        link->SetActiveRecord(row);
    }
    ~ActiveRecordScope() {
        if (dataSet_) dataSet_->SetActiveRecord(saved_);
    }
    // Copying is deleted so that each scope restores the record exactly once.
    ActiveRecordScope(const ActiveRecordScope&) = delete;
    ActiveRecordScope& operator=(const ActiveRecordScope&) = delete;

private:
    TDataSet* dataSet_;
    int saved_;
};

void TDBGrid::DrawCell(int col, int row, const QRect& rect, TGridDrawState state) {
    TCanvas* canvas = Canvas();
    // While loading, only the background is filled.
    if (IsLoading()) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(rect);
        return;
    }
    const int dataCol = col - IndicatorOffset();
    const int dataRow = row - TitleOffset();
    // dataCol is tested first, so the corner cell above the indicator is drawn as an indicator
    // cell.
    if (dataCol < 0)
        DrawIndicatorCell(row, rect);
    else if (dataRow < 0)
        DrawTitleCell(dataCol, rect);
    else
        DrawDataCellContent(dataCol, dataRow, rect, state);
}

void TDBGrid::DrawIndicatorCell(int row, const QRect& rect) {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(FixedColor());
    canvas->FillRect(rect);
    const int dataRow = row - TitleOffset();
    if (!RowHasRecord(dataRow)) return;
    // The link's current record is read before the scope changes the active record.
    const bool current = dataRow == link_->ActiveRecord();
    int image = -1;
    {
        // The scope covers only the selection check, so the current record is back before drawing.
        ActiveRecordScope scope(link_.get(), dataRow);
        const bool selected =
            options_.testFlag(dgMultiSelect) && selectedRows_->CurrentRowSelected();
        image = IndicatorImageFor(current, selected);
    }
    // -1 means no image for this row.
    if (image >= 0) DrawIndicatorImage(rect, TIndicatorImage(image), 2);
}

int TDBGrid::IndicatorImageFor(bool current, bool multiSelected) const {
    TDataSet* dataSet = ActiveDataSet();
    if (!dataSet) return -1;
    if (current) {
        if (dataSet->State() == dsEdit) return iiEdit;
        if (dataSet->State() == dsInsert) return iiInsert;
        // Edit and insert states take precedence over multi-selection on the current row.
        return multiSelected ? iiMultiSelectedCurrent : iiBrowse;
    }
    return multiSelected ? iiMultiSelected : -1;
}

const TBitmap& TDBGrid::IndicatorBitmap(TIndicatorImage image) {
    // Each bitmap is converted from the shared image on first use and then kept in indicators_.
    std::unique_ptr<TBitmap>& bitmap = indicators_[size_t(image)];
    if (!bitmap) {
        bitmap = std::make_unique<TBitmap>();
        bitmap->FromImage(IndicatorImage(image));
    }
    return *bitmap;
}

void TDBGrid::DrawIndicatorImage(const QRect& rect, TIndicatorImage image, int rightMargin) {
    const TBitmap& bitmap = IndicatorBitmap(image);
    // For example, a rect at left 0 and 11 wide, with margin 2 and an 8-wide bitmap, gives x 1; a
    // height of 20 with an 11-high bitmap gives y top + 4.
    const int x = rect.left() + rect.width() - rightMargin - bitmap.Width();
    const int y = rect.top() + (rect.height() - bitmap.Height()) / 2;
    Canvas()->Draw(x, y, bitmap);
}

void TDBGrid::DrawTitleCell(int dataCol, const QRect& rect) {
    TCanvas* canvas = Canvas();
    TColumn* column = dataCol < columns_->Count() ? columns_->Items(dataCol) : nullptr;
    if (!column) {
        canvas->Brush()->SetColor(FixedColor());
        canvas->FillRect(rect);
        return;
    }
    TColumnTitle* title = column->Title();
    canvas->Font()->Assign(title->Font());
    canvas->Brush()->SetColor(title->Color());
    WriteText(rect, 2, 2, title->Caption(), title->Alignment());
}

void TDBGrid::DrawDataCellContent(int dataCol, int dataRow, const QRect& rect,
                                  TGridDrawState state) {
    TCanvas* canvas = Canvas();
    TColumn* column = dataCol < columns_->Count() ? columns_->Items(dataCol) : nullptr;
    if (!column || !RowHasRecord(dataRow)) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(rect);
        return;
    }
    // The row's record stays active through the field read and both draw events, and it is
    // restored even if a handler throws.
    ActiveRecordScope scope(link_.get(), dataRow);
    TField* field = column->Field();
    const QString value = field ? field->DisplayText() : QString();
    canvas->Font()->Assign(column->Font());
    canvas->Brush()->SetColor(column->Color());
    // Highlight colours override the column's colours.
    if (HighlightCell(dataCol, dataRow, value, state)) {
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(clHighlightText);
    }
    // With defaultDrawing_ off, drawing the text is left to the handlers.
    if (defaultDrawing_) WriteText(rect, 2, 2, value, column->Alignment());
    // OnDrawDataCell runs only for default columns; OnDrawColumnCell runs for every column.
    if (columns_->State() == csDefault) DrawDataCell(rect, field, state);
    DrawColumnCell(rect, dataCol, column, state);
}

bool TDBGrid::HighlightCell(int, int, const QString&, TGridDrawState state) {
    // A multi-selected row is highlighted in every cell whatever the focus; a selected cell is
    // highlighted only with focus or dgAlwaysShowSelection.
    if (options_.testFlag(dgMultiSelect) && ActiveDataSet() && selectedRows_->CurrentRowSelected())
        return true;
    return state.testFlag(gdSelected) && (options_.testFlag(dgAlwaysShowSelection) || Focused());
}

void TDBGrid::DrawDataCell(const QRect& rect, TField* field, TGridDrawState state) {
    if (onDrawDataCell_) onDrawDataCell_(this, rect, field, state);
}

void TDBGrid::DrawColumnCell(const QRect& rect, int dataCol, TColumn* column,
                             TGridDrawState state) {
    if (onDrawColumnCell_) onDrawColumnCell_(this, rect, dataCol, column, state);
}

void TDBGrid::DefaultDrawDataCell(const QRect& rect, TField* field, TGridDrawState) {
    // These default painters let draw handlers fall back to the plain text.
    const TAlignment alignment = field ? field->Alignment() : taLeftJustify;
    WriteText(rect, 2, 2, field ? field->DisplayText() : QString(), alignment);
}

void TDBGrid::DefaultDrawColumnCell(const QRect& rect, int, TColumn* column, TGridDrawState) {
    TField* field = column ? column->Field() : nullptr;
    WriteText(rect, 2, 2, field ? field->DisplayText() : QString(),
              column ? column->Alignment() : taLeftJustify);
}

void TDBGrid::WriteText(const QRect& rect, int dx, int dy, const QString& text,
                        TAlignment alignment) {
    Canvas()->AlignedTextRect(rect, dx, dy, text, alignment);
}

} // namespace nuv
