#pragma once

#include "platform/core/Strings.h"
#include "platform/engine/Session.h"

#include <QString>

namespace nuv::test {

// Registers the alias "Test" for this run only: driver ("STANDARD",
// "POSTGRES") and its "KEY=value" parameters joined by ";", as the test
// process hands them over. Nothing is read from or written to the user's
// configuration.
inline void RegisterHelperAlias(const QString& driver, const QString& params,
                                const QString& configFolder) {
    TSession::SetConfigFolder(configFolder);
    TStringList list;
    for (const QString& line : params.split(';', Qt::SkipEmptyParts))
        list.Add(line);
    Session()->SetConfigMode(cmSession);
    Session()->AddAlias("Test", driver, &list);
}

} // namespace nuv::test
