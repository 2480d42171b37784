/*
 * Prepares the example's data access: the query class for the library's generated queries, and the
 * NuvExample alias, either for the Paradox tables under the program's folder or for a PostgreSQL
 * server named in the arguments. Each registration switches the session to session-only
 * configuration, and a local guard's destructor restores cmAll on every exit, including a throw
 * from adding.
 */
#include "example/ExampleUnit.h"

#include "example/seed/ServerOptions.h"
#include "library/core/NuvOther.h"
#include "library/data/NuvQuery.h"
#include "platform/core/Strings.h"
#include "platform/engine/Session.h"

#include <QCoreApplication>
#include <QDir>

namespace nuv::example {

void InitializeExampleUnit() {
    OtherQueryClass = TDataSetClass::Of<TNuvQuery>();
}

QString ExampleDataFolder() {
    const QString folder = QCoreApplication::applicationDirPath() + "/Data/Paradox/";
    return QDir::toNativeSeparators(folder);
}

void RegisterAlias() {
    TSession* session = Session();
    if (session->IsAlias(kExampleAlias)) return;
    session->SetConfigMode(cmSession);
    struct Restore {
        TSession* session;
        ~Restore() { session->SetConfigMode(cmAll); }
    } restore{session};
    session->AddStandardAlias(kExampleAlias, ExampleDataFolder(), "PARADOX");
}

void RegisterAlias(const QStringList& arguments) {
    TStringList params;
    // Arguments without usable PostgreSQL options fall back to the Paradox registration, which an
    // existing alias of the name also stops.
    if (!PostgresParamsFromArguments(arguments, &params)) {
        RegisterAlias();
        return;
    }
    TSession* session = Session();
    session->SetConfigMode(cmSession);
    struct Restore {
        TSession* session;
        ~Restore() { session->SetConfigMode(cmAll); }
    } restore{session};
    session->AddAlias(kExampleAlias, "POSTGRES", &params);
}

} // namespace nuv::example
