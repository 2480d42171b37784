/*
 * Drives the dual list dialog's entry moves through real clicks and keys. The button tests cover
 * which arrow buttons are enabled for each pair of lists, and moves of selected or all entries in
 * either direction, by the buttons or by a double click. The key tests cover Ctrl+Up and
 * Ctrl+Down, which move the one selected entry with wrap at the ends. Each table row runs in a
 * fresh DualListDialog. Each row checks both lists' texts, the selection, the arrow state, the
 * focus, that every object stays with its text and that no handler raised an error.
 */
#include "DualListFixture.h"

using namespace nuv;
using namespace nuv::test;

namespace {

// The empty list serves both as empty dialog input and as the expected empty result of
// EntriesWithWrongObject.
const QStringList None;

} // namespace

TEST(DualListButtons, OpeningEnablesTheArrowsOfTheListsThatHaveEntries) {
    struct Case {
        QStringList source, target;
        QString arrows;
    };
    // The rule the rows show: > and >> are enabled when the source has entries, and < and << when
    // the target has entries.
    const Case table[] = {
        {{"A", "B"}, None, "> >>"},
        {None, {"X", "Y"}, "< <<"},
        {{"A"}, {"X"}, "> >> < <<"},
        {None, None, ""},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.arrows.toStdString());
        DualListDialog d(c.source, c.target);
        EXPECT_EQ(d.enabledArrows(), c.arrows);
    }
}

TEST(DualListButtons, TheFirstIncludeEnablesTheArrowsOfTheTarget) {
    DualListDialog d({"A", "B"}, None);
    // The rest of the test depends on this starting state, so a mismatch stops it here.
    ASSERT_EQ(d.enabledArrows(), "> >>");
    // A disabled arrow does nothing.
    DualListDialog::select(d.src, {0});
    DualListDialog::press(d.dialog->ExcludeBtn);
    EXPECT_EQ(Joined(d.src), "A B");

    DualListDialog::press(d.dialog->IncludeBtn);
    EXPECT_EQ(Joined(d.dst), "A");
    // The moved entry gives the target entries, so < and << become enabled.
    EXPECT_EQ(d.enabledArrows(), "> >> < <<");
    EXPECT_TRUE(d.errors.isEmpty()) << d.errors.join('\n').toStdString();
}

TEST(DualListButtons, MovingSelectedOrAllEntriesEitherWay) {
    enum Action { Include, IncAll, Exclude, ExAll, DoubleClick };
    struct Case {
        const char* name;
        QStringList source, target;
        bool inTarget;       // the list the entries leave
        QList<int> selected; // clicked there first (a double click: on the first)
        Action action;
        QString sourceAfter, targetAfter;
        QList<int> selectedAfter; // in the list the entries left
        QString arrows;
    };
    // The rows show the selection rule for the list the entries leave. Selecting B and D gives the
    // target "D B" and selects row 1, which now holds C, the row of the first entry that moved.
    // Moving the last row selects the new last row. An emptied list selects nothing. With nothing
    // selected, > moves nothing and selects row 0.
    const Case table[] = {
        {"second and fourth by >: the fourth arrives first",
         {"A", "B", "C", "D", "E"},
         None,
         false,
         {1, 3},
         Include,
         "A C E",
         "D B",
         {1},
         "> >> < <<"},
        {"the last entry by >: the new last is selected",
         {"A", "B", "C", "D", "E"},
         {"X"},
         false,
         {4},
         Include,
         "A B C D",
         "X E",
         {3},
         "> >> < <<"},
        {"> with nothing selected moves nothing and selects the first",
         {"A", "B", "C"},
         {"X"},
         false,
         {},
         Include,
         "A B C",
         "X",
         {0},
         "> >> < <<"},
        {"the only entry by >", {"A"}, None, false, {0}, Include, "", "A", {}, "< <<"},
        {"first and third by <",
         {"A", "B"},
         {"X", "Y", "Z"},
         true,
         {0, 2},
         Exclude,
         "A B Z X",
         "Y",
         {0},
         "> >> < <<"},
        {"the only entry by <", {"A"}, {"X"}, true, {0}, Exclude, "A X", "", {}, "> >>"},
        {"double click in the source list",
         {"A", "B", "C", "D"},
         None,
         false,
         {1},
         DoubleClick,
         "A C D",
         "B",
         {1},
         "> >> < <<"},
        {"double click on the last source entry",
         {"A", "B", "C", "D"},
         None,
         false,
         {3},
         DoubleClick,
         "A B C",
         "D",
         {2},
         "> >> < <<"},
        {"double click in the target list",
         {"A"},
         {"X", "Y"},
         true,
         {0},
         DoubleClick,
         "A X",
         "Y",
         {0},
         "> >> < <<"},
        {">> keeps the order",
         {"A", "B", "C"},
         {"X"},
         false,
         {1},
         IncAll,
         "",
         "X A B C",
         {},
         "< <<"},
        {"<< keeps the order", {"A"}, {"X", "Y", "Z"}, true, {2}, ExAll, "A X Y Z", "", {}, "> >>"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        DualListDialog d(c.source, c.target);
        // The entries always leave from, and the other list receives them.
        TListBox* from = c.inTarget ? d.dst : d.src;
        TNuvDualListDlg* dlg = d.dialog;
        switch (c.action) {
        case DoubleClick:
            // A double click moves only the entry under the mouse.
            DualListDialog::doubleClick(from, c.selected.first());
            break;
        case Include:
        case Exclude:
            DualListDialog::select(from, c.selected);
            DualListDialog::press(c.action == Include ? dlg->IncludeBtn : dlg->ExcludeBtn);
            break;
        case IncAll:
        case ExAll:
            // A selection is made before >> or << to show that these move every entry, whatever is
            // selected.
            DualListDialog::select(from, c.selected);
            DualListDialog::press(c.action == IncAll ? dlg->IncAllBtn : dlg->ExAllBtn);
            break;
        }
        EXPECT_EQ(Joined(d.src), c.sourceAfter);
        EXPECT_EQ(Joined(d.dst), c.targetAfter);
        EXPECT_EQ(SelectedRows(from), c.selectedAfter);
        // The list that received the entries has no selection.
        EXPECT_TRUE(SelectedRows(d.other(from)).isEmpty());
        EXPECT_EQ(d.enabledArrows(), c.arrows);
        // The list the entries left keeps the focus, for the next move.
        EXPECT_TRUE(from->Focused());
        EXPECT_EQ(EntriesWithWrongObject(d.src->Items()), None);
        EXPECT_EQ(EntriesWithWrongObject(d.dst->Items()), None);
        EXPECT_TRUE(d.errors.isEmpty()) << d.errors.join('\n').toStdString();
    }
}

TEST(DualListButtons, EmptyListsTakeEveryCommandWithoutError) {
    DualListDialog d(None, None);
    TNuvDualListDlg* dlg = d.dialog;
    for (TListBox* list : {d.src, d.dst}) {
        // The point lies in the empty area of an empty list, so the clicks hit no entry.
        const QPoint empty = DualListDialog::nearBottom(list);
        QTest::mouseClick(DualListDialog::viewport(list), Qt::LeftButton, {}, empty);
        QTest::mouseDClick(DualListDialog::viewport(list), Qt::LeftButton, {}, empty);
        QTest::mouseRelease(DualListDialog::viewport(list), Qt::LeftButton, {}, empty);
        QCoreApplication::processEvents();
    }
    // The arrows are disabled; their handlers, run by code, do nothing too.
    EXPECT_NO_THROW(dlg->IncludeBtnClick(dlg->IncludeBtn));
    EXPECT_NO_THROW(dlg->IncAllBtnClick(dlg->IncAllBtn));
    EXPECT_NO_THROW(dlg->ExcludeBtnClick(dlg->ExcludeBtn));
    EXPECT_NO_THROW(dlg->ExcAllBtnClick(dlg->ExAllBtn));
    // Ctrl+Up and Ctrl+Down on an empty list must neither fail nor add entries.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down})
        DualListDialog::key(d.src, key, Qt::ControlModifier);
    EXPECT_EQ(d.src->Items()->Count() + d.dst->Items()->Count(), 0);
    EXPECT_EQ(d.enabledArrows(), "");
    EXPECT_TRUE(d.errors.isEmpty()) << d.errors.join('\n').toStdString();
}

TEST(DualListKeys, CtrlUpAndDownMoveTheOneSelectedEntryAndWrapAtTheEnds) {
    struct Case {
        const char* name;
        QList<int> selected;
        int thenToggled; // Ctrl+clicked after selecting, -1 for none
        QList<Qt::Key> keys;
        Qt::KeyboardModifiers modifiers;
        QString after;
        QList<int> selectedAfter;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // In "again and again", D goes up three times, from row 3 to 2 to 1 to 0, giving "D A B C E".
    // In "the focus on another entry", a Ctrl+click turns A off and leaves D as the one selected
    // entry, so Ctrl+Up moves D rather than the entry with the focus.
    const Case table[] = {
        {"up one step", {2}, -1, {Qt::Key_Up}, ctrl, "A C B D E", {1}},
        {"down one step", {2}, -1, {Qt::Key_Down}, ctrl, "A B D C E", {3}},
        {"the top entry up goes to the bottom", {0}, -1, {Qt::Key_Up}, ctrl, "B C D E A", {4}},
        {"the bottom entry down goes to the top", {4}, -1, {Qt::Key_Down}, ctrl, "E A B C D", {0}},
        {"again and again", {3}, -1, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, ctrl, "D A B C E", {0}},
        {"round the end and back", {4}, -1, {Qt::Key_Down, Qt::Key_Up}, ctrl, "A B C D E", {4}},
        {"two selected: up does nothing", {1, 3}, -1, {Qt::Key_Up}, ctrl, "A B C D E", {1, 3}},
        {"two selected: down does nothing", {1, 3}, -1, {Qt::Key_Down}, ctrl, "A B C D E", {1, 3}},
        // Ctrl+clicking the first entry off leaves the focus there.
        {"the focus on another entry", {0, 3}, 0, {Qt::Key_Up}, ctrl, "A B D C E", {2}},
        {"without Ctrl the list just moves its selection",
         {2},
         -1,
         {Qt::Key_Up},
         {},
         "A B C D E",
         {1}},
    };
    // Each case runs in both lists. The other list holds only Z, which must stay untouched.
    for (bool inTarget : {false, true}) {
        for (const Case& c : table) {
            SCOPED_TRACE(std::string(inTarget ? "target: " : "source: ") + c.name);
            const QStringList entries{"A", "B", "C", "D", "E"};
            DualListDialog d(inTarget ? QStringList{"Z"} : entries,
                             inTarget ? entries : QStringList{"Z"});
            TListBox* list = inTarget ? d.dst : d.src;
            DualListDialog::select(list, c.selected);
            // A Ctrl+click on a selected row deselects it.
            if (c.thenToggled >= 0) DualListDialog::click(list, c.thenToggled, Qt::ControlModifier);
            for (Qt::Key key : c.keys)
                DualListDialog::key(list, key, c.modifiers);
            EXPECT_EQ(Joined(list), c.after);
            EXPECT_EQ(SelectedRows(list), c.selectedAfter);
            EXPECT_EQ(Joined(d.other(list)), "Z");
            EXPECT_EQ(EntriesWithWrongObject(list->Items()), None);
            EXPECT_TRUE(d.errors.isEmpty()) << d.errors.join('\n').toStdString();
        }
    }
}
