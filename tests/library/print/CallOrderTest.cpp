/*
 * Checks the print engine's call order and its shared objects. EndDoc, AbortDoc, Print and
 * PrintLines are refused before BeginDoc, and a second BeginDoc without settings is refused while
 * a document runs. A BeginDoc given settings finishes the running file and starts the next one.
 * GetNuvPrinter and GetNuvPrintSet return the same objects until FinalizeNuvPrint, and the next
 * call after that makes new ones.
 */
#include "PrintFixture.h"
#include "platform/core/Strings.h"
#include "tests/support/ErrorOf.h"

using namespace nuv;
using namespace nuv::test;

TEST_F(FileModeTest, CallsOutOfOrderAreRefused) {
    TStringList lines;
    lines.Add("x");
    EXPECT_EQ(ErrorOf([&] { engine.EndDoc(); }), "EndDoc without BeginDoc");
    // AbortDoc with no document reports the same message as EndDoc.
    EXPECT_EQ(ErrorOf([&] { engine.AbortDoc(); }), "EndDoc without BeginDoc");
    EXPECT_EQ(ErrorOf([&] { engine.Print("x"); }), "Print without BeginDoc");
    EXPECT_EQ(ErrorOf([&] { engine.PrintLines(&lines); }), "Print without BeginDoc");

    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    engine.SetMode(pmFile);
    ASSERT_TRUE(engine.BeginDoc());
    EXPECT_EQ(ErrorOf([&] { engine.BeginDoc(); }), "Double BeginDoc");
    EXPECT_TRUE(engine.InDoc());
    engine.EndDoc();
    QDir::setCurrent(previous);
}

// Settings given to a second BeginDoc end the running document first.
TEST_F(FileModeTest, BeginDocWithSettingsEndsTheRunningDocument) {
    settings.WithoutPages = true;
    ASSERT_TRUE(engine.BeginDoc(&settings));
    engine.Print("first");
    const QString firstFile = file;
    settings.FileName = dir.filePath("second.txt");
    ASSERT_TRUE(engine.BeginDoc(&settings));
    // The first file is already complete here, because the second BeginDoc ended its document
    // before starting the new one.
    EXPECT_EQ(ReadFile(firstFile), "\r\nfirst\r\n");
    // Without settings the running document is refused and keeps its own.
    EXPECT_EQ(ErrorOf([&] { engine.BeginDoc(); }), "Double BeginDoc");
    // The refused BeginDoc leaves the engine on the settings the second BeginDoc gave.
    EXPECT_EQ(engine.Settings(), &settings);
    TStringList lines;
    lines.Add("a");
    lines.Add("b");
    engine.PrintLines(&lines);
    engine.EndDoc();
    // The lines go into the second file, not the first.
    EXPECT_EQ(ReadFile(settings.FileName), "\r\na\r\nb\r\n");
}

TEST(NuvPrintShared, OneEngineAndOneSettingsObjectUntilFinalised) {
    TNuvPrinter* engine = GetNuvPrinter();
    TNuvPrintSet* settings = GetNuvPrintSet();
    EXPECT_EQ(GetNuvPrinter(), engine);
    EXPECT_EQ(GetNuvPrintSet(), settings);
    FinalizeNuvPrint();
    // Made anew on the next use.
    EXPECT_NE(GetNuvPrintSet(), nullptr);
    FinalizeNuvPrint();
}
