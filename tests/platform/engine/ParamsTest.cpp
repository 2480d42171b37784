/*
 * Checks the SQL parameter parser and parameter objects. ParseSQLParams replaces each :name found
 * outside string literals, quoted identifiers and comments with ? and lists the names in the order
 * they appear. TParams::ParseSQL builds the parameter list from such text, matching names
 * regardless of case and keeping existing TParam objects whose names survive a reparse. TParam
 * setters fix the data type, and its getters convert the value or raise an error. Each test builds
 * its own objects.
 */
#include "platform/engine/Params.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

using namespace nuv;

// Names keep their written case and repeat in order of use. A double colon, a colon followed by a
// space or by the end, an E'' literal with an escaped quote and an unclosed quote all hide what
// follows them from the parser.
TEST(ParamsTest, ParsesPlaceholdersOutsideLiteralsIdentifiersAndComments) {
    struct Case {
        QString sql;
        QString text;
        QStringList names;
    };
    const Case cases[] = {
        {"select * from t where a = :a", "select * from t where a = ?", {"a"}},
        {"x = :id or y = :ID + 1 or z = :other",
         "x = ? or y = ? + 1 or z = ?",
         {"id", "ID", "other"}},
        {"where n = ':a' and m = 'it''s :b' and k = :k",
         "where n = ':a' and m = 'it''s :b' and k = ?",
         {"k"}},
        {"select \"col:a\", [b:c], `d:e` from t", "select \"col:a\", [b:c], `d:e` from t", {}},
        {"-- :a\nselect :b /* :c */", "-- :a\nselect ? /* :c */", {"b"}},
        {"select x::int, y::text from t where z = :z_1$",
         "select x::int, y::text from t where z = ?",
         {"z_1$"}},
        {"select (:a,:b)", "select (?,?)", {"a", "b"}},
        {"a = : b and c = :", "a = : b and c = :", {}},
        {"select E'\\' :a' , :b", "select E'\\' :a' , ?", {"b"}},
        {"select 'open :a", "select 'open :a", {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        TParsedSQL parsed = ParseSQLParams(c.sql);
        EXPECT_EQ(parsed.Text, c.text) << c.sql.toStdString();
        EXPECT_EQ(parsed.Names, c.names) << c.sql.toStdString();
    }
}

TEST(ParamsTest, ReparsingKeepsParametersWhoseNamesRemain) {
    TParams params;
    // :b and :B fold into one parameter, so three placeholders give two parameters, in first-seen
    // order b, a; ParamByName("A") then finds a despite the case.
    EXPECT_EQ(params.ParseSQL("select :b, :a, :B", true), "select ?, ?, ?");
    ASSERT_EQ(params.Count(), 2);
    EXPECT_EQ(params[0]->Name(), "b");
    EXPECT_EQ(params[1]->Name(), "a");
    TParam* a = params.ParamByName("A");
    a->SetAsInteger(7);

    // Reparsing drops b, adds an unbound x and keeps a's object, value, type and bound flag.
    params.ParseSQL("select :x, :a", true);
    ASSERT_EQ(params.Count(), 2);
    EXPECT_EQ(params.ParamByName("a"), a) << "the same object, so pointers stay valid";
    EXPECT_EQ(a->Value(), 7);
    EXPECT_EQ(a->DataType(), ftInteger);
    EXPECT_TRUE(a->Bound());
    EXPECT_FALSE(params.ParamByName("x")->Bound());
    EXPECT_EQ(params.FindParam("b"), nullptr);

    // ParamByName raises an error naming the parameter, where FindParam returns nullptr; an index
    // at Count() raises EListError.
    try {
        params.ParamByName("nope");
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Parameter 'nope' not found");
    }
    EXPECT_THROW(params.Items(2), EListError);
}

TEST(ParamsTest, TypedAccessSetsTheTypeAndConvertsOrRaises) {
    TParam p("p");
    EXPECT_FALSE(p.Bound());
    // Each typed setter replaces DataType; reading "42" as integer or float converts it, while
    // "abc" cannot convert and raises EVariantError.
    p.SetAsString("42");
    EXPECT_EQ(p.DataType(), ftString);
    EXPECT_EQ(p.AsInteger(), 42);
    EXPECT_EQ(p.AsFloat(), 42.0);
    p.SetAsDate(QDate(2001, 2, 3));
    EXPECT_EQ(p.DataType(), ftDate);
    EXPECT_EQ(p.AsDateTime(), QDateTime(QDate(2001, 2, 3), QTime(0, 0), Qt::UTC));
    p.SetAsString("abc");
    EXPECT_THROW(p.AsInteger(), EVariantError);

    // A Null value counts as bound and reads as 0; Clear unbinds it but keeps the last data type.
    p.SetValue(QVariant());
    EXPECT_TRUE(p.Bound()) << "an assigned Null is a value";
    EXPECT_TRUE(p.IsNull());
    EXPECT_EQ(p.AsInteger(), 0);
    p.SetAsInteger(1);
    p.Clear();
    EXPECT_FALSE(p.Bound());
    EXPECT_TRUE(p.IsNull());
    EXPECT_EQ(p.DataType(), ftInteger);
}
