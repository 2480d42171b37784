#pragma once

#include "platform/core/Component.h"
#include "platform/engine/SchemaCache.h"
#include "platform/engine/Session.h"

#include <QList>
#include <QSqlDatabase>
#include <functional>
#include <memory>

namespace nuv {

class TDataSet;
class TSqlDialect;

enum class TDriverKind { SQLite, PostgreSQL };

// A connection to the database an alias names. Datasets find it by name
// through the session; an application may also create one in code.
//
// SQLite ("PARADOX"/"STANDARD" aliases): the alias folder holds one database
// file, "data.sqlite3"; it is opened, never created, with synchronous writes
// of committed transactions. A file that reads through whole is switched to
// a write-ahead log; nothing else is written by opening. A missing folder or
// file raises EDatabaseError naming it and leaves the disk untouched.
//
// PostgreSQL ("POSTGRES"): host, port, database and user from the alias; the
// password from the environment (NUV_PGPASSWORD or PGPASSWORD) or the user's
// password file, never stored or shown by us.
//
// A statement waits for a lock another connection holds at most the
// session's LockTimeout, then fails. Errors of the engine name the database
// (see EngineError.h). When the server closes a PostgreSQL connection, its
// transaction ends and every later use raises an error saying so; Close and
// Open make a new connection.
class TDatabase : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE SetDatabaseName)
    Q_PROPERTY(QString AliasName READ AliasName WRITE SetAliasName)
    Q_PROPERTY(bool Connected READ Connected WRITE SetConnected)

public:
    explicit TDatabase(TComponentCore* owner = nullptr);
    ~TDatabase() override;

    // The name datasets use (defaults to the alias name).
    const QString& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const QString& name);
    const QString& AliasName() const { return aliasName_; }
    void SetAliasName(const QString& name);

    bool Connected() const;
    void SetConnected(bool connected);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    TDriverKind Driver() const { return driver_; }
    const TSqlDialect& Dialect() const;
    // The connection; valid while Connected.
    QSqlDatabase Connection() const;

    // Datasets attached to this database.
    const QList<TDataSet*>& DataSets() const { return dataSets_; }
    void AttachDataSet(TDataSet* dataSet);
    void DetachDataSet(TDataSet* dataSet);

    // Raise EDatabaseError with the engine's message. A failed Commit leaves
    // the transaction open when the engine keeps it (SQLite finding the
    // database busy), so Commit can be tried again or Rollback called; on
    // PostgreSQL a failed transaction is rolled back by its COMMIT.
    void StartTransaction();
    void Commit();
    void Rollback();
    // Asks the engine, which may have ended the transaction by itself (a
    // lost connection, a failed COMMIT).
    bool InTransaction() const;

    // Runs a statement with bound values, raising EDatabaseError with the
    // engine's message on failure. Returns the rows affected.
    int Execute(const QString& sql, const QVariantList& values = {});

    // The catalogue of a table (see TSchemaCache), read once and kept while
    // the schema stays the same.
    std::shared_ptr<const TTableSchema> TableSchema(const QString& table);
    // Reads of the catalogue after this are fresh: a statement may have
    // changed tables (PostgreSQL has no schema version to tell).
    void SchemaChanged();
    // Reads the table's catalogue afresh next time.
    void ForgetTableSchema(const QString& storedName) { schema_.Forget(storedName); }
    const TSchemaCache& SchemaCache() const { return schema_; }

    // Calls beforeRollback when the current transaction is about to roll
    // back (not after it commits): a PostgreSQL query cursor made in the
    // transaction reads the rest of its result there, since the rollback
    // drops the cursor. key identifies the watcher for UnwatchRollback.
    void WatchRollback(const void* key, std::function<void()> beforeRollback);
    void UnwatchRollback(const void* key);

    // The file of an SQLite database below its alias folder.
    static QString SqliteFileName(const QString& folder);

protected:
    void Loaded() override;
    void Notification(TComponentCore* component, TOperation operation) override;

private:
    void Connect();
    void Disconnect();
    void CloseDataSets();
    void CheckConnected() const;
    void CheckInactive() const;
    static QList<TDatabase*>& Instances();

    QString databaseName_;
    QString aliasName_;
    TDriverKind driver_ = TDriverKind::SQLite;
    QString connectionName_;
    std::unique_ptr<TSqlDialect> dialect_;
    QList<TDataSet*> dataSets_;
    TSchemaCache schema_;
    QList<QPair<const void*, std::function<void()>>> rollbackWatchers_;
    bool temporary_ = false;            // made by the session for a dataset; freed when unused
    TSession* owningSession_ = nullptr; // the session that made a temporary database
    TSession* openIn_ = nullptr;        // the session listing it while connected
    bool closingDataSets_ = false;
    bool streamedConnected_ = false;
    friend class TSession;
};

} // namespace nuv
