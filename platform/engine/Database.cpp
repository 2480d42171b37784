#include "platform/engine/Database.h"

#include "platform/core/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/engine/AliasStore.h"
#include "platform/engine/EngineError.h"
#include "platform/engine/PgHandle.h"
#include "platform/engine/SqlDialect.h"
#include "platform/engine/SqliteHandle.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <atomic>
#include <utility>

namespace nuv {

namespace {

constexpr const char* SDatabaseOpen = "Cannot perform this operation on an open database";
constexpr const char* SDatabaseClosed = "Database '%s' is not connected";
constexpr const char* SNoAliasGiven = "No alias given for database '%s'";
constexpr const char* SAliasDriverUnknown = "Unknown driver '%s' for alias '%s'";
constexpr const char* SDriverMissing = "The Qt SQL driver %s is not installed";
constexpr const char* SFolderMissing = "Folder '%s' does not exist";
constexpr const char* SDatabaseFileMissing = "Database file '%s' does not exist";
constexpr const char* SInvalidPort = "Invalid port '%s' in alias '%s'";
constexpr const char* SCannotConnect = "Cannot connect to database '%s' on '%s' as user '%s': %s";
constexpr const char* STransactionActive = "Transaction already active";
constexpr const char* SNoTransaction = "No transaction active";
constexpr const char* SFailedTransactionRolledBack =
    "The transaction was rolled back instead: a statement in it had failed";

constexpr int kConnectTimeoutSeconds = 10;

QString NextConnectionName() {
    static std::atomic<quint64> counter{0};
    return QStringLiteral("nuv-database-%1").arg(++counter);
}

// The engine's own words when it has some.
QString EngineText(const QSqlError& error) {
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

QSqlDatabase AddConnection(const QString& driver, const QString& connectionName) {
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, connectionName);
    if (!db.isValid()) throw EDatabaseError(SDriverMissing, driver);
    return db;
}

// "file:" URI with mode=rw: SQLite then opens an existing file only and never
// creates one, even when the file vanishes after our own check.
QString SqliteUri(const QString& file) {
    const QString path = QFileInfo(file).absoluteFilePath();
    return "file:" + QString::fromLatin1(QUrl::toPercentEncoding(path, "/")) + "?mode=rw";
}

void OpenSqlite(QSqlDatabase& db, const TAliasDef& alias, int lockTimeoutMs) {
    const QString folder = alias.Params.value("PATH");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw EDatabaseError(SFolderMissing, folder);
    const QString file = TDatabase::SqliteFileName(folder);
    if (!QFileInfo(file).isFile()) throw EDatabaseError(SDatabaseFileMissing, file);

    // Links followed, as SQLite names the file in the messages of later
    // reads and writes.
    const QString path = QFileInfo(file).canonicalFilePath();
    db.setDatabaseName(SqliteUri(path));
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(lockTimeoutMs));
    if (!db.open()) throw EDatabaseError(EngineMessage(path, EngineText(db.lastError())));

    QSqlQuery query(db);
    const auto run = [&](const char* sql) {
        if (!query.exec(QString::fromLatin1(sql)))
            throw EDatabaseError(EngineMessage(path, EngineText(query.lastError())));
        return query.next() ? query.value(0).toString() : QString();
    };
    // Reads come first: a damaged or foreign file fails here, before
    // anything could write to it.
    run("PRAGMA schema_version");
    run("SELECT count(*) FROM sqlite_master");
    // A write-ahead log lets readers work beside a writer. Switching to it
    // rewrites the file's header, so a file in another mode is read through
    // first: one that does not read through whole stays as it is, and its
    // damage shows where it is read. A file switched once stays switched.
    if (run("PRAGMA journal_mode") != QLatin1String("wal")) {
        const bool whole = query.exec(QStringLiteral("PRAGMA quick_check(1)")) && query.next() &&
                           query.value(0).toString() == QLatin1String("ok");
        query.finish();
        // A file another connection holds, or one we may only read, keeps
        // its mode too.
        if (whole) query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        query.finish();
    }
    run("PRAGMA synchronous=FULL");
    run("PRAGMA mmap_size=1073741824");
}

void OpenPostgres(QSqlDatabase& db, const TAliasDef& alias, int lockTimeoutMs) {
    const auto param = [&](const char* key) { return alias.Params.value(key).trimmed(); };
    const QString host = param("SERVER NAME").isEmpty() ? param("HOST") : param("SERVER NAME");
    const QString database = param("DATABASE NAME");
    const QString user = param("USER NAME");
    if (!param("PORT").isEmpty()) {
        bool ok = false;
        const int port = param("PORT").toInt(&ok);
        if (!ok || port <= 0 || port > 65535)
            throw EDatabaseError(SInvalidPort, param("PORT"), alias.Name);
        db.setPort(port);
    }
    db.setHostName(host);
    db.setDatabaseName(database);
    db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds));
    // Without a password of ours libpq looks at PGPASSWORD and the password
    // file itself. open(user, password) keeps the password out of the
    // connection object.
    const QString password = qEnvironmentVariable("NUV_PGPASSWORD");
    if (!db.open(user, password)) {
        QString reason = EngineText(db.lastError());
        if (!password.isEmpty()) reason.replace(password, QStringLiteral("****"));
        throw EDatabaseError(SCannotConnect, database, host, user, reason);
    }
    QSqlQuery query(db);
    for (const QString& sql :
         {QStringLiteral("SET client_encoding TO 'UTF8'"), QStringLiteral("SET DateStyle TO 'ISO'"),
          QStringLiteral("SET lock_timeout = %1").arg(lockTimeoutMs)}) {
        if (!query.exec(sql)) throw EngineError(db, query.lastError());
    }
}

} // namespace

QList<TDatabase*>& TDatabase::Instances() {
    // Never destroyed: a database freed late at exit still finds it.
    static auto* instances = new QList<TDatabase*>;
    return *instances;
}

TDatabase::TDatabase(TComponentCore* owner) : TComponent(owner) {
    Instances().append(this);
}

TDatabase::~TDatabase() {
    NotifyDestroying();
    Disconnect();
    Instances().removeOne(this);
    if (owningSession_) owningSession_->temporaries_.removeOne(this);
}

void TDatabase::SetDatabaseName(const QString& name) {
    if (name == databaseName_) return;
    CheckInactive();
    databaseName_ = name;
}

void TDatabase::SetAliasName(const QString& name) {
    if (name == aliasName_) return;
    CheckInactive();
    // The database name follows the alias until it is set on its own.
    if (databaseName_.isEmpty() || databaseName_ == aliasName_) databaseName_ = name;
    aliasName_ = name;
}

bool TDatabase::Connected() const {
    return !connectionName_.isEmpty();
}

void TDatabase::SetConnected(bool connected) {
    if (IsLoading()) {
        streamedConnected_ = connected;
        return;
    }
    if (connected == Connected()) return;
    if (connected)
        Connect();
    else
        Disconnect();
}

void TDatabase::Loaded() {
    TComponent::Loaded();
    if (streamedConnected_) SetConnected(true);
}

void TDatabase::Notification(TComponentCore* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Compared as pointers: the dataset may be half destroyed already.
    if (operation == opRemove)
        dataSets_.removeIf(
            [&](TDataSet* d) { return static_cast<TComponentCore*>(d) == component; });
}

const TSqlDialect& TDatabase::Dialect() const {
    if (!dialect_) throw EDatabaseError(SDatabaseClosed, databaseName_);
    return *dialect_;
}

QSqlDatabase TDatabase::Connection() const {
    if (!Connected()) return {};
    return QSqlDatabase::database(connectionName_, false);
}

void TDatabase::AttachDataSet(TDataSet* dataSet) {
    if (!dataSet || dataSets_.contains(dataSet)) return;
    dataSets_.append(dataSet);
    FreeNotification(dataSet);
}

void TDatabase::DetachDataSet(TDataSet* dataSet) {
    if (dataSets_.removeOne(dataSet)) RemoveFreeNotification(dataSet);
}

void TDatabase::Connect() {
    const QString aliasName = aliasName_.isEmpty() ? databaseName_ : aliasName_;
    if (aliasName.isEmpty()) throw EDatabaseError(SNoAliasGiven, databaseName_);
    TSession* session = owningSession_ ? owningSession_ : Session();
    const TAliasDef alias = session->Alias(aliasName);
    const std::optional<TDriverKind> driver = DriverKindOf(alias.Driver);
    if (!driver) throw EDatabaseError(SAliasDriverUnknown, alias.Driver, aliasName);

    const QString connectionName = NextConnectionName();
    try {
        QSqlDatabase db =
            AddConnection(*driver == TDriverKind::SQLite ? "QSQLITE" : "QPSQL", connectionName);
        if (*driver == TDriverKind::SQLite)
            OpenSqlite(db, alias, session->LockTimeout());
        else
            OpenPostgres(db, alias, session->LockTimeout());
        dialect_ = TSqlDialect::For(*driver);
    } catch (...) {
        // The connection object is gone by now; only Qt's entry is left.
        QSqlDatabase::removeDatabase(connectionName);
        throw;
    }
    driver_ = *driver;
    connectionName_ = connectionName;
    schema_.Clear();
    openIn_ = session;
    session->AddDatabase(this);
}

void TDatabase::CloseDataSets() {
    closingDataSets_ = true;
    const QList<TDataSet*> dataSets = dataSets_;
    try {
        for (TDataSet* dataSet : dataSets)
            if (dataSets_.contains(dataSet)) dataSet->Close();
    } catch (...) {
        closingDataSets_ = false;
        throw;
    }
    closingDataSets_ = false;
    // Datasets that do not detach themselves on closing.
    for (TDataSet* dataSet : std::as_const(dataSets_))
        RemoveFreeNotification(dataSet);
    dataSets_.clear();
}

void TDatabase::Disconnect() {
    if (IsDestroying()) {
        try {
            CloseDataSets();
        } catch (...) {
            // A dataset that refuses to close cannot keep its database alive.
            dataSets_.clear();
        }
    } else {
        CloseDataSets();
    }
    if (!connectionName_.isEmpty()) {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
            if (InTransaction()) db.rollback();
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName_);
        connectionName_.clear();
    }
    schema_.Clear();
    rollbackWatchers_.clear();
    dialect_.reset();
    if (openIn_) openIn_->RemoveDatabase(this);
    openIn_ = nullptr;
}

void TDatabase::CheckConnected() const {
    if (!Connected()) throw EDatabaseError(SDatabaseClosed, databaseName_);
    // A PostgreSQL connection the server has closed stays ours until we
    // close it; every use reports the loss.
    const QSqlDatabase db = Connection();
    if (!db.isOpen()) throw EngineError(db, QString());
}

void TDatabase::CheckInactive() const {
    if (Connected()) throw EDatabaseError(SDatabaseOpen);
}

bool TDatabase::InTransaction() const {
    if (!Connected()) return false;
    const QSqlDatabase db = Connection();
    return driver_ == TDriverKind::SQLite ? SqliteInTransaction(db) : PgInTransaction(db);
}

void TDatabase::StartTransaction() {
    CheckConnected();
    if (InTransaction()) throw EDatabaseError(STransactionActive);
    // Left from a transaction the engine ended by itself.
    rollbackWatchers_.clear();
    QSqlDatabase db = Connection();
    if (driver_ == TDriverKind::SQLite) {
        // Taking the write lock at the start: a deferred transaction that
        // later upgrades can fail at once with "database is locked" where
        // waiting would have done.
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw EngineError(db, query.lastError());
    } else if (!db.transaction()) {
        throw EngineError(db, db.lastError());
    }
}

void TDatabase::Commit() {
    CheckConnected();
    if (!InTransaction()) throw EDatabaseError(SNoTransaction);
    QSqlDatabase db = Connection();
    const bool failedBefore = driver_ == TDriverKind::PostgreSQL && PgTransactionFailed(db);
    if (!db.commit()) {
        // A COMMIT that found a failed transaction rolled it back, and a lost
        // connection took it along; SQLite keeps a transaction that may
        // commit later (a busy database).
        if (!InTransaction()) rollbackWatchers_.clear();
        if (failedBefore && !InTransaction())
            throw EDatabaseError(EngineMessage(DatabasePlace(db), SFailedTransactionRolledBack));
        throw EngineError(db, db.lastError());
    }
    rollbackWatchers_.clear();
}

void TDatabase::Rollback() {
    CheckConnected();
    if (!InTransaction()) throw EDatabaseError(SNoTransaction);
    // Watchers read from the connection, while the transaction still stands.
    const auto watchers = std::exchange(rollbackWatchers_, {});
    for (const auto& watcher : watchers)
        watcher.second();
    QSqlDatabase db = Connection();
    // Tables made or dropped in the transaction are undone with it.
    schema_.Clear();
    if (!db.rollback()) throw EngineError(db, db.lastError());
}

int TDatabase::Execute(const QString& sql, const QVariantList& values) {
    CheckConnected();
    QSqlQuery query(Connection());
    // The PostgreSQL driver prepares on the server, which takes no DDL: a
    // statement without values runs as it is.
    bool ok = false;
    if (values.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        for (const QVariant& value : values)
            query.addBindValue(value);
        ok = ok && query.exec();
    }
    if (driver_ == TDriverKind::PostgreSQL) SchemaChanged();
    if (!ok) throw EngineError(Connection(), query.lastError());
    return query.numRowsAffected();
}

std::shared_ptr<const TTableSchema> TDatabase::TableSchema(const QString& table) {
    CheckConnected();
    return schema_.Table(Connection(), Dialect(), driver_, table);
}

void TDatabase::WatchRollback(const void* key, std::function<void()> beforeRollback) {
    UnwatchRollback(key);
    rollbackWatchers_.append({key, std::move(beforeRollback)});
}

void TDatabase::UnwatchRollback(const void* key) {
    rollbackWatchers_.removeIf([key](const auto& watcher) { return watcher.first == key; });
}

void TDatabase::SchemaChanged() {
    schema_.Clear();
}

QString TDatabase::SqliteFileName(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("data.sqlite3"));
}

} // namespace nuv
