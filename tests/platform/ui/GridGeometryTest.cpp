// Where the grid lays out its cells: rectangles, shown counts, hit-testing,
// and what sizes and counts do to the current cell.
#include "tests/platform/ui/GridFixture.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// A 300 x 150 grid with a one-pixel border and no scroll bars: cells are
// laid out in (1, 1, 298, 148).
struct GeometryCase {
    // One layout scenario: a setup applied to the grid, expected cell rectangles, shown counts and
    // grid extents.
    const char* name;
    std::function<void(TextGrid*)> setUp;
    // An empty QRect means the cell is scrolled out of view.
    QList<std::pair<TGridCoord, QRect>> cells; // an empty rect: not shown
    int visibleCols, visibleRows;
    int gridWidth, gridHeight;
    // False when the grid draws no lines between data cells. The hit-test on the line pixels after
    // a cell is then skipped.
    bool dataLines = true;
};

} // namespace

// Defaults are 64x24 cells with 1-pixel lines: column 1 starts at 1+64+1=66 and row 1 at 26.
// Column 4 starts at 1+4*65=261 and is clipped to 299-261=38. The height is 5 rows * 25 = 125,
// while the width, 325, is clipped to 298.
TEST(GridGeometry, CellRectsCountsAndExtents) {
    const GeometryCase cases[] = {
        {"defaults",
         [](TextGrid*) {},
         {{{0, 0}, {1, 1, 64, 24}},
          {{1, 0}, {66, 1, 64, 24}},
          {{1, 1}, {66, 26, 64, 24}},
          {{0, 3}, {1, 76, 64, 24}},
          {{4, 4}, {261, 101, 38, 24}}}, // clipped at the right
         3,
         4,
         298,
         125},
        {"sizes and wide lines",
         [](TextGrid* g) {
             // With 2-pixel lines, column 1 starts at 1+64+2=67 and column 2 at 67+30+2=99. Row 2
             // starts at 1+2*26=53. The width is 64*4+30+5*2=296, and the height is
             // 24*4+40+10=146.
             g->SetColWidths(1, 30);
             g->SetRowHeights(2, 40);
             g->SetGridLineWidth(2);
         },
         {{{0, 0}, {1, 1, 64, 24}},
          {{1, 2}, {67, 53, 30, 40}},
          {{2, 1}, {99, 27, 64, 24}},
          {{4, 4}, {231, 121, 64, 24}}},
         4,
         4,
         296,
         146},
        {"no data lines",
         [](TextGrid* g) { g->SetOptions(TGridOptions(goFixedVertLine | goFixedHorzLine)); },
         {{{1, 1}, {66, 26, 64, 24}}, {{2, 3}, {130, 74, 64, 24}}, {{4, 1}, {258, 26, 41, 24}}},
         3,
         4,
         298,
         121,
         false},
        {"scrolled",
         [](TextGrid* g) {
             // Fixed row and column stay put: row 3 follows row 0 at y 26, and column 2 follows
             // column 0 at x 66. Row 7 starts at 26+4*25=126 and is cut to 23. The width is
             // 65+3*65=260.
             g->SetRowCount(10);
             g->SetLeftCol(2);
             g->SetTopRow(3);
         },
         {{{0, 0}, {1, 1, 64, 24}},
          {{1, 0}, {}},
          {{1, 3}, {}},
          {{2, 2}, {}},
          {{0, 3}, {1, 26, 64, 24}},
          {{2, 3}, {66, 26, 64, 24}},
          {{4, 6}, {196, 101, 64, 24}},
          {{2, 7}, {66, 126, 64, 23}}, // the last row, cut at the bottom
          {{2, 8}, {}}},
         3,
         4,
         260,
         148},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        GridForm f;
        f.grid->SetScrollBars(ssNone);
        c.setUp(f.grid);
        EXPECT_EQ(f.grid->GetClientRect(), QRect(1, 1, 298, 148));
        for (const auto& [cell, rect] : c.cells)
            EXPECT_EQ(f.grid->CellRect(cell.X, cell.Y), rect) << cell.X << "," << cell.Y;
        EXPECT_EQ(f.grid->VisibleColCount(), c.visibleCols);
        EXPECT_EQ(f.grid->VisibleRowCount(), c.visibleRows);
        EXPECT_EQ(f.grid->GridWidth(), c.gridWidth);
        EXPECT_EQ(f.grid->GridHeight(), c.gridHeight);

        // Every shown cell is found again at its corners and on the lines
        // after it (where there are lines); the border and the area beyond the cells hit nothing.
        for (int col = 0; col < f.grid->ColCount(); ++col)
            for (int row = 0; row < f.grid->RowCount(); ++row) {
                const QRect r = f.grid->CellRect(col, row);
                if (r.isEmpty()) continue;
                const TGridCoord cell{col, row};
                for (QPoint p : {r.topLeft(), r.center(), r.bottomRight()})
                    EXPECT_EQ(f.grid->MouseCoord(p.x(), p.y()), cell) << col << "," << row;
                // The pixel diagonally after the cell's bottom-right corner lies on both of its
                // grid lines and should still hit the cell.
                const QPoint onLines = r.bottomRight() + QPoint(1, 1);
                // Points beyond the client rect's right or bottom edge at (298, 148) are skipped.
                if (c.dataLines && onLines.x() <= 298 && onLines.y() <= 148) {
                    EXPECT_EQ(f.grid->MouseCoord(onLines.x(), onLines.y()), cell)
                        << col << "," << row;
                }
            }
        // (0, 0) is on the border, and y 149 is the border's bottom row, below the client rect's y
        // range of 1 to 148.
        EXPECT_EQ(f.grid->MouseCoord(0, 0), (TGridCoord{-1, -1}));
        EXPECT_EQ(f.grid->MouseCoord(20, 149), (TGridCoord{-1, -1}));
        // The pixel just past the last column's line hits nothing when the cells end before the
        // client edge.
        if (c.gridWidth < 298) {
            EXPECT_EQ(f.grid->MouseCoord(1 + c.gridWidth, 10), (TGridCoord{-1, -1}));
        }
        if (c.gridHeight < 148) {
            EXPECT_EQ(f.grid->MouseCoord(10, 1 + c.gridHeight), (TGridCoord{-1, -1}));
        }
    }
}

TEST(GridGeometry, BorderAndScrollBarsNarrowTheClientRect) {
    GridForm f;
    // Enough rows and columns show both bars. The test takes the vertical bar's width for the
    // horizontal bar's height too.
    const int bar = f.grid->VertScrollBar()->width();
    f.grid->SetRowCount(30);
    f.grid->SetColCount(10);
    EXPECT_EQ(f.grid->GetClientRect(), QRect(1, 1, 298 - bar, 148 - bar));
    f.grid->SetBorderStyle(bsNone);
    // bsNone drops the 1-pixel border, so cells start at (0, 0).
    EXPECT_EQ(f.grid->GetClientRect(), QRect(0, 0, 300 - bar, 150 - bar));
    EXPECT_EQ(f.grid->CellRect(0, 0), QRect(0, 0, 64, 24));
    f.grid->SetScrollBars(ssVertical);
    EXPECT_EQ(f.grid->GetClientRect(), QRect(0, 0, 300 - bar, 150));
}

TEST(GridGeometry, ScrollingKeepsTheLastPageFull) {
    GridForm f;
    f.grid->SetScrollBars(ssNone);
    f.grid->SetRowCount(10);
    // Rows of 25 pixels in 148 below a title of 25: rows 6 to 9 end the grid.
    f.grid->SetTopRow(9);
    EXPECT_EQ(f.grid->TopRow(), 6);
    EXPECT_EQ(f.grid->log, QStringList{"topleft 1,6"});
    // The top row is clamped to the first scrollable row, 1.
    f.grid->SetTopRow(0); // fixed rows do not scroll
    EXPECT_EQ(f.grid->TopRow(), 1);
    // Growing the grid until everything fits brings the first row back.
    f.grid->SetTopRow(5);
    // At 400 pixels all 10 rows fit, so the top row resets to 1.
    f.grid->SetHeight(400);
    EXPECT_EQ(f.grid->TopRow(), 1);
    // Keeping the current cell in view scrolls as little as needed.
    f.grid->SetHeight(150);
    // Row 8 is brought to the bottom: top row 5 puts it at 26+3*25=101.
    f.grid->FocusCell(1, 8, true);
    EXPECT_EQ(f.grid->TopRow(), 5);
    EXPECT_EQ(f.grid->CellRect(1, 8), QRect(66, 101, 64, 24));
    // A row above the view becomes the new top row.
    f.grid->FocusCell(1, 3, true);
    EXPECT_EQ(f.grid->TopRow(), 3);
}

TEST(GridGeometry, CountsKeepTheCurrentCellAndFixedOnesInside) {
    GridForm f;
    f.grid->FocusCell(4, 4, true);
    // Shrinking the counts pulls the current cell in, from (4,4) to (2,1), the last column and row
    // left.
    f.grid->SetColCount(3);
    f.grid->SetRowCount(2);
    EXPECT_EQ(f.grid->Col(), 2);
    EXPECT_EQ(f.grid->Row(), 1);
    // A single column cannot be fixed, so FixedCols drops to 0 and the current column to 0.
    f.grid->SetColCount(1);
    EXPECT_EQ(f.grid->FixedCols(), 0);
    EXPECT_EQ(f.grid->Col(), 0);
    f.grid->SetColCount(4);
    // A re-added column gets the default width, 64.
    EXPECT_EQ(f.grid->ColWidths(3), 64);

    struct Bad {
        const char* name;
        std::function<void(TextGrid*)> call;
    };
    // Each call breaks a rule of the grid as it now stands (4 columns, 2 rows, row 0 fixed): fixed
    // counts must be below the count and not negative, at least one row must exist, and the
    // current row must be a data row inside the count. Column 4 does not exist.
    const Bad bad[] = {
        {"fixed columns", [](TextGrid* g) { g->SetFixedCols(4); }},
        {"fixed rows", [](TextGrid* g) { g->SetFixedRows(-1); }},
        {"no rows", [](TextGrid* g) { g->SetRowCount(0); }},
        {"fixed current", [](TextGrid* g) { g->SetRow(0); }},
        {"missing row", [](TextGrid* g) { g->SetRow(2); }},
        {"width", [](TextGrid* g) { g->SetColWidths(4, 10); }},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        const TGridCoord before{f.grid->Col(), f.grid->Row()};
        EXPECT_THROW(b.call(f.grid), EInvalidGridOperation);
        // A rejected call must leave the current cell where it was.
        EXPECT_EQ((TGridCoord{f.grid->Col(), f.grid->Row()}), before);
    }
    EXPECT_EQ(f.grid->ColCount(), 4);
    EXPECT_EQ(f.grid->RowCount(), 2);
}

TEST(GridGeometry, DefaultSizesResetEverySize) {
    GridForm f;
    f.grid->SetColWidths(2, 10);
    f.grid->SetRowHeights(3, 50);
    f.grid->log.clear();
    // Setting a default overwrites every size, the fixed row 0 and the custom ones alike, and logs
    // one change per dimension.
    f.grid->SetDefaultRowHeight(30);
    f.grid->SetDefaultColWidth(40);
    EXPECT_EQ(f.grid->RowHeights(3), 30);
    EXPECT_EQ(f.grid->RowHeights(0), 30);
    EXPECT_EQ(f.grid->ColWidths(2), 40);
    EXPECT_EQ(f.grid->log, (QStringList{"heights", "widths"}));
}

TEST(GridGeometry, DeletingAColumnOrRowTakesItsSizeAlong) {
    GridForm f;
    TextGrid* g = f.grid;
    for (int col = 1; col <= 4; ++col)
        g->SetColWidths(col, col * 10);
    g->SetTabStops(3, false);
    g->SetRowHeights(2, 40);
    g->FocusCell(4, 3, true);
    // Removing column 2 (width 20) shifts widths 30 and 40 down. The tab stop of column 3 moves to
    // column 2, and current column 4 becomes 3, so the same column stays current.
    g->DeleteColumn(2);
    EXPECT_EQ(g->ColCount(), 4);
    EXPECT_EQ((QList<int>{g->ColWidths(1), g->ColWidths(2), g->ColWidths(3)}),
              (QList<int>{10, 30, 40}));
    EXPECT_FALSE(g->TabStops(2));
    EXPECT_EQ(g->Col(), 3); // still on the column it was on
    // Row 2's custom height goes with it, leaving the default 24, and current row 3 becomes 2.
    g->DeleteRow(2);
    EXPECT_EQ(g->RowCount(), 4);
    EXPECT_EQ(g->RowHeights(2), 24);
    EXPECT_EQ(g->Row(), 2);
}
