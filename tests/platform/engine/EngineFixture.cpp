/*
 * Gives each test an empty database that it can reach in two ways: through the engine alias
 * "Test", and through a separate Qt SQL connection that the fixture owns. SetUp points the
 * session's configuration at a temporary folder, creates either an empty SQLite file or a randomly
 * named PostgreSQL database, and registers the alias. TearDown undoes these steps in reverse
 * order. Direct opens the fixture's own connection on first use, and Exec, Scalar and QueryPlan
 * reuse it. PostgreSQL administration uses short-lived, uniquely named connections to the server's
 * default database.
 */
#include "tests/platform/engine/EngineFixture.h"

#include "platform/core/Strings.h"
#include "platform/engine/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

namespace nuv::test {

namespace {

// Every call yields a new name ("nuv-test-direct-1", "-2", …), so admin and direct connections
// never clash in Qt's connection registry. The counter lives for the whole process and is never
// reset between tests.
QString NewConnectionName() {
    static int counter = 0;
    return QStringLiteral("nuv-test-direct-%1").arg(++counter);
}

// Clearing the name makes a second call a no-op. Callers must let their QSqlDatabase and QSqlQuery
// handles go out of scope first, which is why the admin connections below live in an inner block.
void RemoveConnection(QString& name) {
    if (name.isEmpty()) return;
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
    name.clear();
}

} // namespace

// An unset variable gives an empty string, which Valid then rejects.
PostgresServer PostgresServer::FromEnvironment() {
    return {qEnvironmentVariable("NUV_PG_HOST"), qEnvironmentVariable("NUV_PG_PORT"),
            qEnvironmentVariable("NUV_PG_USER"), qEnvironmentVariable("NUV_PG_DATABASE")};
}

bool PostgresServer::Valid() const {
    return !Host.isEmpty() && !Port.isEmpty() && !User.isEmpty() && !Database.isEmpty();
}

// A failed open is only recorded with ADD_FAILURE, so the handle comes back closed but still
// registered under connectionName; the caller must remove it either way. The password comes from
// NUV_PGPASSWORD and is never stored in the struct.
QSqlDatabase PostgresServer::Connect(const QString& connectionName, const QString& database) const {
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connectionName);
    db.setHostName(Host);
    db.setPort(Port.toInt());
    db.setDatabaseName(database.isEmpty() ? Database : database);
    if (!db.open(User, qEnvironmentVariable("NUV_PGPASSWORD")))
        ADD_FAILURE() << "Cannot connect to the PostgreSQL test server: "
                      << db.lastError().text().toStdString();
    return db;
}

QString EngineFixture::DriverName(TDriverKind driver) {
    return driver == TDriverKind::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

QString EngineFixture::DatabasePlace() const {
    if (Driver() == TDriverKind::SQLite)
        return QFileInfo(TDatabase::SqliteFileName(aliasFolder_)).canonicalFilePath();
    return "database '" + pgDatabase_ + "' on '" + PostgresServer::FromEnvironment().Host + "'";
}

void EngineFixture::SetUp() {
    temp_ = std::make_unique<TempDir>();
    // This must come before AddAlias, so that the alias is written into the temporary
    // configuration and not the user's.
    TSession::SetConfigFolder(temp_->filePath("config"));
    TStringList params;
    QString driver;
    if (Driver() == TDriverKind::SQLite) {
        aliasFolder_ = temp_->filePath("db");
        ASSERT_TRUE(QDir().mkpath(aliasFolder_));
        // The engine never creates a database file: making one is our job.
        QFile file(TDatabase::SqliteFileName(aliasFolder_));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        driver = "STANDARD";
        params.Add("PATH=" + aliasFolder_);
    } else {
        CreatePostgresDatabase();
        // A FAIL or ASSERT inside CreatePostgresDatabase only returns from that helper. This check
        // stops SetUp, so no alias is registered for a database that was never created.
        if (HasFatalFailure()) return;
        const PostgresServer server = PostgresServer::FromEnvironment();
        driver = "POSTGRES";
        params.Add("SERVER NAME=" + server.Host);
        params.Add("PORT=" + server.Port);
        params.Add("USER NAME=" + server.User);
        params.Add("DATABASE NAME=" + pgDatabase_);
    }
    // The alias is added in session mode and the previous mode is restored, so the test body sees
    // the mode it started with.
    const TConfigMode mode = Session()->ConfigMode();
    Session()->SetConfigMode(cmSession);
    Session()->AddAlias(AliasName, driver, &params);
    Session()->SetConfigMode(mode);
}

void EngineFixture::TearDown() {
    // Both the fixture's connection and the engine's connections are closed before the database is
    // dropped or the temporary folder is deleted.
    RemoveConnection(directConnection_);
    Session()->DropConnections();
    if (Session()->IsAlias(AliasName)) {
        const TConfigMode mode = Session()->ConfigMode();
        Session()->SetConfigMode(cmSession);
        Session()->DeleteAlias(AliasName);
        Session()->SetConfigMode(mode);
    }
    // pgDatabase_ is empty for SQLite and when creation failed, so there is nothing to drop.
    if (!pgDatabase_.isEmpty()) DropPostgresDatabase();
    TSession::SetConfigFolder({});
    temp_.reset();
}

void EngineFixture::CreatePostgresDatabase() {
    const PostgresServer server = PostgresServer::FromEnvironment();
    if (!server.Valid())
        FAIL() << "The PostgreSQL tests need a server: set NUV_PG_HOST, NUV_PG_PORT, NUV_PG_USER "
                  "and NUV_PG_DATABASE, or run them through scripts/with-postgres.sh";
    // The name is 16 lowercase hex digits, zero-padded; for example, 255 gives
    // "nuv_test_00000000000000ff". It needs no quoting as an identifier.
    const QString name = QStringLiteral("nuv_test_%1")
                             .arg(QRandomGenerator::global()->generate64(), 16, 16, QChar('0'));
    QString admin = NewConnectionName();
    {
        QSqlDatabase db = server.Connect(admin);
        QSqlQuery query(db);
        // Without the isOpen check, the CREATE would run on a connection that failed to open.
        if (db.isOpen() && query.exec("CREATE DATABASE " + name))
            pgDatabase_ = name;
        else
            ADD_FAILURE() << "Cannot create the test database: "
                          << query.lastError().text().toStdString();
    }
    RemoveConnection(admin);
    // This is a fatal failure of the helper, which SetUp sees through HasFatalFailure.
    ASSERT_FALSE(pgDatabase_.isEmpty());
}

void EngineFixture::DropPostgresDatabase() {
    const PostgresServer server = PostgresServer::FromEnvironment();
    QString admin = NewConnectionName();
    {
        QSqlDatabase db = server.Connect(admin);
        QSqlQuery query(db);
        // FORCE: a connection a failed test left open must not keep it.
        if (!query.exec("DROP DATABASE IF EXISTS " + pgDatabase_ + " WITH (FORCE)"))
            ADD_FAILURE() << "Cannot drop the test database: "
                          << query.lastError().text().toStdString();
    }
    RemoveConnection(admin);
    // The name is cleared even when the drop failed, so no later step tries again.
    pgDatabase_.clear();
}

QSqlDatabase EngineFixture::Direct() {
    // After the first call, the open connection is looked up by its stored name rather than
    // reopened.
    if (!directConnection_.isEmpty()) return QSqlDatabase::database(directConnection_);
    directConnection_ = NewConnectionName();
    if (Driver() == TDriverKind::PostgreSQL)
        return PostgresServer::FromEnvironment().Connect(directConnection_, pgDatabase_);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", directConnection_);
    db.setDatabaseName(TDatabase::SqliteFileName(aliasFolder_));
    // SQLite waits up to 5000 ms for locks held by the engine's connection instead of failing at
    // once with a busy error.
    db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
    if (!db.open()) ADD_FAILURE() << db.lastError().text().toStdString();
    return db;
}

void EngineFixture::Exec(const QString& sql) {
    QSqlQuery query(Direct());
    if (!query.exec(sql))
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
}

QVariant EngineFixture::Scalar(const QString& sql) {
    QSqlQuery query(Direct());
    if (!query.exec(sql) || !query.next()) {
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        // An invalid QVariant is returned when the query fails or yields no row.
        return {};
    }
    return query.value(0);
}

QString EngineFixture::QueryPlan(const QString& select, const QVariantList& values) {
    // Written into the text: PostgreSQL cannot prepare EXPLAIN.
    QString sql;
    qsizetype next = 0;
    bool quoted = false;
    // Each "?" outside quotes takes the next value. For example, "s = ? and i = ?" with {"o'B", 2}
    // becomes "s = 'o''B' and i = 2". A doubled quote toggles `quoted` twice, so quote tracking
    // stays correct, and "?" inside literals is copied through unchanged.
    for (const QChar c : select) {
        if (c == u'\'') quoted = !quoted;
        if (c != u'?' || quoted) {
            sql += c;
            continue;
        }
        // QVariantList::value returns an invalid QVariant once the values run out, so a surplus
        // "?" becomes empty text.
        const QVariant value = values.value(next++);
        sql += value.typeId() == QMetaType::QString
                   ? "'" + value.toString().replace("'", "''") + "'"
                   : value.toString();
    }
    const bool sqlite = Driver() == TDriverKind::SQLite;
    QSqlQuery query(Direct());
    // Turning sequential scans off makes PostgreSQL use any index that can serve the query; the
    // setting is switched back on after the plan is read.
    if (!sqlite) query.exec("SET enable_seqscan = off");
    if (!query.exec((sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return {};
    }
    QStringList lines;
    while (query.next())
        lines << query.value(sqlite ? 3 : 0).toString();
    if (!sqlite) query.exec("SET enable_seqscan = on");
    return lines.join('\n');
}

} // namespace nuv::test
