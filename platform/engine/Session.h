#pragma once

#include "platform/core/Component.h"
#include "platform/core/Strings.h"
#include "platform/engine/EngineConsts.h"

#include <QList>
#include <QMap>
#include <QStringList>

namespace nuv {

class TDatabase;

// Where AddAlias and AddStandardAlias keep a new alias and which aliases the
// session lists.
enum TConfigMode {
    cmVirtual = 0x1,    // the aliases of this run only (session aliases)
    cmPersistent = 0x2, // aliases kept in the user's configuration folder
    cmSession = 0x4,    // alias of Session
    cmAll = cmVirtual | cmPersistent | cmSession,
};

// What an alias says: a driver ("PARADOX"/"STANDARD" for a folder holding an
// SQLite database, "POSTGRES" for a server) and its parameters ("PATH" for a
// folder; "SERVER NAME"/"HOST", "PORT", "DATABASE NAME", "USER NAME" for a
// server). Passwords are never part of an alias.
struct TAliasDef {
    QString Name;
    QString Driver;
    QMap<QString, QString> Params; // upper-case keys
};

// The database session: named aliases and the open databases.
class TSession : public TComponent {
    Q_OBJECT
public:
    explicit TSession(TComponentCore* owner = nullptr);
    ~TSession() override;

    TConfigMode ConfigMode() const { return configMode_; }
    void SetConfigMode(TConfigMode mode) { configMode_ = mode; }

    // How long a statement waits for a lock another connection holds before
    // it fails, in milliseconds (SQLite's busy timeout, PostgreSQL's
    // lock_timeout). Databases take it when they connect. Raises
    // EDatabaseError for less than 1 ms and keeps the old value.
    int LockTimeout() const { return lockTimeout_; }
    void SetLockTimeout(int milliseconds);

    bool IsAlias(const QString& name) const;
    // Adds (or replaces) an alias of a driver with the folder path; kept as
    // the ConfigMode says.
    void AddStandardAlias(const QString& name, const QString& path, const QString& driver);
    // params are "KEY=value" lines.
    void AddAlias(const QString& name, const QString& driver, TStrings* params);
    void DeleteAlias(const QString& name);
    void GetAliasNames(TStrings* list) const;
    // "KEY=value" lines; raises EDatabaseError "Unknown alias: '%s'" for an
    // unknown alias.
    void GetAliasParams(const QString& name, TStrings* list) const;
    TAliasDef Alias(const QString& name) const;
    QString AliasDriver(const QString& name) const;

    // Open databases.
    const QList<TDatabase*>& Databases() const { return databases_; }
    int DatabaseCount() const { return int(databases_.size()); }
    // The database of that name (an alias name, or a TDatabase's own
    // DatabaseName), opened when needed; reference-counted per dataset.
    TDatabase* OpenDatabase(const QString& name);
    void CloseDatabase(TDatabase* database);
    TDatabase* FindDatabase(const QString& name) const;
    // Frees the temporary databases no dataset uses.
    void DropConnections();

    // The folder persistent aliases are kept in (a setting, so tests can use
    // a temporary folder).
    static void SetConfigFolder(const QString& folder);
    static QString ConfigFolder();

private:
    friend class TDatabase;
    void AddDatabase(TDatabase* database);
    void RemoveDatabase(TDatabase* database);

    TConfigMode configMode_ = cmAll;
    int lockTimeout_ = DefaultLockTimeout;
    QMap<QString, TAliasDef> sessionAliases_; // upper-case name -> alias
    QList<TDatabase*> databases_;
    QList<TDatabase*> temporaries_; // made by OpenDatabase, owned here
};

// The default session, created on first use.
TSession* Session();

} // namespace nuv
