/*
 * Parameterized tests, keyed by the driver kind that Driver() reports, that drive TTable against
 * tables created with raw SQL through the fixture's Exec. Each test builds its own schema and
 * opens a TTable by alias and table name. The tests check paging in both directions, index orders,
 * Locate and Lookup, editing, conflicts between two connections, master-detail links, table
 * creation, filters and case-insensitive search. Most expected values are recomputed in the test
 * from the same formulas that filled the rows. The numbering that CreatePeople gives drives the
 * expected names, ids and languages in several tests.
 */
#include "platform/engine/Table.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Variants.h"
#include "platform/db/BlobField.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/engine/Database.h"
#include "platform/engine/EngineConsts.h"
#include "tests/platform/engine/EngineFixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// A people table of n rows (Id 1..n, Name "Name<i>" with i zero-padded to
// 4 digits in reverse order of Id, Lang 1..3) and a language table.
class TableTest : public EngineFixture {
protected:
    // Worked example for rows = 100: id 1 gets Name0099 and lang 2, id 3 gets Name0097 and lang 1,
    // and id 100 gets Name0000 and lang 2. Name order is therefore the reverse of id order. The
    // unique (lang, name) index holds because every name is distinct. With rows = 0 the insert is
    // skipped, since an empty VALUES list is not valid SQL.
    void CreatePeople(int rows) {
        Exec("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(20) NOT NULL, "
             "lang INTEGER, born DATE)");
        Exec("CREATE INDEX people_name ON people (name)");
        Exec("CREATE UNIQUE INDEX people_lang_name ON people (lang, name)");
        Exec("CREATE TABLE lang (id INTEGER PRIMARY KEY, name VARCHAR(20))");
        Exec("INSERT INTO lang (id, name) VALUES (1, 'German'), (2, 'English'), (3, 'French')");
        QStringList values;
        for (int i = 1; i <= rows; ++i)
            values << QString("(%1, 'Name%2', %3, NULL)")
                          .arg(i)
                          .arg(rows - i, 4, 10, QChar('0'))
                          .arg(i % 3 + 1);
        if (!values.isEmpty())
            Exec("INSERT INTO people (id, name, lang, born) VALUES " + values.join(", "));
    }
    // The default "People.db" reaches the table people because the .db suffix is dropped and the
    // name match ignores letter case.
    void OpenPeople(TTable& t, const QString& name = "People.db") {
        t.SetDatabaseName(AliasName);
        t.SetTableName(name);
        t.Open();
    }
    static QString Name(TDataSet& t) { return t.FieldByName("name")->AsString(); }
    // The ids met walking forwards, and walking backwards (put in forward
    // order).
    static std::pair<QList<int>, QList<int>> WalkBothWays(TDataSet& t) {
        QList<int> forward, backward;
        for (t.First(); !t.Eof(); t.Next())
            forward << t.FieldByName("id")->AsInteger();
        for (t.Last(); !t.Bof(); t.Prior())
            backward.prepend(t.FieldByName("id")->AsInteger());
        return {forward, backward};
    }
};

} // namespace

// "PEOPLE.DB" finds the table people, so neither the extension nor the letter case matters. The
// 300 rows make the walk cross page boundaries, and ids must rise strictly across each of them.
TEST_P(TableTest, OpensByFileLikeNameAndWalksManyPages) {
    CreatePeople(300);
    TTable t;
    OpenPeople(t, "PEOPLE.DB");
    EXPECT_EQ(t.RecordCount(), 300);
    EXPECT_EQ(t.FieldByName("id")->AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("name")->DataType(), ftString);
    EXPECT_EQ(t.FieldByName("name")->Size(), 20);
    int count = 0, lastId = 0;
    while (!t.Eof()) {
        EXPECT_GT(t.FieldByName("id")->AsInteger(), lastId);
        lastId = t.FieldByName("id")->AsInteger();
        ++count;
        t.Next();
    }
    EXPECT_EQ(count, 300);
    t.Last();
    EXPECT_EQ(t.FieldByName("id")->AsInteger(), 300);
    EXPECT_EQ(t.RecNo(), 300);
    // MoveBy returns the distance actually moved. From record 300 it lands on id 150, and RecNo
    // agrees.
    EXPECT_EQ(t.MoveBy(-150), -150);
    EXPECT_EQ(t.FieldByName("id")->AsInteger(), 150);
    EXPECT_EQ(t.RecNo(), 150);
    t.SetRecNo(42);
    EXPECT_EQ(t.FieldByName("id")->AsInteger(), 42);
    t.First();
    // Prior on the first record does not move the cursor but sets Bof.
    t.Prior();
    EXPECT_TRUE(t.Bof());
}

// Pages reuse the storage of earlier rows' blobs: every value must still be
// its own row's, Null and empty stay apart, and a value taken out earlier
// keeps what it held.
TEST_P(TableTest, BlobValuesSurvivePagesInBothDirections) {
    // PostgreSQL needs BYTEA and a '\x..' hex literal, where the other drivers take BLOB and
    // X'..'.
    const bool pg = Driver() == TDriverKind::PostgreSQL;
    Exec(QString("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT, pic %1)")
             .arg(pg ? "BYTEA" : "BLOB"));
    const int rows = 700;
    // The body cycles by i % 5 through Null, empty and filled texts, and every seventh row repeats
    // its text 40 times to give a long value. For example, for i = 7, 7 % 5 == 2 and 7 % 7 == 0,
    // so the body is "Ünïcode 7 " 40 times.
    auto body = [](int i) -> QVariant {
        if (i % 5 == 0) return QVariant();
        if (i % 5 == 1) return QString("");
        return QString("Ünïcode %1 ").arg(i).repeated(i % 7 == 0 ? 40 : 1 + i % 3);
    };
    // The pic is Null for every fourth row. Otherwise it is i % 50 + 1 bytes, all of value
    // char(i); i = 3 gives 4 bytes of value 3.
    auto pic = [](int i) { return i % 4 == 0 ? QByteArray() : QByteArray(i % 50 + 1, char(i)); };
    // Seven inserts of 100 rows each: ids 1-100, 101-200, up to 601-700.
    for (int i = 1; i <= rows; i += 100) {
        QStringList values;
        for (int j = i; j < i + 100; ++j) {
            const QVariant b = body(j);
            const QByteArray p = pic(j);
            values << QString("(%1, %2, %3)")
                          .arg(j)
                          .arg(b.isNull() ? "NULL" : "'" + b.toString() + "'")
                          .arg(p.isNull() ? "NULL"
                               : pg       ? "'\\x" + QString(p.toHex()) + "'"
                                          : "X'" + QString(p.toHex()) + "'");
        }
        Exec("INSERT INTO notes (id, body, pic) VALUES " + values.join(", "));
    }
    TTable t;
    t.SetDatabaseName(AliasName);
    t.SetTableName("notes");
    t.Open();
    auto* bodyField = static_cast<TBlobField*>(t.FieldByName("body"));
    auto* picField = static_cast<TBlobField*>(t.FieldByName("pic"));
    // These copies are taken on row 1 before any paging. The end of the test checks that they
    // still hold row 1's values after the cursor has passed through every page.
    const QByteArray heldBody = bodyField->Bytes();
    const QByteArray heldPic = picField->Bytes();
    auto check = [&] {
        const int i = t.FieldByName("id")->AsInteger();
        const QVariant b = body(i);
        // The field reports Null for an empty text as well as for a real Null. Both cases
        // therefore expect IsNull with an empty AsString.
        EXPECT_EQ(bodyField->IsNull(), b.isNull() || b.toString().isEmpty()) << i;
        EXPECT_EQ(bodyField->AsString(), b.toString()) << i;
        EXPECT_EQ(picField->Bytes(), pic(i)) << i;
        return i;
    };
    int count = 0;
    for (t.First(); !t.Eof(); t.Next())
        EXPECT_EQ(check(), ++count);
    for (t.Last(); !t.Bof(); t.Prior())
        EXPECT_EQ(check(), count--);
    EXPECT_EQ(count, 0);
    // body(1) is the empty string (1 % 5 == 1), and pic(1) is two bytes of value 1.
    EXPECT_EQ(heldBody, body(1).toString().toUtf8());
    EXPECT_EQ(heldPic, pic(1));
}

TEST_P(TableTest, SortsByIndexFieldNamesAndIndexName) {
    CreatePeople(100);
    TTable t;
    OpenPeople(t);
    t.SetIndexFieldNames("Name");
    EXPECT_EQ(t.FieldByName("id")->AsInteger(), 1); // the current record stays current
    t.First();
    // With 100 rows, name order runs from id 100 (Name0000) to id 1 (Name0099).
    EXPECT_EQ(Name(t), "Name0000");
    EXPECT_EQ(t.FieldByName("id")->AsInteger(), 100);
    t.Last();
    EXPECT_EQ(Name(t), "Name0099");
    t.IndexDefs()->Update();
    ASSERT_GE(t.IndexDefs()->Count(), 3);
    EXPECT_TRUE(t.IndexDefs()->Items(0).Options.testFlag(ixPrimary));
    // Setting IndexName clears IndexFieldNames, so the two ways of ordering replace each other.
    t.SetIndexName("people_lang_name");
    EXPECT_EQ(t.IndexFieldNames(), "");
    t.First();
    EXPECT_EQ(t.FieldByName("lang")->AsInteger(), 1);
    EXPECT_EQ(Name(t), "Name0001"); // id 99: lang 1, the smallest name among them
    // An unknown index name throws and leaves the previous IndexName in place.
    EXPECT_THROW(t.SetIndexName("no_such_index"), EDatabaseError);
    EXPECT_EQ(t.IndexName(), "people_lang_name");
}

TEST_P(TableTest, LocateLookupAndBookmarks) {
    CreatePeople(200);
    TTable t;
    OpenPeople(t);
    EXPECT_TRUE(t.Locate("id", 150));
    // Id 150 gets Name(200 - 150), which is Name0050.
    EXPECT_EQ(Name(t), "Name0050");
    TBookmark mark = t.GetBookmark();
    // Name0109 .. Name0100 are ids 91 .. 100: the first in id order.
    EXPECT_TRUE(t.Locate("Name", "name010", loPartialKey | loCaseInsensitive));
    EXPECT_EQ(t.FieldByName("id")->AsInteger(), 91);
    // Without loCaseInsensitive the lower-case "name010" matches nothing. Neither this failed
    // Locate nor the one for id 999 moves the cursor off id 91.
    EXPECT_FALSE(t.Locate("Name", "name010", loPartialKey));
    EXPECT_FALSE(t.Locate("id", 999));
    EXPECT_EQ(t.FieldByName("id")->AsInteger(), 91);
    // Lookup finds id 3, whose name is Name(200 - 3) = Name0197, without moving the cursor.
    EXPECT_EQ(t.Lookup("id", 3, "name"), QVariant("Name0197"));
    EXPECT_EQ(t.FieldByName("id")->AsInteger(), 91);
    t.GotoBookmark(mark);
    EXPECT_EQ(t.FieldByName("id")->AsInteger(), 150);
    t.First();
    // The first record comes before the bookmarked id 150, so the comparison gives -1.
    EXPECT_EQ(t.CompareBookmarks(t.GetBookmark(), mark), -1);
}

TEST_P(TableTest, InsertEditDeleteAndReadBack) {
    CreatePeople(3);
    TTable t;
    OpenPeople(t);
    t.Append();
    t.FieldByName("id")->SetAsInteger(10);
    // The name holds a quote and a semicolon. Reading it back unchanged after reopening shows that
    // such characters in a value survive the write.
    t.FieldByName("name")->SetAsString("O'Brien;DROP TABLE x");
    t.FieldByName("born")->SetAsDateTime(QDateTime(QDate(1990, 5, 17), QTime(0, 0), Qt::UTC));
    t.Post();
    EXPECT_EQ(t.FieldByName("id")->AsInteger(), 10);
    t.Locate("id", 2);
    t.Edit();
    t.FieldByName("lang")->Clear();
    t.Post();
    t.Locate("id", 1);
    t.Delete();
    EXPECT_EQ(t.FieldByName("id")->AsInteger(), 2); // the record after the deleted one
    t.Close();
    t.Open();
    // 3 rows, plus id 10, minus id 1, gives 3.
    EXPECT_EQ(t.RecordCount(), 3);
    ASSERT_TRUE(t.Locate("id", 10));
    EXPECT_EQ(Name(t), "O'Brien;DROP TABLE x");
    EXPECT_EQ(t.FieldByName("born")->AsDateTime().date(), QDate(1990, 5, 17));
    ASSERT_TRUE(t.Locate("id", 2));
    EXPECT_TRUE(t.FieldByName("lang")->IsNull());
}

TEST_P(TableTest, AFailedPostKeepsTheValues) {
    CreatePeople(3);
    TTable t;
    OpenPeople(t);
    t.Append();
    t.FieldByName("id")->SetAsInteger(2); // the primary key is taken
    t.FieldByName("name")->SetAsString("Twin");
    // The duplicate key makes the insert fail. The dataset stays in dsInsert with the typed
    // values, so changing only the id and posting again succeeds and gives 4 rows.
    EXPECT_THROW(t.Post(), EDatabaseError);
    EXPECT_EQ(t.State(), dsInsert);
    EXPECT_EQ(Name(t), "Twin");
    t.FieldByName("id")->SetAsInteger(4);
    t.Post();
    EXPECT_EQ(t.RecordCount(), 4);
}

TEST_P(TableTest, NoLostUpdateBetweenTwoConnections) {
    CreatePeople(3);
    // A second connection on the same alias, under its own name, so the two tables below edit the
    // same rows independently.
    TDatabase second;
    second.SetDatabaseName("Second");
    second.SetAliasName(AliasName);
    second.Open();
    TTable mine, theirs;
    OpenPeople(mine);
    theirs.SetDatabaseName("Second");
    theirs.SetTableName("people");
    theirs.Open();

    mine.Locate("id", 1);
    theirs.Locate("id", 1);
    theirs.Edit();
    theirs.FieldByName("name")->SetAsString("Theirs");
    // theirs commits first, so mine's later Post finds the row no longer as mine read it. Post
    // throws SRecordChanged and keeps mine's edit and state.
    theirs.Post();
    mine.Edit();
    mine.FieldByName("name")->SetAsString("Mine");
    try {
        mine.Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), SRecordChanged);
    }
    EXPECT_EQ(mine.State(), dsEdit);
    EXPECT_EQ(Name(mine), "Mine");
    mine.Cancel();

    mine.Locate("id", 2);
    theirs.Locate("id", 2);
    // A row deleted by the other connection gives SRecordDeleted instead.
    theirs.Delete();
    mine.Edit();
    mine.FieldByName("name")->SetAsString("Mine");
    try {
        mine.Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), SRecordDeleted);
    }
    mine.Cancel();
    // Refresh rereads the table, so the count drops from 3 to 2.
    mine.Refresh();
    EXPECT_EQ(mine.RecordCount(), 2);
}

TEST_P(TableTest, MasterDetailFollowsTheMaster) {
    CreatePeople(12);
    TTable langs, people;
    OpenPeople(langs, "Lang.db");
    TDataSource source;
    source.SetDataSet(&langs);
    people.SetDatabaseName(AliasName);
    people.SetTableName("People.db");
    // The detail's index field lang is matched against the master's field id, so each lang row
    // selects the people of that language.
    people.SetIndexFieldNames("lang");
    people.SetMasterFields("id");
    people.SetMasterSource(&source);
    people.Open();
    EXPECT_EQ(people.RecordCount(), 4); // ids 3, 6, 9, 12
    EXPECT_EQ(people.FieldByName("lang")->AsInteger(), 1);
    // Moving the master to lang 2 refilters the detail to ids 1, 4, 7 and 10.
    langs.Next();
    EXPECT_EQ(people.RecordCount(), 4);
    EXPECT_EQ(people.FieldByName("lang")->AsInteger(), 2);
    // people already depends on source through MasterSource, so making source show people would
    // close a loop.
    EXPECT_THROW(source.SetDataSet(&people), EDatabaseError); // circular
}

TEST_P(TableTest, CreateTableRoundTripsEveryTypeAndIndexes) {
    TTable t;
    t.SetDatabaseName(AliasName);
    t.SetTableName("Everything.db");
    EXPECT_FALSE(t.Exists());
    // There is one field per type, each named F plus its type name, so the round trip can check
    // that every type comes back as the same TFieldType. Only ftString gets a size (30).
    const TFieldType types[] = {ftString,   ftSmallint, ftInteger, ftWord,   ftBoolean,
                                ftFloat,    ftCurrency, ftDate,    ftTime,   ftDateTime,
                                ftLargeint, ftBlob,     ftMemo,    ftGraphic};
    t.FieldDefs()->Add("Id", ftAutoInc);
    for (TFieldType type : types)
        t.FieldDefs()->Add("F" + FieldTypeName(type), type, type == ftString ? 30 : 0);
    // The engine numbers the ftAutoInc Id on insert, and the first Post reads back Id 1.
    t.IndexDefs()->Add("Everything", "Id", ixPrimary | ixUnique);
    t.IndexDefs()->Add("ByString", "FString", {});
    t.CreateTable();
    EXPECT_TRUE(t.Exists());
    t.Open();
    for (TFieldType type : types)
        EXPECT_EQ(t.FieldByName("F" + FieldTypeName(type))->DataType(), type)
            << FieldTypeName(type).toStdString();
    EXPECT_EQ(t.FieldByName("Id")->DataType(), ftAutoInc);
    t.Append();
    t.FieldByName("FString")->SetAsString("äöü");
    // Only the time part of FTime is compared after reopening.
    t.FieldByName("FTime")->SetAsDateTime(
        QDateTime(QDate(1899, 12, 30), QTime(13, 14, 15), Qt::UTC));
    t.FieldByName("FBlob")->SetAsString(QString::fromLatin1("\x01\x02"));
    t.Post();
    EXPECT_EQ(t.FieldByName("Id")->AsInteger(), 1); // numbered by the engine, read back
    t.Close();
    t.Open();
    EXPECT_EQ(t.FieldByName("FString")->AsString(), "äöü");
    EXPECT_EQ(t.FieldByName("FTime")->AsDateTime().time(), QTime(13, 14, 15));
    EXPECT_EQ(t.FieldByName("FBlob")->AsString(), QString::fromLatin1("\x01\x02"));
    t.Close();
    // EmptyTable keeps the table, which reopens empty, while DeleteTable removes it, so Exists
    // turns false.
    t.EmptyTable();
    t.Open();
    EXPECT_TRUE(t.IsEmpty());
    t.Close();
    t.DeleteTable();
    EXPECT_FALSE(t.Exists());
}

// A failed Open leaves the dataset inactive and creates no table. The message must contain the
// table name in some letter case.
TEST_P(TableTest, AMissingTableIsAnErrorNamingIt) {
    TTable t;
    t.SetDatabaseName(AliasName);
    t.SetTableName("Missing.db");
    try {
        t.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("Missing", Qt::CaseInsensitive))
            << e.Message().toStdString();
    }
    EXPECT_FALSE(t.Active());
    EXPECT_FALSE(t.Exists()); // nothing was created
}

TEST_P(TableTest, FiltersGiveTheSameRecordsInTheEngineAndOutside) {
    CreatePeople(12);
    Exec("UPDATE people SET born = '1990-05-17' WHERE id <= 3");
    // Id 12 loses its lang and id 11 (Name0001) becomes o'Brien. These rows exercise Null handling
    // and quote escaping in filter text, and o'Brien is not below 'Name0002'.
    Exec("UPDATE people SET lang = NULL WHERE id = 12");
    Exec("UPDATE people SET name = 'o''Brien' WHERE id = 11");
    TTable t;
    OpenPeople(t);
    struct Case {
        const char* filter;
        TFilterOptions options;
        QList<int> ids;
    };
    // With 12 rows, lang = id % 3 + 1 gives lang 2 to ids 1, 4, 7 and 10. A trailing * in a quoted
    // value matches as a prefix: 'Name001*' gives Name0011 and Name0010. foCaseInsensitive lets
    // 'name001*' match too, and foNoPartialCompare makes * literal, so nothing matches. 'not (lang
    // = 2)' keeps the Null row 12, while 'lang <> 2' drops it.
    const Case cases[] = {
        {"lang = 2", {}, {1, 4, 7, 10}},
        {"not (lang = 2)", {}, {2, 3, 5, 6, 8, 9, 11, 12}}, // Null is not 2
        {"lang <> 2", {}, {2, 3, 5, 6, 8, 9, 11}},
        {"lang is null or id > 10", {}, {11, 12}},
        {"name = 'Name001*'", {}, {1, 2}},
        {"name = 'name001*'", foCaseInsensitive, {1, 2}},
        {"name = 'name001*'", {}, {}},
        {"name = 'O''BRIEN'", foCaseInsensitive, {11}},
        {"name < 'Name0002'", {}, {12}}, // Name0001 was renamed
        {"born = '1990-05-17' and id >= 2", {}, {2, 3}},
        {"born is not null", {}, {1, 2, 3}},
        {"Name = 'Name000*'", foNoPartialCompare, {}},
    };
    for (const Case& c : cases) {
        // Filtering is switched off while the options and text change and then on again, so each
        // case starts from its own filter.
        t.SetFiltered(false);
        t.SetFilterOptions(c.options);
        t.SetFilter(c.filter);
        t.SetFiltered(true);
        QList<int> ids;
        for (t.First(); !t.Eof(); t.Next())
            ids << t.FieldByName("id")->AsInteger();
        EXPECT_EQ(ids, c.ids) << c.filter;
        EXPECT_EQ(t.RecordCount(), c.ids.size()) << c.filter;
    }
    // OnFilterRecord applies together with a text the engine evaluates.
    t.SetFilterOptions({});
    t.SetFilter("lang = 2");
    // Filtered is still on from the last case. Of lang 2's ids 1, 4, 7 and 10, the callback keeps
    // 7 and 10.
    t.SetOnFilterRecord(
        [](TDataSet* ds, bool& accept) { accept = ds->FieldByName("id")->AsInteger() > 4; });
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST_P(TableTest, DatesWrittenByOtherProgramsAreReadAndUpdated) {
    // Other programs write dates without milliseconds, or a time without seconds.
    Exec("CREATE TABLE stamps (id INTEGER PRIMARY KEY, at TIMESTAMP, day DATE, tm TIME, note "
         "VARCHAR(10))");
    Exec("INSERT INTO stamps VALUES (1, '2021-03-04 05:06:07', '2021-03-04', '10:00', 'a')");
    TTable t;
    OpenPeople(t, "stamps");
    // A timestamp without milliseconds reads as exactly that UTC time, and a TIME written as
    // '10:00' reads as 10:00:00.
    EXPECT_EQ(t.FieldByName("at")->AsDateTime(),
              QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC));
    EXPECT_EQ(t.FieldByName("day")->AsDateTime().date(), QDate(2021, 3, 4));
    EXPECT_EQ(t.FieldByName("tm")->AsDateTime().time(), QTime(10, 0));
    t.Edit();
    t.FieldByName("note")->SetAsString("b");
    t.Post(); // not taken for a change by someone else
    // Delete must still find the row after the Post that wrote back those dates.
    t.Delete();
    EXPECT_TRUE(t.IsEmpty());
}

NUV_INSTANTIATE_ENGINE_SUITE(TableTest);

// Walking backwards in the order of one nullable column passes from the
// values to the Null rows (read apart from them) exactly in reverse of the
// forward walk, whatever page the boundary falls on.
TEST_P(TableTest, BackwardWalkOverNullsInIndexOrderMirrorsTheForwardWalk) {
    // Every seventh id (42 of 300) has a Null name, and the names N0..N49 repeat. The name order
    // therefore holds many ties and one block of Nulls.
    Exec("CREATE TABLE things (id INTEGER PRIMARY KEY, name VARCHAR(20))");
    Exec("CREATE INDEX things_name ON things (name)");
    QStringList values;
    for (int i = 1; i <= 300; ++i)
        values
            << QString("(%1, %2)").arg(i).arg(i % 7 == 0 ? "NULL" : QString("'N%1'").arg(i % 50));
    Exec("INSERT INTO things (id, name) VALUES " + values.join(", "));
    TTable t;
    t.SetDatabaseName(AliasName);
    t.SetTableName("things");
    t.SetIndexFieldNames("name");
    t.Open();
    const auto [forward, backward] = WalkBothWays(t);
    ASSERT_EQ(forward.size(), 300);
    // After the backward walk the cursor is on the first record in name order, and it is Null, so
    // Nulls come first.
    EXPECT_TRUE(t.FieldByName("name")->IsNull());
    EXPECT_EQ(backward, forward);
    // From a record among the values, back into the Nulls.
    ASSERT_TRUE(t.Locate("id", 1));
    int steps = 0;
    while (!t.Bof()) {
        t.Prior();
        ++steps;
    }
    // Each Prior that still lands on a record adds a step, and the final Prior that reaches Bof
    // adds one more. Steps therefore equals id 1's position plus one.
    EXPECT_EQ(steps, forward.indexOf(1) + 1);
}

// A filter many rows pass, walked in row-id order, gives the rows the engine
// would give for a narrow one: spread over the table, gathered at its end
// (the table read from its start meets them late), across a gap in the ids,
// forwards, backwards and back from the middle.
TEST_P(TableTest, AWideFilterWalksInRowIdOrderWhereverItsRowsLie) {
    Exec("CREATE TABLE things (id INTEGER PRIMARY KEY, name VARCHAR(20))");
    Exec("CREATE INDEX things_name ON things (name)");
    // Ids up to 17000 with id % 7 == 1 are named ab..., the rest up to 17000 are cd..., and ids
    // above 17000 are zed.... So the 'ab' rows are spread over the table and the 'zed' rows fill
    // its last 3000 ids.
    const auto nameOf = [](int id) {
        if (id > 17000) return QString("zed%1").arg(id);
        return QString(id % 7 == 1 ? "ab%1" : "cd%1").arg(id);
    };
    QStringList values;
    for (int id = 1; id <= 20000; ++id)
        if (id < 5000 || id >= 6000) values << QString("(%1, '%2')").arg(id).arg(nameOf(id));
    Exec("INSERT INTO things (id, name) VALUES " + values.join(", "));
    for (const QString prefix : {"ab", "zed"}) {
        SCOPED_TRACE(prefix.toStdString());
        QList<int> expected;
        for (int id = 1; id <= 20000; ++id)
            if ((id < 5000 || id >= 6000) && nameOf(id).startsWith(prefix)) expected << id;
        TTable t;
        t.SetDatabaseName(AliasName);
        t.SetTableName("things");
        // The trailing * makes this a prefix filter.
        t.SetFilter("name = '" + prefix + "*'");
        t.SetFiltered(true);
        t.Open();
        const auto [forward, backward] = WalkBothWays(t);
        EXPECT_EQ(forward, expected);
        EXPECT_EQ(backward, expected);
        const int middle = expected[expected.size() / 2];
        ASSERT_TRUE(t.Locate("id", middle));
        int steps = 0;
        for (t.Prior(); !t.Bof(); t.Prior())
            ++steps;
        // From index size/2, that many Priors land on records before Bof. For example, the 3000
        // zed rows put the middle at id 18501 and give 1500 steps.
        EXPECT_EQ(steps, expected.size() / 2);
    }
}

// A key of a type the engine hands over as text (a date) is read both as
// the value and as the record's identity; neither name may stand for the
// other when the rows are ordered by it.
TEST_P(TableTest, ADateKeyOrdersAndNamesItsRecords) {
    // The rows are inserted out of date order, so the Day walk below has to sort by the date key.
    Exec("CREATE TABLE holidays (Day DATE PRIMARY KEY, Name VARCHAR(20))");
    Exec("INSERT INTO holidays (Day, Name) VALUES ('2024-12-25', 'Christmas'), "
         "('2024-01-01', 'New Year'), ('2024-05-01', 'Labour Day')");
    TTable t;
    t.SetDatabaseName(AliasName);
    t.SetTableName("holidays");
    t.SetIndexFieldNames("Day");
    t.Open();
    QStringList names;
    for (t.First(); !t.Eof(); t.Next())
        names << t.FieldByName("Name")->AsString();
    EXPECT_EQ(names, QStringList({"New Year", "Labour Day", "Christmas"}));
    // Locate by a QDate, then Edit and Post, all depend on the date key naming the row. After
    // Refresh the renamed row is found by the same date.
    ASSERT_TRUE(t.Locate("Day", QDate(2024, 5, 1)));
    t.Edit();
    t.FieldByName("Name")->SetAsString("May Day");
    t.Post();
    t.Refresh();
    ASSERT_TRUE(t.Locate("Day", QDate(2024, 5, 1)));
    EXPECT_EQ(t.FieldByName("Name")->AsString(), "May Day");
}

// A search without case finds what the dataset's folding matches, also
// where the engine's own folding (ASCII letters only) would miss it: the
// first such record in the order of the walk, in row-id and in name order.
TEST_P(TableTest, ASearchWithoutCaseFoldsAsTheDatasetDoes) {
    Exec("CREATE TABLE words (id INTEGER PRIMARY KEY, name VARCHAR(20))");
    // Only SQLite gets a NOCASE collation on the index; the other drivers index name as it is.
    Exec(Driver() == TDriverKind::SQLite ? "CREATE INDEX words_name ON words (name COLLATE NOCASE)"
                                         : "CREATE INDEX words_name ON words (name)");
    const QStringList names = {"Oskar",
                               QString::fromUtf8("ölberg"),
                               QString::fromUtf8("Ölund"),
                               QString::fromUtf8("Straße"),
                               QString::fromUtf8("\u017Ftern"),
                               QString::fromUtf8("\u212Aelvin"),
                               "kilo",
                               QString::fromUtf8("Σοφία"),
                               QString::fromUtf8("σίσυφος"),
                               QString::fromUtf8("中国"),
                               QString::fromUtf8("中文")};
    QStringList rows;
    for (qsizetype i = 0; i < names.size(); ++i)
        rows << QString("(%1, '%2')").arg(i + 1).arg(names[i]);
    Exec("INSERT INTO words (id, name) VALUES " + rows.join(", "));
    struct Case {
        const char* text;
        bool partial;
    };
    // Partial cases search by prefix and the others by equality. "zz" and "öx" match no name, so
    // Locate must return false for them.
    const Case cases[] = {{"ö", true},      {"ÖL", true},    {"st", true}, {"ST", true},
                          {"kel", true},    {"σοφ", true},   {"ΣΊ", true}, {"中", true},
                          {"ölund", false}, {"KILO", false}, {"zz", true}, {"öx", true}};
    // Row-id order is checked first and then name order, because which record matches first
    // depends on the order.
    for (const bool nameOrder : {false, true}) {
        TTable t;
        t.SetDatabaseName(AliasName);
        t.SetTableName("words");
        if (nameOrder) t.SetIndexFieldNames("name");
        t.Open();
        QStringList walk;
        for (t.First(); !t.Eof(); t.Next())
            walk << t.FieldByName("name")->AsString();
        for (const Case& c : cases) {
            const QString text = QString::fromUtf8(c.text);
            SCOPED_TRACE(c.text + std::string(nameOrder ? " in name order" : " in row-id order"));
            QString expected;
            // The expected record is the first in walk order whose name matches under Qt's
            // case-insensitive comparison. Locate must agree with both that folding and that
            // order.
            for (const QString& name : walk)
                if (c.partial ? name.startsWith(text, Qt::CaseInsensitive)
                              : name.compare(text, Qt::CaseInsensitive) == 0) {
                    expected = name;
                    break;
                }
            TLocateOptions options = loCaseInsensitive;
            if (c.partial) options |= loPartialKey;
            EXPECT_EQ(t.Locate("name", text, options), !expected.isEmpty());
            if (!expected.isEmpty()) {
                EXPECT_EQ(t.FieldByName("name")->AsString(), expected);
            }
        }
    }
}
