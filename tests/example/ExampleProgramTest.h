#pragma once

#include "example/DataModule1.h"
#include "example/DemoForm.h"
#include "example/ExampleUnit.h"
#include "example/IntroForm.h"
#include "example/seed/ExampleDatabase.h"
#include "library/Initialization.h"
#include "library/core/NuvApp.h"
#include "platform/engine/Session.h"
#include "platform/ui/Application.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace nuv::test {

// The example's units set up around each test, and everything the program
// made (forms, data module, alias, connections) gone after it.
struct ExampleProgramTest : ::testing::Test {
    TempDir temp;
    void SetUp() override {
        TSession::SetConfigFolder(temp.filePath("config"));
        InitializeNuvLibrary();
        example::InitializeExampleUnit();
    }
    // An alias that exists before the program starts, on a seeded database.
    void ExistingAlias() {
        const QString folder = temp.filePath("installed/Data/Paradox");
        example::CreateExampleDatabase(folder);
        Session()->SetConfigMode(cmSession);
        Session()->AddStandardAlias("NuvExample", folder, "PARADOX");
    }
    // Starts as the main function does, on a seeded database.
    void StartOnExistingAlias() {
        ExistingAlias();
        Application()->CreateForm(example::Form1);
        Application()->CreateForm(example::DM1);
        Application()->CreateForm(example::Form2);
        InitNuvApp(true);
    }
    void TearDown() override {
        FreeApplication();
        example::Form1 = nullptr;
        example::Form2 = nullptr;
        example::DM1 = nullptr;
        FinalizeNuvLibrary();
        Session()->DropConnections();
        if (Session()->IsAlias("NuvExample")) {
            Session()->SetConfigMode(cmSession);
            Session()->DeleteAlias("NuvExample");
        }
        Session()->SetConfigMode(cmAll);
        TSession::SetConfigFolder({});
    }
};

} // namespace nuv::test
