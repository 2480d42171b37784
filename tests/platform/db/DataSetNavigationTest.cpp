/*
 * Exercises moving through an in-memory people table. It covers Bof and Eof at the ends and when
 * empty, bookmarks across inserts and deletes, Locate with each option and through a sorted index,
 * Lookup, and ordering by IndexFieldNames. Each test builds its own table with DefinePeople, Open
 * and FillPeople, and it checks the current record by its Name after each step.
 */
#include "platform/core/Exceptions.h"
#include "tests/platform/db/PeopleTable.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// On an empty table this reads a null field, as the first test shows.
QString Current(TDataSet& t) {
    return t.FieldByName("Name")->AsString();
}

} // namespace

TEST(DataSetNavigation, BofAndEofAtBothEndsAndWhenEmpty) {
    TMemTable t;
    DefinePeople(t);
    t.Open();
    EXPECT_TRUE(t.Bof());
    EXPECT_TRUE(t.Eof());
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.RecNo(), 0);
    // MoveBy returns how many records it actually moved, which is 0 with no records.
    EXPECT_EQ(t.MoveBy(3), 0);
    t.Next();
    t.Prior();
    t.Last();
    EXPECT_TRUE(t.Bof() && t.Eof());
    EXPECT_TRUE(t.FieldByName("Name")->IsNull());

    FillPeople(t, {"A", "B", "C", "D", "E"});
    t.First();
    EXPECT_TRUE(t.Bof());
    EXPECT_FALSE(t.Eof());
    t.Prior();
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(Current(t), "A");
    t.Next();
    EXPECT_FALSE(t.Bof());
    EXPECT_EQ(Current(t), "B");
    // From B, record 2, only three moves remain, so MoveBy(10) stops on E, returns 3 and sets Eof.
    // The following MoveBy(-2) reaches C and clears Eof.
    EXPECT_EQ(t.MoveBy(10), 3);
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(Current(t), "E");
    EXPECT_EQ(t.RecNo(), 5);
    EXPECT_EQ(t.MoveBy(-2), -2);
    EXPECT_EQ(Current(t), "C");
    EXPECT_FALSE(t.Eof());
    t.Last();
    EXPECT_TRUE(t.Eof());
    EXPECT_FALSE(t.Bof());
    // Record numbers count from 1, so 2 is B.
    t.SetRecNo(2);
    EXPECT_EQ(Current(t), "B");
    EXPECT_EQ(t.RecordCount(), 5);
}

TEST(DataSetNavigation, BookmarksSurviveInsertsAndDeletes) {
    TMemTable t;
    DefinePeople(t);
    t.Open();
    FillPeople(t, {"A", "B", "C", "D"});
    t.First();
    t.Next();
    TBookmark b = t.GetBookmark();
    t.Last();
    TBookmark d = t.GetBookmark();
    // The comparison follows record order: -1 when the first bookmark comes earlier, 1 when later,
    // 0 when they are the same.
    EXPECT_EQ(t.CompareBookmarks(b, d), -1);
    EXPECT_EQ(t.CompareBookmarks(d, b), 1);
    EXPECT_EQ(t.CompareBookmarks(b, b), 0);

    // Insert in front of B and delete A: B is still found.
    t.GotoBookmark(b);
    // Inserting while standing on B puts A2 in front of it. After A is deleted, the rows are A2,
    // B, C, D, and b still finds B.
    t.Insert();
    t.FieldByName("Id")->SetAsInteger(10);
    t.FieldByName("Name")->SetAsString("A2");
    t.Post();
    t.First();
    t.Delete();
    EXPECT_TRUE(t.BookmarkValid(b));
    t.GotoBookmark(b);
    EXPECT_EQ(Current(t), "B");
    EXPECT_EQ(t.CompareBookmarks(b, d), -1);

    // A deleted record's bookmark is no longer valid.
    t.Delete();
    EXPECT_EQ(Current(t), "C"); // the record after the deleted one
    EXPECT_FALSE(t.BookmarkValid(b));
    // Going to a deleted record's bookmark throws a message prefixed by the dataset name, and the
    // current record stays where it was.
    try {
        t.GotoBookmark(b);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "People: Record not found");
    }
    EXPECT_EQ(Current(t), "C");
    EXPECT_FALSE(t.BookmarkValid(TBookmark("junk")));
    TBookmark none;
    // After FreeBookmark, b compares equal to a default-made bookmark.
    t.FreeBookmark(b);
    EXPECT_EQ(t.CompareBookmarks(b, none), 0);

    // Deleting the last record moves to the new last one.
    t.Last();
    // The rows are A2, C, D here, so deleting D leaves C current.
    t.Delete();
    EXPECT_EQ(Current(t), "C");
    EXPECT_EQ(ColumnValues(t, "Name"), (QStringList{"A2", "C"}));
}

TEST(DataSetNavigation, LocateWithEachOption) {
    TMemTable t;
    DefinePeople(t);
    t.Open();
    FillPeople(t, {"Anna", "anton", "Bert", "Berta"});
    struct Case {
        const char* fields;
        QVariant values;
        TLocateOptions options;
        const char* found; // nullptr: not found, the record stays
    };
    // Without options, a match must be exact and case-sensitive. loPartialKey matches a prefix and
    // finds Bert before Berta. Several fields are separated by semicolons, with names matched
    // regardless of case, and they take an array of values. A text key is converted for the number
    // field Id.
    const Case cases[] = {
        {"Name", "Bert", {}, "Bert"},
        {"Name", "bert", {}, nullptr},
        {"Name", "bert", loCaseInsensitive, "Bert"},
        {"Name", "Ber", {}, nullptr},
        {"Name", "Ber", loPartialKey, "Bert"},
        {"Name", "ANT", loPartialKey | loCaseInsensitive, "anton"},
        {"Name", "ANT", loPartialKey, nullptr},
        {"name;LANG", VarArrayOf({"Berta", 1}), {}, "Berta"},
        {"Name;Lang", VarArrayOf({"Berta", 2}), {}, nullptr},
        {"Id", "3", {}, "Bert"}, // a text key for a number field
        {"Born", Null(), {}, "Anna"},
    };
    for (const Case& c : cases) {
        t.First();
        // Starting on anton shows that a miss leaves the record alone, and that the Born case
        // finds Anna, which comes before the start.
        t.Next(); // stand on anton
        bool found = t.Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.found != nullptr)
            << c.fields << " " << c.values.toString().toStdString();
        EXPECT_EQ(Current(t), c.found ? c.found : "anton");
    }
    EXPECT_THROW(t.Locate("Nope", 1), EDatabaseError);
    // A key that cannot be converted to the field's type throws rather than returning false.
    EXPECT_THROW(t.Locate("Id", "x"), EDatabaseError);

    // The same answers through a sorted index, which searches by halving.
    t.SetIndexFieldNames("Name");
    EXPECT_TRUE(t.Locate("Name", "Ber", loPartialKey));
    EXPECT_EQ(Current(t), "Bert");
    // Bz falls between sorted entries, and no name starts with it.
    EXPECT_FALSE(t.Locate("Name", "Bz", loPartialKey));
    t.SetIndexCaseInsensitive(true);
    EXPECT_TRUE(t.Locate("Name", "ANTON", loCaseInsensitive));
    EXPECT_EQ(Current(t), "anton");
}

TEST(DataSetNavigation, LookupDoesNotMove) {
    TMemTable t;
    DefinePeople(t);
    t.Open();
    FillPeople(t, {"Anna", "Bert", "Carl"});
    t.First();
    // Several result fields come back as a list, and a missing key gives null.
    EXPECT_EQ(t.Lookup("Id", 2, "Name"), QVariant("Bert"));
    EXPECT_EQ(t.Lookup("Id", 3, "Name;Lang").toList(), (QVariantList{"Carl", 3}));
    EXPECT_TRUE(VarIsNull(t.Lookup("Id", 9, "Name")));
    EXPECT_EQ(Current(t), "Anna");
}

TEST(DataSetNavigation, IndexFieldNamesSortsAndKeepsInsertsInOrder) {
    TMemTable t;
    DefinePeople(t);
    t.Open();
    FillPeople(t, {"carl", "Anna", "bert", "Bert"});
    t.SetIndexFieldNames("Name");
    // The case-sensitive sort puts uppercase first, so Bert comes before bert.
    EXPECT_EQ(ColumnValues(t, "Name"), (QStringList{"Anna", "Bert", "bert", "carl"}));
    t.SetIndexCaseInsensitive(true);
    // Case-insensitive, bert and Bert are equal and keep their fill order.
    EXPECT_EQ(ColumnValues(t, "Name"), (QStringList{"Anna", "bert", "Bert", "carl"}));
    t.SetIndexFieldNames("Lang;Name");
    // Lang runs 1, 2, 3, 1 over carl, Anna, bert, Bert, so the Lang 1 pair Bert and carl come
    // first.
    EXPECT_EQ(ColumnValues(t, "Name"), (QStringList{"Bert", "carl", "Anna", "bert"}));

    t.SetIndexFieldNames("Name");
    t.First();
    t.Insert();
    t.FieldByName("Id")->SetAsInteger(7);
    t.FieldByName("Name")->SetAsString("Berit");
    t.Post();
    EXPECT_EQ(Current(t), "Berit");
    EXPECT_EQ(ColumnValues(t, "Name"), (QStringList{"Anna", "Berit", "bert", "Bert", "carl"}));
    // Editing the sort key moves the record, which stays current.
    t.Edit();
    t.FieldByName("Name")->SetAsString("Zora");
    t.Post();
    EXPECT_EQ(Current(t), "Zora");
    EXPECT_EQ(t.RecNo(), 5);
    // An unknown field throws and keeps the earlier index.
    EXPECT_THROW(t.SetIndexFieldNames("Missing"), EDatabaseError);
    EXPECT_EQ(t.IndexFieldNames(), "Name");
}
