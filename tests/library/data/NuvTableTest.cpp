/*
 * Tests what TNuvTable and TNuvQuery add to datasets: published properties and events reached by
 * name, reading an Actions value from any object, the open step with its global hook and sorting
 * list, assigning SortingList, and MasterPost in a master-detail pair. IntegerActions is a plain
 * QObject whose Actions is an int, so the actions reader can be checked on a class of its own.
 * MasterDetail opens a master table and links the People table to it as a detail, matching Lang to
 * the master's Id. Its modal answerer fails the test on any dialog.
 */
#include "library/data/NuvTable.h"

#include "library/core/NuvDB.h"
#include "library/data/NuvQuery.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyAccess.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "tests/library/support/LibraryDatabase.h"
#include "tests/platform/db/PeopleTable.h"
#include "tests/support/ModalAnswerer.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// A dataset of another class whose "Actions" is a plain integer.
class IntegerActions : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Actions MEMBER actions)
public:
    // Published with MEMBER, so it is read by name as a plain integer.
    int actions = 0;
};

class NuvDataSets : public LibraryDatabase {
protected:
    // The properties a class adds to its base, in declaration order.
    static QStringList OwnProperties(const QMetaObject& mo) {
        QStringList names;
        // Starting at propertyOffset skips every property the base classes declare.
        for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i)
            names << QString::fromLatin1(mo.property(i).name());
        return names;
    }
};

} // namespace

// The expected lists fix both the names and their order. The query has TableName but no
// MasterPost.
TEST_F(NuvDataSets, PublishTheirMetadataByName) {
    EXPECT_EQ(OwnProperties(TNuvTable::staticMetaObject),
              (QStringList{"Actions", "Caption", "MasterPost", "SortingList", "UniqueFields",
                           "OnEditData", "OnAction"}));
    EXPECT_EQ(OwnProperties(TNuvQuery::staticMetaObject),
              (QStringList{"Actions", "Caption", "SortingList", "TableName", "UniqueFields",
                           "OnEditData", "OnAction"}));

    TNuvQuery query;
    // An untouched query reads 255. Writing 0x105 by name sets exactly daNav, daInsert and
    // daUserAction1, and the set reader names them in that order.
    EXPECT_EQ(GetOrdProp(&query, "Actions"), 255);
    SetPropValue(&query, "Actions", 0x105);
    EXPECT_EQ(query.Actions(), daNav | daInsert | daUserAction1);
    EXPECT_EQ(GetSetProp(&query, "Actions"), (QStringList{"daNav", "daInsert", "daUserAction1"}));
    EXPECT_EQ(GetDataSetActions(&query), daNav | daInsert | daUserAction1);
    // A dataset with no Actions property still reports 255.
    TMemTable memory;
    EXPECT_EQ(GetDataSetActions(&memory), TNuvDataSetActions::fromInt(255));

    // Handlers are assigned and called by name.
    SetEventProp<TOnEditDataEvent>(&query, "OnEditData",
                                   [](QObject*, TTypeShow show, TFieldReturn* r) {
                                       if (show == tsModal) r->Value = r->FieldName + "!";
                                   });
    // The handler read back by name is the lambda set above, which appends "!" to the field name
    // only for tsModal.
    TFieldReturn result;
    result.FieldName = "Id";
    GetEventProp<TOnEditDataEvent>(&query, "OnEditData")(&query, tsModal, &result);
    EXPECT_EQ(result.Value, QVariant("Id!"));
    // The action handler clears need only for daDelete, so calling it with daDelete must leave
    // need false.
    bool need = true;
    SetEventProp<TOnDataSetActionEvent>(
        &query, "OnAction",
        [](QObject*, TDataSet*, TNuvDataSetAction a, bool& n) { n = a != daDelete; });
    GetEventProp<TOnDataSetActionEvent>(&query, "OnAction")(nullptr, &query, daDelete, need);
    EXPECT_FALSE(need);
}

// Both an int property and a table's flags are cut to their low 16 bits. For example, 0x1FFFF
// reads as 0xFFFF, and so does -1, which has every bit set.
TEST(DataSetActions, ReadingByNameKeepsTheTwoLowBytes) {
    struct Case {
        int stored, read;
    };
    const Case cases[] = {
        {0x105, 0x105},    // daNav, daInsert, daUserAction1
        {0xF800, 0xF800},  // bits no member names are kept as well
        {0x1FFFF, 0xFFFF}, // above 16 bits: dropped
        {-1, 0xFFFF},
    };
    IntegerActions integer;
    TNuvTable table;
    for (const Case& c : cases) {
        integer.actions = c.stored;
        EXPECT_EQ(GetDataSetActions(&integer).toInt(), c.read) << c.stored;
        table.SetActions(TNuvDataSetActions::fromInt(c.stored));
        EXPECT_EQ(GetDataSetActions(&table).toInt(), c.read) << c.stored;
    }
}

// The global DataSetOpenHook runs before the dataset's own AfterOpen, for tables and queries
// alike. A query with a TableName fills SortingList with Id and Name on its first open. If the
// TableName cannot be found, Open throws and the query stays inactive.
TEST_F(NuvDataSets, OpenStepCallsTheHookBeforeAfterOpenAndFillsTheSortOrders) {
    QStringList log;
    DataSetOpenHook = [&](TDataSet* d) { log << "hook " + d->Name(); };
    TNuvTable table;
    table.SetName("T");
    table.SetDatabaseName(Alias);
    table.SetTableName("People.db");
    table.SetAfterOpen([&](TDataSet* d) { log << "after " + d->Name(); });
    table.Open();
    EXPECT_EQ(log, (QStringList{"hook T", "after T"}));

    log.clear();
    TNuvQuery query;
    query.SetName("Q");
    query.SetDatabaseName(Alias);
    query.SQL()->SetText("select * from People.db");
    query.SetTableName("People.db");
    query.SetAfterOpen([&](TDataSet* d) { log << "after " + d->Name(); });
    query.Open();
    EXPECT_EQ(log, (QStringList{"hook Q", "after Q"}));
    EXPECT_EQ(query.SortingList()->ToStringList(), (QStringList{"Id", "Name"}));
    // Filled once: later opens leave it alone, clearing fills it again.
    query.SortingList()->Clear();
    query.SortingList()->Add("Sex");
    query.Close();
    query.Open();
    EXPECT_EQ(query.SortingList()->ToStringList(), QStringList{"Sex"});

    TNuvQuery broken;
    broken.SetDatabaseName(Alias);
    broken.SQL()->SetText("select * from People.db");
    broken.SetTableName("Nothing.db");
    EXPECT_THROW(broken.Open(), EDatabaseError);
    EXPECT_FALSE(broken.Active());
}

// Setting SortingList by name sends one changed notification to linked controls and copies the
// strings. Clearing the source list afterwards leaves the table's list intact.
TEST_F(NuvDataSets, AssigningTheSortingListCopiesAndNotifiesTheControls) {
    TNuvTable table;
    table.SetDatabaseName(Alias);
    table.SetTableName("People.db");
    table.Open();
    TDataSource source;
    source.SetDataSet(&table);
    DataLinkSpy spy;
    spy.SetDataSource(&source);

    TStringList orders;
    orders.FromStringList({"Name", "Sex;Name"});
    spy.log.clear();
    SetObjectProp(&table, "SortingList", &orders);
    EXPECT_EQ(spy.log, QStringList{"changed"});
    orders.Clear();
    EXPECT_EQ(table.SortingList()->ToStringList(), (QStringList{"Name", "Sex;Name"}));
}

namespace {

// People as details of Lang: Lang.Id = People.Lang.
class MasterDetail : public NuvDataSets {
protected:
    // The master is opened first. The detail uses Lang as its index and Id as the master field, so
    // it follows the master's current Id.
    void Link(const QString& masterTable) {
        master.SetDatabaseName(Alias);
        master.SetTableName(masterTable);
        master.Open();
        masterSource.SetDataSet(&master);
        detail.SetDatabaseName(Alias);
        detail.SetTableName("People.db");
        detail.SetIndexFieldNames("Lang");
        detail.SetMasterSource(&masterSource);
        detail.SetMasterFields("Id");
        detail.Open();
    }
    TNuvTable master;
    TDataSource masterSource;
    TNuvTable detail;
    // Any dialog fails the test.
    ScopedModalAnswerer answerer;
};

} // namespace

// With MasterPost off, inserting a detail leaves the master in insert. With it on, the master (Id
// 11) is posted first and returns to browse. Both inserts are then cancelled, so only Id 11 is
// kept, which brings the count to 4.
TEST_F(MasterDetail, MasterPostPostsAnInsertedMasterBeforeItsFirstDetail) {
    Link("Lang.db");
    for (bool post : {false, true}) {
        SCOPED_TRACE(post);
        master.Insert();
        master.FieldByName("Id")->SetAsInteger(post ? 11 : 10);
        master.FieldByName("Name")->SetAsString("Latin");
        detail.SetMasterPost(post);
        detail.Insert();
        EXPECT_EQ(detail.State(), dsInsert);
        EXPECT_EQ(master.State(), post ? dsBrowse : dsInsert);
        detail.Cancel();
        master.Cancel();
    }
    EXPECT_EQ(master.RecordCount(), 4); // only the posted one was added
}

// Posting the master fails, so detail.Insert passes the EDatabaseError on. The detail stays in
// browse and the master keeps its unposted insert.
TEST_F(MasterDetail, AFailingMasterPostStopsTheDetailInsert) {
    Link("Cont.db");
    master.Insert();
    master.FieldByName("Id")->SetAsInteger(1); // Name is required and missing
    detail.SetMasterPost(true);
    EXPECT_THROW(detail.Insert(), EDatabaseError);
    EXPECT_EQ(detail.State(), dsBrowse);
    EXPECT_EQ(master.State(), dsInsert);
    master.Cancel();
}

// With the master empty, both Insert and Append abort with EAbort whatever MasterPost is. No
// dialog is shown and the detail stays in browse.
TEST_F(MasterDetail, ADetailOfAnEmptyMasterIsRefusedSilently) {
    Link("Cont.db");
    for (bool post : {false, true}) {
        detail.SetMasterPost(post);
        EXPECT_THROW(detail.Insert(), EAbort);
        EXPECT_THROW(detail.Append(), EAbort);
        EXPECT_EQ(detail.State(), dsBrowse);
    }
    EXPECT_TRUE(answerer->AskedDialogs().isEmpty());
}

#include "NuvTableTest.moc"
