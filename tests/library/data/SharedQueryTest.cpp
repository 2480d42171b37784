/*
 * Tests the shared query helpers against the library database. SelectValue is checked with a
 * count, a single value, no row, and a failing statement, with its third argument false (the error
 * is raised) and true (the error is swallowed). CreateOtherQuery is checked for each way it gets a
 * query: the default TQuery, OtherQueryClass, or QueryFactoryHook. SetSQLText and GetSQLText are
 * checked on a dataset without SQL and on a query.
 */
#include "library/data/SharedQuery.h"

#include "library/core/NuvConst.h"
#include "library/core/NuvOther.h"
#include "library/data/NuvQuery.h"
#include "library/data/NuvTable.h"
#include "library/data/SqlText.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyAccess.h"
#include "platform/engine/Query.h"
#include "tests/library/support/LibraryDatabase.h"
#include "tests/support/ModalAnswerer.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

class SharedQuery : public LibraryDatabase {};

} // namespace

TEST_F(SharedQuery, SelectValueFetchesOneValueAndClosesAgain) {
    QVariant value;
    SelectValue(Alias, "select count(*) from People.db where Sex = 'F'", false, value);
    EXPECT_EQ(value.toInt(), 3);
    SelectValue(Alias, "select Name from People.db where Id = 4", false, value);
    EXPECT_EQ(value, QVariant("Bob"));
    SelectValue(Alias, "select Name from People.db where Id = 99", false, value);
    EXPECT_FALSE(value.isValid()); // no row: Null

    // Set to 7 first to show that a failing run resets the value to Null, whether the error is
    // raised or swallowed.
    value = 7;
    EXPECT_THROW(SelectValue(Alias, "select nothing from Nowhere", false, value), EDatabaseError);
    EXPECT_FALSE(value.isValid());
    EXPECT_NO_THROW(SelectValue(Alias, "select nothing from Nowhere", true, value));
    EXPECT_FALSE(value.isValid());
    // The failed run left nothing open: the next one works.
    SelectValue(Alias, "select max(Id) from People.db", false, value);
    EXPECT_EQ(value.toInt(), 5);
}

TEST_F(SharedQuery, WithoutAQueryTheMessageIsShownAndTheValueStaysNull) {
    ScopedModalAnswerer answerer;
    answerer->ExpectMessage();
    // A hook that returns no query makes SelectValue show the one message and leave value Null
    // instead of 1.
    QueryFactoryHook = [](QObject*, TComponentCore*) -> TDataSet* { return nullptr; };
    QVariant value = 1;
    SelectValue(Alias, "select count(*) from People.db", false, value);
    EXPECT_FALSE(value.isValid());
    ASSERT_TRUE(answerer->AllAnswered());
    EXPECT_EQ(answerer->AskedDialogs().at(0).text,
              "You have to define \"OtherQueryClass\" from NuvOther unit\rfor query generation.");
}

TEST_F(SharedQuery, CreateOtherQueryTakesTheHookTheClassOrTheQueryAndTheConnection) {
    TNuvTable templ;
    templ.SetDatabaseName(Alias);
    TComponent owner;

    // With neither hook nor class set, the result is a plain TQuery that takes the template's
    // DatabaseName and belongs to the given owner.
    TDataSet* plain = CreateOtherQuery(&templ, &owner);
    EXPECT_EQ(plain->metaObject(), &TQuery::staticMetaObject);
    EXPECT_EQ(GetStrProp(plain, "DatabaseName"), Alias);
    EXPECT_EQ(plain->Owner(), &owner);

    OtherQueryClass = TDataSetClass::Of<TNuvQuery>();
    TDataSet* own = CreateOtherQuery(&templ, nullptr);
    ASSERT_TRUE(qobject_cast<TNuvQuery*>(own));
    EXPECT_EQ(GetStrProp(own, "DatabaseName"), Alias);
    delete own;

    TQuery made;
    // The hook receives the template and the owner unchanged, and whatever it returns is what
    // CreateOtherQuery returns. The hook is cleared at the end.
    QueryFactoryHook = [&](QObject* t, TComponentCore* o) -> TDataSet* {
        EXPECT_EQ(t, &templ);
        EXPECT_EQ(o, &owner);
        return &made;
    };
    EXPECT_EQ(CreateOtherQuery(&templ, &owner), &made);
    EXPECT_EQ(made.DatabaseName(), ""); // the hook's query is taken as it is
    QueryFactoryHook = nullptr;
}

TEST_F(SharedQuery, SetSQLTextWithoutSQLShowsTheMessageAndChangesNothing) {
    ScopedModalAnswerer answerer;
    answerer->ExpectMessage();
    TNuvTable table;
    table.SetTableName("People.db");
    // A table has no SQL property, so SetSQLText shows a message, returns false, and GetSQLText
    // stays empty. A null dataset also gives false.
    EXPECT_FALSE(SetSQLText(&table, "select 1"));
    EXPECT_EQ(answerer->AskedDialogs().at(0).text, "Property \"SQL\" is absent in the dataset");
    EXPECT_EQ(GetSQLText(&table), "");
    EXPECT_FALSE(SetSQLText(nullptr, "select 1"));

    TNuvQuery query;
    // The text is stored as one line with its CRLF inside, and reading it back adds a trailing
    // CRLF.
    EXPECT_TRUE(SetSQLText(&query, "select *\r\nfrom People.db"));
    EXPECT_EQ(query.SQL()->Count(), 1);
    EXPECT_EQ(GetSQLText(&query), "select *\r\nfrom People.db\r\n");
}
