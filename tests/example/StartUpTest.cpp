/*
 * Tests the example program's start-up and shutdown as its main function performs them.
 * ExampleTest adds three helpers. One starts the example on the existing alias with the
 * demonstration window's memo focused. One runs the application's event loop until a given close
 * action ends the program, then frees it. One checks a stored person through a separate table.
 * PendingChangeAtExit crosses every exit way with every pending change and checks that the unsaved
 * edit has been stored once the program ends. Further tests cover storing through the navigator
 * and keys, a value refused at exit, alias registration, the order in which datasets open, the
 * lookups, and the contact labels handing URLs to the desktop.
 */
#include "example/DataModule1.h"
#include "example/DemoForm.h"
#include "example/ExampleUnit.h"
#include "example/IntroForm.h"
#include "example/seed/ExampleDatabase.h"
#include "library/Initialization.h"
#include "library/core/NuvApp.h"
#include "library/core/NuvOther.h"
#include "library/data/NuvQuery.h"
#include "library/data/NuvTable.h"
#include "library/list/NuvDBCombo.h"
#include "library/lookup/NuvDBText.h"
#include "library/lookup/NuvLookField.h"
#include "platform/core/Strings.h"
#include "platform/db/BlobField.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBEdit.h"
#include "platform/dbui/DBImage.h"
#include "platform/dbui/DBMemo.h"
#include "platform/dbui/DBNavigator.h"
#include "platform/engine/Session.h"
#include "platform/engine/Table.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "tests/example/ExampleProgramTest.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <tuple>

using namespace nuv;
using namespace nuv::example;
using namespace nuv::test;

namespace {

// Receives what the program hands to the desktop's URL handler.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // URLs are collected in the order the handler receives them.
    QStringList urls;
public slots:
    // QDesktopServices calls this slot by the name "Open" given to setUrlHandler, so renaming it
    // breaks the handler.
    void Open(const QUrl& url) { urls << url.toString(); }
};

QString AliasPath() {
    TStringList params;
    Session()->GetAliasParams("NuvExample", &params);
    // The folder the alias points at, taken from its PATH parameter.
    return params.Values("PATH");
}

struct ExampleTest : ExampleProgramTest {
    // Starts as the main function does, then opens the demonstration
    // window on its Popup tab with the focus in the memo.
    void StartWithTheMemoFocused() {
        StartOnExistingAlias();
        Form1->Show();
        // Button1 is how the main window shows the demonstration form, as the start-up test
        // checks.
        QTest::mouseClick(Form1->Button1->InnerWidget(), Qt::LeftButton);
        QApplication::setActiveWindow(Form2);
        Form2->PageControl1->SetActivePageIndex(4);
        Form2->DBMemo1->SetFocus();
        // A failed assertion here returns only from this helper; the calling test carries on.
        ASSERT_TRUE(Form2->DBMemo1->Focused());
    }
    // Runs the event loop until close ends the program, then frees it as
    // the main function does.
    static void RunUntilClosed(const std::function<void()>& close) {
        // With a zero delay, close runs only after Run has entered the event loop.
        QTimer::singleShot(0, close);
        QTimer neverHang;
        // If close does not end the program, Terminate ends the loop after 10 seconds, so the test
        // fails instead of hanging.
        neverHang.callOnTimeout([] { Application()->Terminate(); });
        neverHang.start(10000);
        Application()->Run();
        neverHang.stop();
        FreeApplication();
        // The globals are reset because they still point at forms that went with the freed
        // application.
        Form1 = nullptr;
        Form2 = nullptr;
        DM1 = nullptr;
    }
    // The first person as stored in the database.
    static void CheckStoredPerson(const std::function<void(TDataSet&)>& check) {
        // A separate table reads what is in the database, independent of the program's own
        // datasets.
        TTable stored;
        stored.SetDatabaseName("NuvExample");
        stored.SetTableName("People.db");
        stored.Open();
        // The stored person is found by name; a failed Locate returns from this helper without
        // calling check.
        ASSERT_TRUE(stored.Locate("Name", "Anna Schmidt"));
        check(stored);
    }
};

// Ways the user ends the program, once the demonstration window is open.
struct ExitWay {
    const char* name;
    std::function<void()> close;
};
// Tests refer to entries by index, through the Range in the instantiation below.
const ExitWay ExitWays[] = {
    {"MainWindowClosed", [] { Form1->close(); }},
    {"DemonstrationWindowClosedFirst",
     [] {
         Form2->close();
         Form1->close();
     }},
    {"MainWindowClosedWithTheDemonstrationWindowHidden",
     [] {
         // The demonstration window is hidden, not closed, before the main window closes.
         Form2->hide();
         Form1->close();
     }},
};

// A change to the current person ("Anna Schmidt") made on the Popup tab, and
// what the stored record shows of it.
struct PendingChange {
    const char* name;
    std::function<void()> make;
    std::function<void(TDataSet& stored)> check;
};
// The leading space makes the typed text a separate sentence after the stored one.
const QString Typed = " Bakes on Sundays.";
const PendingChange PendingChanges[] = {
    {"MemoWithFocus",
     [] {
         QWidget* keys = Form2->DBMemo1->InnerWidget();
         // Ctrl+End puts the cursor at the end of the memo, so the text is appended.
         QTest::keyClick(keys, Qt::Key_End, Qt::ControlModifier);
         QTest::keyClicks(keys, Typed);
     },
     [](TDataSet& stored) {
         EXPECT_EQ(stored.FieldByName("Info")->AsString(),
                   "Writes the payroll software of a bakery chain." + Typed);
     }},
    {"MemoAfterTab",
     [] {
         QWidget* keys = Form2->DBMemo1->InnerWidget();
         QTest::keyClick(keys, Qt::Key_End, Qt::ControlModifier);
         QTest::keyClicks(keys, Typed);
         // Unlike the previous change, the focus then leaves the memo.
         QTest::keyClick(keys, Qt::Key_Tab);
     },
     [](TDataSet& stored) {
         EXPECT_EQ(stored.FieldByName("Info")->AsString(),
                   "Writes the payroll software of a bakery chain." + Typed);
     }},
    {"ImageCleared",
     [] {
         Form2->DBImage1->SetFocus();
         QTest::keyClick(Form2->DBImage1, Qt::Key_Delete, Qt::ShiftModifier); // cut
     },
     [](TDataSet& stored) { EXPECT_TRUE(stored.FieldByName("Image")->IsNull()); }},
};

// The parameter is a pair of indexes: exit way first, change second.
struct PendingChangeAtExit : ExampleTest, ::testing::WithParamInterface<std::tuple<int, int>> {};

} // namespace

// The program is started and ended as its main function does it; what the
// user changed last is in the database afterwards.
TEST_P(PendingChangeAtExit, IsStored) {
    const auto& [exitWay, change] = GetParam();
    StartWithTheMemoFocused();
    PendingChanges[change].make();
    // The change must leave the record unposted, so storing it is left to the exit.
    ASSERT_EQ(DM1->TbPeople->State(), dsEdit);
    RunUntilClosed(ExitWays[exitWay].close);
    CheckStoredPerson(PendingChanges[change].check);
}

// Combine makes 3 × 3 = 9 tests, named for example MainWindowClosed_MemoWithFocus.
INSTANTIATE_TEST_SUITE_P(WaysAndChanges, PendingChangeAtExit,
                         ::testing::Combine(::testing::Range(0, int(std::size(ExitWays))),
                                            ::testing::Range(0, int(std::size(PendingChanges)))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(ExitWays[std::get<0>(info.param)].name) + "_" +
                                    PendingChanges[std::get<1>(info.param)].name;
                         });

TEST_F(ExampleTest, EveryWayOfStoringInTheDemonstrationWindowTakesTheTypedText) {
    StartWithTheMemoFocused();
    TDataSet* people = DM1->TbPeople;
    const struct {
        const char* what;
        std::function<void()> store;
    } ways[] = {
        {"navigator's Post",
         [] {
             QTest::mouseClick(Form2->DBNavigator1->Buttons(nbPost)->InnerWidget(), Qt::LeftButton);
         }},
        {"Ctrl+S in the memo",
         [] { QTest::keyClick(Form2->DBMemo1->InnerWidget(), Qt::Key_S, Qt::ControlModifier); }},
        {"navigator's Next",
         [] {
             // Next comes last because it leaves the person; placed earlier, the later ways would
             // type into another record.
             QTest::mouseClick(Form2->DBNavigator1->Buttons(nbNext)->InnerWidget(), Qt::LeftButton);
         }},
    };
    // Each way appends " ok", so after the three ways the expected text ends in " ok ok ok".
    QString expected = people->FieldByName("Info")->AsString();
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        QTest::keyClick(Form2->DBMemo1->InnerWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(Form2->DBMemo1->InnerWidget(), " ok");
        expected += " ok";
        way.store();
        // Browse state shows that this way posted the edit.
        EXPECT_EQ(people->State(), dsBrowse);
        EXPECT_EQ(people->LookupRecord({people->FieldByName("Name")}, {"Anna Schmidt"},
                                       {people->FieldByName("Info")}),
                  expected);
    }
}

TEST_F(ExampleTest, ATextRefusedAtExitIsShownAndItsRecordIsNotStored) {
    StartWithTheMemoFocused();
    // A runtime edit for the integer Lang field is placed on the Popup tab, next to the memo.
    auto* lang = new TDBEdit(Form2, Form2->TabPopup);
    lang->SetBounds(8, 200, 80, 24);
    lang->SetDataSource(Form2->DataSource1);
    lang->SetDataField("Lang");
    QTest::keyClicks(Form2->DBMemo1->InnerWidget(), "x");
    QTest::keyClick(Form2->DBMemo1->InnerWidget(), Qt::Key_Tab); // written
    lang->SetFocus();
    Clipboard().SetAsText("abc");
    lang->SelectAll();
    // Pasting over the selection leaves the non-integer text "abc" pending in the Lang edit.
    QTest::keyClick(lang->InnerWidget(), Qt::Key_V, Qt::ControlModifier);
    {
        ScopedModalAnswerer answerer;
        // Exactly one message dialog is expected while the program closes.
        answerer->ExpectMessage();
        RunUntilClosed([] { Form1->close(); });
        EXPECT_TRUE(answerer->AllAnswered());
        ASSERT_EQ(answerer->AskedDialogs().size(), 1);
        EXPECT_EQ(answerer->AskedDialogs()[0].text, "'abc' is not a valid integer value");
    }
    // Neither the memo's "x" nor the pasted value is stored: the record keeps its seeded note and
    // language 2.
    CheckStoredPerson([](TDataSet& stored) {
        EXPECT_EQ(stored.FieldByName("Info")->AsString(),
                  "Writes the payroll software of a bakery chain.");
        EXPECT_EQ(stored.FieldByName("Lang")->AsInteger(), 2);
    });
}

TEST_F(ExampleTest, TheAliasIsAddedForTheSessionBesideTheProgramOrAnExistingOneIsUsed) {
    EXPECT_EQ(OtherQueryClass, TDataSetClass::Of<TNuvQuery>());
    RegisterAlias();
    EXPECT_EQ(Session()->ConfigMode(), cmAll);
    EXPECT_EQ(QDir::fromNativeSeparators(AliasPath()),
              QCoreApplication::applicationDirPath() + "/Data/Paradox/");
    // A fresh session does not see the alias, so it exists only in this session and is not kept.
    EXPECT_FALSE(TSession().IsAlias("NuvExample")); // this session's only, not kept
    // The session-only alias is deleted so that the existing-alias half starts clean.
    Session()->SetConfigMode(cmSession);
    Session()->DeleteAlias("NuvExample");

    ExistingAlias();
    const QString path = AliasPath();
    Session()->SetConfigMode(cmPersistent);
    // With an existing alias, RegisterAlias changes neither the config mode nor the path.
    RegisterAlias();
    EXPECT_EQ(Session()->ConfigMode(), cmPersistent); // not touched
    EXPECT_EQ(AliasPath(), path);
}

TEST_F(ExampleTest, StartUpOpensEveryDatasetAndGoShowsTheSameDemonstrationForm) {
    ExistingAlias();
    // Form1 and the data module are created first, so the handlers below are in place before Form2
    // and InitNuvApp open anything.
    Application()->CreateForm(Form1);
    Application()->CreateForm(DM1);
    QStringList opened;
    for (int i = 0; i < DM1->ComponentCount(); ++i)
        if (auto* d = qobject_cast<TDataSet*>(DM1->Components(i)->AsObject())) {
            EXPECT_FALSE(d->Active());
            // Each dataset records its own name when it opens, so the list shows both order and
            // count.
            d->SetAfterOpen([&opened](TDataSet* ds) { opened << ds->Name(); });
        }
    Application()->CreateForm(Form2);
    InitNuvApp(true);
    // Each once, in creation order, except that the queries the people's
    // lookups read open first.
    EXPECT_EQ(opened, QStringList({"QLang", "QProf", "QCountry", "QCont", "TbPeople", "TbCont",
                                   "TbProf", "TbCountry", "TbLang"}));
    EXPECT_EQ(Application()->MainForm(), Form1);
    // 23 seeded people; the first record comes first by name ordering.
    EXPECT_EQ(DM1->TbPeople->RecordCount(), 23);
    EXPECT_EQ(DM1->TbPeople->FieldByName("Name")->AsString(), "Anna Schmidt"); // by name

    Form1->Show();
    EXPECT_FALSE(Form2->isVisible());
    QTest::mouseClick(Form1->Button1->InnerWidget(), Qt::LeftButton);
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(Form2->PageControl1->PageCount(), 7);
    Form2->PageControl1->SetActivePageIndex(4);
    // After closing and showing again, the page index is still 4, so the same form instance is
    // reused.
    Form2->Close();
    QTest::mouseClick(Form1->Button1->InnerWidget(), Qt::LeftButton);
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(Form2->PageControl1->ActivePageIndex(), 4);
    EXPECT_EQ(Form2->DBNavigator1->DataSource(), Form2->DataSource1);
}

TEST_F(ExampleTest, TheDataModuleLooksUpEveryCode) {
    StartOnExistingAlias();
    TDataSet* people = DM1->TbPeople;
    QStringList names;
    for (TField* f : people->Fields()->List())
        names << f->FieldName();
    EXPECT_EQ(names, QStringList({"id", "Name", "Sex", "EmptyField", "Lang", "LangName", "Pasport",
                                  "Prof", "ProfName", "Continent", "Country", "CountryName1",
                                  "CountryName2", "Info", "Image"}));
    ASSERT_TRUE(people->Locate("Name", "Boris Volkov"));
    // A code;name lookup shows both; the name alone when that column is chosen.
    auto text = [](TDataSet* d, const char* field, int entry = -1) {
        auto* f = qobject_cast<TNuvLookField*>(d->FieldByName(field));
        // Index -1 gives the combined code-and-name text; it is restored afterwards so later reads
        // are unaffected.
        f->SetCurrentResultIndex(entry);
        const QString t = f->AsString();
        f->SetCurrentResultIndex(-1);
        return t;
    };
    EXPECT_EQ(text(people, "LangName"), "4 Russian");
    // Entry 2 of the language lookup is the stored font name.
    EXPECT_EQ(text(people, "LangName", 2), "DejaVu Sans"); // the stored font
    EXPECT_EQ(Form2->NuvDBText1->Caption(), "DejaVu Sans");
    EXPECT_EQ(people->FieldByName("Sex")->AsString(), "Male");
    EXPECT_EQ(Form2->NuvDBCombo1->Text(), "Male");
    EXPECT_EQ(text(people, "ProfName", 1), "Doctor");
    EXPECT_EQ(text(people, "CountryName1", 1), "Russia");
    EXPECT_EQ(text(people, "CountryName2", 1), "Russia");
    ASSERT_TRUE(DM1->TbProf->Locate("Id", 6));
    EXPECT_EQ(text(DM1->TbProf, "IdUpName"), "5 Medicine");
    ASSERT_TRUE(DM1->TbCountry->Locate("Id", 8));
    EXPECT_EQ(text(DM1->TbCountry, "ContinentN", 1), "Asia");
}

TEST_F(ExampleTest, TheContactLabelsOpenMailAndWebThroughTheDesktop) {
    Application()->CreateForm(Form1);
    Form1->Show();
    UrlCatcher catcher;
    for (const char* scheme : {"mailto", "https"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
    QTest::mouseClick(Form1->LabelMail, Qt::LeftButton);
    QTest::mouseClick(Form1->LabelHomePage, Qt::LeftButton);
    // The handlers are removed before the assertion, so none stays registered to catcher, which is
    // destroyed when the test ends.
    for (const char* scheme : {"mailto", "https"})
        QDesktopServices::unsetUrlHandler(scheme);
    EXPECT_EQ(catcher.urls, QStringList({QString("mailto:") + kMakerMail, kMakerHomePage}));
}

#include "StartUpTest.moc"
