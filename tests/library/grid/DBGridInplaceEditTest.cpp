// The grid's text editor: its style per column, its lists' size and place,
// and the keys that open, search and close them.
#include "tests/library/grid/TextEditorFixture.h"

#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <functional>
#include <gtest/gtest.h>

namespace nuv::test {
namespace {

using Style = TDBGridInplaceEditBase::TEditStyle;
// The four styles get short local names so the case tables below can list the expected style per
// grid mode without the class prefix.
constexpr Style esSimple = TDBGridInplaceEditBase::esSimple;
constexpr Style esEllipsis = TDBGridInplaceEditBase::esEllipsis;
constexpr Style esPickList = TDBGridInplaceEditBase::esPickList;
constexpr Style esDataList = TDBGridInplaceEditBase::esDataList;

// The empty subclass gives the parameterised suite its own name, and NUV_INSTANTIATE_ENGINE_SUITE
// at the end instantiates every test below for it.
class TextEditor : public TextEditorForm {};

// Each case adds one column, in table order, so grid column i always belongs to cases[i]; each
// column is then edited in both grid modes and in both directions.
TEST_P(TextEditor, TheStyleFollowsTheColumnTheFieldAndTheGrid) {
    // A lookup field whose key is two fields: no single key field to write.
    people->Close();
    AddLookupField(*people, "TwoKeys", "Lang;Id", langs.get(), "Id;Name", "Name");
    people->Open();
    // Every case edits the record with Id 1, so a failed locate stops the test rather than
    // comparing styles on an unknown record.
    ASSERT_TRUE(people->Locate("Id", 1));
    const QStringList picks{"Anna", "Carl"};
    const struct {
        const char* what;
        const char* field;
        std::function<void(TColumn*)> setUp;
        Style writable;     // in a grid that may edit
        Style readOnlyGrid; // in a read-only grid
    } cases[] = {
        {"a plain field", "Id", {}, esSimple, esSimple},
        {"a pick list", "Name", [&](TColumn* c) { c->PickList()->SetText(picks.join('\n')); },
         esPickList, esPickList},
        {"a pick list on a read-only column", "Name",
         [&](TColumn* c) {
             c->PickList()->SetText(picks.join('\n'));
             // A read-only column with a pick list falls back to esSimple, whereas a read-only
             // ellipsis column further down keeps esEllipsis.
             c->SetReadOnly(true);
         },
         esSimple, esSimple},
        {"a pick list without a button", "Name",
         [&](TColumn* c) {
             c->PickList()->SetText(picks.join('\n'));
             // cbsNone removes the button, and the pick list goes with it even though the list
             // still has items.
             c->SetButtonStyle(cbsNone);
         },
         esSimple, esSimple},
        {"an ellipsis button", "Sex", [](TColumn* c) { c->SetButtonStyle(cbsEllipsis); },
         esEllipsis, esEllipsis},
        {"an ellipsis button on a read-only column", "Sex",
         [](TColumn* c) {
             c->SetButtonStyle(cbsEllipsis);
             c->SetReadOnly(true);
         },
         esEllipsis, esEllipsis},
        {"a lookup field", "LangName", {}, esDataList, esSimple},
        {"a lookup field with a pick list", "LangName",
         [&](TColumn* c) { c->PickList()->SetText(picks.join('\n')); }, esDataList, esSimple},
        {"a lookup column made read-only", "LangName", [](TColumn* c) { c->SetReadOnly(true); },
         esSimple, esSimple},
        {"a lookup column made writable", "LangName", [](TColumn* c) { c->SetReadOnly(false); },
         esDataList, esSimple},
        {"the library's lookup field", "LangLook", {}, esSimple, esSimple},
        {"a lookup field without one key field", "TwoKeys", {}, esSimple, esSimple},
    };
    // Columns are appended in case order, so a reordered table changes which column each check
    // edits.
    for (const auto& c : cases) {
        TColumn* column = AddColumn(c.field);
        if (c.setUp) c.setUp(column);
    }
    // Column 0 is edited once before any check, so even the first checked column is reached from
    // an editor that has already been shown.
    Edit(grid->Columns()->Items(0));
    for (bool readOnlyGrid : {false, true}) {
        // Only the grid's flag changes between rounds; the columns are not rebuilt, so the editor
        // must choose its style anew on each edit.
        grid->SetReadOnly(readOnlyGrid);
        // Forth and back: every change of style as well as the first one.
        for (int pass = 0; pass < 2; ++pass) {
            for (int k = 0; k < int(std::size(cases)); ++k) {
                // The second pass walks the table backwards: with the 12 cases, k = 0 gives i = 11
                // and k = 11 gives i = 0, so each style is also entered from the column that
                // follows it.
                const int i = pass == 0 ? k : int(std::size(cases)) - 1 - k;
                SCOPED_TRACE(std::string(cases[i].what) + (readOnlyGrid ? ", read-only grid" : ""));
                TColumn* column = grid->Columns()->Items(i);
                TDBGridInplaceEditBase* editor = Edit(column);
                const Style expected = readOnlyGrid ? cases[i].readOnlyGrid : cases[i].writable;
                EXPECT_EQ(editor->EditStyle(), expected);
                EXPECT_FALSE(editor->ListVisible());
                // The editor's flag is compared with the column's own flag in both grid modes.
                EXPECT_EQ(editor->ReadOnly(), column->ReadOnly());
                // esEllipsis and esSimple both expect no active list; only the two list styles
                // name one.
                EXPECT_EQ(editor->ActiveList(),
                          expected == esPickList   ? static_cast<TControl*>(editor->PickList())
                          : expected == esDataList ? static_cast<TControl*>(editor->DataList())
                                                   : nullptr);
                // QRect::right() is left + width - 1, so a text rect ending at width - 1 reaches
                // the editor's edge; with width 100 and a button 17 wide, the button spans x
                // 83..99 and the text must end at 82.
                if (expected == esSimple) {
                    EXPECT_TRUE(editor->ButtonRect().isEmpty());
                    EXPECT_EQ(editor->GetTextRect().right(), editor->width() - 1);
                } else {
                    const int w = editor->ButtonWidth();
                    EXPECT_EQ(editor->ButtonRect(),
                              QRect(editor->width() - w, 0, w, editor->height()));
                    // The text stays clear of the button.
                    EXPECT_EQ(editor->GetTextRect().right(), editor->width() - w - 1);
                }
            }
        }
    }
}

TEST_P(TextEditor, ThePickListShowsItsItemsUpToDropDownRowsUnderTheEditor) {
    const struct {
        int items;
        int dropDownRows;
        int rows;
    } cases[] = {{3, 7, 3}, {20, 7, 7}, {7, 7, 7}, {5, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << " items, " << c.dropDownRows << " rows");
        QStringList items;
        for (int i = 1; i <= c.items; ++i)
            items << QString("Item%1").arg(i);
        TColumn* column = PickColumn("Name", items);
        column->SetDropDownRows(c.dropDownRows);
        TDBGridInplaceEditBase* editor = Edit(column);
        // Alt+Down is the key that opens the pick list; every later check needs it open.
        Key(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(editor->ListVisible());
        TPopupListbox* list = editor->PickList();
        ASSERT_TRUE(list->isVisible());
        const int itemHeight = list->ItemHeight();
        // The 4 pixels lie outside the viewport, which is checked at exactly rows times the item
        // height: with items 16 high, 3 rows give a list 52 high and a viewport 48 high.
        EXPECT_EQ(list->height(), c.rows * itemHeight + 4);
        EXPECT_EQ(list->ListWidget()->viewport()->height(), c.rows * itemHeight);
        EXPECT_EQ(list->ListWidget()->verticalScrollBar()->isVisible(), c.items > c.rows);
        EXPECT_EQ(list->Items()->Count(), c.items);
        // Short items: as wide as the editor, its left edge under the editor's.
        EXPECT_EQ(list->width(), editor->width());
        // mapToGlobal(0, height) is the first pixel below the editor, so the list starts directly
        // under it with no gap or overlap.
        EXPECT_EQ(list->geometry().topLeft(), editor->mapToGlobal(QPoint(0, editor->height())));
        EXPECT_TRUE(editor->Focused());
        EXPECT_EQ(QApplication::activeWindow(), form.get()); // the list never takes it
        // Escape must close the list before ClearColumns, so the next case builds its pick column
        // anew with its own items and row count.
        Key(Qt::Key_Escape);
        EXPECT_FALSE(list->isVisible());
        ClearColumns();
    }
}

TEST_P(TextEditor, ThePickListWidensForItsWidestItemAndSelectsTheFieldsText) {
    const QString wide = "An item far wider than the cell the editor covers";
    const struct {
        QStringList items;
        // The index is where the field's text, Carl, is found in the items, or -1 when no item
        // matches.
        int selected; // on Carl
    } cases[] = {
        {{"Anna", "Carl", "Eve"}, 1},
        {{"anna", "carl"}, 1}, // the text is found without regard to case
        {{"Anna", "Eve"}, -1},
        {{"Anna", wide, "Carl"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items.join(", ").toStdString());
        TDBGridInplaceEditBase* editor = Edit(PickColumn("Name", c.items));
        Key(Qt::Key_Down, Qt::AltModifier);
        TPopupListbox* list = editor->PickList();
        ASSERT_TRUE(list->isVisible());
        EXPECT_EQ(list->ItemIndex(), c.selected);
        const int rows = int(c.items.size());
        // The wide item is measured with the list widget's own font, so the client width can be
        // compared with the width its text needs.
        const int widest = list->ListWidget()->fontMetrics().horizontalAdvance(wide);
        if (c.items.contains(wide)) {
            EXPECT_GT(list->width(), editor->width());
            EXPECT_GE(list->ClientWidthFor(rows), widest);
        } else {
            EXPECT_EQ(list->width(), editor->width());
        }
        Key(Qt::Key_Escape);
        ClearColumns();
    }
    // The selected item shows, also far down a long list.
    QStringList many;
    for (int i = 1; i <= 20; ++i)
        many << QString("Item%1").arg(i, 2, 10, QChar('0'));
    // Index 15 is the sixteenth item, so the list must scroll for the selection to lie inside the
    // viewport.
    many[15] = "Carl";
    TDBGridInplaceEditBase* editor = Edit(PickColumn("Name", many));
    Key(Qt::Key_Down, Qt::AltModifier);
    TPopupListbox* list = editor->PickList();
    ASSERT_EQ(list->ItemIndex(), 15);
    const QRect shown = list->ListWidget()->viewport()->geometry();
    EXPECT_TRUE(shown.contains(list->ItemRect(15)));
    Key(Qt::Key_Escape);
    ClearColumns();

    // A Null field selects nothing.
    people->Edit();
    // The record enters edit state so the field can be cleared; even the empty first item must not
    // match a Null value, so the index stays -1 rather than 0.
    Field("Sex")->Clear();
    editor = Edit(PickColumn("Sex", {"", "F", "M"}));
    Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(editor->PickList()->ItemIndex(), -1);
}

TEST_P(TextEditor, AListThatWouldLeaveTheScreenOpensAboveTheEditor) {
    const QStringList items{"Anna", "Bob", "Carl", "Dora", "Eve"};
    TDBGridInplaceEditBase* editor = Edit(PickColumn("Name", items));
    // The second column gives a data list, checked against the same screen edge after the pick
    // list.
    AddColumn("LangName");
    const QRect screen = form->screen()->geometry();
    // The editor's bottom 30 pixels above the screen's.
    const int shift =
        screen.bottom() + 1 - 30 - editor->mapToGlobal(QPoint(0, editor->height())).y();
    form->move(form->pos() + QPoint(0, shift));
    // The move is processed before any geometry is read; the assert below stops the test if the
    // window was not placed as asked.
    QCoreApplication::processEvents();
    const QPoint top = editor->mapToGlobal(QPoint(0, 0));
    ASSERT_EQ(top.y() + editor->height(), screen.bottom() + 1 - 30);

    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(editor->ListVisible());
    // bottomLeft() is the list's last row, so the list ends one pixel above the editor's top and
    // does not cover it.
    EXPECT_EQ(editor->PickList()->geometry().bottomLeft(), top - QPoint(0, 1));
    Key(Qt::Key_Escape);

    editor = Edit(grid->Columns()->Items(1));
    ASSERT_EQ(editor->EditStyle(), esDataList);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(editor->ListVisible());
    EXPECT_EQ(editor->DataList()->PopupWindow()->geometry().bottomLeft(),
              editor->mapToGlobal(QPoint(0, -1)));
    EXPECT_EQ(editor->DataList()->PopupWindow()->width(), editor->width());
}

TEST_P(TextEditor, TypingSearchesThePickListAndAPauseStartsANewSearch) {
    TDBGridInplaceEditBase* editor =
        Edit(PickColumn("Name", {"Apple", "Apricot", "Banana", "Blueberry", "Cherry"}));
    Key(Qt::Key_Down, Qt::AltModifier);
    TPopupListbox* list = editor->PickList();
    ASSERT_TRUE(list->isVisible());
    qint64 now = 100000;
    // The list reads this clock, and now is captured by reference, so advancing now before each
    // key sets exact pauses without waiting.
    list->SetClock([&] { return now; });
    const struct {
        Qt::Key key;
        int pauseMs; // before the key
        const char* selected;
        const char* searchText;
    } steps[] = {
        {Qt::Key_A, 0, "Apple", "a"},
        {Qt::Key_P, 100, "Apple", "ap"},
        {Qt::Key_R, 1900, "Apricot", "apr"},
        {Qt::Key_B, 2001, "Banana", "b"},
        {Qt::Key_L, 2000, "Blueberry", "bl"},
        {Qt::Key_X, 0, "Blueberry", "blx"}, // nothing begins so: the selection stays
        {Qt::Key_Backspace, 0, "Blueberry", ""},
        {Qt::Key_C, 0, "Cherry", "c"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.searchText);
        // pauseMs is the gap since the previous key: 1900 and exactly 2000 ms keep extending the
        // search, while 2001 ms restarts it at "b".
        now += s.pauseMs;
        Key(s.key);
        // Strings(-1) would be out of range, so a lost selection stops the loop here.
        ASSERT_GE(list->ItemIndex(), 0);
        EXPECT_EQ(list->Items()->Strings(list->ItemIndex()), s.selected);
        EXPECT_EQ(list->SearchText(), s.searchText);
    }
    // The keys went to the list only.
    EXPECT_EQ(editor->Text(), "Carl");
    EXPECT_FALSE(editor->Modified());
    EXPECT_TRUE(editor->ListVisible());

    Type(QString(40, 'z'));
    // 40 characters are typed but the search keeps MaxSearchLength: the earlier "c" stays and only
    // MaxSearchLength - 1 letters z are kept after it.
    EXPECT_EQ(list->SearchText(), "c" + QString(TPopupListbox::MaxSearchLength - 1, 'z'));
}

TEST_P(TextEditor, AltDownOpensAndAcceptsEnterAcceptsEscapeKeepsTheValue) {
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    // value is what the written field holds afterwards; for the data list it is the Lang key,
    // while text is the looked-up name the editor shows.
    const struct Case {
        const char* what;
        const char* column;  // the column edited
        const char* written; // the field that takes the value
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        bool open;
        QVariant value;
        const char* text; // the editor's afterwards
    } cases[] = {
        {"Alt+Down opens", "Name", "Name", {{Qt::Key_Down, alt}}, true, "Carl", "Carl"},
        {"Alt+Down accepts",
         "Name",
         "Name",
         {{Qt::Key_Down, alt}, {Qt::Key_Down, {}}, {Qt::Key_Down, alt}},
         false,
         "Dora",
         "Dora"},
        {"Alt+Up accepts",
         "Name",
         "Name",
         {{Qt::Key_Down, alt}, {Qt::Key_Up, {}}, {Qt::Key_Up, alt}},
         false,
         "Bob",
         "Bob"},
        {"Enter accepts",
         "Name",
         "Name",
         {{Qt::Key_Down, alt}, {Qt::Key_Up, {}}, {Qt::Key_Up, {}}, {Qt::Key_Return, {}}},
         false,
         "Anna",
         "Anna"},
        {"Escape keeps the value",
         "Name",
         "Name",
         {{Qt::Key_Down, alt}, {Qt::Key_Down, {}}, {Qt::Key_Escape, {}}},
         false,
         "Carl",
         "Carl"},
        {"the data list opens", "LangName", "Lang", {{Qt::Key_Down, alt}}, true, 1, "German"},
        {"the data list accepts with Alt+Down",
         "LangName",
         "Lang",
         {{Qt::Key_Down, alt}, {Qt::Key_Down, {}}, {Qt::Key_Down, alt}},
         false,
         2,
         "English"},
        {"the data list accepts with Enter",
         "LangName",
         "Lang",
         {{Qt::Key_Down, alt}, {Qt::Key_Down, {}}, {Qt::Key_Down, {}}, {Qt::Key_Return, {}}},
         false,
         3,
         "French"},
        {"the data list keeps the key on Escape",
         "LangName",
         "Lang",
         {{Qt::Key_Down, alt}, {Qt::Key_Down, {}}, {Qt::Key_Escape, {}}},
         false,
         1,
         "German"},
    };
    // The list opens on Carl at index 2, so one Down reaches Dora and two Ups reach Anna; in the
    // data list German is key 1 and each Down moves one language on.
    PickColumn("Name", {"Anna", "Bob", "Carl", "Dora", "Eve"});
    AddColumn("LangName");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QVariant before = Field(c.written)->Value();
        TColumn* column = grid->Columns()->Items(QString(c.column) == "Name" ? 0 : 1);
        TDBGridInplaceEditBase* editor = Edit(column);
        for (const auto& [key, modifiers] : c.keys)
            Key(key, modifiers);
        EXPECT_EQ(editor->ListVisible(), c.open);
        EXPECT_EQ(editor->ActiveList()->isVisible(), c.open);
        EXPECT_EQ(Field(c.written)->Value(), c.value);
        EXPECT_EQ(people->State(), c.value == before ? dsBrowse : dsEdit);
        EXPECT_EQ(editor->Text(), c.text);
        EXPECT_TRUE(grid->EditorMode());
        EXPECT_TRUE(editor->Focused());
        if (people->State() == dsEdit) {
            // What was chosen is what is stored.
            people->Post();
            // Refresh reads the record back, so the next check sees the stored value rather than
            // the edit buffer.
            people->Refresh();
            EXPECT_EQ(Field(c.written)->Value(), c.value);
        }
        // The value is put back so the next case opens its list on Carl or German again.
        Restore(c.written, before);
    }
}

TEST_P(TextEditor, AChosenItemReplacesTheTextTypedBefore) {
    TDBGridInplaceEditBase* editor = Edit(PickColumn("Name", {"Anna", "Bob", "Carl"}));
    Type("Carlo");
    // Enter writes "Carlo" and closes the editor, giving a record with an existing edit before the
    // list is used.
    Key(Qt::Key_Return); // written, the editor closes
    ASSERT_FALSE(grid->EditorMode());
    ASSERT_EQ(Field("Name")->AsString(), "Carlo");
    grid->SetEditorMode(true);
    // Typing "x" marks the editor modified; choosing Anna must replace that text and clear the
    // flag, so "Carlox" is never written.
    Type("x");
    Key(Qt::Key_Down, Qt::AltModifier);
    Key(Qt::Key_Home);
    Key(Qt::Key_Return);
    EXPECT_EQ(editor->Text(), "Anna");
    EXPECT_FALSE(editor->Modified());
    EXPECT_EQ(Field("Name")->AsString(), "Anna");
    people->Post();
    // Refresh reads the record back, so the check below sees the stored value, not only the
    // buffer.
    people->Refresh();
    EXPECT_EQ(Field("Name")->AsString(), "Anna");
}

TEST_P(TextEditor, AReadOnlyGridShowsThePickListButWritesNothing) {
    grid->SetReadOnly(true);
    TDBGridInplaceEditBase* editor = Edit(PickColumn("Name", {"Anna", "Carl"}));
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(editor->ListVisible());
    Key(Qt::Key_Up);
    // Up selects Anna and Enter closes the list, yet the field keeps Carl and the dataset stays in
    // dsBrowse.
    Key(Qt::Key_Return);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(Field("Name")->AsString(), "Carl");
    EXPECT_EQ(people->State(), dsBrowse);
}

TEST_P(TextEditor, CtrlEnterInAnEllipsisColumnClicksTheButtonAndTypesNothing) {
    int clicks = 0;
    // The handler counts clicks and checks that the grid itself, not the editor, is passed as
    // sender.
    grid->SetOnEditButtonClick([&](QObject* sender) {
        EXPECT_EQ(sender, grid);
        ++clicks;
    });
    TColumn* ellipsis = AddColumn("Sex");
    ellipsis->SetButtonStyle(cbsEllipsis);
    TColumn* plain = AddColumn("Name");
    TDBGridInplaceEditBase* editor = Edit(ellipsis);
    // Ctrl+Enter clicks the button once; the text stays "M" and the dataset stays in dsBrowse, so
    // no line break was typed into the field.
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(editor->Text(), "M");
    EXPECT_FALSE(editor->Modified());
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(people->State(), dsBrowse);
    // Adding Shift gives no second click.
    Key(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(clicks, 1);

    Edit(plain);
    // A plain column has no button, so the count stays at 1.
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 1);
}

TEST_P(TextEditor, AGridFreedWithAListOpenTakesTheListAlong) {
    for (const char* field : {"Name", "LangName"}) {
        SCOPED_TRACE(field);
        if (!form) SetUpForm();
        TColumn* column =
            QString(field) == "Name" ? PickColumn(field, {"Anna", "Carl"}) : AddColumn(field);
        TDBGridInplaceEditBase* editor = Edit(column);
        Key(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(editor->ListVisible());
        // QPointer is set to null when its object is destroyed, so it can watch the list's
        // top-level window without dangling once the form is freed.
        QPointer<QWidget> list = editor->ActiveList()->window();
        // Freeing the form with a list open must destroy that window as well and leave the dataset
        // in dsBrowse.
        form.reset();
        EXPECT_TRUE(list.isNull());
        EXPECT_EQ(people->State(), dsBrowse);
    }
}

NUV_INSTANTIATE_ENGINE_SUITE(TextEditor);

} // namespace
} // namespace nuv::test
