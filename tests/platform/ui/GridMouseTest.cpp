// The mouse: selecting cells and ranges, sizing and moving columns and
// rows, and a second press that edits.
#include "tests/platform/ui/GridFixture.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

// Each case presses at the centre of one cell, passes the midpoint and releases at another. A
// press on a fixed cell or on a cell selectCell refuses leaves the current cell at its starting
// {1, 1}; with goRowSelect the selection covers data columns 1 to 4 of the pressed row.
TEST(GridMouse, PressesSelectCellsAndDragsRanges) {
    struct Case {
        const char* name;
        TGridOptions options;
        TGridCoord from;
        TGridCoord to;  // where the mouse is released
        TGridCoord end; // the current cell then
        TGridRect selection;
        // Runs after the options are set and before the press.
        std::function<void(TextGrid*)> setUp = nullptr;
    };
    const Case cases[] = {
        {"a click", DefaultGridOptions, {3, 2}, {3, 2}, {3, 2}, {3, 2, 3, 2}},
        {"a drag", DefaultGridOptions, {1, 1}, {3, 3}, {3, 3}, {1, 1, 3, 3}},
        {"a drag backwards", DefaultGridOptions, {3, 3}, {2, 1}, {2, 1}, {2, 1, 3, 3}},
        {"a drag without range select",
         TGridOptions(goFixedVertLine | goFixedHorzLine),
         {1, 1},
         {3, 3},
         {1, 1},
         {1, 1, 1, 1}},
        {"a fixed cell", DefaultGridOptions, {0, 2}, {0, 2}, {1, 1}, {1, 1, 1, 1}},
        {"a refused cell",
         DefaultGridOptions,
         {2, 2},
         {2, 2},
         {1, 1},
         {1, 1, 1, 1},
         [](TextGrid* g) { g->selectCell = [](int col, int) { return col != 2; }; }},
        {"row select", DefaultGridOptions | goRowSelect, {2, 3}, {2, 3}, {2, 3}, {1, 3, 4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridForm f;
        TextGrid* g = f.grid;
        g->SetScrollBars(ssNone);
        g->SetOptions(c.options);
        if (c.setUp) c.setUp(g);
        const QPoint from = f.CellCenter(c.from.X, c.from.Y);
        const QPoint to = f.CellCenter(c.to.X, c.to.Y);
        // The midpoint gives the grid a move between press and release, as a real drag would.
        f.Drag(from, {(from + to) / 2, to});
        EXPECT_EQ((TGridCoord{g->Col(), g->Row()}), c.end);
        EXPECT_EQ(g->Selection(), c.selection);
        // Every case must end with the grid back in its normal state after release.
        EXPECT_EQ(g->GridState(), gsNormal);
    }
}

TEST(GridMouse, DraggingAColumnBorderInTheTitleSizesTheColumn) {
    GridForm f;
    TextGrid* g = f.grid;
    g->SetScrollBars(ssNone);
    // CellRect's right() is the cell's last pixel, so one past it is the grid line between columns
    // 1 and 2.
    const int border = g->CellRect(1, 0).right() + 1; // the line after column 1
    const int y = g->CellRect(1, 0).center().y();

    // Without goColSizing the press selects nothing and sizes nothing.
    f.Drag({border, y}, {{border + 20, y}});
    // 64 is the default column width, left untouched.
    EXPECT_EQ(g->ColWidths(1), 64);

    g->SetOptions(g->Options() | goColSizing);
    // One pixel left of the line, inside column 1, still shows the sizing cursor, so the sizing
    // zone takes in pixels on both sides of the line.
    QTest::mouseMove(g, {border - 1, y});
    EXPECT_EQ(g->cursor().shape(), Qt::SplitHCursor);
    // Only the title row offers sizing.
    QTest::mouseMove(g, g->CellRect(1, 1).center()); // a data row sizes nothing
    EXPECT_EQ(g->cursor().shape(), Qt::ArrowCursor);

    QTest::mousePress(g, Qt::LeftButton, {}, {border + 1, y});
    EXPECT_EQ(g->GridState(), gsColSizing);
    QTest::mouseMove(g, {border + 10, y});
    QTest::mouseMove(g, {border + 21, y});
    // 84 is the default 64 plus the 20 pixels the mouse went from border + 1 to border + 21.
    EXPECT_EQ(g->ColWidths(1), 84); // follows the mouse
    EXPECT_TRUE(g->log.isEmpty());  // told once, at the end
    QTest::mouseRelease(g, Qt::LeftButton, {}, {border + 21, y});
    EXPECT_EQ(g->GridState(), gsNormal);
    EXPECT_EQ(g->ColWidths(1), 84);
    EXPECT_EQ(g->log, QStringList{"widths"});
    // Column 2 now starts after the widened column 1 and its 1-pixel line.
    EXPECT_EQ(g->CellRect(2, 0).left(), g->CellRect(1, 0).right() + 2);
    // Sizing leaves the current cell at {1, 1}.
    EXPECT_EQ((TGridCoord{g->Col(), g->Row()}), (TGridCoord{1, 1}));

    // Rows size the same way in the fixed column.
    g->SetOptions(g->Options() | goRowSizing);
    // The line below row 2, in the fixed column, where row sizing works.
    const int rowBorder = g->CellRect(0, 2).bottom() + 1;
    const int x = g->CellRect(0, 2).center().x();
    f.Drag({x, rowBorder}, {{x, rowBorder - 10}});
    // Dragging the line up 10 pixels takes the default 24 down to 14.
    EXPECT_EQ(g->RowHeights(2), 14);
    EXPECT_EQ(g->log.last(), "heights");
}

// Columns 1 to 3 get widths 10, 20 and 30 and column 4 keeps 64. Moving column 1 to 3 shifts 2 and
// 3 left, giving 20, 30, 10, 64; moving 3 to 1 shifts 1 and 2 right, giving 30, 10, 20, 64. The
// current column 1 goes with the moved column to 3, or is pushed to 2.
TEST(GridMouse, DraggingATitleMovesItsColumn) {
    struct Drag {
        int from, to;
        QList<int> widths; // of columns 1 to 4 afterwards
        int currentCol;
    };
    for (const Drag& d : {Drag{1, 3, {20, 30, 10, 64}, 3}, Drag{3, 1, {30, 10, 20, 64}, 2}}) {
        SCOPED_TRACE(testing::Message() << d.from << "->" << d.to);
        GridForm f;
        TextGrid* g = f.grid;
        g->SetScrollBars(ssNone);
        g->SetOptions(g->Options() | goColMoving);
        for (int col = 1; col <= 3; ++col)
            g->SetColWidths(col, col * 10);
        // Clearing the moved column's stop lets the test find that stop at the destination
        // afterwards.
        g->SetTabStops(d.from, false);
        g->FocusCell(1, 2, true);
        // Cleared so the log holds only what the move reports.
        g->log.clear();

        const QPoint from = f.CellCenter(d.from, 0);
        const QPoint to = f.CellCenter(d.to, 0);
        QTest::mousePress(g, Qt::LeftButton, {}, from);
        // A press on a title cell with goColMoving enters the moving state at once.
        EXPECT_EQ(g->GridState(), gsColMoving);
        QTest::mouseMove(g, to);
        QTest::mouseRelease(g, Qt::LeftButton, {}, to);

        EXPECT_EQ(g->log, QStringList{QString("column %1->%2").arg(d.from).arg(d.to)});
        QList<int> widths;
        for (int col = 1; col <= 4; ++col)
            widths << g->ColWidths(col);
        EXPECT_EQ(widths, d.widths);
        EXPECT_FALSE(g->TabStops(d.to)); // the stop went along
        EXPECT_EQ(g->Col(), d.currentCol);
        EXPECT_EQ(g->GridState(), gsNormal);
    }
}

// Row 1 gets height 30 and the current cell; after moving it to row 3 the height and the current
// row are found at row 3, and row 1 holds a row of the default 24.
TEST(GridMouse, DraggingAFixedRowCellMovesItsRow) {
    GridForm f;
    TextGrid* g = f.grid;
    g->SetScrollBars(ssNone);
    g->SetOptions(g->Options() | goRowMoving);
    g->SetRowHeights(1, 30);
    g->FocusCell(2, 1, true);
    g->log.clear();
    f.Drag(f.CellCenter(0, 1), {f.CellCenter(0, 2), f.CellCenter(0, 3)});
    EXPECT_EQ(g->log, QStringList{"row 1->3"});
    EXPECT_EQ(g->RowHeights(3), 30);
    EXPECT_EQ(g->RowHeights(1), 24);
    EXPECT_EQ(g->Row(), 3); // the current row went along
}

// Begin refuses any drag of column 4, Check refuses column 3 as a destination, and End clamps the
// destination to at most 2 and refuses a drop where it started.
TEST(GridMouse, ASubclassDecidesWhereAColumnMayGo) {
    class PickyGrid : public TextGrid {
    public:
        using TextGrid::TextGrid;
        bool BeginColumnDrag(int& origin, int&, const QPoint&) override { return origin != 4; }
        // A refused destination leaves the last accepted one in place, so a drag through 4 then 3
        // ends with destination 4.
        bool CheckColumnDrag(int&, int& destination, const QPoint&) override {
            return destination != 3;
        }
        bool EndColumnDrag(int& origin, int& destination, const QPoint&) override {
            // The clamp in the second drag turns destination 4 into 2, which is what the log
            // reports.
            destination = std::min(destination, 2);
            return origin != destination;
        }
    };
    GridForm f;
    // The subclassed grid takes the fixture grid's place and a 300 by 150 size.
    auto* g = new PickyGrid(nullptr, &f.form);
    g->SetBounds(f.grid->geometry().x(), f.grid->geometry().y(), 300, 150);
    delete f.grid;
    g->SetScrollBars(ssNone);
    g->SetOptions(g->Options() | goColMoving);
    g->show();
    // Presses on one title cell, moves through the given title cells, releases on the last, and
    // returns only that drag's log.
    auto drag = [&](int from, QList<int> through) {
        g->log.clear();
        QTest::mousePress(g, Qt::LeftButton, {}, g->CellRect(from, 0).center());
        for (int col : through)
            QTest::mouseMove(g, g->CellRect(col, 0).center());
        QTest::mouseRelease(g, Qt::LeftButton, {}, g->CellRect(through.last(), 0).center());
        return g->log;
    };
    EXPECT_EQ(drag(4, {1}), QStringList{});                 // refused at the start
    EXPECT_EQ(drag(1, {4, 3}), QStringList{"column 1->2"}); // 3 refused, 4 made 2
    EXPECT_EQ(drag(2, {2}), QStringList{});                 // nowhere to go
}

TEST(GridMouse, ASecondPressOnTheCurrentCellEdits) {
    GridForm f;
    TextGrid* g = f.grid;
    g->SetOptions(g->Options() | goEditing);
    // The first press on an unfocused grid only focuses it.
    f.after->SetFocus();
    f.Click(f.CellCenter(1, 1));
    EXPECT_TRUE(g->Focused());
    EXPECT_FALSE(g->EditorMode());
    // A press moving to another cell does not edit.
    f.Click(f.CellCenter(2, 1));
    EXPECT_FALSE(g->EditorMode());
    // A press on the cell that is already current opens the editor.
    f.Click(f.CellCenter(2, 1));
    EXPECT_TRUE(g->EditorMode());
    EXPECT_TRUE(g->InplaceEditor()->Focused());
    // The editor covers exactly the current cell.
    EXPECT_EQ(g->InplaceEditor()->geometry(), g->CellRect(2, 1));
}

// 120 units are one notch, which scrolls wheelScrollLines rows; two halves of 60 add up to one
// notch, and +240 scrolls two notches back from 1 + 2 * lines to row 1.
TEST(GridMouse, TheWheelScrollsRows) {
    GridForm f;
    TextGrid* g = f.grid;
    g->SetRowCount(40);
    const QPoint at = f.CellCenter(1, 1);
    auto wheel = [&](int delta) {
        // The delta is vertical only; negative values scroll down.
        QWheelEvent event(at, g->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(g, &event);
    };
    // Read from the application so the test holds for any platform setting.
    const int lines = QApplication::wheelScrollLines();
    wheel(-120);
    EXPECT_EQ(g->TopRow(), 1 + lines);
    wheel(-60);
    EXPECT_EQ(g->TopRow(), 1 + lines); // half a notch waits for the other half
    wheel(-60);
    EXPECT_EQ(g->TopRow(), 1 + 2 * lines);
    wheel(240);
    EXPECT_EQ(g->TopRow(), 1);
    EXPECT_EQ(g->Row(), 1); // the current cell stays where it is
}
