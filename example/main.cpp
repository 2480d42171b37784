// The example program: registers its database alias, makes its
// introduction form (the main form), its data module and its demonstration
// form, hands over to the library's automation and runs.
#include "example/DataModule1.h"
#include "example/DemoForm.h"
#include "example/ExampleUnit.h"
#include "example/IntroForm.h"
#include "library/Initialization.h"
#include "library/core/NuvApp.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv) {
    nuv::TQtApplication qtApp(argc, argv);
    nuv::InitializeNuvLibrary();
    nuv::example::InitializeExampleUnit();
    int result = 0;
    try {
        nuv::Application()->Initialize();
        nuv::Application()->SetTitle("Nuv Data Controls Example");
        nuv::example::RegisterAlias();
        nuv::Application()->CreateForm(nuv::example::Form1);
        nuv::Application()->CreateForm(nuv::example::DM1);
        nuv::Application()->CreateForm(nuv::example::Form2);
        nuv::InitNuvApp(true);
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
