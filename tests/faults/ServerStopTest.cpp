#include "platform/core/Strings.h"
#include "platform/db/Field.h"
#include "platform/engine/Database.h"
#include "platform/engine/Query.h"
#include "platform/engine/Session.h"
#include "platform/engine/Table.h"
#include "tests/faults/PrivatePostgres.h"
#include "tests/platform/engine/EngineFixture.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TempDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <memory>

using namespace nuv;
using namespace nuv::test;

namespace {

constexpr const char* kAlias = "Private";
constexpr int kRows = 500; // more than a query reads when it opens

// The private server is stopped by its process id in the middle of a
// session and started again. One server for the suite: making a cluster
// takes a second or two.
class ServerStopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new PrivatePostgres; }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(server_->Error().isEmpty()) << server_->Error().toStdString();
        TSession::SetConfigFolder(temp_.filePath("config"));
        TStringList params;
        params.Add("SERVER NAME=" + server_->SocketFolder());
        params.Add("PORT=" + QString::number(server_->Port()));
        params.Add("USER NAME=nuv");
        params.Add("DATABASE NAME=postgres");
        Session()->SetConfigMode(cmSession);
        Session()->AddAlias(kAlias, "POSTGRES", &params);
        db_.SetDatabaseName("Stopped");
        db_.SetAliasName(kAlias);
        db_.Open();
        db_.Execute("DROP TABLE IF EXISTS t");
        db_.Execute("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER, s VARCHAR(20))");
        db_.Execute(QString("INSERT INTO t SELECT i, i, 'Zeile ' || i FROM generate_series(1, %1) "
                            "AS i")
                        .arg(kRows));
    }
    void TearDown() override {
        db_.Close();
        Session()->DropConnections();
        Session()->DeleteAlias(kAlias);
        Session()->SetConfigMode(cmAll);
        TSession::SetConfigFolder({});
    }

    std::unique_ptr<TTable> OpenTable() {
        auto table = std::make_unique<TTable>();
        table->SetDatabaseName("Stopped");
        table->SetTableName("t");
        table->Open();
        return table;
    }
    // The engine names the database and says what happened; nothing is
    // reported as done.
    void ExpectClearError(const QString& message) {
        EXPECT_TRUE(message.contains("database 'postgres' on '" + server_->SocketFolder() + "'"))
            << message.toStdString();
    }

    static PrivatePostgres* server_;
    TempDir temp_;
    TDatabase db_;
};

PrivatePostgres* ServerStopTest::server_ = nullptr;

} // namespace

// Pending edits (a changed record, a new one), a transaction with a posted
// record and a half-read query meet a stopped server: every operation fails
// with the engine's error, the edits stay in their datasets, nothing of the
// transaction is committed, and once the server is back a reopened
// database takes the same edits.
TEST_F(ServerStopTest, ErrorsAreClearEditsStayAndReopeningWorks) {
    struct Case {
        const char* what;
        int signal;
    } const cases[] = {{"fast shutdown", SIGINT}, {"immediate shutdown", SIGQUIT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TTable> editing = OpenTable(), inserting = OpenTable(), inTransaction;
        editing->Edit();
        editing->FieldByName("n")->SetAsInteger(-1);
        inserting->Append();
        inserting->FieldByName("id")->SetAsInteger(kRows + 1);
        inserting->FieldByName("s")->SetAsString("neu — ünïcødé");
        TQuery query;
        query.SetDatabaseName("Stopped");
        query.SQL()->SetText("select id, n from t order by id");
        query.Open();
        db_.StartTransaction();
        inTransaction = OpenTable();
        inTransaction->Append();
        inTransaction->FieldByName("id")->SetAsInteger(kRows + 2);
        inTransaction->Post();

        ASSERT_TRUE(server_->Stop(c.signal)) << "the server did not stop";
        ExpectClearError(ErrorOf([&] { editing->Post(); }));
        ExpectClearError(ErrorOf([&] { inserting->Post(); }));
        ExpectClearError(ErrorOf([&] { query.Last(); }));
        ExpectClearError(ErrorOf([&] { db_.Commit(); }));
        EXPECT_FALSE(db_.InTransaction());
        EXPECT_EQ(editing->State(), dsEdit);
        EXPECT_EQ(editing->FieldByName("n")->AsInteger(), -1);
        EXPECT_EQ(inserting->State(), dsInsert);
        EXPECT_EQ(inserting->FieldByName("s")->AsString(), "neu — ünïcødé");
        TDatabase other;
        other.SetAliasName(kAlias);
        ExpectClearError(ErrorOf([&] { other.Open(); }));
        EXPECT_FALSE(other.Connected());

        ASSERT_TRUE(server_->Start()) << server_->Error().toStdString();
        // The old connection stays lost until it is made anew.
        ExpectClearError(ErrorOf([&] { editing->Post(); }));
        EXPECT_EQ(editing->State(), dsEdit);
        EXPECT_EQ(editing->FieldByName("n")->AsInteger(), -1);

        inTransaction.reset();
        editing.reset();
        inserting.reset();
        query.Close();
        db_.Close();
        db_.Open();
        editing = OpenTable();
        editing->Edit();
        editing->FieldByName("n")->SetAsInteger(-1);
        EXPECT_EQ(ErrorOf([&] { editing->Post(); }), "no error");
        EXPECT_EQ(db_.Execute("UPDATE t SET n = n WHERE n = -1"), 1);
        EXPECT_EQ(db_.Execute("UPDATE t SET n = n WHERE id > " + QString::number(kRows)), 0)
            << "a record posted without a commit, or one never posted, was written";
        EXPECT_EQ(db_.Execute("UPDATE t SET n = id WHERE n = -1"), 1);
        EXPECT_NO_THROW(other.Open());
    }
}
