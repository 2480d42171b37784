#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/engine/Database.h"
#include "platform/engine/Query.h"
#include "platform/engine/Session.h"
#include "platform/engine/Table.h"
#include "tests/platform/engine/EngineFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

using namespace nuv;
using namespace nuv::test;

namespace {

constexpr int kRows = 20000;

// PostgreSQL only: queries run as server-side cursors on the database's own
// connection. A table "big" of kRows rows (id 1..kRows, name "N<id>") and a
// table "notes" to post to between fetches.
class PgQueryCursorTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Exec(QString("CREATE TABLE big AS SELECT i AS id, 'N' || i AS name "
                     "FROM generate_series(1, %1) AS i")
                 .arg(kRows));
        Exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, text VARCHAR(20))");
        database_ = std::make_unique<TDatabase>();
        database_->SetAliasName(AliasName);
        database_->SetDatabaseName(kDatabase);
        database_->Open();
        db_ = database_.get();
    }
    void TearDown() override {
        database_.reset();
        EngineFixture::TearDown();
    }

    std::unique_ptr<TQuery> OpenBig(int above = 0) {
        auto q = std::make_unique<TQuery>();
        q->SetDatabaseName(kDatabase);
        q->SQL()->SetText("select id, name from big where id > :above order by id");
        q->ParamByName("above")->SetAsInteger(above);
        q->Open();
        return q;
    }
    // Cursors open on the server for the engine's connection.
    int ServerCursors() {
        QSqlQuery q(db_->Connection());
        EXPECT_TRUE(q.exec("SELECT count(*) FROM pg_cursors"));
        return q.next() ? q.value(0).toInt() : -1;
    }
    static int Id(TDataSet& ds) { return ds.FieldByName("id")->AsInteger(); }

    static constexpr const char* kDatabase = "CursorDb";
    std::unique_ptr<TDatabase> database_;
    TDatabase* db_ = nullptr;
};

} // namespace

TEST_P(PgQueryCursorTest, FetchesForwardOnDemandBetweenOtherStatements) {
    auto q = OpenBig();
    EXPECT_LE(q->FetchedRecords(), 64) << "opening fetches the first batch only";
    EXPECT_EQ(ServerCursors(), 1);

    TTable notes;
    notes.SetDatabaseName(kDatabase);
    notes.SetTableName("notes");
    notes.Open();
    for (int i = 1; i <= 300; ++i) {
        ASSERT_EQ(Id(*q), i);
        if (i % 100 == 0) {
            // Other statements run on the same connection between fetches.
            notes.Append();
            notes.FieldByName("id")->SetAsInteger(i);
            notes.FieldByName("text")->SetAsString("at " + QString::number(i));
            notes.Post();
        }
        q->Next();
    }
    EXPECT_LT(q->FetchedRecords(), 1000);
    EXPECT_EQ(Scalar("SELECT count(*) FROM notes").toInt(), 3) << "the posts are committed";
    q->MoveBy(-50);
    EXPECT_EQ(Id(*q), 251);

    q->Last();
    EXPECT_EQ(Id(*q), kRows);
    EXPECT_EQ(q->RecNo(), kRows);
    EXPECT_EQ(q->RecordCount(), kRows);
    EXPECT_EQ(q->FetchedRecords(), kRows);
    EXPECT_EQ(ServerCursors(), 0) << "a cursor read to its end is closed";
    q->Prior();
    EXPECT_EQ(Id(*q), kRows - 1);
    q->First();
    EXPECT_EQ(Id(*q), 1);

    // RecordCount reads everything too; closing a partly read query
    // releases its server cursor.
    auto counted = OpenBig(kRows - 100);
    EXPECT_EQ(ServerCursors(), 1);
    EXPECT_EQ(counted->RecordCount(), 100);
    auto partly = OpenBig();
    EXPECT_EQ(ServerCursors(), 1);
    partly->Close();
    EXPECT_EQ(ServerCursors(), 0);
}

TEST_P(PgQueryCursorTest, BindsValuesAndSurvivesTransactions) {
    auto q = std::make_unique<TQuery>();
    q->SetDatabaseName(kDatabase);
    q->SQL()->SetText("select id from big where name = :name or name = '?'");
    q->ParamByName("name")->SetAsString("N7' or '1' = '1");
    q->Open();
    EXPECT_EQ(q->RecordCount(), 0) << "a value is never part of the statement's text";
    q->Close();

    // A rollback drops a cursor its transaction made: the query reads the
    // rest before, and its records stay exact.
    db_->StartTransaction();
    db_->Execute("DELETE FROM big WHERE id <= 10");
    auto inside = OpenBig();
    EXPECT_EQ(Id(*inside), 11);
    EXPECT_LE(inside->FetchedRecords(), 64);
    db_->Rollback();
    EXPECT_EQ(inside->FetchedRecords(), kRows - 10);
    inside->Last();
    EXPECT_EQ(inside->RecNo(), kRows - 10);
    EXPECT_EQ(Scalar("SELECT count(*) FROM big").toInt(), kRows);

    // A cursor made before a transaction outlives its commit and rollback.
    auto before = OpenBig();
    db_->StartTransaction();
    db_->Execute("DELETE FROM notes");
    db_->Commit();
    db_->StartTransaction();
    db_->Rollback();
    EXPECT_EQ(before->RecordCount(), kRows);

    // Statements a cursor cannot hold still run, reading their whole result.
    auto returning = std::make_unique<TQuery>();
    returning->SetDatabaseName(kDatabase);
    returning->SQL()->SetText("update big set name = name where id <= 3 returning id");
    returning->Open();
    EXPECT_EQ(returning->RecordCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Drivers, PgQueryCursorTest, ::testing::Values(TDriverKind::PostgreSQL),
                         DriverParamName());
