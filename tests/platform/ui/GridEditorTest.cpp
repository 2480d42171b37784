// The in-place editor: opening it, where it sits, what goes back to the
// cell, and the keys it passes to the grid.
#include "tests/platform/ui/GridFixture.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

struct EditingForm : GridForm {
    EditingForm() {
        grid->SetScrollBars(ssNone);
        grid->SetOptions(grid->Options() | goEditing);
        grid->FocusCell(2, 1, true);
        grid->log.clear();
    }
    TInplaceEdit* editor() { return grid->InplaceEditor(); }
    bool editing() { return grid->EditorMode() && editor() && editor()->isVisible(); }
};

} // namespace

TEST(GridEditor, OpensOverTheCellWithItsTextMaskAndLimit) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString typed; // typed on the grid instead of the key
        QString text;  // shown then
        int caret;
    };
    const Case cases[] = {
        {"F2", Qt::Key_F2, {}, {}, "2,1", -1},
        {"Enter", Qt::Key_Return, {}, {}, "2,1", -1},
        {"a character", 0, {}, "x", "x", 1},
        {"a space", 0, {}, " ", " ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditingForm f;
        f.grid->SetColWidths(2, 80);
        f.grid->limit = 7;
        if (c.key)
            f.Key(c.key, c.modifiers);
        else
            f.Type(c.typed);
        ASSERT_TRUE(f.editing());
        TInplaceEdit* e = f.editor();
        EXPECT_EQ(e->Grid(), f.grid);
        EXPECT_EQ(e->geometry(), f.grid->CellRect(2, 1)); // inside the lines
        EXPECT_EQ(e->geometry(), QRect(131, 26, 80, 24));
        EXPECT_EQ(e->BorderStyle(), 0);
        EXPECT_TRUE(e->Focused());
        EXPECT_EQ(e->Text(), c.text);
        EXPECT_EQ(e->MaxLength(), 7);
        if (c.caret < 0) {
            EXPECT_EQ(e->SelLength(), c.text.size()); // all selected
        } else {
            EXPECT_EQ(e->SelLength(), 0);
            EXPECT_EQ(e->SelStart(), c.caret);
        }
        // The typed character changed the text; a key only opened it.
        EXPECT_EQ(e->Modified(), !c.typed.isEmpty());
        EXPECT_TRUE(f.grid->log.filter("set").isEmpty());
    }
}

TEST(GridEditor, EnterWritesTheTextBackAndEscapeDropsIt) {
    struct Case {
        const char* name;
        QString typed;
        int closeKey;
        QStringList log;
        QString cellText;
    };
    const Case cases[] = {
        {"Enter", "ab", Qt::Key_Return, {"modify?", "modify?", "set 2,1 ab"}, "ab"},
        {"Escape", "ab", Qt::Key_Escape, {"modify?", "modify?"}, "2,1"},
        {"F2", "ab", Qt::Key_F2, {"modify?", "modify?", "set 2,1 ab"}, "ab"},
        {"unchanged", "", Qt::Key_Return, {}, "2,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditingForm f;
        f.Key(Qt::Key_F2);
        f.Type(c.typed);
        f.Key(c.closeKey);
        EXPECT_FALSE(f.editing());
        EXPECT_TRUE(f.grid->Focused());
        EXPECT_EQ(f.grid->log, c.log);
        EXPECT_EQ(f.grid->CellText(2, 1), c.cellText);
        // Opened again, it shows the cell's text as it is now.
        f.Key(Qt::Key_F2);
        EXPECT_EQ(f.editor()->Text(), c.cellText);
    }
}

TEST(GridEditor, RefusedKeysChangeNothing) {
    EditingForm f;
    f.grid->acceptKey = [](QChar key) { return !key.isDigit(); };
    f.Type("5"); // refused on the grid: no editor
    EXPECT_FALSE(f.grid->EditorMode());
    f.Type("a7b"); // opens with a, refuses 7 in the editor
    ASSERT_TRUE(f.editing());
    EXPECT_EQ(f.editor()->Text(), "ab");

    // A grid that cannot modify the cell keeps the editor's text as it was:
    // typing, Backspace, Delete, cutting and pasting are all asked about.
    f.grid->canModify = false;
    f.grid->log.clear();
    f.Key(Qt::Key_Home);
    f.Type("z");
    f.Key(Qt::Key_Delete);
    f.Key(Qt::Key_End);
    f.Key(Qt::Key_Backspace);
    f.editor()->SelectAll();
    f.Key(Qt::Key_X, Qt::ControlModifier);
    f.Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.editor()->Text(), "ab");
    EXPECT_EQ(f.grid->log.count("modify?"), 5);
}

TEST(GridEditor, MovingWritesTheTextAndTheEditorFollows) {
    EditingForm f;
    TextGrid* g = f.grid;
    g->SetRowCount(30);
    g->SetOptions(g->Options() | goTabs);
    f.Key(Qt::Key_F2);
    f.Type("one");
    f.Key(Qt::Key_Down); // moves from the editor
    EXPECT_EQ((TGridCoord{g->Col(), g->Row()}), (TGridCoord{2, 2}));
    EXPECT_EQ(g->CellText(2, 1), "one");
    ASSERT_TRUE(f.editing());
    EXPECT_EQ(f.editor()->Text(), "2,2");
    EXPECT_EQ(f.editor()->geometry(), g->CellRect(2, 2));
    EXPECT_TRUE(f.editor()->Focused());

    f.Type("two");
    f.Key(Qt::Key_Tab);
    EXPECT_EQ(g->CellText(2, 2), "two");
    EXPECT_EQ(g->Col(), 3);
    EXPECT_EQ(f.editor()->Text(), "3,2");

    // Left and Right move the caret, and leave the text only at its edges.
    f.Key(Qt::Key_End);
    f.Key(Qt::Key_Left);
    EXPECT_EQ(g->Col(), 3);
    f.Key(Qt::Key_Right);
    f.Key(Qt::Key_Right);
    EXPECT_EQ(g->Col(), 4);
    EXPECT_EQ(f.editor()->SelLength(), 3); // loaded, all selected
    f.Key(Qt::Key_Home);
    f.Key(Qt::Key_Left);
    EXPECT_EQ(g->Col(), 3);

    // Scrolled out of view it hides, still editing, and comes back.
    f.Key(Qt::Key_PageDown);
    f.Key(Qt::Key_PageDown);
    const int row = g->Row();
    EXPECT_TRUE(f.editing());
    g->SetTopRow(row + 5 < 30 ? row + 5 : 1);
    EXPECT_TRUE(g->EditorMode());
    EXPECT_FALSE(f.editor()->isVisible());
    EXPECT_TRUE(g->Focused());
    g->SetTopRow(row);
    EXPECT_TRUE(f.editing());
    EXPECT_EQ(f.editor()->geometry(), g->CellRect(3, row));
}

TEST(GridEditor, TabLeavesTheGridFromTheEditorAndComesBackToIt) {
    EditingForm f;
    TextGrid* g = f.grid;
    f.Key(Qt::Key_F2);
    f.Type("q");
    f.Key(Qt::Key_Tab); // without goTabs: on to the next control
    EXPECT_TRUE(f.after->Focused());
    EXPECT_EQ(g->CellText(2, 1), "2,1"); // still being edited
    f.Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(f.editor()->Focused());
    EXPECT_EQ(f.editor()->Text(), "q");
    f.Key(Qt::Key_Backtab, Qt::ShiftModifier); // back past the grid
    EXPECT_TRUE(f.after->Focused());
}

TEST(GridEditor, AlwaysShownEditorAndOptionsTurningEditingOff) {
    EditingForm f;
    TextGrid* g = f.grid;
    g->SetOptions(g->Options() | goAlwaysShowEditor);
    EXPECT_TRUE(f.editing());
    f.Type("k");
    f.Key(Qt::Key_Return); // writes and stays
    EXPECT_EQ(g->CellText(2, 1), "k");
    EXPECT_TRUE(f.editing());
    f.Type("m");
    f.Key(Qt::Key_Escape); // drops the edit and stays
    EXPECT_TRUE(f.editing());
    EXPECT_EQ(f.editor()->Text(), "k");
    g->SetEditorMode(false);
    EXPECT_TRUE(f.editing());

    f.Type("n");
    g->SetOptions(g->Options() | goRowSelect);
    EXPECT_FALSE(g->EditorMode());
    EXPECT_EQ(g->CellText(2, 1), "n");
    EXPECT_TRUE(g->Focused());
}

namespace {

// What the data grid's editors do: choose their look when loaded, hand the
// cell to another editor, narrow the text for a button.
class ButtonEdit : public TInplaceEdit {
public:
    using TInplaceEdit::TInplaceEdit;
    QStringList log;
    bool handOver = false;
    void UpdateContents() override;

protected:
    void BoundsChanged() override {
        TInplaceEdit::BoundsChanged();
        SetTextRect(QRect(2, 2, width() - 20, height() - 2));
        log << QString("bounds %1").arg(width());
    }
};

class ButtonEditGrid : public TextGrid {
public:
    using TextGrid::TextGrid;
    void Hide() { HideEditor(); }

protected:
    TInplaceEdit* CreateEditor() override { return new ButtonEdit(this); }
};

void ButtonEdit::UpdateContents() {
    TInplaceEdit::UpdateContents();
    log << "contents " + Text();
    if (handOver) static_cast<ButtonEditGrid*>(Grid())->Hide();
}

} // namespace

TEST(GridEditor, ASubclassEditorTakesTheContentsAndTheBounds) {
    GridForm f;
    auto* g = new ButtonEditGrid(nullptr, &f.form);
    g->SetBounds(10, 10, 300, 150);
    g->SetScrollBars(ssNone);
    g->SetOptions(g->Options() | goEditing);
    g->SetFocus();
    QTest::keyClick(g, Qt::Key_F2);
    auto* e = static_cast<ButtonEdit*>(g->InplaceEditor());
    ASSERT_TRUE(e);
    e->log.removeDuplicates(); // Qt may resize it once more as it shows
    EXPECT_EQ(e->log, (QStringList{"contents 1,1", "bounds 64"}));
    EXPECT_EQ(e->GetTextRect().width(), 44);

    QTest::keyClick(e->InnerWidget(), Qt::Key_Escape);
    e->handOver = true;
    e->log.clear();
    QTest::keyClick(g, Qt::Key_F2);
    EXPECT_EQ(e->log, QStringList{"contents 1,1"});
    EXPECT_FALSE(g->EditorMode());
    EXPECT_FALSE(e->isVisible());
    EXPECT_TRUE(g->Focused());
}
