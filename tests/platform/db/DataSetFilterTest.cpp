/*
 * Checks how a filter narrows what an in-memory people table shows, counts and searches. The
 * fixture fills five records whose Lang runs 1, 2, 3, 1, 2. Each test sets filter text, options or
 * an OnFilterRecord callback and reads the visible names back. A malformed text raises
 * EDatabaseError and leaves the earlier filter in force, and Locate, Lookup and bookmarks see only
 * records that pass.
 */
#include "platform/core/Exceptions.h"
#include "tests/platform/db/PeopleTable.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

class DataSetFilter : public ::testing::Test {
protected:
    void SetUp() override {
        DefinePeople(table);
        table.Open();
        // Lang: 1, 2, 3, 1, 2
        FillPeople(table, {"Anna", "Bert", "O'Brien", "anke", "Carl"});
    }
    TMemTable table;
};

} // namespace

TEST_F(DataSetFilter, TextFiltersOptionsAndRecordCount) {
    struct Case {
        const char* filter;
        TFilterOptions options;
        QStringList names;
    };
    // A trailing asterisk asks for a prefix match. 'An*' keeps Anna but not anke, because the
    // compare is case-sensitive unless foCaseInsensitive is given. foNoPartialCompare turns the
    // prefix match off, so no name equals the text. A doubled quote stands for one quote inside a
    // literal, and an empty text lets every record through.
    const Case cases[] = {
        {"Lang = 1", {}, {"Anna", "anke"}},
        {"Name = 'O''Brien'", {}, {"O'Brien"}},
        {"Name = 'An*'", {}, {"Anna"}},
        {"Name = 'an*'", foCaseInsensitive, {"Anna", "anke"}},
        {"Name = 'An*'", foNoPartialCompare, {}},
        {"(Lang = 2) or (Name = 'Anna')", {}, {"Anna", "Bert", "Carl"}},
        {"Born is null and not (Lang >= 2)", {}, {"Anna", "anke"}},
        {"", {}, {"Anna", "Bert", "O'Brien", "anke", "Carl"}},
    };
    for (const Case& c : cases) {
        // Options and text change while filtering is off, so switching it on applies both
        // together.
        table.SetFiltered(false);
        table.SetFilterOptions(c.options);
        table.SetFilter(c.filter);
        table.SetFiltered(true);
        EXPECT_EQ(ColumnValues(table, "Name"), c.names) << c.filter;
        EXPECT_EQ(table.RecordCount(), c.names.size()) << c.filter;
        EXPECT_EQ(table.IsEmpty(), c.names.isEmpty());
    }
}

TEST_F(DataSetFilter, AMalformedFilterKeepsThePreviousOne) {
    table.SetFilter("Lang = 2");
    table.SetFiltered(true);
    // These texts lack an operand, name an unknown field, leave a quote open or leave a
    // parenthesis open.
    for (const char* bad : {"Lang = ", "Nope = 1", "Name = 'open", "(Lang = 1"}) {
        EXPECT_THROW(table.SetFilter(bad), EDatabaseError) << bad;
        EXPECT_EQ(table.Filter(), "Lang = 2");
        EXPECT_EQ(ColumnValues(table, "Name"), (QStringList{"Bert", "Carl"}));
    }
    // Turning the filter on checks a text set while it was off.
    table.SetFiltered(false);
    table.SetFilter("Lang = = 1");
    // Storing the text raised nothing; after the failed switch, filtering stays off and all five
    // records count.
    EXPECT_THROW(table.SetFiltered(true), EDatabaseError);
    EXPECT_FALSE(table.Filtered());
    EXPECT_EQ(table.RecordCount(), 5);
}

TEST_F(DataSetFilter, OnFilterRecordAppliesTogetherWithTheText) {
    // A record must pass both the callback and the text. With Lang = 1, Anna and anke both have
    // four letters and stay.
    table.SetOnFilterRecord([](TDataSet* ds, bool& accept) {
        accept = ds->FieldByName("Name")->AsString().size() == 4;
    });
    table.SetFilter("Lang <> 3");
    table.SetFiltered(true);
    EXPECT_EQ(ColumnValues(table, "Name"), (QStringList{"Anna", "Bert", "anke", "Carl"}));
    table.SetFilter("Lang = 1");
    EXPECT_EQ(ColumnValues(table, "Name"), (QStringList{"Anna", "anke"}));

    // A posted record that no longer passes leaves the filtered view.
    table.First();
    // Anna goes from Lang 1 to 2, so after the post she drops out and anke, the only record left,
    // becomes current.
    table.Edit();
    table.FieldByName("Lang")->SetAsInteger(2);
    table.Post();
    EXPECT_EQ(ColumnValues(table, "Name"), (QStringList{"anke"}));
    EXPECT_EQ(table.FieldByName("Name")->AsString(), "anke");
    table.SetFiltered(false);
    EXPECT_EQ(table.RecordCount(), 5);
}

TEST_F(DataSetFilter, LocateAndBookmarksSeeOnlyFilteredRecords) {
    table.First();
    // The bookmark is taken on Anna before filtering; Anna's Lang is 1, so under Lang = 2 the
    // bookmark, Locate and Lookup all miss her.
    TBookmark anna = table.GetBookmark();
    table.SetFilter("Lang = 2");
    table.SetFiltered(true);
    EXPECT_FALSE(table.Locate("Name", "Anna"));
    EXPECT_TRUE(table.Locate("Name", "Carl"));
    EXPECT_FALSE(table.BookmarkValid(anna));
    EXPECT_TRUE(VarIsNull(table.Lookup("Name", "Anna", "Id")));
}

TEST_F(DataSetFilter, RecordNumbersAreCheapOnlyWithoutAFilterTheDatasetEvaluates) {
    EXPECT_TRUE(table.IsSequenced());
    // An in-memory cursor takes no filter text: the dataset evaluates it.
    table.SetFilter("Lang = 1");
    table.SetFiltered(true);
    EXPECT_FALSE(table.IsSequenced());
    table.SetFiltered(false);
    // A callback set while filtering is off keeps the table sequenced; only switching filtering on
    // takes that away.
    table.SetOnFilterRecord([](TDataSet*, bool& accept) { accept = true; });
    EXPECT_TRUE(table.IsSequenced());
    table.SetFiltered(true);
    EXPECT_FALSE(table.IsSequenced());
    table.Close();
    EXPECT_FALSE(table.IsSequenced());
}
