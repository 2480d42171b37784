/*
 * Tests dragging entries in the dual-list dialog built by DualListDialog. The source list starts
 * with A to E and the target with X and Y. Each case selects rows, presses, moves over its own
 * list and then the other, and releases. Afterwards it checks the cursor shown over each list,
 * that dragging ended with no override cursor left, both lists' contents, that no entry has a
 * wrong object, and that no errors were collected. A second test checks the arrow buttons and the
 * selection after drops.
 */
#include "DualListFixture.h"
#include "platform/ui/Cursors.h"

using namespace nuv;
using namespace nuv::test;

namespace {

// Turns a cursor constant into its Qt shape, so it can be compared with the shape shown during the
// drag.
int Shape(int cursor) {
    return int(QtCursorShapeOf(cursor));
}

} // namespace

// Each drag presses on an entry (or below the entries, -1), passes over the
// empty part of its own list, then over the other list, and is released
// over the list and entry (-1: below the entries) the case names.
TEST(DualListDrag, DraggingMovesEntriesBetweenAndWithinTheListsWithTheRightCursor) {
    struct Case {
        const char* name;
        bool fromTarget;
        QList<int> selected; // clicked before the drag
        int pressed;
        bool dropOnOther;
        int dropRow;
        int cursorOverOwn, cursorOverOther;
        QString sourceAfter, targetAfter;
    };
    // From the cases: one entry shows crDrag over both lists. Several show crNoDrop over their own
    // list and crMultiDrag over the other, and nothing selected shows crNoDrop everywhere.
    // Pressing an unselected entry drags only that entry. A drop on the other list appends at its
    // end even on an entry, and several entries arrive in reverse order (B, D becomes D B; X, Y
    // becomes Y X). Within its own list a single entry moves to the row it is dropped on, or last
    // when dropped below the entries.
    const Case table[] = {
        {"one entry to the target", false, {2}, 2, true, -1, crDrag, crDrag, "A B D E", "X Y C"},
        {"one entry dropped on a target entry still goes to the end",
         false,
         {0},
         0,
         true,
         0,
         crDrag,
         crDrag,
         "B C D E",
         "X Y A"},
        {"two entries to the target",
         false,
         {1, 3},
         3,
         true,
         -1,
         crNoDrop,
         crMultiDrag,
         "A C E",
         "X Y D B"},
        {"an unselected entry pressed is dragged alone",
         false,
         {1, 3},
         2,
         true,
         -1,
         crDrag,
         crDrag,
         "A B D E",
         "X Y C"},
        {"one entry back to the source",
         true,
         {0},
         0,
         true,
         -1,
         crDrag,
         crDrag,
         "A B C D E X",
         "Y"},
        {"two entries back to the source",
         true,
         {0, 1},
         0,
         true,
         -1,
         crNoDrop,
         crMultiDrag,
         "A B C D E Y X",
         ""},
        {"nothing selected: refused everywhere",
         true,
         {},
         -1,
         true,
         -1,
         crNoDrop,
         crNoDrop,
         "A B C D E",
         "X Y"},
        {"one entry down its own list",
         false,
         {1},
         1,
         false,
         3,
         crDrag,
         crDrag,
         "A C D B E",
         "X Y"},
        {"one entry up its own list", false, {3}, 3, false, 0, crDrag, crDrag, "D A B C E", "X Y"},
        {"one entry below the last goes last",
         false,
         {1},
         1,
         false,
         -1,
         crDrag,
         crDrag,
         "A C D E B",
         "X Y"},
        {"one entry back onto itself", false, {2}, 2, false, 2, crDrag, crDrag, "A B C D E", "X Y"},
        {"one target entry within the target",
         true,
         {1},
         1,
         false,
         0,
         crDrag,
         crDrag,
         "A B C D E",
         "Y X"},
        {"two entries within their own list: refused",
         false,
         {1, 3},
         1,
         false,
         0,
         crNoDrop,
         crMultiDrag,
         "A B C D E",
         "X Y"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        DualListDialog d({"A", "B", "C", "D", "E"}, {"X", "Y"});
        // The drop list is either the opposite list or the list the drag started from.
        TListBox* from = c.fromTarget ? d.dst : d.src;
        TListBox* other = d.other(from);
        TListBox* dropList = c.dropOnOther ? other : from;
        DualListDialog::select(from, c.selected);
        d.pressAt(from, c.pressed >= 0 ? DualListDialog::entryPoint(from, c.pressed)
                                       : DualListDialog::justBelowEntries(from));
        // The first move stays over the empty part of the dragging list; by then the drag must
        // have started and shows the own-list cursor.
        d.moveTo(from, DualListDialog::nearBottom(from));
        EXPECT_TRUE(from->Dragging());
        EXPECT_EQ(DualListDialog::dragCursorShown(), Shape(c.cursorOverOwn));
        d.moveTo(other, DualListDialog::nearBottom(other));
        EXPECT_EQ(DualListDialog::dragCursorShown(), Shape(c.cursorOverOther));
        const QPoint drop = c.dropRow >= 0 ? DualListDialog::entryPoint(dropList, c.dropRow)
                                           : DualListDialog::nearBottom(dropList);
        d.moveTo(dropList, drop);
        d.releaseAt(dropList, drop);

        EXPECT_FALSE(from->Dragging());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(Joined(d.src), c.sourceAfter);
        EXPECT_EQ(Joined(d.dst), c.targetAfter);
        EXPECT_EQ(EntriesWithWrongObject(d.src->Items()), QStringList());
        EXPECT_EQ(EntriesWithWrongObject(d.dst->Items()), QStringList());
        EXPECT_TRUE(d.errors.isEmpty()) << d.errors.join('\n').toStdString();
    }
}

// With the target empty only > and >> are enabled. Once three single drags have moved everything,
// only < and << are enabled.
TEST(DualListDrag, AfterADropTheButtonsFollowAndTheMovedEntryStaysSelected) {
    DualListDialog d({"A", "B", "C"}, {});
    ASSERT_EQ(d.enabledArrows(), "> >>");
    // Everything to the target by dragging, one entry at a time.
    for (int i = 0; i < 3; ++i) {
        d.pressAt(d.src, DualListDialog::entryPoint(d.src, 0));
        d.moveTo(d.dst, DualListDialog::nearBottom(d.dst));
        d.releaseAt(d.dst, DualListDialog::nearBottom(d.dst));
    }
    EXPECT_EQ(Joined(d.dst), "A B C");
    EXPECT_EQ(d.enabledArrows(), "< <<");

    // Reordered within the target: the entry is selected at its new place.
    d.pressAt(d.dst, DualListDialog::entryPoint(d.dst, 2));
    d.moveTo(d.dst, DualListDialog::entryPoint(d.dst, 0));
    d.releaseAt(d.dst, DualListDialog::entryPoint(d.dst, 0));
    EXPECT_EQ(Joined(d.dst), "C A B");
    EXPECT_EQ(SelectedRows(d.dst), QList<int>{0});
    EXPECT_TRUE(d.errors.isEmpty()) << d.errors.join('\n').toStdString();
}
