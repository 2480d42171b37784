#include "platform/engine/Database.h"

#include "platform/core/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/engine/AliasStore.h"
#include "platform/engine/SqlDialect.h"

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
constexpr const char* SSqliteError = "%s: %s";
constexpr const char* SInvalidPort = "Invalid port '%s' in alias '%s'";
constexpr const char* SCannotConnect = "Cannot connect to database '%s' on '%s' as user '%s': %s";
constexpr const char* STransactionActive = "Transaction already active";
constexpr const char* SNoTransaction = "No transaction active";

constexpr int kBusyTimeoutMs = 5000;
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

void OpenSqlite(QSqlDatabase& db, const TAliasDef& alias) {
    const QString folder = alias.Params.value("PATH");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw EDatabaseError(SFolderMissing, folder);
    const QString file = TDatabase::SqliteFileName(folder);
    if (!QFileInfo(file).isFile()) throw EDatabaseError(SDatabaseFileMissing, file);

    db.setDatabaseName(SqliteUri(file));
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open()) throw EDatabaseError(SSqliteError, file, EngineText(db.lastError()));

    // Reads come first: a damaged or foreign file fails here, before the
    // journal mode is set, which would write to it.
    QSqlQuery query(db);
    for (const char* sql : {"PRAGMA schema_version", "SELECT count(*) FROM sqlite_master",
                            "PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        if (!query.exec(QString::fromLatin1(sql)))
            throw EDatabaseError(SSqliteError, file, EngineText(query.lastError()));
    }
}

void OpenPostgres(QSqlDatabase& db, const TAliasDef& alias) {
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
    for (const char* sql : {"SET client_encoding TO 'UTF8'", "SET DateStyle TO 'ISO'"}) {
        if (!query.exec(QString::fromLatin1(sql)))
            throw EDatabaseError(EngineText(query.lastError()));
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
            OpenSqlite(db, alias);
        else
            OpenPostgres(db, alias);
        dialect_ = TSqlDialect::For(*driver);
    } catch (...) {
        // The connection object is gone by now; only Qt's entry is left.
        QSqlDatabase::removeDatabase(connectionName);
        throw;
    }
    driver_ = *driver;
    connectionName_ = connectionName;
    inTransaction_ = false;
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
            if (inTransaction_) db.rollback();
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName_);
        connectionName_.clear();
    }
    inTransaction_ = false;
    schema_.Clear();
    rollbackWatchers_.clear();
    dialect_.reset();
    if (openIn_) openIn_->RemoveDatabase(this);
    openIn_ = nullptr;
}

void TDatabase::CheckConnected() const {
    if (!Connected()) throw EDatabaseError(SDatabaseClosed, databaseName_);
}

void TDatabase::CheckInactive() const {
    if (Connected()) throw EDatabaseError(SDatabaseOpen);
}

void TDatabase::StartTransaction() {
    CheckConnected();
    if (inTransaction_) throw EDatabaseError(STransactionActive);
    QSqlDatabase db = Connection();
    if (driver_ == TDriverKind::SQLite) {
        // Taking the write lock at the start: a deferred transaction that
        // later upgrades can fail at once with "database is locked" where
        // waiting would have done.
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw EDatabaseError(EngineText(query.lastError()));
    } else if (!db.transaction()) {
        throw EDatabaseError(EngineText(db.lastError()));
    }
    inTransaction_ = true;
}

void TDatabase::Commit() {
    CheckConnected();
    if (!inTransaction_) throw EDatabaseError(SNoTransaction);
    QSqlDatabase db = Connection();
    if (!db.commit()) throw EDatabaseError(EngineText(db.lastError()));
    rollbackWatchers_.clear();
    inTransaction_ = false;
}

void TDatabase::Rollback() {
    CheckConnected();
    if (!inTransaction_) throw EDatabaseError(SNoTransaction);
    // Watchers read from the connection, while the transaction still stands.
    const auto watchers = std::exchange(rollbackWatchers_, {});
    for (const auto& watcher : watchers)
        watcher.second();
    QSqlDatabase db = Connection();
    // Tables made or dropped in the transaction are undone with it.
    schema_.Clear();
    if (!db.rollback()) throw EDatabaseError(EngineText(db.lastError()));
    inTransaction_ = false;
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
    if (!ok) throw EDatabaseError(EngineText(query.lastError()));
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
