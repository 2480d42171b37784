/*
 * Checks, on PostgreSQL only, how the engine behaves once the server ends its connection in the
 * middle of a transaction. The fixture fills table t and opens the database Lost; EndConnection
 * looks up that connection's backend and terminates it from the fixture's own connection. Each
 * case may do a step while the connection stands, such as opening a query or starting an edit,
 * then runs the operation that meets the lost connection. Every error after that must say the
 * connection was lost, the transaction must count as ended, and closing and reopening the database
 * must give a working connection with nothing of the transaction committed.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/engine/Database.h"
#include "platform/engine/Query.h"
#include "platform/engine/Session.h"
#include "platform/engine/Table.h"
#include "tests/platform/engine/EngineFixture.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace nuv;
using namespace nuv::test;

namespace {

// So that Last() on the query has to fetch more rows from the server after the connection is gone.
constexpr int kRows = 500; // more than a query reads when it opens

// PostgreSQL only: the server ends the engine's connection (as an
// administrator or a restart would) between two operations, inside a
// transaction. A table t of kRows rows (id, n = id).
class LostConnectionTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (HasFatalFailure()) return;
        Exec("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER)");
        Exec(QString("INSERT INTO t SELECT i, i FROM generate_series(1, %1) AS i").arg(kRows));
        db_.SetDatabaseName(kDatabase);
        db_.SetAliasName(AliasName);
        db_.Open();
    }
    void TearDown() override {
        db_.Close();
        EngineFixture::TearDown();
    }

    void EndConnection() {
        QSqlQuery query(db_.Connection());
        ASSERT_TRUE(query.exec("SELECT pg_backend_pid()") && query.next());
        const int pid = query.value(0).toInt();
        // Ends the pid query on db_'s connection before that connection is terminated.
        query.finish();
        // Waits until the backend is gone.
        ASSERT_TRUE(Scalar(QString("SELECT pg_terminate_backend(%1, 10000)").arg(pid)).toBool());
    }
    void ExpectLost(const QString& message) {
        EXPECT_TRUE(
            message.startsWith(DatabasePlace() + ": The connection to the database was lost"))
            << message.toStdString();
    }

    static constexpr const char* kDatabase = "Lost";
    TDatabase db_;
};

// What a case keeps open across the lost connection.
struct Scene {
    // Made fresh for each case, so anything opened before the loss lives until the case ends.
    std::unique_ptr<TTable> table;
    std::unique_ptr<TQuery> query;
};

std::unique_ptr<TTable> OpenTable(const char* database) {
    auto table = std::make_unique<TTable>();
    table->SetDatabaseName(database);
    table->SetTableName("t");
    table->Open();
    return table;
}

} // namespace

TEST_P(LostConnectionTest, EveryLaterErrorSaysSoTheTransactionEndsAndReopeningWorks) {
    using Step = std::function<void(TDatabase&, Scene&)>;
    struct Case {
        const char* what;
        Step before; // while the connection stands, in the transaction
        Step after;  // the operation that meets the lost connection
        bool editing = false;
    } const cases[] = {
        {"open a table", nullptr, [](TDatabase&, Scene& s) { s.table = OpenTable(kDatabase); }},
        {"read more rows of a query",
         [](TDatabase&, Scene& s) {
             s.query = std::make_unique<TQuery>();
             s.query->SetDatabaseName(kDatabase);
             s.query->SQL()->SetText("select id, n from t order by id");
             s.query->Open();
         },
         [](TDatabase&, Scene& s) { s.query->Last(); }},
        {"post",
         [](TDatabase&, Scene& s) {
             s.table = OpenTable(kDatabase);
             s.table->Edit();
             s.table->FieldByName("n")->SetAsInteger(-1);
         },
         [](TDatabase&, Scene& s) { s.table->Post(); }, true},
        {"commit", [](TDatabase& db, Scene&) { db.Execute("UPDATE t SET n = -1"); },
         [](TDatabase& db, Scene&) { db.Commit(); }},
        {"roll back", nullptr, [](TDatabase& db, Scene&) { db.Rollback(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        db_.StartTransaction();
        if (c.before) c.before(db_, scene);
        EndConnection();

        ExpectLost(DatabaseErrorOf([&] { c.after(db_, scene); }));
        // The engine no longer counts a transaction once the connection is found lost.
        EXPECT_FALSE(db_.InTransaction());
        // A post that fails this way leaves the record in edit with the value it was given.
        if (c.editing) {
            EXPECT_EQ(scene.table->State(), dsEdit);
            EXPECT_EQ(scene.table->FieldByName("n")->AsInteger(), -1);
        }
        // Later operations say the same.
        ExpectLost(DatabaseErrorOf([&] { db_.Execute("SELECT 1"); }));
        ExpectLost(DatabaseErrorOf([&] { db_.StartTransaction(); }));
        ExpectLost(DatabaseErrorOf([&] { OpenTable(kDatabase); }));
        EXPECT_FALSE(db_.InTransaction());

        // Only closing and reopening gives db_ a new connection; until then every operation fails
        // as above.
        db_.Close();
        db_.Open();
        EXPECT_FALSE(db_.InTransaction());
        EXPECT_EQ(OpenTable(kDatabase)->RecordCount(), kRows);
        // Read on the fixture's connection: neither the UPDATE of the commit case nor the edit
        // ever reached the table.
        EXPECT_EQ(Scalar("SELECT count(*) FROM t WHERE n = -1").toInt(), 0) << "not committed";
    }
}

// Instantiated with PostgreSQL alone, since ending a backend this way exists only there.
INSTANTIATE_TEST_SUITE_P(Drivers, LostConnectionTest, ::testing::Values(TDriverKind::PostgreSQL),
                         DriverParamName());
