/*
 * Checks that Shift+F10 on controls of the demonstration window's Popup tab opens the shared popup
 * menu for that kind of control. The fixture starts the example on its existing alias, shows the
 * demonstration form on the Popup tab and empties the clipboard. Its TearDown cancels any edit
 * left on the people table before the base teardown runs. The single test walks a table of cases:
 * it opens each menu, compares the leading entries, triggers one entry and runs the case's own
 * check of the effect.
 */
#include "example/DataModule1.h"
#include "example/DemoForm.h"
#include "library/data/NuvTable.h"
#include "library/popup/NuvPopup.h"
#include "library/record/NuvDBEdit.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBImage.h"
#include "platform/dbui/DBMemo.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Menus.h"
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

// The demonstration window on its Popup tab, on Anna Schmidt, who has a
// note and a picture.
struct PopupTab : ExampleProgramTest {
    void SetUp() override {
        ExampleProgramTest::SetUp();
        StartOnExistingAlias();
        Form2->Show();
        // Making the form active lets SetFocus and the key clicks below reach this window rather
        // than whichever window was active before.
        QApplication::setActiveWindow(Form2);
        Form2->PageControl1->SetActivePageIndex(4);
        QCoreApplication::processEvents();
        // An empty clipboard means the image case's HasBitmap check can only pass if its Copy
        // entry put the bitmap there.
        Clipboard().Clear();
    }
    void TearDown() override {
        // The "Edit record" case leaves the people table in edit state; cancelling discards that
        // edit so nothing from this test is posted.
        DM1->TbPeople->Cancel();
        ExampleProgramTest::TearDown();
    }
};

// Disabled entries are wrapped in parentheses, so "(Paste)" in an expected list means Paste is
// present but disabled.
QString Shown(QAction* action) {
    return action->isEnabled() ? action->text() : "(" + action->text() + ")";
}

// Shift+F10 in each control opens the shared menu of its kind, its own
// items first (the edit's navigation items are hidden: shortcuts only); an
// item chosen there acts on that control's record.
TEST_F(PopupTab, EachControlOpensTheSharedMenuOfItsKind) {
    // Each case gives the control, the shared menu it must carry, its expected leading entries in
    // Shown form, the entry to trigger and a check to run afterwards.
    const struct {
        const char* what;
        TControl* control;
        TPopupMenu* menu;
        QStringList firstItems;
        QString chosen;
        std::function<void()> check;
    } cases[] = {
        {"edit",
         Form2->NuvDBEdit1,
         DBFieldControlsPopupMenu(),
         {"Insert record", "Delete record", "Edit record", "(Post edit)"},
         "Edit record",
         [] { EXPECT_EQ(DM1->TbPeople->State(), dsEdit); }},
        {"memo",
         Form2->DBMemo1,
         DBMemoPopupMenu(),
         {"(Copy)", "(Paste)", "Select All"},
         "Select All",
         [] { EXPECT_EQ(Form2->DBMemo1->SelText(), Form2->DBMemo1->Text()); }},
        {"image without file operations",
         Form2->DBImage1,
         DBImagePopupMenu(),
         {"(Load from file)", "(Save to file)", "Scale", "Copy", "(Paste)", "Clear"},
         "Copy",
         [] { EXPECT_TRUE(Clipboard().HasBitmap()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts on the first record, whatever the previous case changed.
        DM1->TbPeople->First();
        EXPECT_EQ(c.control->PopupMenu(), c.menu);
        c.control->SetFocus();
        QCoreApplication::processEvents();
        // Keys go to the inner editing widget when the control wraps one, because that widget
        // holds the focus.
        QWidget* keys = c.control->InnerWidget() ? c.control->InnerWidget() : c.control;
        QTest::keyClick(keys, Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = c.menu->ShownMenu();
        ASSERT_NE(menu, nullptr);
        QStringList items;
        QAction* chosen = nullptr;
        // Only as many entries as the case lists are compared, so later entries the menu adds are
        // ignored; a shorter menu yields fewer actions and fails the comparison.
        for (QAction* action : menu->actions().mid(0, c.firstItems.size())) {
            items << Shown(action);
            if (action->text() == c.chosen) chosen = action;
        }
        EXPECT_EQ(items, c.firstItems);
        ASSERT_NE(chosen, nullptr);
        chosen->trigger();
        // Closing the menu after triggering keeps it from taking input during the next case.
        menu->close();
        QCoreApplication::processEvents();
        c.check();
        // Reactivates the demonstration form after the menu, so the next case's focus and keys
        // reach it again.
        QApplication::setActiveWindow(Form2);
    }
}

} // namespace
