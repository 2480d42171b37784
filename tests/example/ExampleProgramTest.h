#pragma once

#include "example/DataModule1.h"
#include "example/DemoForm.h"
#include "example/ExampleUnit.h"
#include "example/IntroForm.h"
#include "library/Initialization.h"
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
