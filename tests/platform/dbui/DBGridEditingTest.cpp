// Editing in the data grid: the editor shows the field's text, what is
// typed goes into the field when the cell is left, and a value the field
// refuses stays in the editor.
#include "platform/core/Exceptions.h"
#include "tests/platform/dbui/DBGridFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <functional>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// A grid form whose current cell is Name of the second record.
struct EditForm : DBGridForm {
    // The table is moved to the second record and the selected column index 1 is Name, so its
    // starting text is "Item02".
    EditForm() : DBGridForm(5) {
        table.MoveBy(1);
        grid->SetSelectedIndex(1);
    }
};

} // namespace

TEST(DBGridEditing, TypedTextGoesIntoTheFieldWhenTheCellIsLeft) {
    struct Case {
        const char* leave;
        std::function<void(DBGridForm&)> how;
        bool posted;
        QString current;
    };
    // Enter and Tab write the field but keep the record in edit. Down and a click on row 4 also
    // post and move, to Item03 and Item04. Posting the dataset writes the editor's text itself.
    const Case cases[] = {
        {"Enter", [](DBGridForm& f) { f.Key(Qt::Key_Return); }, false, "Xyz"},
        {"Tab", [](DBGridForm& f) { f.Key(Qt::Key_Tab); }, false, "Xyz"},
        {"Down", [](DBGridForm& f) { f.Key(Qt::Key_Down); }, true, "Item03"},
        {"a click on another record", [](DBGridForm& f) { f.Click(f.CellCenter(1, 4)); }, true,
         "Item04"},
        {"the dataset posting", [](DBGridForm& f) { f.table.Post(); }, true, "Xyz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leave);
        EditForm f;
        f.Type("Xyz");
        ASSERT_TRUE(f.EditorShown());
        EXPECT_EQ(f.Editor()->Text(), "Xyz");
        EXPECT_EQ(f.table.State(), dsEdit);
        EXPECT_EQ(f.Name(), "Item02"); // not written while typing
        c.how(f);
        EXPECT_EQ(f.table.State(), c.posted ? dsBrowse : dsEdit);
        EXPECT_EQ(f.Name(), c.current);
        // CheckBrowseMode posts whatever edit is still open, so the search below always finds the
        // stored value.
        f.table.CheckBrowseMode();
        f.table.Locate("Id", 2);
        EXPECT_EQ(f.Name(), "Xyz");
    }
}

TEST(DBGridEditing, TheEditorShowsTheFieldsEditText) {
    EditForm f;
    f.grid->SetSelectedIndex(2);
    f.Key(Qt::Key_F2);
    ASSERT_TRUE(f.EditorShown());
    EXPECT_EQ(f.Editor()->Text(), f.Field("Price")->Text());
    // Opening the editor with F2 shows the text but does not start editing the record.
    EXPECT_EQ(f.table.State(), dsBrowse); // showing it edits nothing
    // It follows the record in its column.
    f.Key(Qt::Key_Down);
    f.Key(Qt::Key_F2);
    ASSERT_TRUE(f.EditorShown());
    // Down moves to the third record, whose Price text is "4.5".
    EXPECT_EQ(f.Editor()->Text(), "4.5");
    // A string field's editor takes no more than the field holds.
    f.grid->SetSelectedIndex(1);
    // Selecting the Name column is enough to read the maximum length, which comes from the field's
    // size of 20.
    EXPECT_EQ(f.Editor()->MaxLength(), 20);
}

TEST(DBGridEditing, ARefusedValueKeepsTheTypedTextAndTheRecord) {
    struct Case {
        const char* what;
        QString typed;
        const char* message;
    };
    const Case cases[] = {
        {"conversion", "1..5", "'1..5' is not a valid floating point value"},
        {"validation", "-3", "Prices are positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditForm f;
        // A negative price converts but is refused by validation, so the two cases fail at
        // different steps.
        f.Field("Price")->SetOnValidate([](TField* field) {
            if (field->AsFloat() < 0) throw EDatabaseError("Prices are positive");
        });
        f.grid->SetSelectedIndex(2);
        f.Type(c.typed);
        // Each way of leaving the cell must meet the same refusal, and the loop keeps the same
        // editor for all three.
        for (int key : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Tab}) {
            SCOPED_TRACE(key);
            ScopedModalAnswerer modal;
            modal->ExpectMessage();
            f.Key(key);
            ASSERT_TRUE(modal->AllAnswered());
            EXPECT_EQ(modal->AskedDialogs()[0].text, c.message);
            // Nothing moved, nothing was written, nothing was lost.
            EXPECT_TRUE(f.EditorShown());
            EXPECT_EQ(f.Editor()->Text(), c.typed);
            EXPECT_EQ(f.grid->SelectedIndex(), 2);
            EXPECT_EQ(f.Name(), "Item02");
            // Price of the second record keeps its stored 3.0.
            EXPECT_EQ(f.Field("Price")->AsFloat(), 3.0);
            EXPECT_EQ(f.table.State(), dsEdit);
        }
        // Put right, the text goes in.
        f.Editor()->SetText("7.25");
        // The text set here is marked modified, as typing would mark it, before Return writes it.
        f.Editor()->SetModified(true);
        f.Key(Qt::Key_Return);
        EXPECT_EQ(f.Field("Price")->AsFloat(), 7.25);
    }
}

TEST(DBGridEditing, EscapeDropsTheTextThenTheRecordsChanges) {
    EditForm f;
    f.Type("Xyz");
    // The first Escape only drops the editor's text; the record stays in edit.
    f.Key(Qt::Key_Escape);
    EXPECT_FALSE(f.EditorShown());
    EXPECT_EQ(f.table.State(), dsEdit);
    EXPECT_EQ(f.Name(), "Item02");
    // The second Escape, with no editor shown, cancels the record.
    f.Key(Qt::Key_Escape);
    EXPECT_EQ(f.table.State(), dsBrowse);

    // A written text goes with the second Escape.
    f.Type("Abc");
    f.Key(Qt::Key_Return);
    EXPECT_EQ(f.Name(), "Abc");
    // Enter has already written "Abc" to the field, yet cancelling the record still brings back
    // "Item02".
    f.Key(Qt::Key_Escape);
    EXPECT_EQ(f.table.State(), dsBrowse);
    EXPECT_EQ(f.Name(), "Item02");
}

TEST(DBGridEditing, ReadOnlyGridColumnOrFieldTakesNoTyping) {
    const std::function<void(EditForm&)> makeReadOnly[] = {
        [](EditForm& f) { f.grid->SetReadOnly(true); },
        [](EditForm& f) { f.grid->Columns()->Items(1)->SetReadOnly(true); },
        [](EditForm& f) { f.Field("Name")->SetReadOnly(true); },
    };
    for (const auto& make : makeReadOnly) {
        EditForm f;
        make(f);
        f.Type("Xyz");
        EXPECT_EQ(f.table.State(), dsBrowse);
        EXPECT_EQ(f.Name(), "Item02");
        // A read-only grid may show no editor at all, so its text is checked only when one exists.
        if (f.Editor()) {
            EXPECT_NE(f.Editor()->Text(), "Xyz");
        }
    }
}

TEST(DBGridEditing, AnEmptyInsertedRecordGoesWhenTheFocusLeaves) {
    struct Case {
        const char* name;
        bool cancelOnExit;
        bool typed;
        bool kept;
    };
    // Only an inserted record left untouched with dgCancelOnExit set is dropped when the focus
    // leaves.
    const Case cases[] = {
        {"empty", true, false, false},
        {"typed into", true, true, true},
        {"without dgCancelOnExit", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditForm f;
        if (!c.cancelOnExit)
            f.grid->SetOptions(f.grid->Options() & ~TDBGridOptions(dgCancelOnExit));
        f.Key(Qt::Key_Insert);
        ASSERT_EQ(f.table.State(), dsInsert);
        if (c.typed) f.Type("New");
        f.after->SetFocus();
        // Runs the pending events so that the focus change has been handled before the state is
        // checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(f.table.State(), c.kept ? dsInsert : dsBrowse);
        // The count stays 5 in every case, because a kept inserted record has not been posted.
        EXPECT_EQ(f.table.RecordCount(), 5);
    }
    // The grid's own editor taking the focus is no leaving.
    EditForm f;
    f.Key(Qt::Key_Insert);
    f.Key(Qt::Key_F2);
    ASSERT_TRUE(f.EditorShown());
    ASSERT_TRUE(f.Editor()->Focused());
    // The second F2 is pressed while the grid's own editor has the focus, and the insert must
    // survive that.
    f.Key(Qt::Key_F2);
    EXPECT_EQ(f.table.State(), dsInsert);
}

TEST(DBGridEditing, AnAlwaysShownEditorFollowsTheRecords) {
    EditForm f;
    f.grid->SetOptions(f.grid->Options() | dgAlwaysShowEditor);
    // With dgAlwaysShowEditor the editor appears without F2 or typing.
    ASSERT_TRUE(f.EditorShown());
    EXPECT_EQ(f.Editor()->Text(), "Item02");
    f.Key(Qt::Key_Down);
    ASSERT_TRUE(f.EditorShown());
    EXPECT_EQ(f.Editor()->Text(), "Item03");
    // Moving the dataset from outside the grid also moves the editor to the fifth record.
    f.table.Last();
    EXPECT_EQ(f.Editor()->Text(), "Item05");
    f.Type("Last");
    f.Key(Qt::Key_Return);
    // After Return writes the text, the editor is still shown.
    EXPECT_TRUE(f.EditorShown());
    EXPECT_EQ(f.Name(), "Last");
}
