/*
 * Checks the three name helpers in SqlNames against tables of input and expected text. TableNameOf
 * strips one trailing .db in any letter case, but only when a name comes before it.
 * RewriteTableNames strips that suffix from identifiers inside SQL text and leaves string
 * literals, quoted or bracketed names and comments as they are, also after an unterminated one.
 * SqlCodeMask returns text of the same length in which those non-code parts are blanked, so
 * positions in the mask line up with the SQL.
 */
#include "platform/engine/SqlNames.h"

#include <gtest/gtest.h>

using namespace nuv;

namespace {

struct NameCase {
    const char* input;
    const char* expected;
};

TEST(SqlNamesTest, TableNameOfDropsTheExtensionInAnyCase) {
    // ".db" keeps its text because no name comes before the suffix, "People.dbf" has a different
    // extension, and "People.db.db" loses only the last one.
    const NameCase cases[] = {
        {"People.db", "People"},
        {"Country.DB", "Country"},
        {"x.Db", "x"},
        {"People", "People"},
        {".db", ".db"},
        {"People.dbf", "People.dbf"},
        {"People.db.db", "People.db"},
        {"", ""},
    };
    // Streaming c.input names the failing case in the test output.
    for (const NameCase& c : cases)
        EXPECT_EQ(TableNameOf(c.input), c.expected) << c.input;
}

TEST(SqlNamesTest, RewriteTableNamesTouchesUnquotedIdentifiersOnly) {
    // A .db counts only as the end of an identifier: after a number (1.db), after a space (x .db)
    // or followed by more identifier characters (x.dbname, x.db_1), it stays. Doubled quotes and
    // the backslash in an E'' literal do not end the literal, so a .db after them is still inside
    // it.
    const NameCase cases[] = {
        {"select * from Cont.db", "select * from Cont"},
        {"Select Count(*) from People.db", "Select Count(*) from People"},
        {"SELECT * FROM people.DB p JOIN Lang.db l ON p.Lang = l.Id",
         "SELECT * FROM people p JOIN Lang l ON p.Lang = l.Id"},
        {"select People.db.Name from People.db", "select People.Name from People"},
        {"select * from x.db,y.db;", "select * from x,y;"},
        {"select * from\nPeople.db\n", "select * from\nPeople\n"},
        {"select * from Größe.db", "select * from Größe"},
        // Not a name.db
        {"select * from x.dbname", "select * from x.dbname"},
        {"select * from x.db_1", "select * from x.db_1"},
        {"select 1.db", "select 1.db"},
        {"select * from x .db", "select * from x .db"},
        // Literals, quoted names and comments keep their text.
        {"select * from Cont.db where Name = 'x.db'", "select * from Cont where Name = 'x.db'"},
        {"select 'it''s a.db' from a.db", "select 'it''s a.db' from a"},
        {"select \"a.db\", \"say \"\"b.db\"\"\" from c.db",
         "select \"a.db\", \"say \"\"b.db\"\"\" from c"},
        {"select [a.db] from `b.db` join c.db", "select [a.db] from `b.db` join c"},
        {"select a -- from b.db\nfrom c.db", "select a -- from b.db\nfrom c"},
        {"select /* a.db */ b.db /* c.db", "select /* a.db */ b /* c.db"},
        {"select E'x\\'y.db' from z.db", "select E'x\\'y.db' from z"},
        // Malformed: the rest after an unterminated part stays as it is.
        {"select * from a.db where n = 'b.db", "select * from a where n = 'b.db"},
        {"select \"a.db", "select \"a.db"},
        {"select [a.db", "select [a.db"},
        {"select 'a''", "select 'a''"},
        {"select E'\\", "select E'\\"},
        {"x.db", "x"},
        {"", ""},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(RewriteTableNames(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected))
            << c.input;
}

TEST(SqlNamesTest, CodeMaskKeepsPositions) {
    const QString sql = "a 'b' \"c\" -- d\ne /* f */ g";
    const QString mask = SqlCodeMask(sql);
    ASSERT_EQ(mask.size(), sql.size());
    EXPECT_EQ(mask, "a" + QString(13, u' ') + "\ne" + QString(9, u' ') + "g");
}

} // namespace
