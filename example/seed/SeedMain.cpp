// Makes the example's database: nuv_example_seed <folder>. Leaves an
// existing database alone (exit code 0, a note on standard error), so it can
// run at every build.
#include "example/seed/ExampleDatabase.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Database.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // Pictures are drawn without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: nuv_example_seed <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(nuv::TDatabase::SqliteFileName(folder))) {
        std::fprintf(stderr, "The example database in %s exists; kept as it is.\n", argv[1]);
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
