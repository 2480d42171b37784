/*
 * Tests the position-keeping helpers: DoKeepingPosition, which runs an operation on a dataset and
 * then returns to the starting record, plus GotoBookmarkSafe, LocateCentered, ReopenDataSet and
 * RefreshDataSet. The fixture opens the People table and links a DataLinkSpy through a data source
 * to log control notifications. It also records the table's before- and after-scroll events in
 * scrolls. Tests change the globals KeepPositionMode and RefreshKeepsPosition, and TearDown puts
 * them back to 1 and false so no test affects the next.
 */
#include "library/data/KeepPosition.h"

#include "library/core/NuvConst.h"
#include "library/data/NuvTable.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/engine/Query.h"
#include "tests/library/support/Fields.h"
#include "tests/library/support/LibraryDatabase.h"
#include "tests/platform/db/PeopleTable.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace nuv;
using namespace nuv::test;

namespace {

class KeepPosition : public LibraryDatabase {
protected:
    void SetUp() override {
        LibraryDatabase::SetUp();
        table.SetDatabaseName(Alias);
        table.SetTableName("People.db");
        table.Open();
        source.SetDataSet(&table);
        spy.SetDataSource(&source);
        table.SetBeforeScroll([this](TDataSet*) { scrolls << "before"; });
        table.SetAfterScroll([this](TDataSet*) { scrolls << "after"; });
    }
    void TearDown() override {
        KeepPositionMode = 1;
        RefreshKeepsPosition = false;
        LibraryDatabase::TearDown();
    }
    // Id of the current record, used to check where the cursor ended up.
    static int Id(TDataSet& d) { return d.FieldByName("Id")->AsInteger(); }

    TNuvTable table;
    TDataSource source;
    DataLinkSpy spy;
    QStringList scrolls;
};

} // namespace

// For mode 1 and mode 2 the operation walks all five rows and ends at Eof. The table is still back
// on Id 4, and the spy sees a single changed notification, so controls stay disabled for the whole
// run and are enabled again once.
TEST_F(KeepPosition, BookmarkOrKeyBringsTheRecordBackWithControlsDisabledOnce) {
    for (quint8 mode : {quint8(1), quint8(2)}) {
        SCOPED_TRACE(mode);
        KeepPositionMode = mode;
        ASSERT_TRUE(table.Locate("Id", 4));
        spy.log.clear();
        int seen = 0;
        DoKeepingPosition(&table, [&](TDataSet* d) {
            for (d->First(); !d->Eof(); d->Next())
                ++seen;
        });
        EXPECT_EQ(seen, 5);
        EXPECT_EQ(Id(table), 4);
        EXPECT_EQ(spy.log, QStringList{"changed"});

        // The operation's error arrives after the controls are enabled again.
        EXPECT_THROW(DoKeepingPosition(&table,
                                       [](TDataSet* d) {
                                           d->First();
                                           throw std::runtime_error("failed");
                                       }),
                     std::runtime_error);
        // Even after the operation throws, ControlsDisabled is false.
        EXPECT_FALSE(table.ControlsDisabled());
    }
}

// The operation deletes Id 2 and then moves to the last row. The record it started on is gone, so
// the table stays on Id 5, where the operation left it.
TEST_F(KeepPosition, KeyStaysWhereTheOperationLeftAGoneRecord) {
    KeepPositionMode = 2;
    ASSERT_TRUE(table.Locate("Id", 2));
    DoKeepingPosition(&table, [](TDataSet* d) {
        d->Delete();
        d->Last();
    });
    EXPECT_EQ(Id(table), 5);
    // Reopening goes back by the key too.
    ASSERT_TRUE(table.Locate("Id", 3));
    ReopenDataSet(&table);
    EXPECT_EQ(Id(table), 3);
}

// Going to a saved bookmark fires exactly one before/after scroll pair. Once that record (Id 3) is
// deleted, the same bookmark raises nothing, the table stays on the first row (Id 1), and still
// only one pair is logged.
TEST_F(KeepPosition, GotoBookmarkSafeAbsorbsAGoneRecordAndScrollsOnce) {
    ASSERT_TRUE(table.Locate("Id", 3));
    const TBookmark three = table.GetBookmark();
    table.First();
    scrolls.clear();
    GotoBookmarkSafe(&table, three);
    EXPECT_EQ(Id(table), 3);
    EXPECT_EQ(scrolls, (QStringList{"before", "after"}));

    table.Delete();
    table.First();
    scrolls.clear();
    EXPECT_NO_THROW(GotoBookmarkSafe(&table, three));
    EXPECT_EQ(Id(table), 1);
    EXPECT_EQ(scrolls, (QStringList{"before", "after"}));

    // The dataset's own handlers are back in place.
    scrolls.clear();
    table.Next();
    EXPECT_EQ(scrolls, (QStringList{"before", "after"}));
    // An empty bookmark adds no scroll events beyond the two from Next.
    GotoBookmarkSafe(&table, TBookmark());
    EXPECT_EQ(scrolls.size(), 2);
}

// A case-insensitive match on "eve" lands on Id 3 with one scroll pair. A miss keeps the position
// and logs only "before". A memory table is not handled at all: the call returns false and the
// cursor stays on A.
TEST_F(KeepPosition, LocateCenteredWorksOnDatabaseDatasetsOnly) {
    scrolls.clear();
    EXPECT_TRUE(LocateCentered(&table, "Name", "eve", loCaseInsensitive));
    EXPECT_EQ(Id(table), 3);
    EXPECT_EQ(scrolls, (QStringList{"before", "after"}));
    scrolls.clear();
    EXPECT_FALSE(LocateCentered(&table, "Name", "Zoe", {}));
    EXPECT_EQ(Id(table), 3);
    EXPECT_EQ(scrolls, QStringList{"before"});

    TMemTable memory;
    DefinePeople(memory);
    memory.Open();
    FillPeople(memory, {"A", "B"});
    memory.First();
    EXPECT_FALSE(LocateCentered(&memory, "Name", "B", {}));
    EXPECT_EQ(memory.FieldByName("Name")->AsString(), "A");
}

// RefreshDataSet opens a closed query. On an open query it reads again, so the inserted row shows
// up while the cursor stays on Id 5. With RefreshKeepsPosition set, a table refreshed after
// another row is deleted also stays on Id 4.
TEST_F(KeepPosition, RefreshingReopensQueriesOpensClosedDatasetsAndKeepsTheRecord) {
    TQuery query;
    query.SetDatabaseName(Alias);
    query.SQL()->SetText("select * from People.db order by Name");
    RefreshDataSet(&query);
    EXPECT_TRUE(query.Active());
    ASSERT_TRUE(query.Locate("Id", 5));

    Exec({"INSERT INTO People (Id, Name) VALUES (6, 'Adam')"});
    RefreshDataSet(&query);
    EXPECT_EQ(query.RecordCount(), 6);
    EXPECT_EQ(Id(query), 5);

    RefreshKeepsPosition = true;
    ASSERT_TRUE(table.Locate("Id", 4));
    Exec({"DELETE FROM People WHERE Id = 1"});
    RefreshDataSet(&table);
    EXPECT_EQ(table.RecordCount(), 5);
    EXPECT_EQ(Id(table), 4);

    // A null dataset must pass through without failing.
    RefreshDataSet(nullptr);
}

namespace {

struct LocateCenteredOnEngine : LibraryEngineFixture {};

} // namespace

// The calculated-field handler throws for whichever Id is held in unreadable, so reading record 4
// after the move fails. LocateCentered must still return true and log one scroll pair.
TEST_P(LocateCenteredOnEngine, ARecordThatCannotBeReadAgainAfterTheMoveRaisesNothing) {
    TNuvTable table;
    table.SetDatabaseName(AliasName);
    table.SetTableName("People.db");
    AddFieldsFromDefs(table);
    TField* calculated = CreateFieldForType(ftString, &table);
    calculated->SetFieldName("Shown");
    calculated->SetFieldKind(fkCalculated);
    calculated->SetDataSet(&table);
    int unreadable = 0;
    table.SetOnCalcFields([&unreadable](TDataSet* d) {
        if (d->FieldByName("Id")->AsInteger() == unreadable)
            throw EDatabaseError("Record %d cannot be read", unreadable);
    });
    QStringList scrolls;
    table.SetBeforeScroll([&scrolls](TDataSet*) { scrolls << "before"; });
    table.SetAfterScroll([&scrolls](TDataSet*) { scrolls << "after"; });
    table.Open();
    scrolls.clear();

    unreadable = 4;
    bool found = false;
    EXPECT_NO_THROW(found = LocateCentered(&table, "Id", 4, {}));
    EXPECT_TRUE(found);
    EXPECT_EQ(scrolls, (QStringList{"before", "after"}));

    // An error of the search itself still reaches the caller.
    unreadable = 0;
    scrolls.clear();
    // An unknown field makes the search itself fail; that error reaches the caller, and only
    // "before" is logged.
    EXPECT_THROW(LocateCentered(&table, "Missing", 4, {}), EDatabaseError);
    EXPECT_EQ(scrolls, QStringList{"before"});

    // The dataset's own handlers are back, and the record can be reached.
    scrolls.clear();
    EXPECT_TRUE(LocateCentered(&table, "Id", 4, {}));
    EXPECT_EQ(table.FieldByName("Id")->AsInteger(), 4);
    EXPECT_EQ(scrolls, (QStringList{"before", "after"}));
}

NUV_INSTANTIATE_ENGINE_SUITE(LocateCenteredOnEngine);
