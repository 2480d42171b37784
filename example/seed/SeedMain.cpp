// Makes the example's database:
//   nuv_example_seed <folder>
//   nuv_example_seed --pg-database NAME [--pg-host H] [--pg-port P] [--pg-user U]
// Leaves an existing folder database alone (exit code 0, a note on
// standard error), so it can run at every build; refuses a server database
// that has the tables already (exit code 1).
#include "example/seed/ExampleDatabase.h"
#include "example/seed/ServerOptions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Strings.h"
#include "platform/engine/Database.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

int SeedServer(nuv::TStrings* params) {
    try {
        nuv::example::CreateExampleServerDatabase(params);
    } catch (const nuv::Exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Pictures are drawn without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    nuv::TStringList params;
    try {
        if (nuv::example::PostgresParamsFromArguments(arguments, &params))
            return SeedServer(&params);
    } catch (const nuv::Exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        return 2;
    }
    if (arguments.size() != 1 || arguments[0].startsWith("--")) {
        std::fprintf(stderr, "usage: nuv_example_seed <folder>\n"
                             "       nuv_example_seed --pg-database NAME [--pg-host HOST] "
                             "[--pg-port PORT] [--pg-user USER]\n");
        return 2;
    }
    const QString folder = arguments[0];
    if (QFileInfo::exists(nuv::TDatabase::SqliteFileName(folder))) {
        std::fprintf(stderr, "The example database in %s exists; kept as it is.\n",
                     qPrintable(folder));
        return 0;
    }
    try {
        nuv::example::CreateExampleDatabase(folder);
    } catch (const nuv::Exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
