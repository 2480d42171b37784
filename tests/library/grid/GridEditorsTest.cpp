#include "library/core/NuvOther.h"
#include "library/core/NuvUtils.h"
#include "library/data/NuvDBFun.h"
#include "library/grid/ListTotal.h"
#include "library/grid/NuvDBInplaceCombo.h"
#include "library/grid/NuvInplaceLookupCombo.h"
#include "library/grid/NuvLookupEditGrid.h"
#include "library/lookup/NuvPopupDataList.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Font.h"
#include "tests/library/grid/GridEditorsFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace nuv::test {
namespace {

class GridEditors : public GridEditorsFixture {};

// The way a person picks a language in the grid, and what follows the post.
TEST_P(GridEditors, ALetterOpensTheSearchingComboAndEnterWritesTheKeyCountedAfterThePost) {
    grid->SetTotal(true);
    persons.SetOnNewRecord([](TDataSet* d) { d->FieldByName("Id")->SetAsInteger(5); });
    persons.SetAfterPost([this](TDataSet*) {
        QVariant count;
        SelectValue(AliasName, "Select Count(*) from Persons", true, count);
        grid->SetTotalValue("Name", "Count: " + QString::number(count.toLongLong()));
    });
    SelectColumn("Name");
    Press(Qt::Key_Insert);
    ASSERT_EQ(persons.State(), dsInsert);
    Type("Zoe");
    Press(Qt::Key_Return); // the name is written, Enter moves on like Tab
    Settle();
    ASSERT_EQ(SelectedName(), "sex");
    Press(Qt::Key_Tab);
    Settle();
    ASSERT_EQ(grid->SelectedField(), langName);

    Type("f");
    TNuvInplaceLookupCombo* combo = grid->LookupCombo();
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(HasFocus(combo));
    EXPECT_TRUE(combo->ListVisible());
    Settle(); // the letter reaches the open list
    EXPECT_EQ(combo->NuvDataList()->SearchText(), "f");

    Press(Qt::Key_Return);
    EXPECT_EQ(Lang(), QVariant(3));
    EXPECT_FALSE(combo->isVisible());
    EXPECT_TRUE(HasFocus(grid));
    EXPECT_EQ(persons.State(), dsInsert);
    EXPECT_EQ(persons.FieldByName("Name")->AsString(), "Zoe");

    persons.Post();
    EXPECT_EQ(Scalar("SELECT Lang FROM Persons WHERE Name = 'Zoe'").toInt(), 3);
    EXPECT_EQ(grid->TotalsList()->Text("Name"), "Count: 5");
}

// A text typed and written in one record is not written again into a new
// record whose only edit is made in the grid's own editors.
TEST_P(GridEditors, ANewRecordEditedOnlyInTheLookupComboKeepsItsOwnValues) {
    persons.SetOnNewRecord([](TDataSet* d) {
        d->FieldByName("Id")->SetAsInteger(5);
        d->FieldByName("Name")->SetAsString("New");
    });
    SelectColumn("Name");
    Type("Carla");
    Press(Qt::Key_Return);
    Settle();
    persons.Post();
    SelectColumn("LangName");
    Press(Qt::Key_Insert);
    Type("p");
    Settle();
    Press(Qt::Key_Return);
    persons.Post();
    EXPECT_EQ(Scalar("SELECT Name FROM Persons WHERE Id = 5").toString(), "New");
    EXPECT_EQ(Scalar("SELECT Lang FROM Persons WHERE Id = 5").toInt(), 4);
    EXPECT_EQ(Scalar("SELECT Name FROM Persons WHERE Id = 1").toString(), "Carla");
}

// How a key on a lookup column chooses between the combo and the code edit.
TEST_P(GridEditors, TheKeyThatStartsALookupEditChoosesTheEditor) {
    const TNuvLookFieldOptions codeName = TNuvLookFieldOptions(foAutoCodeName) | foAutoDropDown;
    const TNuvLookFieldOptions editWindow = TNuvLookFieldOptions(foEditWindow);
    const struct {
        const char* name;
        TNuvLookFieldOptions options;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool combo;       // else the code edit
        bool droppedDown; // the combo's list
        int searchColumn; // afterwards
        const char* text; // the code edit's text
        int caret;        // the code edit's caret, -1: all selected
    } cases[] = {
        {"digit, code/name", codeName, Qt::Key_2, {}, true, true, 0, "", 0},
        {"letter, code/name", codeName, Qt::Key_G, {}, true, true, 1, "", 0},
        {"letter, edit window", editWindow, Qt::Key_F, {}, false, false, 1, "f", 1},
        {"F2, edit window", editWindow, Qt::Key_F2, {}, false, false, 1, "German", -1},
        {"Space, edit window", editWindow, Qt::Key_Space, {}, false, false, 1, "German", -1},
        {"F2, key column", editWindow | foKeyFieldEdit, Qt::Key_F2, {}, false, false, 1, "1", -1},
        {"Ctrl+Enter", editWindow, Qt::Key_Return, Qt::ControlModifier, true, true, 1, "", 0},
        {"Backspace, auto drop-down",
         DefaultLookFieldOptions,
         Qt::Key_Backspace,
         {},
         true,
         false,
         1,
         "",
         0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        langName->SetOptions(tc.options);
        langName->SetListFieldIndex(1);
        persons.Cancel();
        persons.First();
        SelectColumn("LangName");
        grid->SetFocus();
        Press(tc.key, tc.modifiers);
        Settle();
        TNuvInplaceLookupCombo* combo = grid->LookupCombo();
        TNuvLookupEditGrid* edit = grid->LookupEdit();
        if (tc.combo) {
            ASSERT_TRUE(combo && combo->isVisible());
            EXPECT_TRUE(HasFocus(combo));
            EXPECT_EQ(combo->ListVisible(), tc.droppedDown);
            EXPECT_FALSE(edit && edit->isVisible());
            combo->CloseUp(false);
        } else {
            ASSERT_TRUE(edit && edit->isVisible());
            EXPECT_TRUE(HasFocus(edit));
            EXPECT_EQ(edit->Text(), tc.text);
            if (tc.caret >= 0) {
                EXPECT_EQ(edit->SelStart(), tc.caret);
                EXPECT_EQ(edit->SelLength(), 0);
            } else {
                EXPECT_EQ(edit->SelLength(), edit->Text().size());
            }
            EXPECT_FALSE(combo && combo->isVisible());
            Press(Qt::Key_Escape);
        }
        EXPECT_EQ(langName->ListFieldIndex(), tc.searchColumn);
        Settle();
    }
    // Backspace went on to the combo, which cleared the key.
    EXPECT_TRUE(Lang().isNull());
}

// Where the code edit lies: over its sub-column, the whole cell when the
// sub-column does not fit, up to the cell's edge for the last one.
TEST_P(GridEditors, TheCodeEditCoversItsSubColumnTheCellOrTheRestOfIt) {
    langName->SetOptions(foEditWindow);
    SelectColumn("LangName");
    int w0 = 0, h = 0;
    GetTextExtent(grid->Font(), "0", w0, h);
    const int idWidth = langs.FieldByName("Id")->DisplayWidth() * w0;
    const int nameWidth = langs.FieldByName("Name")->DisplayWidth() * w0;
    const struct {
        const char* name;
        int searchColumn;
        int columnWidth;
        int left;  // from the cell's left edge
        int width; // 0: up to the cell's right edge
    } cases[] = {
        {"first sub-column", 0, idWidth + nameWidth + 40, 0, idWidth + 4},
        {"last sub-column", 1, idWidth + nameWidth + 40, idWidth + 5, 0},
        {"too narrow", 0, idWidth - 10, 0, 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        langName->SetListFieldIndex(tc.searchColumn);
        grid->Columns()->Items(2)->SetWidth(tc.columnWidth);
        grid->SetFocus();
        Press(Qt::Key_F2);
        TNuvLookupEditGrid* edit = grid->LookupEdit();
        ASSERT_TRUE(edit && edit->isVisible());
        const QRect cell = grid->CellRect(grid->Col(), grid->Row()).translated(grid->pos());
        const QRect bounds = edit->BoundsRect();
        EXPECT_EQ(bounds.left(), cell.left() + tc.left);
        EXPECT_EQ(bounds.top(), cell.top());
        EXPECT_EQ(bounds.height(), cell.height());
        EXPECT_EQ(bounds.width(), tc.width ? tc.width : cell.right() + 1 - bounds.left());
        Press(Qt::Key_Escape);
    }
    // Over a cell of a plain key field with a definition as well.
    DefineLangLookup()->SetOptions(foEditWindow);
    SelectColumn("Lang");
    grid->SetFocus();
    Press(Qt::Key_F2);
    TNuvLookupEditGrid* edit = grid->LookupEdit();
    ASSERT_TRUE(edit && edit->isVisible());
    EXPECT_EQ(edit->Text(), "German");
    const QRect cell = grid->CellRect(grid->Col(), grid->Row()).translated(grid->pos());
    EXPECT_EQ(edit->BoundsRect().right(), cell.right());
    Press(Qt::Key_Escape);
}

// What leaving the code edit writes into the key field.
TEST_P(GridEditors, TheCodeEditWritesOnEnterAndLeavesTheFieldOnEscapeOrAnUnknownName) {
    langName->SetOptions(foEditWindow);
    SelectColumn("LangName");
    QStringList exits;
    grid->SetOnExit([&](QObject* sender) { exits << sender->metaObject()->className(); });

    Press(Qt::Key_F2);
    Press(Qt::Key_A, Qt::ControlModifier);
    Type("pol");
    Press(Qt::Key_Escape);
    EXPECT_EQ(Lang(), QVariant(1));
    EXPECT_TRUE(HasFocus(grid));

    {
        ScopedModalAnswerer answerer;
        answerer->ExpectMessage();
        Press(Qt::Key_F2);
        Press(Qt::Key_A, Qt::ControlModifier);
        Type("xyz");
        Press(Qt::Key_Return);
        Settle();
        ASSERT_EQ(answerer->AskedDialogs().size(), 1);
        EXPECT_EQ(answerer->AskedDialogs().first().text, "Incorrect value");
        EXPECT_EQ(Lang(), QVariant(1));
        EXPECT_TRUE(HasFocus(grid));
        EXPECT_EQ(grid->SelectedField(), langName);
    }

    Press(Qt::Key_F2);
    Press(Qt::Key_A, Qt::ControlModifier);
    Type("pol");
    Press(Qt::Key_Return);
    EXPECT_EQ(Lang(), QVariant(4));
    Settle(); // Enter went on to the grid, which moved like Tab
    EXPECT_EQ(SelectedName(), "lang");
    EXPECT_TRUE(HasFocus(grid));
    // The grid's OnExit was held while the edit had the focus and raised
    // for the edit once it was left.
    EXPECT_EQ(exits, QStringList({"nuv::TNuvLookupEditGrid", "nuv::TNuvLookupEditGrid",
                                  "nuv::TNuvLookupEditGrid"}));
}

// Typed text in the code edit is never lost to a post or a move.
TEST_P(GridEditors, AnOpenCodeEditWritesItsTextBeforeThePostOrTheMove) {
    langName->SetOptions(foEditWindow);
    SelectColumn("LangName");
    for (const bool post : {true, false}) {
        SCOPED_TRACE(post ? "post" : "move");
        persons.First();
        if (post) persons.Edit();
        grid->SetFocus();
        Press(Qt::Key_F2);
        Press(Qt::Key_A, Qt::ControlModifier);
        Type(post ? "fre" : "pol");
        if (post) {
            persons.Post();
        } else {
            persons.Next();
        }
        EXPECT_FALSE(grid->LookupEdit()->isVisible());
        EXPECT_EQ(persons.State(), dsBrowse);
        EXPECT_EQ(Scalar("SELECT Lang FROM Persons WHERE Id = 1").toInt(), post ? 3 : 4);
        EXPECT_EQ(Scalar("SELECT Lang FROM Persons WHERE Id = 2").toInt(), 2);
    }
}

// Tab in the grid's combos moves on to the next cell.
TEST_P(GridEditors, TabInTheCombosMovesToTheNextCell) {
    for (const bool acceptTab : {true, false}) {
        SCOPED_TRACE(acceptTab ? "foAcceptTab" : "without foAcceptTab");
        persons.Cancel();
        langName->SetOptions(acceptTab ? DefaultLookFieldOptions
                                       : DefaultLookFieldOptions & ~foAcceptTab);
        SelectColumn("LangName");
        grid->SetFocus();
        Type("p");
        Settle();
        ASSERT_TRUE(grid->LookupCombo()->ListVisible());
        Press(Qt::Key_Tab);
        Settle();
        EXPECT_FALSE(grid->LookupCombo()->isVisible());
        EXPECT_TRUE(HasFocus(grid));
        EXPECT_EQ(SelectedName(), "lang");
        EXPECT_EQ(Lang(), QVariant(acceptTab ? 4 : 1));
    }

    SelectColumn("Sex");
    Press(Qt::Key_F2);
    TNuvDBInplaceCombo* list = grid->ListCombo();
    ASSERT_TRUE(list && HasFocus(list));
    Press(Qt::Key_Tab);
    Settle();
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(HasFocus(grid));
    EXPECT_EQ(grid->SelectedField(), langName);
}

TEST_P(GridEditors, ScrollingTheDataSetHidesTheComboAndFocusesTheGrid) {
    SelectColumn("LangName");
    Press(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(HasFocus(grid->LookupCombo()));
    persons.Next();
    EXPECT_FALSE(grid->LookupCombo()->isVisible());
    EXPECT_TRUE(HasFocus(grid));
}

// The list column: digits are values, Ctrl+Enter opens the list combo with
// its list, and a read-only grid gives a read-only combo.
TEST_P(GridEditors, AListColumnTakesDigitsAndOpensItsCombo) {
    SelectColumn("Sex");
    Press(Qt::Key_2);
    EXPECT_EQ(sex->AsInteger(), 2);
    EXPECT_EQ(grid->ListCombo(), nullptr);
    Press(Qt::Key_9); // beyond the list: a beep, nothing written
    EXPECT_EQ(sex->AsInteger(), 2);
    EXPECT_EQ(grid->ListCombo(), nullptr);
    persons.Cancel();

    Press(Qt::Key_Return, Qt::ControlModifier);
    TNuvDBInplaceCombo* list = grid->ListCombo();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(HasFocus(list));
    EXPECT_FALSE(list->ReadOnly());
    Settle();
    EXPECT_TRUE(list->DroppedDown());
    list->SetDroppedDown(false);
    Settle();
    Press(Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(HasFocus(grid));

    grid->SetReadOnly(true);
    Press(Qt::Key_F2);
    EXPECT_TRUE(HasFocus(list));
    EXPECT_TRUE(list->ReadOnly());
    Press(Qt::Key_Escape);
}

// Ctrl+Enter on a lookup column opens the combo with its list: for a
// lookup field and for a plain key field with a definition.
TEST_P(GridEditors, CtrlEnterOpensTheLookupListOnBothKindsOfLookupColumn) {
    langName->SetOptions(foEditWindow);
    TNuvLookupItem* item = DefineLangLookup();
    item->SetOptions(foEditWindow);
    for (const char* column : {"LangName", "Lang"}) {
        SCOPED_TRACE(column);
        SelectColumn(column);
        grid->SetFocus();
        Press(Qt::Key_Return, Qt::ControlModifier);
        TNuvInplaceLookupCombo* combo = grid->LookupCombo();
        ASSERT_TRUE(combo && HasFocus(combo));
        EXPECT_TRUE(combo->ListVisible());
        EXPECT_EQ(combo->KeyValue(), QVariant(1));
        Press(Qt::Key_Down);
        Press(Qt::Key_Return);
        EXPECT_EQ(Lang(), QVariant(2));
        Settle();
        persons.Cancel();
    }
    // A search column chosen in the combo is kept by the definition.
    SelectColumn("Lang");
    grid->SetFocus();
    Press(Qt::Key_Return, Qt::ControlModifier);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(item->ListFieldIndex(), 0);
    Press(Qt::Key_Escape);
}

TEST_P(GridEditors, GridEditorHookGivesThePlainColumnsEditor) {
    TEdit* custom = nullptr;
    QList<QChar> keys;
    GridEditorHook = [&](QObject* g, TField* field, QChar key) -> TControl* {
        EXPECT_EQ(g, grid);
        EXPECT_EQ(field->FieldName().toLower(), "name");
        keys << key;
        if (!custom) {
            custom = new TEdit(nullptr, nullptr);
            custom->SetBorderStyle(0);
        }
        return custom;
    };
    QStringList layouts;
    grid->SetOnSetLayout([&](QObject* sender, TField* field) {
        layouts << QString(sender->metaObject()->className()) + " " + field->FieldName().toLower();
    });
    SelectColumn("Name");
    Type("x");
    EXPECT_EQ(layouts, QStringList({"nuv::TNuvDBGridInplaceEdit name"}));
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(grid->CustomEditor(), custom);
    EXPECT_EQ(custom->Parent(), &form);
    EXPECT_TRUE(HasFocus(custom));
    EXPECT_FALSE(grid->EditorMode());
    const QRect cell = grid->CellRect(grid->Col(), grid->Row()).translated(grid->pos());
    EXPECT_EQ(custom->BoundsRect(),
              QRect(cell.left() - 1, cell.top(), cell.width() + 1, cell.height()));
    persons.Next(); // moving hides it
    EXPECT_FALSE(custom->isVisible());
    EXPECT_TRUE(HasFocus(grid));
    Press(Qt::Key_F2);
    EXPECT_EQ(keys, QList<QChar>({QChar('x'), QChar()}));
    GridEditorHook = {};
    delete custom;
}

// Editors shown while their dataset closes let go without touching what
// went away (the sanitizers watch).
TEST_P(GridEditors, EditorsLetGoWhenTheirDataSetsClose) {
    langName->SetOptions(foEditWindow);
    SelectColumn("LangName");
    Press(Qt::Key_F2);
    Type("x"); // still being typed when the list of languages goes
    langs.Close();
    persons.Close();
    EXPECT_FALSE(grid->LookupEdit()->isVisible());
    EXPECT_TRUE(HasFocus(grid));
    Settle();

    langs.Open();
    persons.Open();
    langName->SetOptions(DefaultLookFieldOptions);
    SelectColumn("LangName");
    grid->SetFocus();
    Type("g");
    Settle();
    TNuvInplaceLookupCombo* combo = grid->LookupCombo();
    ASSERT_TRUE(combo && combo->ListVisible());
    langs.Close();
    EXPECT_FALSE(combo->ListVisible());
    persons.Close();
    EXPECT_FALSE(combo->isVisible());
    Settle();
    grid->grab();
}

NUV_INSTANTIATE_ENGINE_SUITE(GridEditors);

} // namespace
} // namespace nuv::test
