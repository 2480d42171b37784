/*
 * Checks that a writer blocked by another connection's lock gives up after the session's lock
 * timeout instead of waiting, and that the failed post can be retried. The fixture shortens the
 * session's timeout, makes table t with two rows and opens a second database, the holder, on the
 * same alias. Each case edits row 1, lets the holder take a lock in a transaction, expects the
 * post to fail with the engine's lock error, checks whether a fresh table can still open, then
 * ends the holder's transaction and posts again. A second test checks that the timeout reaches
 * each driver's own connection setting.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/engine/Database.h"
#include "platform/engine/EngineConsts.h"
#include "platform/engine/Session.h"
#include "platform/engine/Table.h"
#include "tests/platform/engine/EngineFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// Another connection ("the holder", a second database on the alias) keeps
// a lock in an open transaction while the engine's statements need it. The
// session's lock timeout is short here.
class LockWaitTest : public EngineFixture {
protected:
    // Also the value the second test expects to read back from the connection, in milliseconds.
    static constexpr int kShortWait = 300;

    void SetUp() override {
        EngineFixture::SetUp();
        if (HasFatalFailure()) return;
        Session()->SetLockTimeout(kShortWait);
        Exec("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER)");
        Exec("INSERT INTO t (id, n) VALUES (1, 10), (2, 20)");
        // A separate connection, so its transaction and locks are not the engine tables' own.
        holder_.SetDatabaseName("Holder");
        holder_.SetAliasName(AliasName);
        holder_.Open();
        // Were the engine to wait without limit, the server would end the
        // holder after this and the test would fail instead of hanging.
        if (Driver() == TDriverKind::PostgreSQL)
            holder_.Execute("SET idle_in_transaction_session_timeout = 10000");
    }
    void TearDown() override {
        holder_.Close();
        // Restored so later suites run with the normal timeout.
        Session()->SetLockTimeout(DefaultLockTimeout);
        EngineFixture::TearDown();
    }
    void Open(TTable& table) {
        table.SetDatabaseName(AliasName);
        table.SetTableName("t");
        table.Open();
    }
    // Only a substring is checked, since the rest of each driver's text differs.
    QString LockMessage() const {
        return Driver() == TDriverKind::SQLite ? "database is locked" : "lock timeout";
    }

    TDatabase holder_;
};

} // namespace

TEST_P(LockWaitTest, WaitIsBoundedAndTheEditSurvivesForALaterPost) {
    const bool sqlite = Driver() == TDriverKind::SQLite;
    struct Case {
        const char* what;
        const char* lock; // run by the holder in its transaction (SQLite: the
                          // transaction alone locks the file for writers)
        bool commit;      // how the holder ends its transaction
        bool blocksReading;
    } const cases[] = {
        {"row updated, then committed", "UPDATE t SET n = n WHERE id = 1", true, false},
        {"row locked, then rolled back",
         sqlite ? nullptr : "SELECT n FROM t WHERE id = 1 FOR UPDATE", false, false},
        {"table locked, then rolled back", sqlite ? nullptr : "LOCK TABLE t", false, !sqlite},
    };
    // Raised for each case, so the final check proves that the retried post stored this case's
    // value and not an earlier one.
    int value = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTable table;
        Open(table);
        table.Edit();
        table.FieldByName("n")->SetAsInteger(++value);
        holder_.StartTransaction();
        if (c.lock) holder_.Execute(c.lock);

        const QString message = DatabaseErrorOf([&] { table.Post(); });
        EXPECT_TRUE(message.startsWith(DatabasePlace() + ": ")) << message.toStdString();
        EXPECT_TRUE(message.contains(LockMessage())) << message.toStdString();
        // The failed post keeps the record in edit with its new value, which is what lets the
        // later post succeed without editing again.
        EXPECT_EQ(table.State(), dsEdit);
        EXPECT_EQ(table.FieldByName("n")->AsInteger(), value);

        TTable reader;
        // Only PostgreSQL's LOCK TABLE also blocks plain reads; the other locks let a reader open.
        if (c.blocksReading) {
            const QString opening = DatabaseErrorOf([&] { Open(reader); });
            EXPECT_TRUE(opening.startsWith(DatabasePlace() + ": ")) << opening.toStdString();
            EXPECT_TRUE(opening.contains(LockMessage())) << opening.toStdString();
            EXPECT_FALSE(reader.Active());
        } else {
            EXPECT_NO_THROW(Open(reader));
        }

        // Ending the holder's transaction frees the lock either way, so the second post must not
        // fail.
        if (c.commit)
            holder_.Commit();
        else
            holder_.Rollback();
        EXPECT_NO_THROW(table.Post());
        EXPECT_EQ(table.State(), dsBrowse);
        EXPECT_EQ(Scalar("SELECT n FROM t WHERE id = 1").toInt(), value);
    }
}

TEST_P(LockWaitTest, TimeoutIsOneSettingOfTheSession) {
    // Zero is rejected with this exact message and leaves the timeout at its earlier value.
    EXPECT_EQ(DatabaseErrorOf([] { Session()->SetLockTimeout(0); }),
              "Invalid lock timeout 0 ms: it must be at least 1 ms");
    EXPECT_EQ(Session()->LockTimeout(), kShortWait);
    TDatabase* db = Session()->OpenDatabase(AliasName);
    const QString asked = Driver() == TDriverKind::SQLite
                              ? "PRAGMA busy_timeout"
                              : "SELECT setting FROM pg_settings WHERE name = 'lock_timeout'";
    // The setting is read back from the connection itself: SQLite's busy_timeout or PostgreSQL's
    // lock_timeout.
    QSqlQuery query(db->Connection());
    ASSERT_TRUE(query.exec(asked) && query.next());
    EXPECT_EQ(query.value(0).toInt(), kShortWait);
}

NUV_INSTANTIATE_ENGINE_SUITE(LockWaitTest);
