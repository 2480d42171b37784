#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/engine/Database.h"
#include "platform/engine/Table.h"
#include "tests/platform/engine/EngineFixture.h"

#include <QSqlDriver>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// Names by id: many spread over the table, many crowded at its end (as in a
// table filled in name order), a few, and the rest.
constexpr int kRows = 40000;
constexpr int kSpread = 9750; // ids 3, 7, 11 ... up to 38999
QString NameOf(int id) {
    if (id > kRows - 1000) return "Zlast " + QString::number(id);
    if (id == 2500 || id == 4000 || id == 5000) return "Rare " + QString::number(id);
    if (id % 4 == 3) return "Spread " + QString::number(id);
    return "Other " + QString::number(id);
}
int GroupOf(int id) {
    return id % 3;
}

// Virtual machine steps of the statements SQLite ran on a connection while
// watching: the engine's work, counted rather than timed.
class SqliteWork {
public:
    explicit SqliteWork(const QSqlDatabase& db)
        : handle_(*static_cast<sqlite3* const*>(db.driver()->handle().constData())) {
        sqlite3_trace_v2(handle_, SQLITE_TRACE_PROFILE, &SqliteWork::Finished, this);
    }
    ~SqliteWork() { sqlite3_trace_v2(handle_, 0, nullptr, nullptr); }
    qint64 TakeSteps() { return std::exchange(steps_, 0); }

private:
    static int Finished(unsigned, void* self, void* statement, void*) {
        static_cast<SqliteWork*>(self)->steps_ += sqlite3_stmt_status(
            static_cast<sqlite3_stmt*>(statement), SQLITE_STMTSTATUS_VM_STEP, 1);
        return 0;
    }
    sqlite3* handle_;
    qint64 steps_ = 0;
};

class LocatePrefixTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (HasFatalFailure()) return;
        Exec("CREATE TABLE words (id INTEGER PRIMARY KEY, name VARCHAR(20), grp INTEGER)");
        Exec(Driver() == TDriverKind::SQLite
                 ? "CREATE INDEX words_name ON words (name COLLATE NOCASE)"
                 : "CREATE INDEX words_name ON words (lower(name))");
        QStringList rows;
        for (int id = 1; id <= kRows; ++id)
            rows << QString("(%1, '%2', %3)").arg(id).arg(NameOf(id)).arg(GroupOf(id));
        Exec("INSERT INTO words (id, name, grp) VALUES " + rows.join(", "));
        Exec("CREATE TABLE grps (grp INTEGER PRIMARY KEY)");
        Exec("INSERT INTO grps (grp) VALUES (0), (1), (2)");
    }
};

} // namespace

// A partial search without case in the table's row order finds exactly the
// first match in that order, through the engine's filter, a detail's range
// and a record filter alike; on SQLite, a search of many spread matches
// reads a few rows of the table, not every match.
TEST_P(LocatePrefixTest, FindsTheFirstMatchInRowOrderReadingFewRows) {
    using IdTest = std::function<bool(int)>;
    struct Case {
        QString prefix;
        QString filter;       // the engine's filter text
        IdTest filterAccepts; // what it accepts, by id
        IdTest recordFilter;  // OnFilterRecord, by id
        int group = -1;       // a detail of group grps.grp
    };
    const Case cases[] = {
        {"spr", {}, {}, {}},
        {"SPREAD 1", {}, {}, {}},
        {"zla", {}, {}, {}},
        {"rare", {}, {}, {}},
        {"nothing", {}, {}, {}},
        {"spr", "id > 100", [](int id) { return id > 100; }, {}},
        {"spr", "id >= 38990", [](int id) { return id >= 38990; }, {}},
        {"zLast 399", "grp = 2", [](int id) { return GroupOf(id) == 2; }, {}},
        {"spr", {}, {}, [](int id) { return id % 8 == 7 && id > 3000; }},
        {"spr", {}, {}, {}, 1},
        {"rare", {}, {}, {}, 0},
    };
    const bool sqlite = Driver() == TDriverKind::SQLite;
    TTable grps, words;
    grps.SetDatabaseName(AliasName);
    grps.SetTableName("grps");
    TDataSource source;
    source.SetDataSet(&grps);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix.toStdString() + " / " + c.filter.toStdString() +
                     (c.recordFilter ? " / record filter" : "") + " / group " +
                     std::to_string(c.group));
        words.Close();
        words.SetDatabaseName(AliasName);
        words.SetTableName("words");
        words.SetFilter(c.filter);
        words.SetFiltered(!c.filter.isEmpty() || c.recordFilter);
        words.SetOnFilterRecord(
            c.recordFilter
                ? [&c](
                      TDataSet* ds,
                      bool& accept) { accept = c.recordFilter(ds->FieldByName("id")->AsInteger()); }
                : TFilterRecordEvent());
        words.SetMasterSource(nullptr);
        if (c.group >= 0) {
            grps.Open();
            grps.Locate("grp", c.group);
            words.SetMasterFields("grp");
            words.SetMasterSource(&source);
        }
        words.Open();

        int expected = -1;
        for (int id = 1; id <= kRows && expected < 0; ++id) {
            const bool passes = (c.group < 0 || GroupOf(id) == c.group) &&
                                (!c.filterAccepts || c.filterAccepts(id)) &&
                                (!c.recordFilter || c.recordFilter(id));
            if (passes && NameOf(id).startsWith(c.prefix, Qt::CaseInsensitive)) expected = id;
        }
        std::optional<SqliteWork> work;
        if (sqlite) work.emplace(words.Database()->Connection());
        EXPECT_EQ(words.Locate("name", c.prefix, loPartialKey | loCaseInsensitive), expected > 0);
        if (expected > 0) {
            EXPECT_EQ(words.FieldByName("id")->AsInteger(), expected);
        }
        // Thousands of spread matches, the first at id 3: fewer steps than
        // matches (reading and sorting them all takes several per match).
        if (work && &c == &cases[0]) {
            EXPECT_LT(work->TakeSteps(), kSpread);
        }
    }
}

NUV_INSTANTIATE_ENGINE_SUITE(LocatePrefixTest);
