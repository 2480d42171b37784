/*
 * Checks the multi-level lookup combos on the Lookups tab. The country combo first lists
 * continents, and choosing one lists that continent's countries. The profession combo lists roots,
 * then their children. A filtered country combo follows the continent typed in an edit beside it.
 * SetUp clicks the intro form's Button1, then activates the demonstration window on page 1 and
 * asserts that the current person is Anna Schmidt. Listed walks a combo's list dataset from first
 * to end and collects its names, so it moves that dataset's cursor.
 */
#include "example/DataModule1.h"
#include "example/DemoForm.h"
#include "example/IntroForm.h"
#include "example/seed/ExampleDatabase.h"
#include "library/core/NuvApp.h"
#include "library/data/NuvTable.h"
#include "library/lookup/NuvDBLookupCombo.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBEdit.h"
#include "platform/engine/Session.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/PageControl.h"
#include "tests/example/ExampleProgramTest.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::example;
using namespace nuv::test;

namespace {

// The demonstration window on its Lookups tab, on Anna Schmidt (Europe,
// Germany, Software engineer).
struct LevelsOnTheLookupsTab : ExampleProgramTest {
    TDataSet* people = nullptr;

    void SetUp() override {
        ExampleProgramTest::SetUp();
        StartOnExistingAlias();
        Form1->Show();
        QTest::mouseClick(Form1->Button1->InnerWidget(), Qt::LeftButton);
        QApplication::setActiveWindow(Form2);
        Form2->PageControl1->SetActivePageIndex(1);
        people = DM1->TbPeople;
        ASSERT_EQ(people->FieldByName("Name")->AsString(), "Anna Schmidt");
    }
    void TearDown() override {
        // Drops any unposted choice before the base teardown.
        people->Cancel();
        ExampleProgramTest::TearDown();
    }

    static QStringList Listed(TNuvDBLookupCombo* combo) {
        QStringList names;
        TDataSet* list = combo->ListDataSet();
        for (list->First(); !list->Eof(); list->Next())
            names << list->FieldByName("Name")->AsString();
        return names;
    }
    static void Keys(TNuvDBLookupCombo* combo, const QList<Qt::Key>& keys) {
        for (Qt::Key key : keys)
            QTest::keyClick(combo, key);
    }
};

TEST_F(LevelsOnTheLookupsTab, TheCountryComboWalksFromTheContinentsToTheirCountries) {
    TNuvDBLookupCombo* combo = Form2->NuvDBLookupCombo4;
    combo->SetFocus();
    // Alt+Down opens the list on the continent level.
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Listed(combo), (QStringList{"Europe", "Asia", "Africa", "North America",
                                          "South America", "Australia"}));
    // Home, Down and Return choose the second continent; the list then shows that continent's
    // countries instead of closing, and the head shows the continent's key and name.
    Keys(combo, {Qt::Key_Home, Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(Listed(combo), (QStringList{"Japan", "India", "China"}));
    EXPECT_EQ(combo->HeadLines()->Strings(0), "2:Asia");
    Keys(combo, {Qt::Key_Down, Qt::Key_Return});
    // Choosing the second country writes Country 6, while Continent keeps its value of 1.
    EXPECT_EQ(people->FieldByName("Country")->AsInteger(), 6);
    EXPECT_EQ(people->FieldByName("Continent")->AsInteger(), 1);
}

TEST_F(LevelsOnTheLookupsTab, TheProfessionComboShowsTheRootsThenTheirChildren) {
    TNuvDBLookupCombo* combo = Form2->NuvDBLookupCombo1;
    combo->SetFocus();
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Listed(combo),
              (QStringList{"Engineering", "Medicine", "Education", "Arts", "Trade"}));
    Keys(combo, {Qt::Key_Home, Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(Listed(combo), (QStringList{"Doctor", "Nurse"}));
    // On the children's level the same keys choose the second child, close the list and write
    // profession key 7.
    Keys(combo, {Qt::Key_Home, Qt::Key_Down, Qt::Key_Return});
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(people->FieldByName("Prof")->AsInteger(), 7);
}

TEST_F(LevelsOnTheLookupsTab, TheFilteredCountryComboFollowsTheContinentTypedBesideIt) {
    // The continent edit is found by name and cast; the assertion fails if it is missing or of
    // another type.
    auto* continent = qobject_cast<TDBEdit*>(Form2->FindComponent("NuvDBEdit2")->AsObject());
    ASSERT_TRUE(continent);
    continent->SetFocus();
    // End and Backspace remove the last character before 3 is typed; once focus moves to the
    // combo, Continent reads 3.
    QTest::keyClick(continent->InnerWidget(), Qt::Key_End);
    QTest::keyClick(continent->InnerWidget(), Qt::Key_Backspace);
    QTest::keyClicks(continent->InnerWidget(), "3");
    TNuvDBLookupCombo* combo = Form2->NuvDBLookupCombo3;
    combo->SetFocus();
    EXPECT_EQ(people->FieldByName("Continent")->AsInteger(), 3);
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Listed(combo), (QStringList{"Egypt", "Kenya"}));
    QTest::keyClick(combo, Qt::Key_Escape);
    // Escape closes the list and leaves its dataset unfiltered.
    EXPECT_FALSE(combo->ListDataSet()->Filtered());
}

} // namespace
