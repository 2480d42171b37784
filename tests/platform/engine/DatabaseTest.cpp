#include "platform/engine/Database.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Strings.h"
#include "platform/db/MemTable.h"
#include "platform/engine/Query.h"
#include "platform/engine/Session.h"
#include "platform/engine/Table.h"
#include "tests/platform/engine/EngineFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <optional>

namespace nuv {
namespace {

using test::EngineFixture;

// The message of the EDatabaseError that work raises; fails the test when
// it raises nothing.
template <typename Work> QString ErrorOf(Work work) {
    // Unlike DatabaseErrorOf, a missing error fails the test; exceptions of other types pass
    // through to gtest.
    try {
        work();
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    ADD_FAILURE() << "no EDatabaseError";
    return {};
}

// Reads the first column of the first row through the given connection rather than the fixture's
// own. On a failed statement or an empty result it records a failure and returns an invalid
// QVariant.
QVariant ScalarOn(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next()) {
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return {};
    }
    return query.value(0);
}

// A single integer field, opened, so whether an attached dataset was closed can be seen through
// Active().
void DefineTable(TMemTable& table) {
    table.FieldDefs()->Add("Id", ftInteger);
    table.Open();
}

class DatabaseTest : public EngineFixture {};
NUV_INSTANTIATE_ENGINE_SUITE(DatabaseTest);

TEST_P(DatabaseTest, SessionOpensATemporaryDatabaseAndFreesItWhenUnused) {
    TDatabase* db = Session()->OpenDatabase("test");
    ASSERT_TRUE(db->Connected());
    EXPECT_EQ(db->Driver(), Driver());
    EXPECT_TRUE(db->Connection().isOpen());
    EXPECT_TRUE(Session()->Databases().contains(db));
    // Names are matched without regard to case, so "TEST" returns the same database rather than a
    // second one.
    EXPECT_EQ(Session()->OpenDatabase("TEST"), db);

    TMemTable table;
    DefineTable(table);
    db->AttachDataSet(&table);
    Session()->CloseDatabase(db);
    // An attached dataset keeps the database alive: CloseDatabase neither frees it nor closes the
    // table.
    EXPECT_EQ(Session()->FindDatabase("Test"), db) << "freed while a dataset uses it";
    EXPECT_TRUE(table.Active());

    db->DetachDataSet(&table);
    Session()->CloseDatabase(db);
    // Once nothing is attached, closing frees the database and removes it from the session.
    EXPECT_EQ(Session()->FindDatabase("Test"), nullptr);
    EXPECT_EQ(Session()->DatabaseCount(), 0);
}

TEST_P(DatabaseTest, ApplicationDatabaseIsFoundByItsOwnName) {
    TDatabase app;
    app.SetAliasName("Test");
    EXPECT_EQ(app.DatabaseName(), "Test") << "the name follows the alias";
    app.SetDatabaseName("Main");
    // The session's lookup opens the application database under "Main" and connects it; no
    // temporary database is made.
    EXPECT_EQ(Session()->OpenDatabase("main"), &app);
    EXPECT_TRUE(app.Connected());
    // The alias is fixed while the database is connected.
    EXPECT_EQ(ErrorOf([&] { app.SetAliasName("Other"); }),
              "Cannot perform this operation on an open database");

    // The application's database stays open: it is not the session's.
    Session()->CloseDatabase(&app);
    EXPECT_TRUE(app.Connected());
    app.Close();
    // Closing the application database takes it off the session's list; after that, statements are
    // refused by its name.
    EXPECT_FALSE(Session()->Databases().contains(&app));
    EXPECT_EQ(ErrorOf([&] { app.Execute("SELECT 1"); }), "Database 'Main' is not connected");
}

TEST_P(DatabaseTest, TransactionsCommitAndRollBack) {
    Exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(20))");
    TDatabase db;
    db.SetAliasName("Test");
    db.Open();
    const auto count = [&] { return Scalar("SELECT count(*) FROM t").toInt(); };

    // Commit and Rollback with no transaction raise rather than doing nothing.
    EXPECT_EQ(ErrorOf([&] { db.Commit(); }), "No transaction active");
    EXPECT_EQ(ErrorOf([&] { db.Rollback(); }), "No transaction active");

    db.StartTransaction();
    EXPECT_TRUE(db.InTransaction());
    EXPECT_EQ(ErrorOf([&] { db.StartTransaction(); }), "Transaction already active");
    // Values are bound to the ? placeholders in order.
    db.Execute("INSERT INTO t (id, name) VALUES (?, ?)", {1, "rolled back"});
    db.Rollback();
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(count(), 0);

    db.StartTransaction();
    // Non-ASCII text and a null value must both survive binding and reading back.
    db.Execute("INSERT INTO t (id, name) VALUES (?, ?)", {2, QString::fromUtf8("k\xC3\xA9pt")});
    db.Execute("INSERT INTO t (id, name) VALUES (?, ?)", {3, QVariant()});
    db.Commit();
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(Scalar("SELECT name FROM t WHERE id = 2").toString(),
              QString::fromUtf8("k\xC3\xA9pt"));
    EXPECT_TRUE(Scalar("SELECT name FROM t WHERE id = 3").isNull());

    // Closing in the middle of a transaction discards it.
    db.StartTransaction();
    db.Execute("DELETE FROM t");
    // Close with a transaction open rolls back the DELETE, so both rows remain.
    db.Close();
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(count(), 2);
}

// SQLite keeps a transaction whose statement failed; PostgreSQL fails it
// whole, and its COMMIT rolls back.
TEST_P(DatabaseTest, CommitAfterAFailedStatementSaysWhatBecameOfTheTransaction) {
    Exec("CREATE TABLE t (id INTEGER PRIMARY KEY)");
    TDatabase db;
    db.SetAliasName("Test");
    db.Open();
    db.StartTransaction();
    db.Execute("INSERT INTO t VALUES (1)");
    // The second row repeats the primary key 1. The message is prefixed with the database's place.
    const QString failed = ErrorOf([&] { db.Execute("INSERT INTO t VALUES (1)"); });
    EXPECT_TRUE(failed.startsWith(DatabasePlace() + ": ")) << failed.toStdString();
    // On both drivers the transaction stays open after the failed statement; only Commit differs.
    EXPECT_TRUE(db.InTransaction());
    if (Driver() == TDriverKind::SQLite) {
        db.Commit();
        EXPECT_EQ(Scalar("SELECT count(*) FROM t").toInt(), 1);
    } else {
        EXPECT_EQ(ErrorOf([&] { db.Commit(); }),
                  DatabasePlace() +
                      ": The transaction was rolled back instead: a statement in it had failed");
        EXPECT_EQ(Scalar("SELECT count(*) FROM t").toInt(), 0);
    }
    // Whichever way Commit went, the transaction has ended, and a new one commits normally.
    EXPECT_FALSE(db.InTransaction());
    db.StartTransaction();
    db.Execute("INSERT INTO t VALUES (2)");
    db.Commit();
    EXPECT_EQ(Scalar("SELECT count(*) FROM t WHERE id = 2").toInt(), 1);
}

TEST_P(DatabaseTest, ExecuteReportsRowsAndTheEngineMessage) {
    Exec("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER)");
    Exec("INSERT INTO t VALUES (1, 10), (2, 20), (3, 30)");
    TDatabase* db = Session()->OpenDatabase("Test");
    // Ids 2 and 3 match, so 2 rows are changed: 10 + 21 + 31 = 62.
    EXPECT_EQ(db->Execute("UPDATE t SET n = n + ? WHERE id >= ?", {1, 2}), 2);
    EXPECT_EQ(Scalar("SELECT sum(n) FROM t").toInt(), 62);

    // The engine's own message is kept, so it names the missing table.
    EXPECT_TRUE(
        ErrorOf([&] { db->Execute("SELECT * FROM missing_table"); }).contains("missing_table"));
    // The duplicate key 1 fails, and the table still holds its 3 rows.
    EXPECT_TRUE(ErrorOf([&] { db->Execute("INSERT INTO t VALUES (?, ?)", {1, 1}); }).size() > 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM t").toInt(), 3);
}

TEST_P(DatabaseTest, TwoDatabasesOnOneAliasAreTwoConnections) {
    Exec("CREATE TABLE t (id INTEGER PRIMARY KEY)");
    TDatabase writer, reader;
    writer.SetDatabaseName("Writer");
    reader.SetDatabaseName("Reader");
    for (TDatabase* db : {&writer, &reader}) {
        db->SetAliasName("Test");
        db->Open();
    }
    // Each TDatabase gets its own connection name on the same alias, and the session counts both.
    EXPECT_NE(writer.Connection().connectionName(), reader.Connection().connectionName());
    EXPECT_EQ(Session()->DatabaseCount(), 2);

    writer.StartTransaction();
    writer.Execute("INSERT INTO t VALUES (1)");
    // The reader cannot see the writer's row until it is committed.
    EXPECT_EQ(ScalarOn(reader.Connection(), "SELECT count(*) FROM t").toInt(), 0)
        << "uncommitted row seen by the other connection";
    writer.Commit();
    EXPECT_EQ(ScalarOn(reader.Connection(), "SELECT count(*) FROM t").toInt(), 1);
}

TEST_P(DatabaseTest, ClosingOrFreeingADatabaseClosesItsDataSets) {
    TMemTable first, second;
    DefineTable(first);
    DefineTable(second);
    auto* db = new TDatabase;
    db->SetAliasName("Test");
    db->Open();
    db->AttachDataSet(&first);
    db->Close();
    // Closing the database closes each attached dataset and empties its list.
    EXPECT_FALSE(first.Active());
    EXPECT_TRUE(db->DataSets().isEmpty());

    db->Open();
    db->AttachDataSet(&second);
    {
        TMemTable gone;
        db->AttachDataSet(&gone);
    }
    // A dataset destroyed while attached drops off the list, so Free never touches it.
    EXPECT_EQ(db->DataSets(), QList<TDataSet*>{&second}) << "a freed dataset stays listed";
    // Free closes what is still attached and removes the database from the session.
    db->Free();
    EXPECT_FALSE(second.Active());
    EXPECT_EQ(Session()->DatabaseCount(), 0);
}

// What only one driver has.
class SqliteDatabaseTest : public EngineFixture {
protected:
    // A SHA-256 of the whole file, so the test can show that opening wrote nothing.
    QByteArray Checksum(const QString& file) const {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    // The SQLite file that the Test alias's folder maps to.
    QString DatabaseFile() const { return TDatabase::SqliteFileName(AliasFolder()); }
    // cmSession keeps the new alias in the session only; cmAll is restored for the rest of the
    // test.
    void AddAlias(const QString& name, const QString& path) {
        Session()->SetConfigMode(cmSession);
        Session()->AddStandardAlias(name, path, "PARADOX");
        Session()->SetConfigMode(cmAll);
    }
    // A database of several pages, written without a separate journal.
    QByteArray SampleDatabase() {
        // The sample is built through Qt's own QSQLITE driver on a separate connection named
        // "sample". Its 200 rows of 100 characters each take several pages. The QSqlDatabase
        // leaves scope before removeDatabase, because Qt expects no live copies when a connection
        // is removed.
        const QString file = Temp().filePath("sample.sqlite3");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "sample");
            db.setDatabaseName(file);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(db.transaction());
            EXPECT_TRUE(q.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, s TEXT)"));
            for (int i = 0; i < 200; ++i)
                EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO t VALUES (%1, '%2')")
                                       .arg(i)
                                       .arg(QString(100, QChar('a' + i % 26)))));
            EXPECT_TRUE(db.commit());
        }
        QSqlDatabase::removeDatabase("sample");
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};
// Instantiated only for SQLite.
INSTANTIATE_TEST_SUITE_P(Drivers, SqliteDatabaseTest, ::testing::Values(TDriverKind::SQLite),
                         test::DriverParamName());

TEST_P(SqliteDatabaseTest, ConnectionWritesAheadAndSyncsCommits) {
    TDatabase* db = Session()->OpenDatabase("Test");
    // The failure message reads 2 as FULL; 5000 is the busy timeout in milliseconds.
    EXPECT_EQ(ScalarOn(db->Connection(), "PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(ScalarOn(db->Connection(), "PRAGMA synchronous").toInt(), 2) << "FULL";
    EXPECT_EQ(ScalarOn(db->Connection(), "PRAGMA busy_timeout").toInt(), 5000);
}

TEST_P(SqliteDatabaseTest, FolderNamesNeedNoCare) {
    // Characters that mean something in a URI or to a shell.
    const QString folder = Temp().filePath(QString::fromUtf8("a b#c?d=e%20f&\xC3\xA9"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // An empty file is made at the database path first, because opening never creates a missing
    // file.
    Temp().writeFile(QDir(Temp().path()).relativeFilePath(TDatabase::SqliteFileName(folder)), {});
    AddAlias("Odd", folder);
    TDatabase* db = Session()->OpenDatabase("Odd");
    db->Execute("CREATE TABLE t (id INTEGER)");
    // A non-empty file at that exact path shows the folder name reached SQLite unaltered.
    EXPECT_GT(QFileInfo(TDatabase::SqliteFileName(folder)).size(), 0);
}

TEST_P(SqliteDatabaseTest, MissingFolderOrFileIsNamedAndNotCreated) {
    const QString folder = Temp().filePath("nowhere/deeper");
    AddAlias("NoFolder", folder);
    EXPECT_EQ(ErrorOf([] { Session()->OpenDatabase("NoFolder"); }),
              "Folder '" + folder + "' does not exist");
    // Opening creates neither the missing folder nor its parent.
    EXPECT_FALSE(QFileInfo::exists(Temp().filePath("nowhere")));

    ASSERT_TRUE(QFile::remove(DatabaseFile()));
    EXPECT_EQ(ErrorOf([] { Session()->OpenDatabase("Test"); }),
              "Database file '" + DatabaseFile() + "' does not exist");
    // After the failed open the folder holds no new file, journal or log.
    EXPECT_EQ(QDir(AliasFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList());
    EXPECT_EQ(Session()->DatabaseCount(), 0);
}

TEST_P(SqliteDatabaseTest, HostileFileGivesAClearErrorAndStaysUnchanged) {
    const QByteArray sample = SampleDatabase();
    ASSERT_GT(sample.size(), 4 * 4096);
    QByteArray garbage(8192, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + 13) % 251);
    QByteArray badHeader = sample;
    badHeader[16] = char(0x03); // a page size that is no power of two
    // Cut after the first page, its page count marked stale so that the
    // engine goes by the file's size: the schema still reads.
    QByteArray firstPageOnly = sample.left(4096);
    firstPageOnly[95] = char(firstPageOnly[95] + 1);
    struct Case {
        const char* what;
        QByteArray bytes;
    } const cases[] = {
        {"garbage", garbage},
        {"text", "name,born\nAda,1815\n"},
        {"zeros", QByteArray(4096, '\0')},
        {"header only", sample.left(100)},
        {"first page cut", sample.left(1000)},
        {"half", sample.left(sample.size() / 2)},
        {"bad header", badHeader},
        {"first page only", firstPageOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(DatabaseFile());
        Temp().writeFile("db/data.sqlite3", c.bytes);
        // Taken before opening, so the checksum shows whether opening wrote to the file.
        const QByteArray before = Checksum(DatabaseFile());

        const QString message = ErrorOf([] { Session()->OpenDatabase("Test"); });
        // The message must start with the file path and carry the engine's reason after it.
        EXPECT_TRUE(message.startsWith(DatabaseFile() + ": ")) << message.toStdString();
        EXPECT_GT(message.size(), DatabaseFile().size() + 2);
        EXPECT_EQ(Checksum(DatabaseFile()), before);
        // Only the database file is present: opening left no log or shared-memory file beside it.
        EXPECT_EQ(QDir(AliasFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  QStringList{"data.sqlite3"});
        EXPECT_EQ(Session()->DatabaseCount(), 0);
    }
    // The intact sample opens.
    QFile::remove(DatabaseFile());
    Temp().writeFile("db/data.sqlite3", sample);
    // The intact sample still opens and reads its 200 rows.
    EXPECT_EQ(
        ScalarOn(Session()->OpenDatabase("Test")->Connection(), "SELECT count(*) FROM t").toInt(),
        200);
}

// Damage past what opening reads shows only where it is read; opening
// writes nothing to such a file, and every message names it.
TEST_P(SqliteDatabaseTest, DamagedFileIsNeverWrittenAndEveryErrorNamesIt) {
    const QByteArray sample = SampleDatabase();
    constexpr int kPage = 4096;
    ASSERT_GT(sample.size(), 6 * kPage);
    // Overwrites count bytes from offset from with the formula bytes, leaving the rest of the
    // sample intact.
    const auto damaged = [&](qsizetype from, qsizetype count) {
        QByteArray bytes = sample;
        for (qsizetype i = from; i < from + count; ++i)
            bytes[i] = char((i * 7919 + 13) % 251);
        return bytes;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        bool opens;
    } const cases[] = {
        {"header", damaged(0, 16), false},
        {"schema page", damaged(100, kPage - 100), false},
        {"data page read later", damaged(4 * kPage, kPage), true},
    };
    // The file path that each error message must start with.
    const QString place = DatabasePlace();
    const auto expectNamed = [&](const QString& message) {
        EXPECT_TRUE(message.startsWith(place + ": ")) << message.toStdString();
        EXPECT_GT(message.size(), place.size() + 2) << message.toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(DatabaseFile());
        Temp().writeFile("db/data.sqlite3", c.bytes);
        if (!c.opens) {
            expectNamed(ErrorOf([] { Session()->OpenDatabase("Test"); }));
        } else {
            TDatabase db;
            db.SetDatabaseName("Damaged");
            db.SetAliasName("Test");
            db.Open();
            TTable table;
            table.SetDatabaseName("Damaged");
            table.SetTableName("t");
            // The damage in the fifth page shows only when rows are read, so the scan, the query's
            // Last and the UPDATE must each fail with the place named.
            expectNamed(ErrorOf([&] {
                table.Open();
                while (!table.Eof())
                    table.Next();
            }));
            TQuery query;
            query.SetDatabaseName("Damaged");
            query.SQL()->SetText("select * from t");
            expectNamed(ErrorOf([&] {
                query.Open();
                query.Last();
            }));
            expectNamed(ErrorOf([&] { db.Execute("UPDATE t SET s = 'written'"); }));
            db.Close();
        }
        EXPECT_EQ(Session()->DatabaseCount(), 0);
        QFile file(DatabaseFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file is compared byte for byte, so even the UPDATE must not have written.
        EXPECT_TRUE(file.readAll() == c.bytes) << "the file was written";
    }
    // An intact file in another journal mode is read through, then switched
    // to a write-ahead log.
    QFile::remove(DatabaseFile());
    Temp().writeFile("db/data.sqlite3", sample);
    TDatabase* db = Session()->OpenDatabase("Test");
    // The sample was written with a separate journal, so this shows the switch to WAL on open.
    EXPECT_EQ(ScalarOn(db->Connection(), "PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(ScalarOn(db->Connection(), "SELECT count(*) FROM t").toInt(), 200);
}

class PostgresDatabaseTest : public EngineFixture {};
INSTANTIATE_TEST_SUITE_P(Drivers, PostgresDatabaseTest, ::testing::Values(TDriverKind::PostgreSQL),
                         test::DriverParamName());

TEST_P(PostgresDatabaseTest, SessionSpeaksUtf8AndIsoDates) {
    TDatabase* db = Session()->OpenDatabase("Test");
    EXPECT_EQ(ScalarOn(db->Connection(), "SHOW client_encoding").toString(), "UTF8");
    EXPECT_TRUE(ScalarOn(db->Connection(), "SHOW DateStyle").toString().startsWith("ISO"));
}

// Sets or clears an environment variable while it lives.
class ScopedEnv {
public:
    // Remembers whether the variable was set and its old value. nullopt unsets the variable; the
    // destructor restores the earlier state, telling unset apart from empty.
    ScopedEnv(const char* name, const std::optional<QByteArray>& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

// The host comes from the test environment. A given port replaces the server's, so a test can pass
// an invalid one. The alias lives in the session only.
void AddPostgresAlias(const QString& name, const QString& database, const QString& user,
                      const QString& port = {}) {
    const test::PostgresServer server = test::PostgresServer::FromEnvironment();
    TStringList params;
    params.Add("SERVER NAME=" + server.Host);
    params.Add("PORT=" + (port.isEmpty() ? server.Port : port));
    params.Add("USER NAME=" + user);
    params.Add("DATABASE NAME=" + database);
    Session()->SetConfigMode(cmSession);
    Session()->AddAlias(name, "POSTGRES", &params);
    Session()->SetConfigMode(cmAll);
}

TEST_P(PostgresDatabaseTest, ConnectionErrorsNameTheServer) {
    const test::PostgresServer server = test::PostgresServer::FromEnvironment();
    AddPostgresAlias("Elsewhere", "no_such_database", server.User);
    AddPostgresAlias("BadPort", "postgres", server.User, "70000");
    const QString message = ErrorOf([] { Session()->OpenDatabase("Elsewhere"); });
    // The message names the database, host and user, then gives the server's reason.
    EXPECT_TRUE(message.startsWith("Cannot connect to database 'no_such_database' on '" +
                                   server.Host + "' as user '" + server.User + "': "))
        << message.toStdString();
    EXPECT_TRUE(message.contains("does not exist")) << message.toStdString();
    // 70000 lies above the highest TCP port, 65535, and the error names both the port and the
    // alias.
    EXPECT_EQ(ErrorOf([] { Session()->OpenDatabase("BadPort"); }),
              "Invalid port '70000' in alias 'BadPort'");
    EXPECT_EQ(Session()->DatabaseCount(), 0);
}

// The test server asks every user but its own for a password.
TEST_P(PostgresDatabaseTest, PasswordComesFromTheEnvironmentOrThePasswordFile) {
    // A random suffix gives each run its own role and password.
    const QString suffix = QString::number(QRandomGenerator::global()->generate(), 16);
    const QString role = "nuv_pw_" + suffix;
    const QByteArray password = "pw-" + suffix.toLatin1();
    Exec("CREATE ROLE " + role + " LOGIN PASSWORD '" + password + "'");
    // The guarded alias points at the same database as the Test alias.
    const QString database = Session()->Alias(AliasName).Params.value("DATABASE NAME");
    AddPostgresAlias("Guarded", database, role);
    const QString passwordFile =
        Temp().writeFile("pgpass", "*:*:*:" + role.toLatin1() + ":" + password + "\n");
    // libpq ignores a password file that others can read, so it is made readable by its owner
    // only.
    QFile::setPermissions(passwordFile, QFile::ReadOwner | QFile::WriteOwner);
    // PGPASSFILE points at a missing file in the other cases, so no password file on the machine
    // can supply the password.
    const QByteArray noFile = Temp().filePath("no-pgpass").toLocal8Bit();

    struct Case {
        const char* what;
        std::optional<QByteArray> ours, libpq, file;
        bool connects;
    } const cases[] = {
        {"NUV_PGPASSWORD", password, std::nullopt, noFile, true},
        {"PGPASSWORD", std::nullopt, password, noFile, true},
        {"password file", std::nullopt, std::nullopt, passwordFile.toLocal8Bit(), true},
        {"ours first", password, "wrong-secret-1", noFile, true},
        {"wrong", "wrong-secret-2", std::nullopt, noFile, false},
        {"none", std::nullopt, std::nullopt, noFile, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv ours("NUV_PGPASSWORD", c.ours), libpq("PGPASSWORD", c.libpq),
            file("PGPASSFILE", c.file);
        if (c.connects) {
            TDatabase* db = nullptr;
            EXPECT_NO_THROW(db = Session()->OpenDatabase("Guarded"));
            EXPECT_EQ(ScalarOn(db ? db->Connection() : QSqlDatabase(), "SELECT current_user"),
                      role);
            // Closing frees the database, so the next case connects again with its own variables.
            Session()->CloseDatabase(db);
        } else {
            const QString message = ErrorOf([] { Session()->OpenDatabase("Guarded"); });
            EXPECT_TRUE(message.startsWith("Cannot connect to database '" + database + "' on '" +
                                           test::PostgresServer::FromEnvironment().Host +
                                           "' as user '" + role + "': "))
                << message.toStdString();
            // A wrong password must never appear in the message.
            EXPECT_FALSE(message.contains("wrong-secret")) << message.toStdString();
        }
    }
    EXPECT_EQ(Session()->DatabaseCount(), 0);
    // Dropped only after every connection as the role has been closed.
    Exec("DROP ROLE " + role);
}

} // namespace
} // namespace nuv
