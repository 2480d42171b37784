/*
 * Tests the grid's lookup definitions against the library's real tables on each engine. The
 * fixture builds a form holding the grid, two tables, a source for each and one definition on
 * field Lang, listed from SrcLang and keyed on Id. Each test then changes one setting, the list
 * source or the list dataset's state, and reads the outcome through ResultFieldList,
 * ListFieldIndex, Find or the error text. The errors checked carry the grid's name as a prefix.
 * Removal is seen through GridOwner, which records each opRemove and passes it to the collection.
 */
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/engine/Table.h"
#include "platform/ui/DataModule.h"
#include "tests/library/grid/GridOwner.h"
#include "tests/library/support/LibraryDatabase.h"
#include "tests/support/ErrorOf.h"

#include <memory>

using namespace nuv;
using namespace nuv::test;

namespace {

// The library's Lang (Id, Name) and Cont (Id, Name) tables on each engine,
// behind sources of the form that owns the grid "Grid1"; a definition on
// Lang.
struct GridLookups : LibraryEngineFixture {
    // The form owns the grid, tables and sources made below, so TearDown can free them all at
    // once.
    TComponent form;
    GridOwner* grid = nullptr;
    TTable* langs = nullptr;
    TTable* conts = nullptr;
    TDataSource* langSource = nullptr;
    TDataSource* contSource = nullptr;
    TNuvLookupItem* item = nullptr;

    // When the engine fixture fails fatally, SetUp stops and the pointers stay null.
    void SetUp() override {
        LibraryEngineFixture::SetUp();
        if (HasFatalFailure()) return;
        form.SetName("Form1");
        grid = new GridOwner(&form);
        grid->SetName("Grid1");
        langs = Table("Lang", "TbLang");
        conts = Table("Cont", "TbCont");
        langSource = Source(langs, "SrcLang");
        contSource = Source(conts, "SrcCont");
        // The definition is made while both tables are closed, so it starts with no columns.
        item = grid->Add();
        item->SetDataField("Lang");
        item->SetListSource(langSource);
        item->SetKeyField("Id");
    }
    void TearDown() override {
        // The form's components are destroyed first, while the engine fixture that supplied the
        // database is still set up.
        form.DestroyComponents();
        LibraryEngineFixture::TearDown();
    }

    // The component name is meant to begin with "Tb", which Columns drops: "TbLang" with field
    // "Name" gives "lang.name".
    TTable* Table(const char* tableName, const char* name) {
        auto* table = new TTable(&form);
        table->SetName(name);
        table->SetDatabaseName(AliasName);
        table->SetTableName(tableName);
        return table;
    }
    TDataSource* Source(TDataSet* dataSet, const char* name) {
        auto* source = new TDataSource(&form);
        source->SetName(name);
        source->SetDataSet(dataSet);
        return source;
    }
    // The result fields as "table.field", lower case (PostgreSQL folds
    // names).
    QStringList Columns() const {
        QStringList columns;
        // ResultFieldList is empty while the list dataset is closed or no source is set, so an
        // empty list stands for no columns.
        for (TField* field : item->ResultFieldList())
            columns << (field->DataSet()->Name().mid(2) + "." + field->FieldName()).toLower();
        return columns;
    }
};

// The cases show that names are trimmed and matched without regard to case, that the order given
// is kept, and that empty result fields fall back to the key field. With two columns, index 2
// wraps to 0 and -1 is kept.
TEST_P(GridLookups, ResultFieldsNameTheLookupColumnsAndTheSearchColumnWraps) {
    langs->Open();
    const struct {
        const char* resultFields;
        QStringList columns;
        int index;
        int storedIndex;
    } cases[] = {
        {"Id;Name", {"lang.id", "lang.name"}, 1, 1},
        {"Id;Name", {"lang.id", "lang.name"}, 2, 0},
        {"Id;Name", {"lang.id", "lang.name"}, -1, -1},
        {" name ;ID", {"lang.name", "lang.id"}, 1, 1},
        {"", {"lang.id"}, 1, 0},
        {"", {"lang.id"}, 0, 0},
        {";", {"lang.id"}, 1, 1},
    };
    for (const auto& c : cases) {
        // The trace names the case, since all cases run in one test.
        SCOPED_TRACE(std::string(c.resultFields) + " " + std::to_string(c.index));
        item->SetResultFields(c.resultFields);
        EXPECT_EQ(Columns(), c.columns);
        item->SetListFieldIndex(c.index);
        EXPECT_EQ(item->ListFieldIndex(), c.storedIndex);
    }
    // Without a key field there are no columns.
    item->SetKeyField("");
    EXPECT_EQ(Columns(), QStringList());
    // The key is matched without regard to case: "id" finds the Id column.
    item->SetKeyField("id");
    EXPECT_EQ(Columns(), QStringList{"lang.id"});
}

// The columns are rebuilt whenever the list dataset opens or closes, and whenever the list source
// changes.
TEST_P(GridLookups, TheColumnsFollowTheListDataSetOpeningAndClosing) {
    item->SetResultFields("Id;Name");
    EXPECT_EQ(Columns(), QStringList());
    langs->Open();
    EXPECT_EQ(Columns(), (QStringList{"lang.id", "lang.name"}));
    langs->Close();
    EXPECT_EQ(Columns(), QStringList());
    langs->Open();
    EXPECT_EQ(Columns(), (QStringList{"lang.id", "lang.name"}));
    // Another open source has other fields.
    conts->Open();
    item->SetListSource(contSource);
    EXPECT_EQ(Columns(), (QStringList{"cont.id", "cont.name"}));
    // The item has moved to contSource, so closing langs no longer touches its columns.
    langs->Close();
    EXPECT_EQ(Columns(), (QStringList{"cont.id", "cont.name"}));
    item->SetListSource(nullptr);
    EXPECT_EQ(Columns(), QStringList());
}

// The message names the whole ResultFields string, not the one bad name in it. It is raised when
// the dataset opens, when the setting changes while the dataset is open, and when a change of key
// field checks the settings again.
TEST_P(GridLookups, AWrongResultFieldNamesTheGridAndTheWholeList) {
    const QString expected = "Grid1: Field 'Id;Nmae' not found";
    item->SetResultFields("Id;Nmae");
    EXPECT_EQ(ErrorOf([&] { langs->Open(); }), expected);
    EXPECT_EQ(Columns(), QStringList());

    langs->Close();
    item->SetResultFields("Id;Name");
    langs->Open();
    EXPECT_EQ(ErrorOf([&] { item->SetResultFields("Id;Nmae"); }), expected);
    // The bad value stays stored although the setter raised.
    EXPECT_EQ(item->ResultFields(), "Id;Nmae");
    EXPECT_EQ(Columns(), QStringList());
    // Setting the key field checks the result fields again.
    EXPECT_EQ(ErrorOf([&] { item->SetKeyField("Name"); }), expected);
    // A source whose open dataset lacks them raises as it is set, and stays.
    TTable* people = Table("People", "TbPeople");
    // People has Name and Sex, so "Name;Sex" is valid there but not on Lang.
    people->Open();
    item->SetListSource(nullptr);
    item->SetResultFields("Name;Sex");
    item->SetListSource(Source(people, "SrcPeople"));
    EXPECT_EQ(Columns().size(), 2);
    EXPECT_EQ(ErrorOf([&] { item->SetListSource(langSource); }),
              "Grid1: Field 'Name;Sex' not found");
    // The source has changed even though the setter raised.
    EXPECT_EQ(item->ListSource(), langSource);
    EXPECT_EQ(Columns(), QStringList());

    // Without result fields the key is the column: a missing key raises the
    // dataset's own error.
    item->SetResultFields("");
    // Only the end of the message is compared, because this error comes from the dataset and not
    // from the grid.
    EXPECT_TRUE(ErrorOf([&] { item->SetKeyField("Code"); }).endsWith("Field 'Code' not found"));
    EXPECT_EQ(Columns(), QStringList());
}

// Find compares DataField without regard to case and returns the first match in collection order.
// Item, added first and now "lang", wins over other, whose "Lang" matches exactly.
TEST_P(GridLookups, ADefinitionIsFoundByFieldNameWithoutRegardToCase) {
    // This table lives on the stack and is not owned by the form. Find is given the field names as
    // the engine reports them.
    TTable people;
    people.SetDatabaseName(AliasName);
    people.SetTableName("People");
    people.Open();
    auto* other = grid->Add();
    other->SetDataField("Lang");
    auto* sex = grid->Add();
    sex->SetDataField("sEX");
    item->SetDataField("lang");
    for (const char* name : {"Lang", "LANG", "lang"})
        EXPECT_EQ(grid->lookups.Find(name), item) << name;
    EXPECT_EQ(grid->lookups.Find(people.FieldByName("Lang")->FieldName()), item);
    EXPECT_EQ(grid->lookups.Find(people.FieldByName("Sex")->FieldName()), sex);
    EXPECT_EQ(grid->lookups.Find("Name"), nullptr);
    // An empty name matches no definition.
    EXPECT_EQ(grid->lookups.Find(""), nullptr);
}

TEST_P(GridLookups, ASourceThatGoesAwayIsClearedThroughTheGrid) {
    langs->Open();
    item->SetResultFields("Id;Name");
    // Taken out of the grid's form while it lives on.
    form.RemoveComponent(langSource);
    // Once out of the form, the source has no owner, so the test frees it at the end.
    std::unique_ptr<TDataSource> kept(langSource);
    EXPECT_EQ(item->ListSource(), nullptr);
    EXPECT_EQ(Columns(), QStringList());
    // The item's data link is gone from the source as well.
    EXPECT_TRUE(langSource->DataLinks().isEmpty());

    // Destroyed on a data module of its own.
    TDataModule module;
    module.SetName("DM1");
    auto* moduleSource = new TDataSource(&module);
    moduleSource->SetDataSet(langs);
    auto* second = grid->Add();
    second->SetListSource(moduleSource);
    second->SetKeyField("Id");
    item->SetListSource(moduleSource);
    // The list is cleared so that only the deletion below is counted.
    grid->removed.clear();
    // The address is kept before delete so it can be compared with what the grid recorded.
    TComponentCore* const removed = moduleSource;
    delete moduleSource;
    // Two definitions share the source, yet the grid records one removal, and that one call clears
    // both.
    EXPECT_EQ(grid->removed, QList<TComponentCore*>{removed});
    EXPECT_EQ(item->ListSource(), nullptr);
    EXPECT_EQ(second->ListSource(), nullptr);
    EXPECT_TRUE(second->ResultFieldList().isEmpty());
    // The definitions stay.
    EXPECT_EQ(grid->lookups.Count(), 2);
    EXPECT_EQ(item->ResultFields(), "Id;Name");
}

TEST_P(GridLookups, TheGridsItemClassMakesTheItems) {
    // This grid has no owner. Its name "Grid2" prefixes its errors.
    GridOwner tagged(nullptr, &TaggedLookupItem::staticMetaObject);
    tagged.SetName("Grid2");
    auto* added = qobject_cast<TaggedLookupItem*>(tagged.lookups.Add());
    ASSERT_NE(added, nullptr);
    added->SetListSource(langSource);
    added->SetKeyField("Id");
    added->SetResultFields("Name;Code");
    EXPECT_EQ(ErrorOf([&] { langs->Open(); }), "Grid2: Field 'Name;Code' not found");
    // A class that is not a lookup item is refused when the collection is built, and the message
    // gives its qualified class name.
    EXPECT_EQ(ErrorOf([] { TNuvLookupCol wrong(nullptr, &TDataSource::staticMetaObject); }),
              "nuv::TDataSource is not a grid lookup item class");
}

// Runs every GridLookups test once on each engine.
NUV_INSTANTIATE_ENGINE_SUITE(GridLookups);

} // namespace
