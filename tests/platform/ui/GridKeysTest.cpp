// Keys moving the current cell and the selection, and Tab leaving the grid.
#include "platform/ui/Buttons.h"
#include "tests/platform/ui/GridFixture.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// One table row: the start cell, the key and its modifiers, options ORed into the grid's own, the
// expected current cell and selection, whether focus leaves the grid, and an optional step to
// change the grid before the key.
struct KeyCase {
    const char* name;
    TGridCoord start;
    int key;
    Qt::KeyboardModifiers modifiers;
    TGridOptions extra;
    TGridCoord end;
    TGridRect selection; // {} : just the end cell
    // When true the grid must lose the focus and the form's edit after it must gain it; the
    // expected cell is then the start cell unchanged.
    bool leavesGrid = false;
    // Runs after the extra options are set and before the start cell is focused, so it can clear
    // options, tab stops or install a selectCell refusal.
    std::function<void(TextGrid*)> setUp = nullptr;
};

} // namespace

// A 6 x 20 grid whose 148-pixel area shows the title and 4 whole rows.
TEST(GridKeys, KeysMoveTheCurrentCell) {
    // Page keys move by the 4 whole rows shown: page down from row 2 reaches row 6 and page up
    // from row 9 reaches row 5, while page up from row 2 stops at row 1. With goRowSelect the
    // selection covers data columns 1 to 5 of the new row. Tab from column 5 wraps to column 1 of
    // the next row, and Backtab from column 1 wraps back to column 5 of the row above.
    const KeyCase cases[] = {
        {"down", {1, 1}, Qt::Key_Down, {}, {}, {1, 2}, {}},
        {"up at the top", {1, 1}, Qt::Key_Up, {}, {}, {1, 1}, {}},
        {"right", {1, 1}, Qt::Key_Right, {}, {}, {2, 1}, {}},
        {"left at the fixed column", {1, 3}, Qt::Key_Left, {}, {}, {1, 3}, {}},
        {"down at the bottom", {2, 19}, Qt::Key_Down, {}, {}, {2, 19}, {}},
        {"home", {4, 3}, Qt::Key_Home, {}, {}, {1, 3}, {}},
        {"end", {2, 3}, Qt::Key_End, {}, {}, {5, 3}, {}},
        {"ctrl home", {4, 7}, Qt::Key_Home, Qt::ControlModifier, {}, {1, 1}, {}},
        {"ctrl end", {2, 3}, Qt::Key_End, Qt::ControlModifier, {}, {5, 19}, {}},
        {"page down", {1, 2}, Qt::Key_PageDown, {}, {}, {1, 6}, {}},
        {"page up", {3, 9}, Qt::Key_PageUp, {}, {}, {3, 5}, {}},
        {"page up at the top", {3, 2}, Qt::Key_PageUp, {}, {}, {3, 1}, {}},
        {"shift down selects", {2, 2}, Qt::Key_Down, Qt::ShiftModifier, {}, {2, 3}, {2, 2, 2, 3}},
        {"shift ctrl end selects",
         {2, 2},
         Qt::Key_End,
         Qt::ShiftModifier | Qt::ControlModifier,
         {},
         {5, 19},
         {2, 2, 5, 19}},
        {"shift without range select",
         {2, 2},
         Qt::Key_Down,
         Qt::ShiftModifier,
         {},
         {2, 3},
         {},
         false,
         [](TextGrid* g) { g->SetOptions(g->Options() & ~TGridOptions(goRangeSelect)); }},
        {"row select moves rows", {1, 4}, Qt::Key_Down, {}, goRowSelect, {1, 5}, {1, 5, 5, 5}},
        {"tab", {1, 1}, Qt::Key_Tab, {}, goTabs, {2, 1}, {}},
        {"tab wraps to the next row", {5, 1}, Qt::Key_Tab, {}, goTabs, {1, 2}, {}},
        {"shift tab wraps back", {1, 2}, Qt::Key_Backtab, Qt::ShiftModifier, goTabs, {5, 1}, {}},
        {"tab skips columns without a stop",
         {1, 1},
         Qt::Key_Tab,
         {},
         goTabs,
         {4, 1},
         {},
         false,
         [](TextGrid* g) {
             // With no stops at columns 2 and 3, Tab from column 1 lands on column 4.
             g->SetTabStops(2, false);
             g->SetTabStops(3, false);
         }},
        {"tab past the stops wraps",
         {4, 1},
         Qt::Key_Tab,
         {},
         goTabs,
         {2, 2},
         {},
         false,
         [](TextGrid* g) {
             // Tab from column 4 passes stopless column 5, wraps to row 2, passes stopless column
             // 1 and lands on {2, 2}.
             g->SetTabStops(1, false);
             g->SetTabStops(5, false);
         }},
        {"tab at the last cell leaves", {5, 19}, Qt::Key_Tab, {}, goTabs, {5, 19}, {}, true},
        {"shift tab at the first cell leaves",
         {1, 1},
         Qt::Key_Backtab,
         Qt::ShiftModifier,
         goTabs,
         {1, 1},
         {},
         true},
        {"tab without goTabs leaves", {1, 1}, Qt::Key_Tab, {}, {}, {1, 1}, {}, true},
        {"a refused cell",
         {1, 1},
         Qt::Key_Down,
         {},
         {},
         {1, 1},
         {},
         false,
         [](TextGrid* g) { g->selectCell = [](int, int row) { return row != 2; }; }},
    };
    // A fresh form for each case, so no focus, options or scroll position carries from one case
    // into the next.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        GridForm f;
        TextGrid* g = f.grid;
        g->SetColCount(6);
        g->SetRowCount(20);
        // Without scroll bars the whole 148-pixel area holds rows, which is what makes a page 4
        // rows.
        g->SetScrollBars(ssNone);
        // ORed in, so the grid's default options such as goRangeSelect stay unless setUp removes
        // them.
        g->SetOptions(g->Options() | c.extra);
        if (c.setUp) c.setUp(g);
        g->FocusCell(c.start.X, c.start.Y, true);
        f.Key(c.key, c.modifiers);
        EXPECT_EQ((TGridCoord{g->Col(), g->Row()}), c.end);
        // An empty table selection means a one-cell selection at the end cell, e.g. end {1, 2}
        // expects {1, 2, 1, 2}.
        const TGridRect expected = c.selection == TGridRect{}
                                       ? TGridRect{c.end.X, c.end.Y, c.end.X, c.end.Y}
                                       : c.selection;
        EXPECT_EQ(g->Selection(), expected);
        EXPECT_EQ(g->Focused(), !c.leavesGrid);
        // The edit after the grid is also the one before it.
        if (c.leavesGrid) {
            EXPECT_TRUE(f.after->Focused());
        }
        // The current cell is always shown whole.
        const QRect cell = g->CellRect(g->Col(), g->Row());
        // A current cell cut by the grid's edge would give a rect smaller than the full 64 by 24.
        EXPECT_EQ(cell.size(), QSize(64, 24));
    }
}

// Page keys scroll the top row by a page and keep the current row at the same distance below it:
// top 5 with row 6 becomes top 9 with row 10, and page up returns both.
TEST(GridKeys, PagesScrollTheRowsAlong) {
    GridForm f;
    TextGrid* g = f.grid;
    g->SetRowCount(20);
    g->SetScrollBars(ssNone);
    // Asserted because every number below assumes a 4-row page.
    ASSERT_EQ(g->VisibleRowCount(), 4);
    f.Key(Qt::Key_PageDown);
    EXPECT_EQ(g->TopRow(), 5);
    EXPECT_EQ(g->Row(), 5);
    f.Key(Qt::Key_Down);
    f.Key(Qt::Key_PageDown);
    EXPECT_EQ(g->TopRow(), 9);
    EXPECT_EQ(g->Row(), 10);
    f.Key(Qt::Key_PageUp);
    EXPECT_EQ(g->TopRow(), 5);
    EXPECT_EQ(g->Row(), 6);
}

// Without goEditing the grid passes both Enter and Escape on, so both buttons click; with
// goEditing Enter is kept to open the editor and Escape is kept only while the editor is open.
TEST(GridKeys, TheGridWantsItsKeysAndLeavesOthersToTheForm) {
    // Enter and Escape reach default and cancel buttons unless the grid
    // uses them: Enter while it can edit, Escape while it edits.
    GridForm f;
    TextGrid* g = f.grid;
    QStringList clicks;
    // The buttons are parented to the form, which owns them.
    auto* ok = new TButton(nullptr, &f.form);
    ok->SetDefault(true);
    ok->SetOnClick([&](QObject*) { clicks << "ok"; });
    auto* cancel = new TButton(nullptr, &f.form);
    cancel->SetCancel(true);
    cancel->SetOnClick([&](QObject*) { clicks << "cancel"; });
    f.Key(Qt::Key_Return);
    f.Key(Qt::Key_Escape);
    EXPECT_EQ(clicks, (QStringList{"ok", "cancel"}));

    clicks.clear();
    g->SetOptions(g->Options() | goEditing);
    f.Key(Qt::Key_Escape);
    EXPECT_EQ(clicks, QStringList{"cancel"});
    f.Key(Qt::Key_Return); // opens the editor
    EXPECT_TRUE(g->EditorMode());
    f.Key(Qt::Key_Escape); // closes it
    EXPECT_FALSE(g->EditorMode());
    EXPECT_EQ(clicks, QStringList{"cancel"});
}

// The key handler sees each key before the grid acts on it; 40, 39 and 38 are the virtual key
// codes of Down, Right and Up. Right is zeroed, so it neither moves nor clicks, and the second Up
// at row 1 logs its key but no click.
TEST(GridKeys, MovingRaisesClickAndKeysReachOnKeyDownFirst) {
    GridForm f;
    TextGrid* g = f.grid;
    QStringList log;
    g->SetOnClick([&](QObject*) { log << QString("click %1,%2").arg(g->Col()).arg(g->Row()); });
    g->SetOnKeyDown([&](QObject*, quint16& key, TShiftState) {
        log << QString("key %1").arg(key);
        if (key == VK_RIGHT) key = 0; // a handler can take a key away
    });
    f.Key(Qt::Key_Down);
    f.Key(Qt::Key_Right);
    f.Key(Qt::Key_Up);
    f.Key(Qt::Key_Up); // at the top: no move, no click
    EXPECT_EQ(log, (QStringList{"key 40", "click 1,2", "key 39", "key 38", "click 1,1", "key 38"}));
}
