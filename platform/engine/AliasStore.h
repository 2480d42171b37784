#pragma once

#include "platform/engine/Session.h"

#include <QList>
#include <QString>
#include <optional>

namespace nuv {

enum class TDriverKind;

// The driver an alias driver name stands for ("PARADOX"/"STANDARD" or
// "POSTGRES", any case); nothing for another name.
std::optional<TDriverKind> DriverKindOf(const QString& driver);

// The persistent aliases: "aliases.ini" in a configuration folder, one group
// per alias holding "Driver" and the parameters. Every call reads the file
// anew, so aliases another program wrote are seen; a write takes a lock
// file, merges into what is on disk and replaces the file whole, so two
// programs writing at once lose nothing. A "PASSWORD" entry someone wrote by
// hand is never read.
class TAliasStore {
public:
    explicit TAliasStore(const QString& folder) : folder_(folder) {}

    QString FileName() const;
    // Sorted by name without regard to case.
    QList<TAliasDef> Aliases() const;
    std::optional<TAliasDef> Find(const QString& name) const;
    // Adds the alias or replaces the one of the same name (any case).
    void Write(const TAliasDef& alias) const;
    // False when there was no such alias.
    bool Remove(const QString& name) const;

private:
    QString folder_;
};

} // namespace nuv
