#include "platform/core/Exceptions.h"
#include "tests/platform/db/PeopleTable.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

class DataLinks : public ::testing::Test {
protected:
    void SetUp() override {
        DefinePeople(table);
        table.Open();
        FillPeople(table, {"A", "B", "C", "D", "E", "F", "G"});
        table.First();
        source.SetDataSet(&table);
    }
    TMemTable table;
    TDataSource source;
};

} // namespace

TEST_F(DataLinks, AWindowOfBufferedRecordsFollowsTheCurrentRecord) {
    DataLinkSpy grid;
    grid.SetDataSource(&source);
    grid.SetBufferCount(3);
    EXPECT_EQ(table.BufferCount(), 3);
    EXPECT_EQ(grid.Rows(), (QStringList{"*A", "B", "C"}));

    grid.log.clear();
    table.Next();
    table.Next();
    EXPECT_EQ(grid.Rows(), (QStringList{"A", "B", "*C"}));
    // Every move first lets the links settle pending edits.
    EXPECT_EQ(grid.log, (QStringList{"check", "scrolled 0", "check", "scrolled 0"}));

    // Past the window's end the rows scroll by one.
    grid.log.clear();
    table.Next();
    EXPECT_EQ(grid.Rows(), (QStringList{"B", "C", "*D"}));
    EXPECT_EQ(grid.log, (QStringList{"check", "scrolled 1"}));
    table.Last();
    EXPECT_EQ(grid.Rows(), (QStringList{"E", "F", "*G"}));
    table.MoveBy(-4);
    EXPECT_EQ(grid.Rows(), (QStringList{"*C", "D", "E"}));

    // Moving ActiveRecord reads another buffered row without moving.
    grid.SetActiveRecord(2);
    EXPECT_EQ(table.FieldByName("Name")->AsString(), "E");
    grid.SetActiveRecord(0);
    EXPECT_EQ(table.RecNo(), 3);

    // A second, smaller link sees part of the same window.
    DataLinkSpy single;
    single.SetDataSource(&source);
    EXPECT_EQ(single.Rows(), (QStringList{"*C"}));
    table.Next();
    EXPECT_EQ(single.Rows(), (QStringList{"*D"}));
    EXPECT_EQ(grid.Rows(), (QStringList{"C", "*D", "E"}));

    // Going to a bookmark centres the record in the window.
    table.Locate("Name", "F");
    EXPECT_EQ(grid.Rows(), (QStringList{"E", "*F", "G"}));
    // Growing the window keeps the record and the edit in it.
    table.Edit();
    table.FieldByName("Name")->SetAsString("f");
    grid.SetBufferCount(5);
    EXPECT_EQ(grid.Rows(), (QStringList{"C", "D", "E", "*f", "G"}));
    table.Cancel();
}

TEST_F(DataLinks, StateEditingAndFieldChangesReachTheLinks) {
    DataLinkSpy link;
    link.SetDataSource(&source);
    EXPECT_TRUE(link.Active());
    QStringList sourceLog;
    source.SetOnStateChange(
        [&](QObject*) { sourceLog << QString("state %1").arg(source.State()); });
    source.SetOnDataChange(
        [&](QObject*, TField* f) { sourceLog << "data " + (f ? f->FieldName() : "-"); });

    link.log.clear();
    table.Edit();
    table.FieldByName("Name")->SetAsString("X");
    table.Post();
    EXPECT_EQ(link.log, (QStringList{"check", "editing 1", "record -", "record Name", "update",
                                     "check", "editing 0", "changed"}));
    EXPECT_EQ(sourceLog, (QStringList{"state 2", "data -", "data Name", "state 1", "data -"}));

    link.log.clear();
    table.Close();
    EXPECT_EQ(link.log, (QStringList{"active 0"}));
    EXPECT_FALSE(link.Active());
    table.Open();
    EXPECT_EQ(link.log.last(), "active 1");

    // A disabled source reports its dataset as inactive.
    source.SetEnabled(false);
    EXPECT_FALSE(link.Active());
    source.SetEnabled(true);
    EXPECT_TRUE(link.Active());

    // AutoEdit lets a link start editing.
    EXPECT_TRUE(link.Edit());
    EXPECT_EQ(table.State(), dsEdit);
    table.Cancel();
    source.SetAutoEdit(false);
    EXPECT_FALSE(link.Edit());
    source.SetOnStateChange(nullptr);
    source.SetOnDataChange(nullptr);
}

TEST_F(DataLinks, NestedDisableControlsSendOneNotificationAtTheEnd) {
    DataLinkSpy link;
    link.SetDataSource(&source);
    link.log.clear();
    table.DisableControls();
    table.DisableControls();
    table.Next();
    table.Edit();
    table.FieldByName("Name")->SetAsString("Y");
    table.Post();
    table.EnableControls();
    EXPECT_TRUE(table.ControlsDisabled());
    // Only the post's request for pending edits got through.
    EXPECT_EQ(link.log, (QStringList{"update"}));
    link.log.clear();
    table.EnableControls();
    EXPECT_FALSE(table.ControlsDisabled());
    EXPECT_EQ(link.log, (QStringList{"changed"}));

    // A close while disabled is a layout change and a state change at the end.
    link.log.clear();
    table.DisableControls();
    table.Close();
    table.Open();
    table.EnableControls();
    EXPECT_EQ(link.log, (QStringList{"layout"}));
}

TEST_F(DataLinks, FieldDataLinkFollowsItsField) {
    TFieldDataLink link;
    QStringList log;
    link.OnDataChange = [&](QObject*) { log << "data"; };
    link.OnUpdateData = [&](QObject*) { log << "update"; };
    link.OnActiveChange = [&](QObject*) { log << "active"; };
    link.SetDataSource(&source);
    link.SetFieldName("Name");
    ASSERT_EQ(link.Field(), table.FieldByName("Name"));
    EXPECT_TRUE(link.CanModify());
    log.clear();
    table.Next();
    EXPECT_EQ(log, (QStringList{"data"}));

    // A pending edit of the control is written at post.
    link.Edit();
    log.clear();
    link.SetModified();
    table.Post();
    EXPECT_EQ(log.first(), "update");
    EXPECT_FALSE(link.Modified());

    log.clear();
    table.Close();
    EXPECT_EQ(link.Field(), nullptr);
    EXPECT_EQ(log.first(), "active");
}

TEST_F(DataLinks, MasterDetailFollowsTheMaster) {
    TMemTable langs;
    langs.FieldDefs()->Add("Id", ftInteger);
    langs.Open();
    langs.AppendRecord({1});
    langs.AppendRecord({2});
    langs.AppendRecord({5});
    TDataSource langSource;
    langSource.SetDataSet(&langs);

    TMasterDataLink master(&table);
    master.OnMasterChange = [&] {
        table.ApplyRange(table.GetFieldList("Lang"), {master.Fields().first()->AsVariant()});
    };
    master.SetFieldNames("Id");
    master.SetDataSource(&langSource);
    langs.First();
    EXPECT_EQ(ColumnValues(table, "Name"), (QStringList{"A", "D", "G"}));
    langs.Next();
    EXPECT_EQ(ColumnValues(table, "Name"), (QStringList{"B", "E"}));
    langs.Next();
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_TRUE(table.Bof() && table.Eof());

    // A pending detail edit is posted before the master moves.
    langs.First();
    table.Edit();
    table.FieldByName("Name")->SetAsString("a");
    langs.Next();
    langs.First();
    EXPECT_EQ(ColumnValues(table, "Name"), (QStringList{"a", "D", "G"}));

    // A master move that cannot go on leaves the detail on its record.
    table.Next();
    langs.Prior();
    EXPECT_TRUE(langs.Bof());
    EXPECT_EQ(table.FieldByName("Name")->AsString(), "D");

    table.ApplyRange({}, {});
    EXPECT_EQ(table.RecordCount(), 7);
}

TEST_F(DataLinks, DestroyingTheSourceOrDatasetClearsReferences) {
    DataLinkSpy link;
    auto* temp = new TDataSource;
    temp->SetDataSet(&table);
    link.SetDataSource(temp);
    delete temp;
    EXPECT_EQ(link.DataSource(), nullptr);
    EXPECT_FALSE(link.Active());

    auto* other = new TMemTable;
    DefinePeople(*other);
    other->Open();
    source.SetDataSet(other);
    link.SetDataSource(&source);
    EXPECT_TRUE(link.Active());
    delete other;
    EXPECT_EQ(source.DataSet(), nullptr);
    EXPECT_FALSE(link.Active());
}
