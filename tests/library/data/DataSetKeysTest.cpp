/*
 * Tests DataSetKeys: how a data set's unique fields are found, how field lists are built from its
 * data fields, and how SortDataSet reorders a table through IndexFieldNames or IndexName, or a
 * query by rewriting its ORDER BY, while staying on the current record. The fixture's helpers read
 * Id and Name of the current row, and FirstName moves to the first row to show the new order.
 */
#include "library/data/DataSetKeys.h"

#include "library/data/NuvQuery.h"
#include "library/data/NuvTable.h"
#include "library/data/SqlText.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "tests/library/support/LibraryDatabase.h"
#include "tests/platform/db/PeopleTable.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

class DataSetKeys : public LibraryDatabase {
protected:
    static int Id(TDataSet& d) { return d.FieldByName("Id")->AsInteger(); }
    static QString Name(TDataSet& d) { return d.FieldByName("Name")->AsString(); }
    static QString FirstName(TDataSet& d) {
        d.First();
        return Name(d);
    }
};

} // namespace

TEST_F(DataSetKeys, UniqueFieldsComeFromThePropertyTheKeyOrTheDataFields) {
    TNuvTable table;
    table.SetDatabaseName(Alias);
    table.SetTableName("People.db");
    EXPECT_EQ(GetUniqueFields(&table), "Id"); // the primary index, read while closed
    table.SetUniqueFields("Name;Lang");
    EXPECT_EQ(GetUniqueFields(&table), "Name;Lang");

    TNuvQuery named;
    named.SetDatabaseName(Alias);
    named.SQL()->SetText("select Name, Id from People.db");
    named.SetTableName("People.db");
    // The query's own fields are not used; its TableName supplies the key.
    EXPECT_EQ(GetUniqueFields(&named), "Id"); // the key of the table it reads

    TQuery query;
    query.SetDatabaseName(Alias);
    query.SQL()->SetText("select Id, Name, Photo, Lang from People.db");
    query.Open();
    // With neither property nor table, the open query's data fields are used, leaving out the blob
    // Photo.
    EXPECT_EQ(GetUniqueFields(&query), "Id;Name;Lang"); // no blobs
    // Both flags true quote the names and keep Photo; both false give plain names without it.
    EXPECT_EQ(GetDataFieldList(&query, true, true, true), "\"Id\",\"Name\",\"Photo\",\"Lang\"");
    EXPECT_EQ(GetDataFieldList(&query, true, false, false), "Id,Name,Lang");

    TMemTable empty;
    // With no fields, the first flag decides between "*" and an empty list.
    EXPECT_EQ(GetDataFieldList(&empty, true, false, false), "*");
    EXPECT_EQ(GetDataFieldList(&empty, false, false, false), "");
    EXPECT_EQ(GetUniqueFields(nullptr), "");

    // A table that cannot be read gives no key rather than an error.
    TNuvQuery missing;
    missing.SetDatabaseName(Alias);
    missing.SetTableName("Nothing.db");
    EXPECT_EQ(GetTableKeyFields(&missing), "");
}

TEST_F(DataSetKeys, SortingATableKeepsTheRecordThroughFieldsOrAnIndexName) {
    TNuvTable table;
    table.SetDatabaseName(Alias);
    table.SetTableName("People.db");
    table.Open();
    TDataSource source;
    source.SetDataSet(&table);
    DataLinkSpy spy;
    spy.SetDataSource(&source);
    ASSERT_TRUE(table.Locate("Id", 3));

    spy.log.clear();
    // The comma-separated list is stored with semicolons, and the data link hears a single change.
    SortDataSet(&table, "Sex,Name", true, false);
    EXPECT_EQ(table.IndexFieldNames(), "Sex;Name");
    EXPECT_EQ(Id(table), 3);
    EXPECT_EQ(spy.log, QStringList{"changed"}); // the controls heard of it once
    EXPECT_EQ(GetSortFields(&table), "Sex;Name");

    // A name that is no field is taken as an index name, and the index's fields are then reported
    // as the sort fields.
    SortDataSet(&table, "people_name", true, false);
    EXPECT_EQ(table.IndexName(), "people_name");
    EXPECT_EQ(Id(table), 3);
    EXPECT_EQ(GetSortFields(&table), "Name");
    EXPECT_EQ(FirstName(table), "Anna");

    // Neither a field nor an index: the error arrives with the controls enabled.
    table.Last();
    // The failed sort leaves the previous index in place.
    EXPECT_THROW(SortDataSet(&table, "Nothing", true, false), EDatabaseError);
    EXPECT_FALSE(table.ControlsDisabled());
    EXPECT_EQ(table.IndexName(), "people_name");
    // Without keeping the position a name is taken for fields only.
    EXPECT_THROW(SortDataSet(&table, "people_name", false, false), EDatabaseError);
}

TEST_F(DataSetKeys, SortingAQueryRewritesItsOrderAndReopensOnTheSameRecord) {
    TNuvQuery query;
    query.SetDatabaseName(Alias);
    query.SQL()->SetText("select * from People.db order by Id");
    query.SetUniqueFields("Id");
    query.Open();
    TDataSource source;
    source.SetDataSet(&query);
    DataLinkSpy spy;
    spy.SetDataSource(&source);
    ASSERT_TRUE(query.Locate("Id", 4));

    spy.log.clear();
    // The query is expected back on Id 4 after reopening, with its ORDER BY rewritten as quoted
    // fields ending in CRLF.
    SortDataSet(&query, "Sex;Name", true, true);
    EXPECT_TRUE(query.Active());
    EXPECT_EQ(Id(query), 4);
    EXPECT_EQ(GetSQLText(&query), "select * from People.db \r\norder by \"Sex\",\"Name\"\r\n");
    EXPECT_EQ(GetSortFields(&query), "Sex;Name");
    // The reopen may be reported as a data change or a layout change, but only once in total.
    EXPECT_EQ(spy.log.count("changed") + spy.log.count("layout"), 1);
    EXPECT_EQ(FirstName(query), "Anna");

    // A closed query is only rewritten.
    query.Close();
    // A closed query stays closed; only its SQL gets the new ORDER BY.
    SortDataSet(&query, "Name", true, false);
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(GetOrderByFields(GetSQLText(&query)), "Name");
}
