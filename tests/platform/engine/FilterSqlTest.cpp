#include "platform/engine/FilterSql.h"

#include "platform/db/TextOrder.h"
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
        QString text;
        TFilterOptions options;
        bool sqlite, postgres; // taken by each engine
    };
    QString deep = "Lang = 1";
    for (int i = 0; i < 30; ++i)
        deep = QString(i % 2 ? "(Lang = %1 or %2)" : "(Lang = %1 and %2)").arg(i).arg(deep);
    const Case cases[] = {
        {"Lang = 2 and Name = 'x'", {}, true, true},
        {"Name = 'Ab*'", {}, true, true},
        {"Name = 'ab*'", foCaseInsensitive, true, true},
        {"Name = 'äb'", foCaseInsensitive, false, false}, // engines fold other letters differently
        {"Name = 'st*'", foCaseInsensitive, true, false}, // LONG S folds to s
        {"Name < 'b'", foCaseInsensitive, true, false},
        {"Name < 'x\U0001F600'", {}, true, true}, // the dataset orders by code point too
        {"Name <= 'ab" + HighestTextCharacter() + "'", foCaseInsensitive, true, false},
        {"Name <= '\u00E4b" + HighestTextCharacter() + "'", foCaseInsensitive, false, false},
        {"Name = 'x\U0001F600'", {}, true, true},
        {"Born >= '2020-01-31'", {}, true, true},
        {"Born >= '31.1.2020'", {}, true, true},
        {"Active or Lang is null", {}, true, true},
        {"Upper = 'X'", {}, false, false}, // a calculated field
        {"not (Lang = null)", {}, true, true},
        {"Lang = '2'", {}, true, true},
        {"Lang = 'nan'", {}, false, false}, // NaN orders like nothing else
        {"1 = 1", {}, false, false},
        {QString("not ").repeated(150) + "Lang = 1", {}, true, true},
        {deep, {}, false, false}, // too deep for SQLite's parser
    };
    for (TDriverKind driver : {TDriverKind::SQLite, TDriverKind::PostgreSQL}) {
        for (const Case& c : cases) {
            TFilterSql sql;
            const bool taken = driver == TDriverKind::SQLite ? c.sqlite : c.postgres;
            EXPECT_EQ(FilterToSql(c.text, c.options, driver, columns, sql), taken)
                << c.text.toStdString();
            if (taken) {
                EXPECT_FALSE(sql.Condition.isEmpty());
                EXPECT_EQ(sql.Values.size(), sql.Condition.count('?')) << c.text.toStdString();
            }
        }
    }
}
