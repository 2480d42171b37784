// What someone running the example for the first time meets: a database
// that is not there, and contact links on a desktop without a mail program
// or browser.
#include "example/DataModule1.h"
#include "example/DemoForm.h"
#include "example/ExampleUnit.h"
#include "example/IntroForm.h"
#include "example/StartUp.h"
#include "example/seed/ExampleDatabase.h"
#include "library/Initialization.h"
#include "library/data/NuvTable.h"
#include "platform/engine/Database.h"
#include "platform/engine/Session.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "tests/example/ExampleProgramTest.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::example;
using namespace nuv::test;

namespace {

struct FirstRun : ExampleProgramTest {
    ScopedModalAnswerer answerer;

    // The alias the program will use, on a folder of the test's.
    void AliasOn(const QString& folder) {
        Session()->SetConfigMode(cmSession);
        Session()->AddStandardAlias("NuvExample", folder, "PARADOX");
        Session()->SetConfigMode(cmAll);
    }
};

} // namespace

TEST_F(FirstRun, AMissingDatabaseIsNamedWithItsAliasAndPlace) {
    const QString folder = QDir::toNativeSeparators(temp.filePath("Data/Paradox"));
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString named; // what the engine could not find
    };
    const Case cases[] = {
        {"no folder", [] {}, folder},
        {"an empty folder", [&] { QDir().mkpath(folder); }, TDatabase::SqliteFileName(folder)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        AliasOn(folder);
        answerer->ExpectMessage();
        StartExample();
        ASSERT_TRUE(answerer->AllAnswered());
        const QString message = answerer->AskedDialogs().last().text;
        EXPECT_TRUE(message.contains("\"NuvExample\"")) << qPrintable(message);
        EXPECT_TRUE(message.contains(c.named)) << qPrintable(message);
        EXPECT_FALSE(DM1->TbPeople->Active());
        TearDown();
        SetUp();
    }

    // A database that is there is not mentioned.
    CreateExampleDatabase(folder);
    AliasOn(folder);
    const qsizetype asked = answerer->AskedDialogs().size();
    StartExample();
    EXPECT_EQ(answerer->AskedDialogs().size(), asked);
    EXPECT_TRUE(DM1->TbPeople->Active());
}

TEST_F(FirstRun, ContactLinksSayWhenNothingCanOpenThem) {
    // The offscreen platform, like a desktop without a mail program or a
    // browser, opens no links.
    Application()->CreateForm(Form1);
    Form1->Show();
    answerer->ExpectMessage();
    answerer->ExpectMessage();
    QTest::mouseClick(Form1->LabelMail, Qt::LeftButton);
    QTest::mouseClick(Form1->LabelHomePage, Qt::LeftButton);
    ASSERT_TRUE(answerer->AllAnswered());
    const auto& asked = answerer->AskedDialogs();
    EXPECT_TRUE(asked[0].text.contains(kMakerMail)) << qPrintable(asked[0].text);
    EXPECT_TRUE(asked[0].text.contains("mail program")) << qPrintable(asked[0].text);
    EXPECT_TRUE(asked[1].text.contains(kMakerHomePage)) << qPrintable(asked[1].text);
    EXPECT_TRUE(asked[1].text.contains("browser")) << qPrintable(asked[1].text);
}
