#include "library/core/NuvConst.h"
#include "library/data/NuvDBFun.h"
#include "library/popup/NuvPopup.h"
#include "tests/library/lookup/LookupMenuFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <gtest/gtest.h>

namespace nuv::test {
namespace {

class LookupMenu : public LookupMenuFixture {
protected:
    // The lookup items of the menu as shown, up to their separator.
    QStringList OwnItems() {
        const QStringList lines = OpenMenu();
        const qsizetype end = lines.indexOf("-");
        return end < 0 ? lines : lines.mid(0, end);
    }
    // Reopens People, so the combo binds to LangName's new settings.
    void Reconfigure(const std::function<void()>& change) {
        people.Close();
        change();
        people.Open();
        ASSERT_TRUE(people.Locate("Id", 1));
    }
};

TEST_P(LookupMenu, ComboTakesTheSharedMenuWithTheLookupItemsBeforeTheRecordItems) {
    EXPECT_EQ(combo->PopupMenu(), DBLookupPopupMenu());
    EXPECT_EQ(DBLookupPopupMenu()->Items()->Count(), 18);
    EXPECT_TRUE(DBLookupPopupMenu()->Navigation());
    // A combo with a menu of its own keeps it.
    TNuvDBLookupCombo own(nullptr, &form);
    own.SetPopupMenu(DBFieldControlsPopupMenu());
    own.Loaded();
    EXPECT_EQ(own.PopupMenu(), DBFieldControlsPopupMenu());

    EXPECT_EQ(OpenMenu(),
              QStringList({"Search by: id, [name]", "Order by: [id], name",
                           "Search and order by: id, name", "(Edit Data)", "Clear", "-",
                           "Insert record", "Delete record", "Edit record", "(Post edit)",
                           "(Cancel edit)", "Refresh data", "Clone record"}));
}

// Shown for the combo while an edit without this menu has the focus, the
// menu acts for nobody: no columns, nothing enabled.
TEST_P(LookupMenu, AMenuShownForAComboWithoutTheFocusOffersNothing) {
    next->SetFocus();
    QCoreApplication::processEvents();
    QMenu* menu = DBLookupPopupMenu()->PopupFor(combo, QPoint());
    QStringList enabled;
    for (QAction* action : menu->actions())
        if (action->isEnabled() && !action->isSeparator()) enabled << action->text();
    EXPECT_EQ(enabled, QStringList());
    EXPECT_EQ(ActionOf(menu, "Search by"), nullptr);
    EXPECT_NE(ActionOf(menu, "Clear"), nullptr);
}

TEST_P(LookupMenu, TheSubmenusOfferedFollowResortingAndTheNumberOfColumns) {
    const TNuvLookFieldOptions defaults = langName->Options();
    ASSERT_TRUE(defaults.testFlag(foResorting));
    ASSERT_FALSE(defaults.testFlag(foAutoResorting));
    const struct {
        const char* what;
        std::function<void()> change;
        QStringList items;
    } cases[] = {
        {"resorting",
         [] {},
         {"Search by: id, [name]", "Order by: [id], name", "Search and order by: id, name",
          "(Edit Data)", "Clear"}},
        {"automatic resorting",
         [&] { langName->SetOptions(defaults | foAutoResorting); },
         {"Search and order by: id, name", "(Edit Data)", "Clear"}},
        {"no resorting",
         [&] { langName->SetOptions(defaults & ~TNuvLookFieldOptions(foResorting)); },
         {"Search by: id, [name]", "(Edit Data)", "Clear"}},
        {"one column",
         [&] {
             langName->SetOptions(defaults);
             langName->SetLookupResultField("Name");
             langName->SetListFieldIndex(0);
         },
         {"(Edit Data)", "Clear"}},
    };
    for (const auto& c : cases) {
        Reconfigure(c.change);
        EXPECT_EQ(OwnItems(), c.items) << c.what;
        RefocusCombo();
    }
}

TEST_P(LookupMenu, SearchByMovesTheSearchColumnOfTheComboAndTheField) {
    ASSERT_EQ(OwnItems().value(0), "Search by: id, [name]");
    Choose("Id", "Search by");
    EXPECT_EQ(combo->ListFieldIndex(), 0);
    EXPECT_EQ(langName->ListFieldIndex(), 0);
    EXPECT_EQ(OwnItems().value(0), "Search by: [id], name");
}

// "Order by" names the column's field, taken from the dataset's fields,
// whether the list is re-sorted by its SQL or by its index fields.
TEST_P(LookupMenu, OrderByResortsTheListAndTheCheckMarkFollowsTheOrder) {
    TNuvTable langTable;
    langTable.SetDatabaseName(AliasName);
    langTable.SetTableName("Lang");
    langTable.SetIndexFieldNames("Id");
    const struct {
        const char* what;
        TDataSet* list;
    } lists[] = {{"query", &langs}, {"table", &langTable}};
    for (const auto& l : lists) {
        Reconfigure([&] {
            l.list->Open();
            langName->SetLookupDataSet(l.list);
        });
        ASSERT_EQ(combo->ListDataSet(), l.list) << l.what;
        EXPECT_EQ(OwnItems().value(1), "Order by: [id], name") << l.what;
        Choose("Name", "Order by");
        EXPECT_EQ(GetSortFields(l.list).toLower(), "name") << l.what;
        const QStringList names = ListedNames();
        EXPECT_EQ(names, QStringList({"English", "French", "German"})) << l.what;
        EXPECT_EQ(OwnItems().value(1), "Order by: id, [name]") << l.what;
        RefocusCombo();
        // An order of several fields is no column's.
        SortDataSet(l.list, "Name;Id", false, false);
        EXPECT_EQ(OwnItems().value(1), "Order by: id, name") << l.what;
        RefocusCombo();
    }
    Reconfigure([&] { langName->SetLookupDataSet(&langs); });
}

TEST_P(LookupMenu, SearchAndOrderByChecksTheColumnOnlyWhenItIsBoth) {
    EXPECT_EQ(OwnItems().value(2), "Search and order by: id, name");
    Choose("Name", "Search and order by"); // the search column already
    EXPECT_EQ(combo->ListFieldIndex(), 1);
    EXPECT_EQ(GetSortFields(&langs).toLower(), "name");
    EXPECT_EQ(OwnItems().value(2), "Search and order by: id, [name]");
    Choose("Id", "Search and order by"); // also the order column
    EXPECT_EQ(langName->ListFieldIndex(), 0);
    EXPECT_EQ(GetSortFields(&langs).toLower(), "id");
    EXPECT_EQ(OwnItems().value(2), "Search and order by: [id], name");
}

// Re-sorting reopens the list's query: the person's language being edited
// stays, and a list record that cannot be stored stops the re-sorting with
// its error, its values and the old order kept.
TEST_P(LookupMenu, ReSortingWhileEditingDropsNoEdit) {
    people.Edit();
    people.FieldByName("Lang")->SetAsInteger(3);
    OpenMenu();
    Choose("Name", "Order by");
    EXPECT_EQ(ListedNames(), QStringList({"English", "French", "German"}));
    EXPECT_EQ(people.State(), dsEdit);
    EXPECT_EQ(Lang(), QVariant(3));
    people.Post();
    EXPECT_EQ(Scalar("SELECT Lang FROM People WHERE Id = 1").toInt(), 3);

    TNuvTable langTable;
    langTable.SetDatabaseName(AliasName);
    langTable.SetTableName("Lang");
    langTable.SetIndexFieldNames("Id");
    Reconfigure([&] {
        langTable.Open();
        langName->SetLookupDataSet(&langTable);
    });
    langTable.Append();
    langTable.FieldByName("Id")->SetAsInteger(1); // taken by German
    langTable.FieldByName("Name")->SetAsString("Latin");
    ScopedModalAnswerer answerer;
    answerer->ExpectMessage();
    OpenMenu();
    Choose("Name", "Order by");
    EXPECT_TRUE(answerer->AllAnswered());
    EXPECT_EQ(langTable.State(), dsInsert);
    EXPECT_EQ(langTable.FieldByName("Name")->AsString(), "Latin");
    EXPECT_EQ(GetSortFields(&langTable).toLower(), "id");
    langTable.Cancel();
    Reconfigure([&] { langName->SetLookupDataSet(&langs); });
}

TEST_P(LookupMenu, ClearEmptiesTheFieldOrTakesBackTheLastSearchCharacter) {
    // With a value: the field is cleared.
    EXPECT_EQ(OwnItems().value(4), "Clear");
    Choose("Clear");
    EXPECT_TRUE(Lang().isNull());
    EXPECT_EQ(people.State(), dsEdit);
    // Null and the list closed: nothing to clear.
    EXPECT_EQ(OwnItems().value(4), "(Clear)");
    RefocusCombo();
    // The list open with a search text: Backspace, the item's shortcut,
    // shortens the search and chooses nothing.
    combo->DropDown();
    ASSERT_TRUE(combo->ListVisible());
    QTest::keyClicks(combo, "Fr");
    ASSERT_EQ(combo->NuvDataList()->SearchText(), "Fr");
    Type(Qt::Key_Backspace);
    EXPECT_EQ(combo->NuvDataList()->SearchText(), "F");
    EXPECT_TRUE(combo->ListVisible());
    EXPECT_TRUE(Lang().isNull());
}

TEST_P(LookupMenu, EditDataIsOfferedWithAHandlerAndF3ReachesIt) {
    int calls = 0;
    const TOnEditDataEvent handler = [&](QObject*, TTypeShow, TFieldReturn* ret) {
        ++calls;
        EXPECT_EQ(ret->FieldName, "Id");
        EXPECT_EQ(ret->Value, QVariant(1));
        ret->Value = 2;
        ValueReturned = true;
    };
    const struct {
        const char* what;
        std::function<void(const TOnEditDataEvent&)> set;
    } holders[] = {
        {"lookup field", [&](const TOnEditDataEvent& h) { langName->SetOnEditData(h); }},
        {"combo", [&](const TOnEditDataEvent& h) { combo->SetOnEditData(h); }},
        {"list dataset", [&](const TOnEditDataEvent& h) { langs.SetOnEditData(h); }},
    };
    EXPECT_EQ(OwnItems().value(3), "(Edit Data)");
    RefocusCombo();
    for (const auto& h : holders) {
        people.Cancel();
        calls = 0;
        h.set(handler);
        EXPECT_EQ(OwnItems().value(3), "Edit Data") << h.what;
        RefocusCombo();
        Type(Qt::Key_F3);
        EXPECT_EQ(calls, 1) << h.what;
        EXPECT_EQ(Lang(), QVariant(2)) << h.what;
        h.set({});
    }
}

} // namespace

NUV_INSTANTIATE_ENGINE_SUITE(LookupMenu);

} // namespace nuv::test
