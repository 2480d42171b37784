#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/engine/EngineConsts.h"
#include "platform/engine/Table.h"
#include "tests/platform/engine/EngineFixture.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// A value another program stores, and the change it makes later.
struct Stored {
    const char* type = nullptr; // the column's declared type; nullptr: no such case
    const char* value = nullptr;
    const char* change = nullptr; // an expression of v
};

struct StoredCase {
    const char* name;
    Stored sqlite, postgres;
};

// Values the native field value cannot hold exactly, or that a tolerance
// would take for unchanged.
const StoredCase kCases[] = {
    {"microsecond timestamp",
     {"TIMESTAMP", "'2024-05-06 07:08:09.123456'", "'2024-05-06 07:08:09.123457'"},
     {"TIMESTAMP", "'2024-05-06 07:08:09.123456'", "v + interval '1 microsecond'"}},
    {"microsecond time",
     {"TIME", "'07:08:09.123456'", "'07:08:09.123457'"},
     {"TIME", "'07:08:09.123456'", "v + interval '1 microsecond'"}},
    {"date-time without milliseconds",
     {"TIMESTAMP", "'2024-05-06 07:08:09'", "'2024-05-06 07:08:10'"},
     {"TIMESTAMP", "'2024-05-06 07:08:09'", "v + interval '1 second'"}},
    {"large float", {"FLOAT", "1e10", "v + 5"}, {"DOUBLE PRECISION", "1e10", "v + 5"}},
    {"float of 17 digits",
     {"FLOAT", "0.1 + 0.2", "v + 1e-16"},
     {"DOUBLE PRECISION", "0.1 + 0.2", "v + 1e-16"}},
    {"large currency", {"MONEY", "1e10", "v + 5"}, {"NUMERIC(19,4)", "1e10", "v + 5"}},
    {"currency beyond a double's precision",
     {"MONEY", "9007199254740993", "v + 1"},
     {"NUMERIC(19,4)", "123456789012345.6789", "v + 0.0001"}},
    {"text in an integer column", {"INTEGER", "'abc'", "'abd'"}, {}},
    {"text in a currency column", {"MONEY", "'n/a'", "'n/b'"}, {}},
    {"integer beyond a word", {"WORD", "70000", "v + 1"}, {}},
    {"text in a date column", {"DATE", "'soon'", "'later'"}, {}},
};

class NoLostUpdateTest : public EngineFixture {
protected:
    // One case in a table of its own, so a failing case leaves the others to run.
    void Check(const QString& table, const Stored& s) {
        Exec(QString("CREATE TABLE %1 (id INTEGER PRIMARY KEY, v %2, note VARCHAR(10))")
                 .arg(table, s.type));
        Exec(QString("INSERT INTO %1 VALUES (1, %2, 'a')").arg(table, s.value));
        TTable t;
        t.SetDatabaseName(AliasName);
        t.SetTableName(table);
        t.Open();
        for (const char* note : {"b", "c"}) {
            t.Edit();
            t.FieldByName("note")->SetAsString(note);
            ASSERT_NO_THROW(t.Post());
        }
        EXPECT_EQ(Scalar("SELECT note FROM " + table).toString(), "c");

        Exec(QString("UPDATE %1 SET v = %2").arg(table, s.change));
        t.Edit();
        t.FieldByName("note")->SetAsString("mine");
        try {
            t.Post();
            ADD_FAILURE() << "the other program's change was overwritten";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), SRecordChanged);
        }
        EXPECT_EQ(Scalar("SELECT note FROM " + table).toString(), "c");
        t.Cancel();
        t.Refresh();
        ASSERT_NO_THROW(t.Delete());
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM " + table).toInt(), 0);
    }
};

// A record nobody else touched always posts, whatever its columns hold; a
// change by another program is always detected.
TEST_P(NoLostUpdateTest, ComparesWithWhatTheEngineStored) {
    int table = 0;
    for (const StoredCase& c : kCases) {
        const Stored& s = Driver() == TDriverKind::SQLite ? c.sqlite : c.postgres;
        if (!s.type) continue;
        SCOPED_TRACE(c.name);
        Check(QString("t%1").arg(++table), s);
    }
}

NUV_INSTANTIATE_ENGINE_SUITE(NoLostUpdateTest);

} // namespace
