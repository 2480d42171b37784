// What the grid paints: cells with their rects and states, fixed edges,
// lines, the area beyond the cells, the focus frame and the border.
#include "tests/platform/ui/GridFixture.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// Keeps the matching records in their painted order.
QList<TCanvasRecord> OfKind(const QList<TCanvasRecord>& records, TCanvasOperation kind) {
    QList<TCanvasRecord> found;
    for (const TCanvasRecord& r : records)
        if (r.operation == kind) found << r;
    return found;
}

// The rects of every rect fill in the given brush colour, in painted order.
QList<QRect> FillsIn(const QList<TCanvasRecord>& records, TColor color) {
    QList<QRect> rects;
    for (const TCanvasRecord& r : OfKind(records, TCanvasOperation::FillRect))
        if (r.brushColor == color) rects << r.rect;
    return rects;
}

} // namespace

// The default grid shows columns 0 to 4 and rows 0 to 4, with column 0 and row 0 fixed. A selected
// data cell is highlighted unless it is the focused current cell, which keeps window colours
// unless goDrawFocusSelected or goRowSelect is set.
TEST(GridPaint, EveryShownCellOnceWithItsRectStateAndColours) {
    struct Case {
        const char* name;
        bool focused;
        TGridOptions extra;
        TGridRect selection;
    };
    const Case cases[] = {
        {"focused", true, {}, {2, 1, 2, 1}},
        {"not focused", false, {}, {2, 1, 2, 1}},
        {"range", true, {}, {1, 1, 2, 3}},
        {"focus drawn selected", true, goDrawFocusSelected, {1, 1, 2, 3}},
        {"row select", true, goRowSelect, {2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridForm f;
        TextGrid* g = f.grid;
        g->SetScrollBars(ssNone);
        g->SetOptions(g->Options() | c.extra);
        g->SetSelection(c.selection);
        // Moving the focus to the edit after the grid gives the unfocused case.
        if (!c.focused) f.after->SetFocus();
        const QList<TCanvasRecord> records = f.Paint();

        // Rows from the top, each from the left: 5 x 5, the last column cut.
        ASSERT_EQ(g->drawn.size(), 25);
        // Read back from the grid, because with goRowSelect it widens the one-cell selection to
        // the whole row.
        const TGridRect sel = g->Selection();
        const QList<TCanvasRecord> texts = OfKind(records, TCanvasOperation::TextRect);
        ASSERT_EQ(texts.size(), 25);
        for (int i = 0; i < 25; ++i) {
            const auto& d = g->drawn[i];
            const int col = i % 5, row = i / 5;
            // Names the failing cell by the text the test grid draws in it.
            SCOPED_TRACE(qPrintable(TextGrid::Key(col, row)));
            EXPECT_EQ(d.col, col);
            EXPECT_EQ(d.row, row);
            EXPECT_EQ(d.rect, g->CellRect(col, row));
            const bool fixed = col == 0 || row == 0;
            const bool selected = !fixed && sel.Contains(col, row);
            const bool focusedCell = c.focused && col == g->Col() && row == g->Row();
            TGridDrawState state;
            if (fixed) state |= gdFixed;
            if (selected) state |= gdSelected;
            if (focusedCell) state |= gdFocused;
            EXPECT_EQ(d.state, state);
            // Any extra option in these cases is goDrawFocusSelected or goRowSelect, which both
            // paint the focused cell highlighted.
            const bool highlighted = selected && (!focusedCell || c.extra != TGridOptions());
            EXPECT_EQ(d.brush, fixed ? clBtnFace : highlighted ? clHighlight : clWindow);
            EXPECT_EQ(texts[i].text, TextGrid::Key(col, row));
            EXPECT_EQ(texts[i].rect, d.rect);
            EXPECT_EQ(texts[i].fontColor, highlighted ? clHighlightText : clWindowText);
        }

        // The focus frame around the current cell (its row with goRowSelect)
        // while the grid has the focus.
        const QList<TCanvasRecord> frames = OfKind(records, TCanvasOperation::FocusRect);
        if (!c.focused) {
            EXPECT_TRUE(frames.isEmpty());
        } else {
            ASSERT_EQ(frames.size(), 1);
            const QRect current = g->CellRect(g->Col(), g->Row());
            // With goRowSelect the frame starts at x 66, after the 1-pixel border, the 64-pixel
            // fixed column and its line, and is 233 wide, reaching x 298, the client area's right
            // edge.
            EXPECT_EQ(frames[0].rect, c.extra == TGridOptions(goRowSelect)
                                          ? QRect(66, current.top(), 233, 24)
                                          : current);
        }
    }
}

// A million rows with the top at row 500000 must still paint only the rows on screen, each in its
// 3 columns.
TEST(GridPaint, OnlyTheShownRowsOfALongGrid) {
    GridForm f;
    TextGrid* g = f.grid;
    g->SetRowCount(1000000);
    g->SetColCount(3);
    g->SetTopRow(500000);
    f.Paint();
    QList<int> rows;
    for (const auto& d : g->drawn)
        if (!rows.contains(d.row)) rows << d.row;
    // The title, then the rows from TopRow down to the one cut at the bottom.
    const int bar = g->HorzScrollBar()->isVisible() ? g->HorzScrollBar()->height() : 0;
    // The title row with its line takes 25 pixels and each data row 25 more; adding 24 counts a
    // row cut at the bottom, e.g. (148 - 25 + 24) / 25 = 5 with no bar.
    const int shown = (148 - bar - 25 + 24) / 25;
    QList<int> expected{0};
    for (int r = 500000; r < 500000 + shown; ++r)
        expected << r;
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(g->drawn.size(), 3 * expected.size());
}

// With 3 columns and 3 rows of 64 by 24 cells, each step is a cell plus its line, so a width of 2
// shifts every later line by 2 per step. Fixed lines use the button shadow colour and data lines
// silver.
TEST(GridPaint, LinesInTheirColoursAndWidthsThenTheEmptyArea) {
    for (int width : {1, 2}) {
        SCOPED_TRACE(width);
        GridForm f;
        TextGrid* g = f.grid;
        g->SetScrollBars(ssNone);
        g->SetGridLineWidth(width);
        g->SetColCount(3);
        g->SetRowCount(3);
        const QList<TCanvasRecord> records = f.Paint();
        // The grid starts at x 1 and y 1, inside the 1-pixel border.
        const int step = 64 + width, rowStep = 24 + width;
        const int gridWidth = 3 * step, gridHeight = 3 * rowStep;

        // Fixed lines: after the fixed column all the way down, after the
        // title row all the way across, and the data lines' parts in the
        // title row and the fixed column.
        QList<QRect> fixedLines{
            {1 + 64, 1, width, rowStep},        {1 + 64, 1 + rowStep, width, gridHeight - rowStep},
            {1 + step + 64, 1, width, rowStep}, {1 + 2 * step + 64, 1, width, rowStep},
            {1, 1 + 24, step, width},           {1 + step, 1 + 24, gridWidth - step, width},
            {1, 1 + rowStep + 24, step, width}, {1, 1 + 2 * rowStep + 24, step, width},
        };
        // Data lines start below the title row's line and right of the fixed column's line.
        QList<QRect> dataLines{
            {1 + step + 64, 1 + rowStep, width, gridHeight - rowStep},
            {1 + 2 * step + 64, 1 + rowStep, width, gridHeight - rowStep},
            {1 + step, 1 + rowStep + 24, gridWidth - step, width},
            {1 + step, 1 + 2 * rowStep + 24, gridWidth - step, width},
        };
        // Sorted by x, y and width, so the comparison ignores the order the lines were drawn in.
        auto sorted = [](QList<QRect> rects) {
            std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
                return std::make_tuple(a.x(), a.y(), a.width()) <
                       std::make_tuple(b.x(), b.y(), b.width());
            });
            return rects;
        };
        EXPECT_EQ(sorted(FillsIn(records, clBtnShadow)), sorted(fixedLines));
        EXPECT_EQ(sorted(FillsIn(records, clSilver)), sorted(dataLines));

        // The window colour right of and below the last cells; the cells
        // themselves are not filled by the test grid.
        EXPECT_EQ(FillsIn(records, clWindow),
                  (QList<QRect>{{1 + gridWidth, 1, 298 - gridWidth, 148},
                                {1, 1 + gridHeight, gridWidth, 148 - gridHeight}}));
        // The border last.
        const QList<TCanvasRecord> frames = OfKind(records, TCanvasOperation::FrameRect);
        // The border is a single frame around the whole 300 by 150 widget.
        ASSERT_EQ(frames.size(), 1);
        EXPECT_EQ(frames[0].rect, QRect(0, 0, 300, 150));
        EXPECT_EQ(frames[0].brushColor, clBtnShadow);
        // Last, so no cell or line paints over the border.
        EXPECT_EQ(records.last().operation, TCanvasOperation::FrameRect);
    }
}

// Raised edges appear only with SetFixedEdges(true) and both fixed line options; dropping
// goFixedHorzLine removes them.
TEST(GridPaint, FixedCellsGetRaisedEdgesUnlessASubclassDrawsThem) {
    struct Case {
        const char* name;
        bool edges;
        TGridOptions options;
        bool expected;
    };
    const Case cases[] = {
        {"both fixed lines", true, DefaultGridOptions, true},
        {"turned off", false, DefaultGridOptions, false},
        {"one fixed line", true, TGridOptions(goFixedVertLine | goVertLine | goHorzLine), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridForm f;
        TextGrid* g = f.grid;
        g->SetScrollBars(ssNone);
        g->SetColCount(2);
        g->SetRowCount(2);
        g->SetOptions(c.options);
        g->SetFixedEdges(c.edges);
        const QList<TCanvasRecord> records = f.Paint();
        const QList<TCanvasRecord> edges = OfKind(records, TCanvasOperation::Edge);
        if (!c.expected) {
            EXPECT_TRUE(edges.isEmpty());
            continue;
        }
        // Three fixed cells, each bottom-right then top-left, right after
        // the cell's own painting.
        ASSERT_EQ(edges.size(), 6);
        // A 2 by 2 grid has three fixed cells, listed in painting order: row 0 left to right, then
        // row 1.
        const QList<TGridCoord> fixed{{0, 0}, {1, 0}, {0, 1}};
        for (int i = 0; i < 3; ++i) {
            const QRect cell = g->CellRect(fixed[i].X, fixed[i].Y);
            EXPECT_EQ(edges[2 * i].rect, cell);
            EXPECT_EQ(edges[2 * i].frameState, int(edRaisedInner));
            EXPECT_EQ(edges[2 * i].edgeSides, int(esBottomRight));
            EXPECT_EQ(edges[2 * i + 1].rect, cell);
            EXPECT_EQ(edges[2 * i + 1].edgeSides, int(esTopLeft));
            // Finds the fixed cell's text to check that its edges come right after it.
            const auto text =
                std::find_if(records.begin(), records.end(), [&](const TCanvasRecord& r) {
                    return r.operation == TCanvasOperation::TextRect && r.rect == cell;
                });
            ASSERT_NE(text, records.end());
            EXPECT_EQ((text + 1)->operation, TCanvasOperation::Edge);
        }
    }
}

// With the frame turned off nothing is drawn for it, so a subclass can draw its own.
TEST(GridPaint, FocusFrameCanBeLeftToASubclass) {
    GridForm f;
    f.grid->SetFocusFrame(false);
    EXPECT_TRUE(OfKind(f.Paint(), TCanvasOperation::FocusRect).isEmpty());
    f.grid->SetFocusFrame(true);
    EXPECT_EQ(OfKind(f.Paint(), TCanvasOperation::FocusRect).size(), 1);
}
