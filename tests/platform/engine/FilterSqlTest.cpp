#include "platform/engine/FilterSql.h"

#include "platform/engine/Database.h"

#include <gtest/gtest.h>

using namespace nuv;

// Which filter texts the engine evaluates itself; the rest stay with the
// dataset (the table tests check that both give the same records).
TEST(FilterSql, TakesWhatItCanExpressExactly) {
    auto columns = [](const QString& name) {
        TFilterColumn c;
        if (name.compare("Name", Qt::CaseInsensitive) == 0) c = {"\"name\"", ftString};
        if (name.compare("Lang", Qt::CaseInsensitive) == 0) c = {"\"lang\"", ftInteger};
        if (name.compare("Born", Qt::CaseInsensitive) == 0) c = {"\"born\"", ftDate};
        if (name.compare("Active", Qt::CaseInsensitive) == 0) c = {"\"active\"", ftBoolean};
        return c; // anything else: a calculated field
    };
    struct Case {
        const char* text;
        TFilterOptions options;
        bool taken;
    };
    const Case cases[] = {
        {"Lang = 2 and Name = 'x'", {}, true},
        {"Name = 'Ab*'", {}, true},
        {"Name = 'ab*'", foCaseInsensitive, true},
        {"Name = 'äb'", foCaseInsensitive, false}, // engines fold other letters differently
        {"Name < 'b'", foCaseInsensitive, false},  // ordering without case stays outside
        {"Born >= '2020-01-31'", {}, true},
        {"Born >= '31.1.2020'", {}, false}, // only ISO dates go to the engine
        {"Active or Lang is null", {}, true},
        {"Upper = 'X'", {}, false}, // a calculated field
        {"not (Lang = null)", {}, true},
        {"Lang = '2'", {}, false}, // a text for a number: the dataset converts
    };
    for (TDriverKind driver : {TDriverKind::SQLite, TDriverKind::PostgreSQL}) {
        for (const Case& c : cases) {
            TFilterSql sql;
            EXPECT_EQ(FilterToSql(c.text, c.options, driver, columns, sql), c.taken) << c.text;
            if (c.taken) {
                EXPECT_FALSE(sql.Condition.isEmpty());
                EXPECT_EQ(sql.Values.size(), sql.Condition.count('?')) << c.text;
            }
        }
    }
}
