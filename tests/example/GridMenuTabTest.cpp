/*
 * Checks the grid's shared popup menu: opened on the people grid it switches the grid to a
 * one-record form, and opened on that form it switches back. SetUp starts the program on the
 * seeded alias, shows and activates the demonstration window, then focuses the grid, with events
 * processed between the steps so that activation and focus are in place before any key is sent.
 * Choose clicks an item of whatever menu is shown and then makes the demonstration window active
 * again. RecordForm finds the one-record form among the window's children.
 */
#include "example/DataModule1.h"
#include "example/DemoForm.h"
#include "library/data/NuvTable.h"
#include "library/grid/NuvGrid.h"
#include "library/record/NuvRecordScrollBox.h"
#include "platform/db/Field.h"
#include "platform/ui/Label.h"
#include "tests/example/ExampleProgramTest.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>

using namespace nuv;
using namespace nuv::example;
using namespace nuv::test;

namespace {

// The people grid on the demonstration window's Grid tab, its menu opened
// by hand, switched to the one-record form and back.
struct GridMenuTab : ExampleProgramTest {
    void SetUp() override {
        ExampleProgramTest::SetUp();
        StartOnExistingAlias();
        Form2->Show();
        QApplication::setActiveWindow(Form2);
        QCoreApplication::processEvents();
        Grid()->SetFocus();
        QCoreApplication::processEvents();
    }
    TNuvDbGrid* Grid() { return Form2->NuvDbGrid; }
    QMenu* Shown() { return DBGridPopupMenu()->ShownMenu(); }
    // Clicks every action whose text equals caption, and asserts that each one is enabled first;
    // if no caption matches, nothing is clicked and only events are processed.
    void Choose(const QString& caption) {
        QMenu* menu = Shown();
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == caption) {
                ASSERT_TRUE(action->isEnabled()) << caption.toStdString();
                // The click lands at the centre of the action's own rectangle, as a user's would.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            }
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(Form2);
    }
    TNuvRecordScrollBox* RecordForm() {
        // The first one-record form among the window's children, or nullptr when there is none,
        // which is how the switch back shows.
        const QList<TNuvRecordScrollBox*> forms = Form2->findChildren<TNuvRecordScrollBox*>();
        return forms.isEmpty() ? nullptr : forms.first();
    }
};

TEST_F(GridMenuTab, ThePeopleGridSwitchesToItsOneRecordFormAndBack) {
    // The grid uses the shared menu, so Shown reads the menu that this grid opens.
    ASSERT_EQ(Grid()->PopupMenu(), DBGridPopupMenu());
    // Shift+F10 opens the context menu from the keyboard, on the focused grid.
    QTest::keyClick(Grid(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_NE(Shown(), nullptr);
    QStringList enabled;
    for (QAction* action : Shown()->actions())
        if (action->isEnabled() && !action->isSeparator()) enabled << action->text();
    // Only the first five enabled items that are not separators are compared, so items after them
    // do not matter.
    EXPECT_EQ(enabled.mid(0, 5), QStringList({"Fields visibility", "Print", "Print record",
                                              "Grid / One record", "Auto size"}));
    Choose("Grid / One record");

    // A guarded pointer, because switching back destroys the form and leaves this pointer null, as
    // checked below.
    QPointer<TNuvRecordScrollBox> box = RecordForm();
    ASSERT_FALSE(box.isNull());
    EXPECT_FALSE(Grid()->isVisible());
    EXPECT_TRUE(box->isVisible());
    TDataSet* people = DM1->TbPeople;
    ASSERT_NE(box->EditorOf(people->FieldByName("Name")), nullptr);

    const QPoint at(2, 2);
    // A mouse context-menu event at (2, 2) in the first entry label, with the matching global
    // point, is sent straight to that label to open the same menu on the one-record form.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->EntryLabel(0)->mapToGlobal(at));
    QApplication::sendEvent(box->EntryLabel(0), &event);
    Choose("Grid / One record");
    EXPECT_TRUE(box.isNull());
    EXPECT_TRUE(Grid()->isVisible());
}

} // namespace
