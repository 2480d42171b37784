// The example program: registers its database alias, makes its
// introduction form (the main form), its data module and its demonstration
// form, hands over to the library's automation and runs.
#include "example/ExampleUnit.h"
#include "example/StartUp.h"
#include "library/Initialization.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    nuv::TQtApplication qtApp(argc, argv);
    nuv::InitializeNuvLibrary();
    nuv::example::InitializeExampleUnit();
    int result = 0;
    try {
        nuv::example::StartExample(QCoreApplication::arguments());
        nuv::Application()->Run();
    } catch (const std::exception& error) {
        nuv::Application()->ShowException(error);
        result = 1;
    }
    // Forms and data module go first: the data module settles pending edits
    // while the databases are still there.
    nuv::FreeApplication();
    nuv::FinalizeNuvLibrary();
    return result;
}
