/*
 * Tests the helpers that find, read and rewrite an ORDER BY clause while skipping quoted literals
 * and quoted names. FindOrderBy gives the clause's start when its flag is true and the position
 * after BY when it is false, or 0 when there is no clause. GetOrderByFields joins the first word
 * of each item with semicolons. ReplaceOrderBy swaps the clause for the given fields, optionally
 * quoted, or removes it when the field list is empty.
 */
#include "library/data/SqlText.h"

#include <gtest/gtest.h>

using namespace nuv;

TEST(SqlText, FindOrderByPassesQuotesAndWordsThatAreNoClause) {
    struct Case {
        QString sql;
        int start, afterBy;
    };
    // Positions count from 1. In the first case "order" starts at character 17, and 25 is the
    // character right after "by".
    const Case cases[] = {
        {"select * from t order by a", 17, 25},
        {"SELECT * FROM T ORDER\r\n\tBY A", 17, 27},
        {"select * from t", 0, 0},
        {"select * from t order a", 0, 0},
        // Inside a literal or a quoted name "order by" is no clause.
        {"select 'order by x' from t", 0, 0},
        {"select \"order by\" from t order by b", 26, 34},
        {"select * from t where s = 'it''s order by' order by a", 44, 52},
        // A single quote inside a quoted name starts no literal.
        {"select \"it's\" from t order by a", 22, 30},
        // "order" followed by something else: the search goes on behind it.
        {"select orders from t order by a", 22, 30},
        // Inside a longer word it counts.
        {"select * from reorder by", 17, 25},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        EXPECT_EQ(FindOrderBy(c.sql, true), c.start);
        EXPECT_EQ(FindOrderBy(c.sql, false), c.afterBy);
    }
}

TEST(SqlText, GetOrderByFieldsTakesTheFirstWordOfEachItem) {
    // Each item keeps only its first word, so desc and asc are dropped and quotes are removed. A
    // semicolon ends the list, a trailing comma leaves an empty item, and an unclosed quote still
    // yields its text.
    const std::pair<QString, QString> cases[] = {
        {"select * from t order by Name desc, Sex", "Name;Sex"},
        {"select * from t\r\norder by Name", "Name"},
        {"select * from t order by p.Name , Sex asc\r\n", "p.Name;Sex"},
        {"select * from t order by \"Last Name\" desc,\"Sex\"", "Last Name;Sex"},
        {"select * from t order by a; select 1", "a"},
        {"select * from t order by a,", "a;"},
        {"select * from t order by \"open", "open"},
        {"select * from t", ""},
        {"select 'order by x' from t", ""},
    };
    for (const auto& [sql, fields] : cases) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_EQ(GetOrderByFields(sql), fields);
    }
}

TEST(SqlText, ReplaceOrderByRewritesOrRemovesTheClause) {
    struct Case {
        QString sql, fields;
        bool quote;
        QString expected;
    };
    // An empty field list cuts the clause out and keeps what stood before it. Otherwise a trailing
    // semicolon and the surrounding spaces are trimmed, and CRLF plus "order by" is appended. With
    // quote set, each name is put in double quotes, with inner quotes doubled.
    const Case cases[] = {
        // The line break in front of "order" stays and one more is added.
        {"select * from Lang.db\r\norder by id", "Name", false,
         "select * from Lang.db\r\n\r\norder by Name"},
        {"  select * from People.db;  ", "Name;Sex", false,
         "select * from People.db\r\norder by Name,Sex"},
        {"select * from People.db;", "Name; Sex", true,
         "select * from People.db\r\norder by \"Name\",\"Sex\""},
        {"select * from t order by a desc", "", false, "select * from t "},
        {"select * from t\r\n  order by a", "", true, "select * from t\r\n  "},
        {"select 'order by x' from t", "a", false, "select 'order by x' from t\r\norder by a"},
        {"select * from t", "a\"b", true, "select * from t\r\norder by \"a\"\"b\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        EXPECT_EQ(ReplaceOrderBy(c.sql, c.fields, c.quote), c.expected);
    }
}
