// What the data grid paints: titles, the indicator column with its images,
// data cells from the buffered records, highlights and the drawing events.
#include "platform/ui/Bitmap.h"
#include "platform/ui/Font.h"
#include "tests/platform/dbui/DBGridFixture.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

int TextHeight(const TFont* font) {
    return QFontMetrics(font->ToQFont()).height();
}

// The indicator image drawn in a row, or -1: which of the images the
// pixels of the drawn bitmap show.
int IndicatorShown(DBGridForm& f, int row) {
    // Both the recorded operations and the picture come from this one paint, and only Draw records
    // whose top-left corner lies in the row's column-0 cell are looked at.
    const QList<TCanvasRecord> drawn = f.Paint();
    const QImage picture = f.Picture();
    const QRect cell = f.grid->CellRect(0, row);
    for (const TCanvasRecord& r : drawn) {
        // The first Draw record found in the cell decides the answer; any later Draw records in
        // that cell are never examined.
        if (r.operation != TCanvasOperation::Draw || !cell.contains(r.rect.topLeft())) continue;
        for (int i = 0; i < IndicatorImageCount; ++i) {
            const QImage image = IndicatorImage(TIndicatorImage(i));
            // Where an image pixel is fully transparent, the painted pixel must instead equal the
            // colour at the drawing's top-left corner, taken as the background.
            const QRgb ground = picture.pixel(r.rect.topLeft());
            // A drawing whose size differs from the image cannot be that image, so the pixel loops
            // are skipped.
            bool same = image.size() == r.rect.size();
            for (int y = 0; same && y < image.height(); ++y)
                for (int x = 0; same && x < image.width(); ++x) {
                    const QRgb want = qAlpha(image.pixel(x, y)) ? image.pixel(x, y) : ground;
                    // Masking with 0xFFFFFF compares only the red, green and blue channels of the
                    // QRgb values, so alpha differences between picture and image do not matter.
                    same = (picture.pixel(r.rect.x() + x, r.rect.y() + y) & 0xFFFFFF) ==
                           (want & 0xFFFFFF);
                }
            if (same) return i;
        }
        // So -1 means no Draw record in the cell at all, while -2 means a drawing that matched
        // none of the IndicatorImageCount images.
        return -2; // a drawing that is none of the images
    }
    return -1;
}

// The horizontal extent of the dark (text) pixels in a cell.
std::pair<int, int> InkExtent(const QImage& picture, const QRect& cell) {
    // The range starts empty and inverted, so a cell without ink returns left greater than right;
    // for a cell spanning x 10..29 that is {30, 9}.
    int left = cell.right() + 1, right = cell.left() - 1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 128) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    return {left, right};
}

} // namespace

// One form is reused for every case, so each SetOptions call must re-lay out rows, columns and the
// record buffer from whatever the previous case left.
TEST(DBGridPaint, TitlesAndIndicatorFollowTheOptions) {
    struct Case {
        TDBGridOptions options;
        int titleOffset, indicatorOffset;
    };
    const TDBGridOptions all = DefaultDBGridOptions;
    // Only the dgTitles and dgIndicator removals change the offsets; the dgRowLines case keeps
    // both and changes only the expected default row height.
    const Case cases[] = {
        {all, 1, 1},
        {all & ~TDBGridOptions(dgTitles), 0, 1},
        {all & ~TDBGridOptions(dgIndicator), 1, 0},
        {all & ~TDBGridOptions(dgTitles | dgIndicator), 0, 0},
        {all & ~TDBGridOptions(dgRowLines), 1, 1},
    };
    // The 30 records are more than the visible rows, so the buffer count is bounded by RowsThatFit
    // rather than by the record count.
    DBGridForm f(30);
    TestDBGrid* grid = f.grid;
    // Changing the title font means the title row's height is checked against that font, not
    // against the data font.
    grid->TitleFont()->SetHeight(-16);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.options));
        grid->SetOptions(c.options);
        EXPECT_EQ(grid->TitleOffset(), c.titleOffset);
        EXPECT_EQ(grid->IndicatorOffset(), c.indicatorOffset);
        EXPECT_EQ(grid->FixedRows(), c.titleOffset);
        EXPECT_EQ(grid->FixedCols(), c.indicatorOffset);
        // Three data columns plus one more when the indicator column is shown.
        EXPECT_EQ(grid->ColCount(), 3 + c.indicatorOffset);
        // Row lines add GridLineWidth to the default row height; without them a text height of 16
        // gives 16 + 3 = 19.
        const int lines = c.options.testFlag(dgRowLines) ? grid->GridLineWidth() : 0;
        EXPECT_EQ(grid->DefaultRowHeight(), TextHeight(grid->Font()) + 3 + lines);
        if (c.titleOffset) {
            EXPECT_EQ(grid->RowHeights(0), TextHeight(grid->TitleFont()) + 4);
        }
        if (c.indicatorOffset) {
            EXPECT_EQ(grid->ColWidths(0), 11);
        }
        // The record window is the rows that fit, and every row a record.
        EXPECT_EQ(grid->DataLink()->BufferCount(), grid->RowsThatFit());
        EXPECT_EQ(grid->RowCount(), c.titleOffset + grid->DataLink()->BufferCount());
        EXPECT_EQ(grid->VisibleRowCount(), grid->DataLink()->BufferCount());

        const QList<TCanvasRecord> drawn = f.Paint();
        // The first data cell sits at (indicatorOffset, titleOffset); with all options (1,1) must
        // show Id "1" and (2,2) the second record's Name "Item02".
        const int col = c.indicatorOffset, row = c.titleOffset;
        EXPECT_EQ(TextsIn(drawn, grid->CellRect(col, row)).value(0), "1");
        EXPECT_EQ(TextsIn(drawn, grid->CellRect(col + 1, row + 1)).value(0), "Item02");
        if (c.titleOffset) {
            // The last text drawn in the title cell is the caption; its font size must be the
            // title font's.
            const auto title = LastTextIn(drawn, grid->CellRect(col + 1, 0));
            ASSERT_TRUE(title);
            EXPECT_EQ(title->text, "Name");
            EXPECT_EQ(title->fontSize, grid->TitleFont()->Size());
        }
    }
}

TEST(DBGridPaint, TheIndicatorShowsTheRecordsState) {
    DBGridForm f(10);
    // Multi-select is switched on so that the last case can mark records.
    f.grid->SetOptions(f.grid->Options() | dgMultiSelect);
    // The current record is the third, so in the first three cases only data row 2 shows an image.
    f.table.MoveBy(2);
    struct Case {
        const char* state;
        std::function<void()> make;
        QList<int> images; // per data row 0..3
    };
    // The cases run in order on one form, each starting from the state the previous one left
    // behind.
    const Case cases[] = {
        {"browse", [] {}, {-1, -1, iiBrowse, -1}},
        {"edit", [&] { f.table.Edit(); }, {-1, -1, iiEdit, -1}},
        {"insert", [&] { f.table.Insert(); }, {-1, -1, iiInsert, -1}},
        {"multi-selected",
         [&] {
             // This cancels the insert left by the previous case, marks record 1, then moves to
             // record 4 and marks it, so row 0 gets the plain selected image and row 3 the
             // selected-and-current one.
             f.table.Cancel();
             f.table.First();
             f.grid->SelectedRows()->SetCurrentRowSelected(true);
             f.table.MoveBy(3);
             f.grid->SelectedRows()->SetCurrentRowSelected(true);
         },
         {iiMultiSelected, -1, -1, iiMultiSelectedCurrent}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        c.make();
        // Data rows begin at grid row 1, below the title row.
        for (int row = 0; row < c.images.size(); ++row)
            EXPECT_EQ(IndicatorShown(f, row + 1), c.images[row]) << "row " << row;
    }
    // Without dgIndicator no image is drawn at all.
    f.grid->SetOptions(f.grid->Options() & ~TDBGridOptions(dgIndicator));
    for (const TCanvasRecord& r : f.Paint())
        EXPECT_NE(r.operation, TCanvasOperation::Draw);
}

TEST(DBGridPaint, DataCellsShowTheFieldInTheColumnsFontColourAndAlignment) {
    DBGridForm f(5);
    TDBGridColumns* columns = f.grid->Columns();
    // The font copies the grid font's name and height, so only its style and colour differ.
    TFont font;
    font.SetName(f.grid->Font()->Name());
    font.SetHeight(f.grid->Font()->Height());
    font.SetStyle(fsItalic);
    font.SetColor(clBlue);
    columns->Items(1)->SetFont(&font);
    columns->Items(1)->SetColor(clYellow);
    columns->Items(0)->SetAlignment(taCenter);
    f.grid->SetFocus();
    f.Key(Qt::Key_Right); // the current cell is Name of the first record

    const QList<TCanvasRecord> drawn = f.Paint();
    // Cell (2,2) is the Name column of the second record, painted with column 1's font and colour.
    const auto name = LastTextIn(drawn, f.grid->CellRect(2, 2));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text, "Item02");
    EXPECT_EQ(name->fontStyle, TFontStyles(fsItalic));
    EXPECT_EQ(name->fontColor, clBlue);
    EXPECT_EQ(name->brushColor, clYellow);
    // The current cell of the focused grid is highlighted.
    const auto current = LastTextIn(drawn, f.grid->CellRect(2, 1));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->brushColor, clHighlight);
    EXPECT_EQ(current->fontColor, clHighlightText);
    EXPECT_EQ(current->fontStyle, TFontStyles(fsItalic));

    // Price is right-aligned by its field: its text ends 3 pixels before
    // the cell's right edge; the centred Id lies about the middle.
    const QImage picture = f.Picture();
    const QRect price = f.grid->CellRect(3, 2);
    const auto [priceLeft, priceRight] = InkExtent(picture, price);
    // Expected ink: the right edge within 4 pixels of the cell's right edge, and the left edge
    // past the cell's midpoint.
    EXPECT_GE(priceRight, price.right() - 4);
    EXPECT_GT(priceLeft, price.left() + price.width() / 2);
    const QRect id = f.grid->CellRect(1, 2);
    const auto [idLeft, idRight] = InkExtent(picture, id);
    // The midpoint of the ink must lie within 2 pixels of the cell centre.
    EXPECT_LE(qAbs((idLeft + idRight) / 2 - id.center().x()), 2);
}

TEST(DBGridPaint, HighlightsFollowFocusSelectionAndRowSelect) {
    DBGridForm f(5);
    TestDBGrid* grid = f.grid;
    // Each call paints afresh and returns the brush of the last text in the cell, or clNone when
    // no text was drawn there.
    auto brushAt = [&](int col, int row) {
        const auto r = LastTextIn(f.Paint(), grid->CellRect(col, row));
        return r ? r->brushColor : clNone;
    };
    grid->SetFocus();
    // With the grid focused only the current cell (1,1) is highlighted, not its neighbour.
    EXPECT_EQ(brushAt(1, 1), clHighlight);
    EXPECT_EQ(brushAt(2, 1), clWindow);
    // Once focus moves away the highlight disappears until dgAlwaysShowSelection is set.
    f.after->SetFocus();
    EXPECT_EQ(brushAt(1, 1), clWindow);
    grid->SetOptions(grid->Options() | dgAlwaysShowSelection);
    EXPECT_EQ(brushAt(1, 1), clHighlight);
    // Row select highlights the whole current row, so column 3 of row 1 is highlighted but row 2
    // is not.
    grid->SetOptions(grid->Options() | dgRowSelect);
    EXPECT_FALSE(grid->Options().testFlag(dgEditing)); // nothing to edit in a selected row
    EXPECT_EQ(brushAt(3, 1), clHighlight);
    EXPECT_EQ(brushAt(3, 2), clWindow);
    // Multi-selected records are highlighted wherever the current one is.
    grid->SetOptions((grid->Options() & ~TDBGridOptions(dgRowSelect | dgAlwaysShowSelection)) |
                     dgMultiSelect);
    // Record 3 is marked and the first record is made current again; grid row 3 stays highlighted,
    // row 2 does not, and exactly one record is counted as selected.
    f.table.MoveBy(2);
    grid->SelectedRows()->SetCurrentRowSelected(true);
    f.table.First();
    EXPECT_EQ(brushAt(2, 3), clHighlight);
    EXPECT_EQ(brushAt(2, 2), clWindow);
    EXPECT_EQ(grid->SelectedRows()->Count(), 1);
}

TEST(DBGridPaint, DrawingEventsAndDefaultDrawing) {
    DBGridForm f(3);
    TestDBGrid* grid = f.grid;
    QStringList dataCells, columnCells;
    // DisplayText is read inside the handler, so the list shows which record was active for each
    // cell.
    grid->SetOnDrawDataCell([&](QObject* sender, const QRect&, TField* field, TGridDrawState) {
        EXPECT_EQ(sender, grid);
        dataCells << field->DisplayText();
    });
    grid->SetOnDrawColumnCell(
        [&](QObject*, const QRect& rect, int dataCol, TColumn* column, TGridDrawState) {
            // dataCol indexes Columns, so the column passed in must be the item at that index.
            EXPECT_EQ(column, grid->Columns()->Items(dataCol));
            EXPECT_FALSE(rect.isEmpty());
            columnCells << QString("%1:%2").arg(dataCol).arg(column->Field()->DisplayText());
        });
    f.Paint();
    // Each shown data cell once, its record active while it is drawn.
    EXPECT_EQ(dataCells,
              QStringList({"1", "Item01", "1.5", "2", "Item02", "3", "3", "Item03", "4.5"}));
    EXPECT_EQ(columnCells.size(), 9);
    // Entry 4 is the second row's middle column.
    EXPECT_EQ(columnCells[4], "1:Item02");
    // The current record is still the first.
    EXPECT_EQ(f.Name(), "Item01");

    // Customised columns raise only the column event.
    grid->Columns()->SetState(csCustomized);
    dataCells.clear();
    columnCells.clear();
    // With customised columns the data-cell event stays silent, while the column event still fires
    // once per cell.
    f.Paint();
    EXPECT_TRUE(dataCells.isEmpty());
    EXPECT_EQ(columnCells.size(), 9);

    // Without default drawing the cells are the events' alone.
    grid->SetDefaultDrawing(false);
    const QList<TCanvasRecord> drawn = f.Paint();
    // With default drawing off, data cells get no text from the grid, but title cells are still
    // drawn.
    EXPECT_TRUE(TextsIn(drawn, grid->CellRect(2, 2)).isEmpty());
    EXPECT_EQ(TextsIn(drawn, grid->CellRect(2, 0)), QStringList({"Name"}));
}

TEST(DBGridPaint, RowsWithoutRecordsAndAClosedDatasetPaintEmpty) {
    // Two records in a 300 by 200 grid leave room for more buffered rows than records.
    DBGridForm f(2, {300, 200});
    TestDBGrid* grid = f.grid;
    // Two records: two data rows; the rest of the grid is background.
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_GT(grid->DataLink()->BufferCount(), 2);
    EXPECT_EQ(grid->VertScrollBar()->isVisible(), false);
    f.table.Close();
    // When closed, the grid keeps a title row plus a single data row.
    EXPECT_EQ(grid->RowCount(), 2);
    const QList<TCanvasRecord> drawn = f.Paint();
    // That remaining data row must not show the first record's Id.
    EXPECT_FALSE(TextsIn(drawn, grid->CellRect(1, 1)).contains("1"));
    f.table.Open();
    f.table.EmptyDataSet();
    // An open but empty table also gives two rows, with no text in the first data cell.
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_TRUE(TextsIn(f.Paint(), grid->CellRect(1, 1)).isEmpty());
}
