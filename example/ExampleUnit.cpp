#include "example/ExampleUnit.h"

#include "library/core/NuvOther.h"
#include "library/data/NuvQuery.h"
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

} // namespace nuv::example
