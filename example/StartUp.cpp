/*
 * Forms are created through the application in order, so the introduction form, made first, is the
 * main form. The alias is registered before the data module is made, and the database check runs
 * last.
 */
#include "example/StartUp.h"

#include "example/DataModule1.h"
#include "example/DatabaseCheck.h"
#include "example/DemoForm.h"
#include "example/ExampleUnit.h"
#include "example/IntroForm.h"
#include "library/core/NuvApp.h"
#include "platform/ui/Application.h"

namespace nuv::example {

void StartExample(const QStringList& arguments) {
    Application()->Initialize();
    Application()->SetTitle("Nuv Data Controls Example");
    RegisterAlias(arguments);
    Application()->CreateForm(Form1);
    Application()->CreateForm(DM1);
    Application()->CreateForm(Form2);
    InitNuvApp(true);
    ReportUnreachableDatabase();
}

} // namespace nuv::example
