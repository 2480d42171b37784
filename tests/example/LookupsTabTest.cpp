#include "example/seed/ExampleDatabase.h"
#include "library/core/NuvApp.h"
#include "library/data/NuvTable.h"
#include "library/lookup/NuvDBLookupCombo.h"
#include "library/lookup/NuvDBText.h"
#include "library/lookup/NuvLookupEdit.h"
#include "library/lookup/PopupMenuNuvDBLookup.h"
#include "platform/db/Field.h"
#include "platform/ui/PageControl.h"
#include "tests/example/ExampleProgramTest.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

using namespace nuv;
using namespace nuv::example;
using namespace nuv::test;

namespace {

// The demonstration window on its Lookups tab, started as the main
// function does on a seeded database.
struct LookupsTab : ExampleProgramTest {
    void SetUp() override {
        ExampleProgramTest::SetUp();
        StartOnExistingAlias();
        Form2->Show();
        QApplication::setActiveWindow(Form2);
        Form2->PageControl1->SetActivePageIndex(1);
        QCoreApplication::processEvents();
    }
};

TEST_F(LookupsTab, TheLanguageCombosEditWindowTakesACodeAndTheFontLabelFollows) {
    TNuvDBLookupCombo* combo = Form2->NuvDBLookupCombo2;
    combo->SetFocus();
    const QVariant key = combo->KeyValue();
    QTest::keyClick(combo, Qt::Key_F2);
    ASSERT_TRUE(combo->EditWindowVisible());
    TNuvLookupEdit* window = combo->EditWindow();
    EXPECT_EQ(window->Text(), key.toString()); // over the key column
    QTest::keyClick(window->KeyTarget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window->KeyTarget(), "5");
    QTest::keyClick(window->KeyTarget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(combo->EditWindowVisible());
    EXPECT_EQ(DM1->TbPeople->FieldByName("Lang")->AsInteger(), 5);
    EXPECT_EQ(Form2->NuvDBText1->Caption(), "DejaVu Sans Mono"); // Greek's font
    EXPECT_FALSE(combo->Focused());                              // Enter moved on
}

// The language combo's context menu offers its two columns for searching
// and ordering, the order of the languages query checked.
TEST_F(LookupsTab, TheLanguageCombosMenuOffersItsColumns) {
    TNuvDBLookupCombo* combo = Form2->NuvDBLookupCombo2;
    combo->SetFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(combo, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = DBLookupPopupMenu()->ShownMenu();
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* action : menu->actions().mid(0, 5)) {
        QString item = action->isEnabled() ? action->text() : "(" + action->text() + ")";
        if (QMenu* sub = action->menu())
            for (QAction* column : sub->actions())
                item += column->isChecked() ? " [" + column->text() + "]" : " " + column->text();
        items << item;
    }
    EXPECT_EQ(items, QStringList({"Search by id [Name]", "Order by [id] Name",
                                  "Search and order by id Name", "Edit Data", "Clear"}));
    menu->close();
}

} // namespace
