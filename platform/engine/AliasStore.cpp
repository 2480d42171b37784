/*
 * Keeps named aliases as groups of an INI file in a configuration folder, read and written through
 * QSettings. Each read builds a fresh QSettings and throws when it reports an error, and alias
 * names are matched without regard to case. Every change goes through ChangeFile: it creates the
 * folder, holds a separate lock file for up to ten seconds, applies the change to a QSettings
 * opened under that lock and syncs it, throwing at each failing step.
 */
#include "platform/engine/AliasStore.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <algorithm>

namespace nuv {

namespace {

constexpr const char* SAliasFileDamaged = "The alias file '%s' cannot be read";
constexpr const char* SAliasFileNotWritten = "The alias file '%s' cannot be written";
constexpr const char* SAliasFileLocked = "The alias file '%s' is locked by another program";
constexpr const char* SConfigFolderNotMade = "The configuration folder '%s' cannot be created";

const QString kFileName = QStringLiteral("aliases.ini");
const QString kLockName =
    QStringLiteral("aliases.lock"); // QSettings locks "aliases.ini.lock" itself
const QString kDriverKey = QStringLiteral("Driver");
constexpr int kLockWaitMs = 10000;

// Gives a read value back as text; e.g. an unquoted a,b reads as the list [a, b] and returns
// "a,b".
QString ValueText(const QVariant& value) {
    // An unquoted value with commas reads back as a list.
    if (value.metaType().id() == QMetaType::QStringList) return value.toStringList().join(',');
    return value.toString();
}

// Driver is upper-cased; every other key becomes a trimmed, upper-cased parameter name. A password
// key in any case is skipped, while the driver key is skipped only when spelled exactly "Driver".
TAliasDef ReadGroup(QSettings& settings, const QString& group) {
    TAliasDef alias;
    alias.Name = group;
    settings.beginGroup(group);
    alias.Driver = settings.value(kDriverKey).toString().toUpper();
    for (const QString& key : settings.childKeys()) {
        const QString param = key.trimmed().toUpper();
        if (key == kDriverKey || param == QLatin1String("PASSWORD")) continue;
        alias.Params.insert(param, ValueText(settings.value(key)));
    }
    settings.endGroup();
    return alias;
}

// Returns all groups equal to name ignoring case, e.g. "Sales" and "SALES" for "sales", since the
// file can hold more than one.
QStringList GroupsNamed(const QSettings& settings, const QString& name) {
    QStringList groups = settings.childGroups();
    groups.removeIf([&](const QString& g) { return g.compare(name, Qt::CaseInsensitive) != 0; });
    return groups;
}

// Any status other than NoError (the file unreadable or not parsable) stops the read.
void CheckRead(const QSettings& settings) {
    if (settings.status() != QSettings::NoError)
        throw EDatabaseError(SAliasFileDamaged, settings.fileName());
}

// Runs a change of the file under the lock, then writes it.
template <typename Change> void ChangeFile(const QString& folder, Change change) {
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) throw EDatabaseError(SConfigFolderNotMade, folder);
    QLockFile lock(QDir(folder).filePath(kLockName));
    if (!lock.tryLock(kLockWaitMs))
        throw EDatabaseError(SAliasFileLocked, QDir(folder).filePath(kFileName));
    // A QSettings made under the lock reads what is on disk now; sync merges
    // our change into it and replaces the file atomically.
    QSettings settings(QDir(folder).filePath(kFileName), QSettings::IniFormat);
    CheckRead(settings);
    change(settings);
    settings.sync();
    // sync reports a failed write only through status, so it is checked afterwards.
    if (settings.status() != QSettings::NoError)
        throw EDatabaseError(SAliasFileNotWritten, settings.fileName());
}

} // namespace

std::optional<TDriverKind> DriverKindOf(const QString& driver) {
    // Surrounding spaces and case are ignored, e.g. " paradox " gives SQLite.
    const QString upper = driver.trimmed().toUpper();
    if (upper == QLatin1String("PARADOX") || upper == QLatin1String("STANDARD"))
        return TDriverKind::SQLite;
    if (upper == QLatin1String("POSTGRES")) return TDriverKind::PostgreSQL;
    return std::nullopt;
}

QString TAliasStore::FileName() const {
    return QDir(folder_).filePath(kFileName);
}

QList<TAliasDef> TAliasStore::Aliases() const {
    QList<TAliasDef> aliases;
    // No folder or no file yet means an empty list, not an error.
    if (folder_.isEmpty() || !QFileInfo::exists(FileName())) return aliases;
    QSettings settings(FileName(), QSettings::IniFormat);
    CheckRead(settings);
    for (const QString& group : settings.childGroups())
        aliases.append(ReadGroup(settings, group));
    std::sort(aliases.begin(), aliases.end(), [](const TAliasDef& a, const TAliasDef& b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
    return aliases;
}

std::optional<TAliasDef> TAliasStore::Find(const QString& name) const {
    if (folder_.isEmpty() || !QFileInfo::exists(FileName())) return std::nullopt;
    QSettings settings(FileName(), QSettings::IniFormat);
    CheckRead(settings);
    const QStringList groups = GroupsNamed(settings, name);
    if (groups.isEmpty()) return std::nullopt;
    // When several groups match, the first one QSettings lists is read.
    return ReadGroup(settings, groups.first());
}

void TAliasStore::Write(const TAliasDef& alias) const {
    ChangeFile(folder_, [&](QSettings& settings) {
        // Every case variant is removed first, so the file ends with one group spelled as
        // alias.Name.
        for (const QString& group : GroupsNamed(settings, alias.Name))
            settings.remove(group);
        settings.beginGroup(alias.Name);
        settings.setValue(kDriverKey, alias.Driver);
        for (auto it = alias.Params.begin(); it != alias.Params.end(); ++it)
            settings.setValue(it.key(), it.value());
        settings.endGroup();
    });
}

bool TAliasStore::Remove(const QString& name) const {
    // Existence is checked by a read outside the lock; the change then removes whatever matching
    // groups are on disk under it.
    if (!Find(name)) return false;
    ChangeFile(folder_, [&](QSettings& settings) {
        for (const QString& group : GroupsNamed(settings, name))
            settings.remove(group);
    });
    return true;
}

} // namespace nuv
