#pragma once

#include "platform/core/Component.h"
#include "platform/engine/Session.h"

#include <QList>
#include <QSqlDatabase>
#include <memory>

namespace nuv {

class TDataSet;
class TSqlDialect;

enum class TDriverKind { SQLite, PostgreSQL };

// A connection to the database an alias names. Datasets find it by name
// through the session; an application may also create one in code.
//
// SQLite ("PARADOX"/"STANDARD" aliases): the alias folder holds one database
// file, "data.sqlite3"; it is opened, never created, with a WAL journal, a busy
// timeout and synchronous writes of committed transactions. A missing folder
// or file raises EDatabaseError naming it and leaves the disk untouched.
//
// PostgreSQL ("POSTGRES"): host, port, database and user from the alias; the
// password from the environment (NUV_PGPASSWORD or PGPASSWORD) or the user's
// password file, never stored or shown by us.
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

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return inTransaction_; }

    // Runs a statement with bound values, raising EDatabaseError with the
    // engine's message on failure. Returns the rows affected.
    int Execute(const QString& sql, const QVariantList& values = {});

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
    bool inTransaction_ = false;
    bool temporary_ = false;            // made by the session for a dataset; freed when unused
    TSession* owningSession_ = nullptr; // the session that made a temporary database
    TSession* openIn_ = nullptr;        // the session listing it while connected
    bool closingDataSets_ = false;
    bool streamedConnected_ = false;
    friend class TSession;
};

} // namespace nuv
