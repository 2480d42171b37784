/*
 * Runs TQuery against the fixture's database for each engine driver. SetUp fills three small
 * tables. MakeQuery returns an unopened query on the alias, so callers can set text and parameters
 * first. Column walks a dataset from First to Eof collecting a field's text, and ErrorOf turns an
 * EDatabaseError into its message. The tests cover .db table names, parameter binding,
 * master-detail links, reading rows on demand, bookmarks, the read-only result, ExecSQL, column
 * typing, error messages, published properties and TQueryCursor used directly.
 */
#include "platform/engine/Query.h"

#include "platform/core/Exceptions.h"
#include "platform/core/PropertyAccess.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/NativeValue.h"
#include "platform/engine/Database.h"
#include "platform/engine/QueryCursor.h"
#include "platform/engine/Session.h"
#include "platform/engine/Table.h"
#include "tests/platform/engine/EngineFixture.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// people (id, name, lang, born): P1..P5 with languages 1 2 1 3 2, only P1
// born (2000-01-02); lang: 1 German, 2 English, 3 French; cont: Europe,
// Asia and a continent named 'x.db'.
class QueryTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Exec("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(20), lang SMALLINT, "
             "born DATE)");
        // Languages 1 2 1 3 2 make lang = 2 select P2 and P5, and only P1's date matches the
        // date-binding checks.
        Exec("INSERT INTO people VALUES (1, 'P1', 1, '2000-01-02'), (2, 'P2', 2, NULL), "
             "(3, 'P3', 1, NULL), (4, 'P4', 3, NULL), (5, 'P5', 2, NULL)");
        Exec("CREATE TABLE lang (id INTEGER PRIMARY KEY, name VARCHAR(20))");
        Exec("INSERT INTO lang VALUES (1, 'German'), (2, 'English'), (3, 'French')");
        Exec("CREATE TABLE cont (id INTEGER PRIMARY KEY, name VARCHAR(30))");
        // The value 'x.db' checks that removing .db from table names leaves string literals alone.
        Exec("INSERT INTO cont VALUES (1, 'Europe'), (2, 'Asia'), (3, 'x.db')");
    }

    // A table "big" of rows 1..count (id, name "N<id>").
    void CreateBig(int count) {
        Exec("CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(20))");
        // A recursive CTE counts 1..count in SQL that both SQLite and PostgreSQL accept.
        Exec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                     "INSERT INTO big (id, name) SELECT i, 'N' || i FROM n")
                 .arg(count));
    }

    static std::unique_ptr<TQuery> MakeQuery(const QString& sql) {
        auto q = std::make_unique<TQuery>();
        q->SetDatabaseName(AliasName);
        q->SQL()->SetText(sql);
        return q;
    }

    // The texts of a field in every record, from the first.
    static QStringList Column(TDataSet& ds, const QString& field) {
        // Column leaves the dataset at Eof, so a caller must reposition before reading fields
        // again.
        QStringList values;
        ds.First();
        while (!ds.Eof()) {
            values << ds.FieldByName(field)->AsString();
            ds.Next();
        }
        return values;
    }

    // Only EDatabaseError is caught; any other exception escapes and fails the test.
    static QString ErrorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const EDatabaseError& e) {
            return e.Message();
        }
        return "(no error)";
    }
};

// Table names ending in .db, in any case, must reach the table without the suffix, including in
// joins and after a line break.
TEST_P(QueryTest, RunsTextsWithFileLikeTableNames) {
    struct Case {
        QString sql;
        QStringList firstColumn;
    };
    const Case cases[] = {
        {"select * from Cont.db order by id", {"1", "2", "3"}},
        {"Select Count(*) from People.db", {"5"}},
        {"select p.name, l.name from People.db p join LANG.DB l on l.id = p.lang "
         "where l.name = 'English' order by p.id",
         {"P2", "P5"}},
        {"select name from Cont.db where name = 'x.db'", {"x.db"}},
        {"select id from Lang.db\norder by id desc", {"3", "2", "1"}},
    };
    for (const Case& c : cases) {
        auto q = MakeQuery(c.sql);
        q->Open();
        EXPECT_EQ(Column(*q, q->Fields()->Fields(0)->FieldName()), c.firstColumn)
            << c.sql.toStdString();
    }
    // Text() shows the rewritten statement: Cont.db loses its suffix while the literal 'x.db' is
    // kept.
    EXPECT_EQ(MakeQuery("select name from Cont.db where name = 'x.db'")->Text().trimmed(),
              "select name from Cont where name = 'x.db'");
}

TEST_P(QueryTest, BindsParametersByName) {
    auto q = MakeQuery("select name from people where id = :id or id = :ID + 1 order by id");
    // :id and :ID are one parameter, so the count is 1 while the text holds two ?; both bind 2,
    // selecting P2 and P3.
    ASSERT_EQ(q->ParamCount(), 1);
    EXPECT_EQ(q->Text().trimmed(),
              "select name from people where id = ? or id = ? + 1 order by id");
    q->ParamByName("id")->SetAsInteger(2);
    q->Open();
    EXPECT_EQ(Column(*q, "name"), QStringList({"P2", "P3"}))
        << "a parameter used twice binds twice";

    // Dates travel as the engine keeps them, typed or not.
    q->SQL()->SetText("select name from People.db where born = :born");
    EXPECT_FALSE(q->Active()) << "changing the text closes the query";
    // SetValue with a QDate leaves the parameter untyped, and SetAsDate types it; both must match
    // the stored '2000-01-02'.
    q->ParamByName("born")->SetValue(QDate(2000, 1, 2));
    q->Open();
    EXPECT_EQ(Column(*q, "name"), QStringList({"P1"}));
    q->Close();
    q->ParamByName("born")->SetAsDate(QDate(2000, 1, 2));
    q->Open();
    EXPECT_EQ(Column(*q, "name"), QStringList({"P1"}));

    // A value is bound, never spliced into the text.
    q->Close();
    q->SQL()->SetText("select count(*) from people where name = :n");
    q->ParamByName("n")->SetAsString("x' or 'a' = 'a");
    q->Open();
    // Had the value been spliced into the text, the condition would match all five rows; 0 shows
    // it was compared as one string.
    EXPECT_EQ(q->Fields()->Fields(0)->AsInteger(), 0);

    // Colons in literals, quoted names, comments and casts are left to the engine.
    q->Close();
    // Only PostgreSQL gets a :: cast, as SQLite has no such syntax; the cast checks that a double
    // colon is not taken for a parameter.
    const QString cast = Driver() == TDriverKind::PostgreSQL ? "::text" : "";
    q->SQL()->SetText("select name as \"a:b\", ':c' as t, id" + cast +
                      " as k from people where id = :id -- :x");
    ASSERT_EQ(q->ParamCount(), 1);
    q->ParamByName("id")->SetAsInteger(3);
    q->Open();
    EXPECT_EQ(q->FieldByName("a:b")->AsString(), "P3");
    EXPECT_EQ(q->FieldByName("t")->AsString(), ":c");
    EXPECT_EQ(q->FieldByName("k")->AsString(), "3");

    EXPECT_EQ(ErrorOf([&] { q->ParamByName("missing"); }), "Parameter 'missing' not found");

    // A parameter without a value binds Null.
    auto insert = MakeQuery("insert into people (id, name, lang) values (:id, :name, :lang)");
    insert->ParamByName("id")->SetAsInteger(9);
    // name is never assigned and lang is set to Null; both reach the row as Null.
    insert->ParamByName("lang")->SetValue(QVariant());
    insert->ExecSQL();
    EXPECT_EQ(Scalar("select count(*) from people where id = 9 and name is null and lang is null")
                  .toInt(),
              1);
}

TEST_P(QueryTest, ChangingTheTextKeepsValuesOfRemainingParameters) {
    auto q = MakeQuery("select name from people where id = :id");
    TParam* id = q->ParamByName("id");
    id->SetAsInteger(4);
    q->Open();
    // The new text keeps id's object and its value 4 and adds lang; id = 4 or lang = 2 gives P2,
    // P4, P5.
    q->SQL()->SetText("select name from people where id = :id or lang = :lang order by id");
    EXPECT_FALSE(q->Active());
    ASSERT_EQ(q->ParamCount(), 2);
    EXPECT_EQ(q->ParamByName("id"), id);
    q->ParamByName("lang")->SetAsInteger(2);
    q->Open();
    EXPECT_EQ(Column(*q, "name"), QStringList({"P2", "P4", "P5"}));

    // Without ParamCheck the text runs as written and the parameters the
    // program keeps are bound in list order.
    q->Close();
    // With ParamCheck off the list is not rebuilt from the text, so it still holds id and lang; it
    // is then replaced by one parameter feeding the single ?.
    q->SetParamCheck(false);
    q->SQL()->SetText("select ':id' as t, id as u from people where id = ?");
    ASSERT_EQ(q->ParamCount(), 2);
    q->Params()->Clear();
    q->Params()->CreateParam(ftInteger, "u")->SetValue(5);
    q->Open();
    EXPECT_EQ(q->FieldByName("t")->AsString(), ":id");
    EXPECT_EQ(q->FieldByName("u")->AsInteger(), 5);
}

// The master is the lang table, and the query's :id takes the id of the master's current record
// unless it has a value of its own.
TEST_P(QueryTest, DataSourceSuppliesParametersAndRerunsWhenTheMasterChanges) {
    TTable master;
    master.SetDatabaseName(AliasName);
    master.SetTableName("Lang.db");
    TDataSource source;
    source.SetDataSet(&master);
    auto q = MakeQuery("select name from people where lang = :id order by id");
    q->SetDataSource(&source);
    EXPECT_EQ(q->GetDataSource(), &source);
    int runs = 0;
    // The AfterOpen counter shows each time the query reruns.
    q->SetAfterOpen([&](TDataSet*) { ++runs; });
    master.Open();
    q->Open();
    EXPECT_EQ(Column(*q, "name"), QStringList({"P1", "P3"}));

    master.Next();
    // The first open plus one rerun when the master moved to English gives 2.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(Column(*q, "name"), QStringList({"P2", "P5"}));

    master.Next();
    master.Edit();
    // Editing the master's id to 1 reruns the query at once; Cancel restores French (3), giving
    // P4.
    master.FieldByName("id")->SetAsInteger(1); // a master field the query uses
    EXPECT_EQ(Column(*q, "name"), QStringList({"P1", "P3"}));
    master.Cancel();
    EXPECT_EQ(Column(*q, "name"), QStringList({"P4"}));

    // A value of its own wins over the master's.
    q->ParamByName("id")->SetAsInteger(2);
    master.First();
    EXPECT_EQ(Column(*q, "name"), QStringList({"P2", "P5"}));

    // Closing the master leaves the result; opening it runs the query again.
    q->ParamByName("id")->Clear();
    master.Close();
    EXPECT_TRUE(q->Active());
    runs = 0;
    master.Open();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Column(*q, "name"), QStringList({"P1", "P3"}));

    // Links that would feed the query its own values are refused.
    TDataSource own;
    own.SetDataSet(q.get());
    // A query fed by itself, or through a detail fed by it, is refused, and the earlier source
    // stays set.
    EXPECT_EQ(ErrorOf([&] { q->SetDataSource(&own); }), "Circular datalinks are not allowed");
    auto detail = MakeQuery("select * from lang where id = :lang");
    detail->SetDataSource(&own);
    TDataSource ofDetail;
    ofDetail.SetDataSet(detail.get());
    EXPECT_EQ(ErrorOf([&] { q->SetDataSource(&ofDetail); }), "Circular datalinks are not allowed");
    EXPECT_EQ(q->DataSource(), &source);
}

TEST_P(QueryTest, ReadsTheResultForwardAsRecordsAreNeeded) {
    // 1000 rows exceed the first batch of at most 64, so reading must go on as the cursor moves.
    CreateBig(1000);
    auto q = MakeQuery("select id, name from big order by id");
    q->Open();
    EXPECT_GT(q->FetchedRecords(), 0);
    EXPECT_LE(q->FetchedRecords(), 64) << "opening reads the first batch only";
    for (int i = 0; i < 100; ++i)
        q->Next();
    EXPECT_EQ(q->FieldByName("id")->AsInteger(), 101);
    EXPECT_LT(q->FetchedRecords(), 1000);
    // After 100 Next calls from id 1 the cursor is on id 101, so 100 rows are already counted.
    int count = 100, last = 100;
    while (!q->Eof()) {
        EXPECT_EQ(q->FieldByName("id")->AsInteger(), last + 1);
        last = q->FieldByName("id")->AsInteger();
        ++count;
        q->Next();
    }
    EXPECT_EQ(count, 1000);

    // What needs rows beyond the first batch reads them, from a fresh open.
    struct Case {
        const char* what;
        std::function<void(TQuery&)> run;
        qint64 fetchedAtLeast;
        int id;
        qint64 recNo;
    };
    // Each case opens a fresh query so earlier reads cannot hide a fetch. RecordCount leaves the
    // cursor on the first record; Locate matches "n900" to N900 ignoring case; the filter lands on
    // id 991 with RecNo 1, as RecNo counts only records that pass.
    const Case cases[] = {
        {"RecordCount", [](TQuery& t) { EXPECT_EQ(t.RecordCount(), 1000); }, 1000, 1, 1},
        {"Last",
         [](TQuery& t) {
             t.Last();
             EXPECT_EQ(t.RecNo(), 1000);
             t.Prior();
         },
         1000, 999, 999},
        {"Locate", [](TQuery& t) { EXPECT_TRUE(t.Locate("name", "n900", loCaseInsensitive)); }, 900,
         900, 900},
        {"SetRecNo", [](TQuery& t) { t.SetRecNo(700); }, 700, 700, 700},
        {"Filter",
         [](TQuery& t) {
             t.SetFilter("id > 990");
             t.SetFiltered(true);
         },
         991, 991, 1},
    };
    for (const Case& c : cases) {
        auto fresh = MakeQuery("select id, name from big order by id");
        fresh->Open();
        c.run(*fresh);
        EXPECT_GE(fresh->FetchedRecords(), c.fetchedAtLeast) << c.what;
        EXPECT_EQ(fresh->FieldByName("id")->AsInteger(), c.id) << c.what;
        EXPECT_EQ(fresh->RecNo(), c.recNo) << c.what;
    }
}

TEST_P(QueryTest, SearchesBookmarksAndRefreshes) {
    auto q = MakeQuery("select id, name, lang from people order by id");
    q->Open();
    // lang 3 with a name starting with "p", ignoring case, matches only P4.
    EXPECT_TRUE(q->Locate("lang;name", QVariantList({3, "p"}), loCaseInsensitive | loPartialKey));
    EXPECT_EQ(q->FieldByName("id")->AsInteger(), 4);
    TBookmark four = q->GetBookmark();
    q->First();
    // The first record's bookmark sorts before P4's, giving -1.
    EXPECT_EQ(q->CompareBookmarks(q->GetBookmark(), four), -1);
    q->GotoBookmark(four);
    EXPECT_EQ(q->FieldByName("name")->AsString(), "P4");
    EXPECT_FALSE(q->Locate("name", "P9"));
    EXPECT_EQ(q->Lookup("id", 5, "name"), QVariant("P5"));

    Exec("INSERT INTO people (id, name, lang) VALUES (6, 'P6', 1)");
    // Refresh reruns the statement: the inserted P6 appears and bookmarks from the earlier run no
    // longer hold.
    q->Refresh();
    EXPECT_EQ(q->RecordCount(), 6);
    EXPECT_FALSE(q->BookmarkValid(four)) << "a new run has new records";

    // A run that fails leaves nothing to read, and the query can close.
    Exec("DROP TABLE people");
    // After the table is dropped the rerun fails; the query then has no records, and Next and
    // Close still work.
    EXPECT_THROW(q->Refresh(), EDatabaseError);
    EXPECT_EQ(q->RecordCount(), 0);
    q->Next();
    q->Close();
}

TEST_P(QueryTest, ResultIsReadOnly) {
    auto q = MakeQuery("select * from people");
    q->Open();
    EXPECT_FALSE(q->CanModify());
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"Edit", [&] { q->Edit(); }},
        {"Insert", [&] { q->Insert(); }},
        {"Append", [&] { q->Append(); }},
        {"Delete", [&] { q->Delete(); }},
    };
    for (const auto& [what, edit] : edits) {
        // Every edit is refused with one message, and the state stays dsBrowse.
        EXPECT_EQ(ErrorOf(edit), "Cannot modify a read-only dataset") << what;
        EXPECT_EQ(q->State(), dsBrowse) << what;
    }
    EXPECT_EQ(q->RecordCount(), 5);
}

TEST_P(QueryTest, ExecSqlRunsStatementsAndCountsAffectedRows) {
    auto q = MakeQuery("update People.db set lang = :lang where id <= :n");
    // RowsAffected stays -1 until a statement has run.
    EXPECT_EQ(q->RowsAffected(), -1);
    q->ParamByName("lang")->SetAsInteger(9);
    q->ParamByName("n")->SetAsInteger(3);
    q->ExecSQL();
    EXPECT_EQ(q->RowsAffected(), 3);
    EXPECT_EQ(Scalar("select count(*) from people where lang = 9").toInt(), 3);

    // DDL, a select and a delete matching nothing all report 0 rows; after the delete of id 5,
    // four people remain.
    const std::pair<QString, int> statements[] = {
        {"delete from people where id = 5", 1},
        {"create table extra (id integer)", 0},
        {"select * from people", 0},
        {"delete from people where id = 99", 0},
    };
    for (const auto& [sql, rows] : statements) {
        q->SQL()->SetText(sql);
        q->ExecSQL();
        EXPECT_EQ(q->RowsAffected(), rows) << sql.toStdString();
    }
    EXPECT_EQ(Scalar("select count(*) from people").toInt(), 4);

    q->SQL()->SetText("select * from people");
    q->Open();
    // ExecSQL is refused while the query is open.
    EXPECT_EQ(ErrorOf([&] { q->ExecSQL(); }), "Cannot perform this operation on an open dataset");
}

TEST_P(QueryTest, TakesColumnTypesFromTheDeclarations) {
    const bool sqlite = Driver() == TDriverKind::SQLite;
    // SQLite keeps the declared texts; PostgreSQL has no sized TEXT.
    Exec(QString("CREATE TABLE typed (s SMALLINT, t %1, i INTEGER, f DOUBLE PRECISION, d DATE, "
                 "m TEXT, b %2, c NUMERIC(19,4))")
             .arg(sqlite ? "TEXT(40)" : "VARCHAR(40)", sqlite ? "BLOB" : "BYTEA"));
    Exec("INSERT INTO typed VALUES (7, 'abc', 100000, 1.5, '2001-02-03', 'memo', NULL, 2.5)");
    // Typed.db is rewritten to typed. p.id and l.id share a name, so the second becomes id_1. 'ab'
    // || 'c' has no declared type.
    auto q = MakeQuery("select t.*, (select count(*) from Typed.db) as n, 'ab' || 'c' as x, "
                       "p.id, l.id "
                       "from typed t, people p join lang l on l.id = p.lang where p.id = 2");
    q->Open();
    struct Expected {
        const char* field;
        TFieldType type;
        int size;
        QString text;
    };
    const Expected expected[] = {
        {"s", ftSmallint, 0, "7"},
        {"t", ftString, 40, "abc"},
        {"i", ftInteger, 0, "100000"},
        {"f", ftFloat, 0, "1.5"},
        {"d", ftDate, 0, "2001-02-03"},
        {"m", ftMemo, 0, "memo"},
        {"b", ftBlob, 0, ""},
        {"c", ftCurrency, 0, "2.5"},
        {"id", ftInteger, 0, "2"},
        {"id_1", ftInteger, 0, "2"},
        // An expression: SQLite types it by its values, PostgreSQL calls it text.
        {"x", sqlite ? ftString : ftMemo, 3, "abc"},
    };
    for (const Expected& e : expected) {
        TField* f = q->FindField(e.field);
        ASSERT_NE(f, nullptr) << e.field;
        EXPECT_EQ(f->DataType(), e.type) << e.field;
        // Size is compared only for text fields, as other types carry none here.
        if (e.type == ftString) {
            EXPECT_EQ(f->Size(), e.size) << e.field;
        }
        EXPECT_EQ(f->AsString(), e.text) << e.field;
    }
    // A count has no declared type; it still reads as an integer.
    TField* n = q->FieldByName("n");
    EXPECT_TRUE(n->DataType() == ftInteger || n->DataType() == ftLargeint) << n->DataType();
    EXPECT_EQ(n->AsInteger(), 1);
}

TEST_P(QueryTest, ErrorsNameWhatIsWrong) {
    struct Case {
        QString sql;
        QString inMessage;
    };
    const Case cases[] = {
        {"selec * from people", "syntax error"},
        {"select * from Missing.db", "missing"},
        {"  \n", "No SQL statement available"},
        {"delete from people where id = 1", "No SQL statement available"},
    };
    for (const Case& c : cases) {
        auto q = MakeQuery(c.sql);
        QString message = ErrorOf([&] { q->Open(); });
        EXPECT_TRUE(message.contains(c.inMessage, Qt::CaseInsensitive))
            << c.sql.toStdString() << ": " << message.toStdString();
        EXPECT_FALSE(q->Active());
    }
    if (Driver() == TDriverKind::SQLite) {
        // On SQLite the delete case must leave all five rows.
        EXPECT_EQ(Scalar("select count(*) from people").toInt(), 5)
            << "opening a statement without rows does not run it";
    }
    auto named = MakeQuery("");
    named->SetName("QNamed");
    // A named query prefixes its name to the message.
    EXPECT_EQ(ErrorOf([&] { named->ExecSQL(); }), "QNamed: No SQL statement available");
}

TEST_P(QueryTest, PublishesWhatTheLibraryLooksUpByName) {
    TQuery q;
    TStringList lines;
    lines.Add("select * from Cont.db");
    // Properties are set by name as the library would. The SQL list is copied into the query's
    // own, whose Text ends each line with CR LF.
    SetObjectProp(&q, "SQL", &lines);
    EXPECT_NE(q.SQL(), &lines) << "assigning copies the lines";
    EXPECT_EQ(GetObjectProp<TStrings>(&q, "SQL")->Text(), "select * from Cont.db\r\n");
    SetPropValue(&q, "DatabaseName", QString(AliasName));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 3);
    TDataSource source;
    SetObjectProp(&q, "DataSource", &source);
    EXPECT_EQ(q.DataSource(), &source);
    EXPECT_TRUE(GetBoolProp(&q, "ParamCheck"));
}

// The cursor's own order and range, which no query property reaches yet.
TEST_P(QueryTest, CursorSortsAndRangesWhatItRead) {
    // The cursor runs on the database from the session, using a record layout built from the
    // columns it describes.
    TDatabase* db = Session()->OpenDatabase(AliasName);
    {
        TQueryCursor cursor(db, "select id, name, lang from people", {});
        TFieldDefs defs;
        cursor.DescribeColumns(defs);
        TMemStore shape;
        shape.Define(defs);
        TRecordBuffer buffer;
        buffer.Allocate(shape.Layout());
        cursor.Open(shape.Layout());
        // ids rewinds and reads every record, taking the integer in the first data slot, the id
        // column.
        auto ids = [&] {
            QList<int> result;
            cursor.SetToBegin();
            while (cursor.Fetch(gmNext, buffer) == grOK)
                result << NativeToVariant(ftInteger, buffer.Value(shape.Layout().DataSlots[0]))
                              .toInt();
            return result;
        };
        cursor.SetOrder({2, 0}, false, true);
        // Sorting by columns 2 then 0 gives lang 3, 2, 2, 1, 1, with the higher id first among
        // equal langs; sorting reads the whole result.
        EXPECT_EQ(ids(), QList<int>({4, 5, 2, 3, 1}));
        EXPECT_TRUE(cursor.FetchedAll());
        // A range of 1 on column 2 keeps the lang 1 rows, 3 and 1, in the current order.
        cursor.SetRange({2}, {1});
        EXPECT_EQ(ids(), QList<int>({3, 1}));
        EXPECT_EQ(cursor.RecordCount(), 2);
        // A range value that cannot convert to the column's type raises an error, and so does
        // inserting a record through the cursor.
        EXPECT_THROW(cursor.SetRange({2}, {"not a number"}), EDatabaseError);
        TRecordBuffer any;
        EXPECT_THROW(cursor.InsertRecord(any, -1), EDatabaseError);
    }
    // The block ends first so the cursor is destroyed before its database is closed.
    Session()->CloseDatabase(db);
}

} // namespace

NUV_INSTANTIATE_ENGINE_SUITE(QueryTest);
