/*
 * Keeps a session's aliases and its list of databases, and creates the default session on first
 * use. Aliases live in an in-memory map keyed by upper-case name and in the store in the
 * configuration folder; on lookup a session alias hides a stored alias of the same name. The
 * cmPersistent bit of ConfigMode decides whether AddAlias and DeleteAlias work on the store or on
 * the map. OpenDatabase reuses a database of that name, or makes a temporary one owned here, which
 * CloseDatabase frees once no dataset uses it.
 */
#include "platform/engine/Session.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/AliasStore.h"
#include "platform/engine/Database.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace nuv {

namespace {

// Format strings whose %s and %d are filled by EDatabaseError's arguments, in order.
constexpr const char* SUnknownAlias = "Unknown alias: '%s'";
constexpr const char* SInvalidAliasName = "'%s' is not a valid alias name";
constexpr const char* SUnknownDriver = "Unknown driver '%s' for alias '%s'";
constexpr const char* SInvalidAliasParam = "Invalid parameter '%s' for alias '%s'";
constexpr const char* SPasswordInAlias =
    "Alias '%s' cannot hold a password: passwords come from the environment "
    "(NUV_PGPASSWORD or PGPASSWORD) or the password file, and are never stored";
constexpr const char* SInvalidLockTimeout = "Invalid lock timeout %d ms: it must be at least 1 ms";
constexpr const char* SPersistentAlias =
    "Alias '%s' is kept in the configuration file; delete it with cmPersistent in ConfigMode";

TSession* defaultSession = nullptr;

QString& ConfigFolderSetting() {
    static QString folder;
    return folder;
}

void FreeDefaultSession() {
    // Clearing the pointer first means the second of the two registered calls, at exit and on
    // application teardown, finds nothing to free.
    if (TSession* session = std::exchange(defaultSession, nullptr)) session->Free();
}

bool Persistent(TConfigMode mode) {
    return (mode & cmPersistent) != 0;
}

void CheckAliasName(const QString& name) {
    // Blank names, surrounding spaces, slashes and control characters are refused: " db" and "a/b"
    // fail, "My DB" passes.
    const bool bad =
        name.trimmed().isEmpty() || name != name.trimmed() || name.contains('/') ||
        name.contains('\\') ||
        std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 32; });
    if (bad) throw EDatabaseError(SInvalidAliasName, name);
}

TAliasDef MakeAlias(const QString& name, const QString& driver, TStrings* params) {
    CheckAliasName(name);
    TAliasDef alias{name, driver.trimmed().toUpper(), {}};
    if (!DriverKindOf(alias.Driver)) throw EDatabaseError(SUnknownDriver, driver, name);
    // Blank lines are skipped, keys are trimmed and upper-cased, and a later line with the same
    // key replaces the earlier one.
    for (int i = 0; params && i < params->Count(); ++i) {
        const QString line = params->Strings(i);
        if (line.trimmed().isEmpty()) continue;
        const QString key = params->Names(i).trimmed().toUpper();
        if (key.isEmpty() || key == QLatin1String("DRIVER"))
            throw EDatabaseError(SInvalidAliasParam, line, name);
        if (key == QLatin1String("PASSWORD")) throw EDatabaseError(SPasswordInAlias, name);
        alias.Params.insert(key, params->ValueFromIndex(i));
    }
    return alias;
}

} // namespace

TSession* Session() {
    if (!defaultSession) {
        // Touching Qt's connection registry and driver loader first makes
        // them outlive the session, which closes its connections when it is
        // freed at exit.
        QSqlDatabase::contains(QString());
        QSqlDatabase::drivers();
        // Static, so the exit handler is registered only once even when the default session is
        // made again.
        static const bool atExit = std::atexit(FreeDefaultSession) == 0;
        Q_UNUSED(atExit);
        defaultSession = new TSession;
        // While Qt is still whole, when the application object goes.
        if (QCoreApplication::instance()) qAddPostRoutine(FreeDefaultSession);
    }
    return defaultSession;
}

TSession::TSession(TComponentCore* owner) : TComponent(owner) {}

TSession::~TSession() {
    NotifyDestroying();
    // Our temporary databases go; the application's are closed, while this
    // session can still take them off its list.
    while (!temporaries_.isEmpty())
        temporaries_.last()->Free();
    while (!databases_.isEmpty()) {
        TDatabase* database = databases_.last();
        try {
            // A failed Close is swallowed; the database still leaves the list and stops pointing
            // at this session.
            database->Close();
        } catch (...) {
            // A dataset that refuses to close cannot keep the session alive.
        }
        databases_.removeOne(database);
        database->openIn_ = nullptr;
    }
}

void TSession::SetConfigFolder(const QString& folder) {
    ConfigFolderSetting() = folder;
}

QString TSession::ConfigFolder() {
    if (!ConfigFolderSetting().isEmpty()) return ConfigFolderSetting();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/NuvDataControls";
}

void TSession::SetLockTimeout(int milliseconds) {
    // PostgreSQL takes 0 for no limit at all.
    if (milliseconds < 1) throw EDatabaseError(SInvalidLockTimeout, milliseconds);
    lockTimeout_ = milliseconds;
}

bool TSession::IsAlias(const QString& name) const {
    // The session map is keyed by upper-case name, while the store gets the name as given.
    return sessionAliases_.contains(name.toUpper()) ||
           TAliasStore(ConfigFolder()).Find(name).has_value();
}

void TSession::AddStandardAlias(const QString& name, const QString& path, const QString& driver) {
    TStringList params;
    params.Add("PATH=" + path);
    // A blank driver defaults to STANDARD.
    AddAlias(name, driver.trimmed().isEmpty() ? QStringLiteral("STANDARD") : driver, &params);
}

void TSession::AddAlias(const QString& name, const QString& driver, TStrings* params) {
    const TAliasDef alias = MakeAlias(name, driver, params);
    if (Persistent(configMode_)) {
        TAliasStore(ConfigFolder()).Write(alias);
        // A session alias of that name would hide the one just stored.
        sessionAliases_.remove(name.toUpper());
    } else {
        sessionAliases_.insert(name.toUpper(), alias);
    }
}

void TSession::DeleteAlias(const QString& name) {
    // The session entry always goes. Without cmPersistent, an alias found only in the store raises
    // the persistent-alias error rather than the unknown-alias error.
    bool removed = sessionAliases_.remove(name.toUpper()) > 0;
    const TAliasStore store(ConfigFolder());
    if (Persistent(configMode_))
        removed = store.Remove(name) || removed;
    else if (!removed && store.Find(name))
        throw EDatabaseError(SPersistentAlias, name);
    if (!removed) throw EDatabaseError(SUnknownAlias, name);
}

void TSession::GetAliasNames(TStrings* list) const {
    QStringList names;
    // Session aliases come first, in the map's key order, then stored ones not hidden by a session
    // alias of the same name.
    for (const TAliasDef& alias : sessionAliases_)
        names.append(alias.Name);
    for (const TAliasDef& alias : TAliasStore(ConfigFolder()).Aliases())
        if (!sessionAliases_.contains(alias.Name.toUpper())) names.append(alias.Name);
    list->BeginUpdate();
    list->Clear();
    for (const QString& name : names)
        list->Add(name);
    list->EndUpdate();
}

void TSession::GetAliasParams(const QString& name, TStrings* list) const {
    const TAliasDef alias = Alias(name);
    list->BeginUpdate();
    list->Clear();
    // QMap iterates in key order, so the lines come out sorted by key.
    for (auto it = alias.Params.begin(); it != alias.Params.end(); ++it)
        list->Add(it.key() + "=" + it.value());
    list->EndUpdate();
}

TAliasDef TSession::Alias(const QString& name) const {
    if (auto it = sessionAliases_.find(name.toUpper()); it != sessionAliases_.end()) return *it;
    if (auto alias = TAliasStore(ConfigFolder()).Find(name)) return *alias;
    throw EDatabaseError(SUnknownAlias, name);
}

QString TSession::AliasDriver(const QString& name) const {
    return Alias(name).Driver;
}

TDatabase* TSession::FindDatabase(const QString& name) const {
    for (TDatabase* database : TDatabase::Instances()) {
        // The application's databases belong to the default session.
        const bool ours = database->owningSession_ == this ||
                          (!database->owningSession_ && this == defaultSession);
        if (ours && database->DatabaseName().compare(name, Qt::CaseInsensitive) == 0)
            return database;
    }
    return nullptr;
}

TDatabase* TSession::OpenDatabase(const QString& name) {
    if (TDatabase* database = FindDatabase(name)) {
        database->Open();
        return database;
    }
    // Checked before anything is made, so an unknown name leaves no temporary behind.
    if (!IsAlias(name)) throw EDatabaseError(SUnknownAlias, name);
    auto* database = new TDatabase;
    database->temporary_ = true;
    database->owningSession_ = this;
    temporaries_.append(database);
    database->SetAliasName(name);
    try {
        database->Open();
    } catch (...) {
        database->Free();
        throw;
    }
    return database;
}

void TSession::CloseDatabase(TDatabase* database) {
    // Not while the database itself is closing its datasets or going away.
    if (!database || database->owningSession_ != this || database->closingDataSets_ ||
        database->IsDestroying() || !database->DataSets().isEmpty())
        return;
    database->Free();
}

void TSession::DropConnections() {
    // Iterates over a copy, so freeing databases does not disturb the loop.
    const QList<TDatabase*> temporaries = temporaries_;
    for (TDatabase* database : temporaries)
        CloseDatabase(database);
}

void TSession::AddDatabase(TDatabase* database) {
    // Adding twice keeps a single entry.
    if (!databases_.contains(database)) databases_.append(database);
}

void TSession::RemoveDatabase(TDatabase* database) {
    databases_.removeOne(database);
}

} // namespace nuv
