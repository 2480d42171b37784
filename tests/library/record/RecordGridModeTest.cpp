// A record form standing in for a grid: switching in and out, the focus
// going along, and a record being edited never dropped on the way.
#include "library/grid/NuvDbGrid.h"
#include "library/popup/NuvPopup.h"
#include "platform/dbui/DBText.h"
#include "platform/ui/Edit.h"
#include "platform/ui/InplaceEdit.h"
#include "tests/library/record/RecordFixture.h"

namespace nuv::test {
namespace {

// The fixture's box is replaced by a grid on the form, with Photo hidden and the grid focused. A
// new box is then assigned to that grid.
class RecordGridMode : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        if (HasFatalFailure()) return;
        box->Free();
        box = nullptr;
        grid = new TNuvDbGrid(&form, &form);
        grid->SetBounds(10, 20, 380, 260);
        grid->SetDataSource(&source);
        // With Photo hidden, the box built from the grid has 8 entries instead of 9.
        F("Photo")->SetVisible(false);
        QCoreApplication::processEvents();
        grid->SetFocus();
        box = new TNuvRecordScrollBox(&form);
        box->AssignGrid(grid);
        box->SetPopupMenu(DBFieldControlsPopupMenu());
    }
    void TearDown() override {
        if (box) box->Free();
        box = nullptr;
        RecordFixture::TearDown();
    }
    // The widget that receives keystrokes for a field's editor, used as the QTest target.
    QWidget* Keys(const QString& field) { return EditorOf(field)->KeyTarget(); }

    TNuvDbGrid* grid = nullptr;
};

// Assigning nullptr clears the data source. Reassigning copies the grid's bounds, source, colour,
// font size and read-only state, and adds rsOnlyVisible.
TEST_P(RecordGridMode, AssigningTakesTheGridsPlaceSettingsAndVisibleFieldsOnly) {
    grid->SetReadOnly(true);
    grid->SetColor(0x00F0F0F0);
    grid->Font()->SetSize(11);
    box->AssignGrid(nullptr);
    EXPECT_EQ(box->DataSource(), nullptr);
    box->AssignGrid(grid);
    EXPECT_EQ(box->Grid(), grid);
    EXPECT_EQ(box->BoundsRect(), grid->BoundsRect());
    EXPECT_EQ(box->DataSource(), &source);
    EXPECT_EQ(box->ControlsColor(), 0x00F0F0F0);
    EXPECT_EQ(box->Font()->Size(), 11);
    EXPECT_TRUE(box->ReadOnly());
    EXPECT_TRUE(box->Options().testFlag(rsOnlyVisible));
    // Switched out until toggled: nothing is built yet.
    EXPECT_FALSE(box->LayoutActive());
    EXPECT_EQ(box->EntryCount(), 0);
    // The grid was made read-only, so Name comes out as a TDBText; hidden Photo has no entry.
    box->ToggleGridMode();
    EXPECT_EQ(EntryIndex("Photo"), -1);
    EXPECT_TRUE(qobject_cast<TDBText*>(EditorOf("Name")));
}

TEST_P(RecordGridMode, TogglingSwapsTheGridAndTheBoxAndTheFocusGoesAlong) {
    ASSERT_TRUE(grid->Focused());
    GoToRecord(2);
    box->ToggleGridMode();
    EXPECT_TRUE(box->LayoutActive());
    EXPECT_FALSE(grid->isVisible());
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->Parent(), static_cast<TControl*>(&form));
    EXPECT_EQ(box->BoundsRect(), grid->BoundsRect());
    // Nine fields less the hidden Photo.
    EXPECT_EQ(box->EntryCount(), 8);
    // The focus goes along only because the grid held it; the case below shows nothing is taken
    // otherwise.
    EXPECT_TRUE(box->EntryEditor(0)->Focused());
    EXPECT_EQ(qobject_cast<TNuvDBEdit*>(EditorOf("Name"))->Text(), "Anna");
    box->ToggleGridMode();
    EXPECT_FALSE(box->LayoutActive());
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(grid->isVisible());
    EXPECT_TRUE(grid->Focused());
    // Switching back keeps the record that was current, Anna's.
    EXPECT_EQ(F("Id")->AsInteger(), 2);
    // Without the focus, none is taken.
    auto* outside = new TEdit(&form, &form);
    outside->SetFocus();
    box->ToggleGridMode();
    EXPECT_TRUE(outside->Focused());
    box->ToggleGridMode();
    EXPECT_TRUE(outside->Focused());
}

TEST_P(RecordGridMode, AnEditGoesAlongBothWaysStillInEditState) {
    box->ToggleGridMode();
    auto* name = qobject_cast<TNuvDBEdit*>(EditorOf("Name"));
    name->SetFocus();
    name->SelectAll();
    QTest::keyClicks(Keys("Name"), "Carlo");
    ASSERT_EQ(rec->State(), dsEdit);
    box->ToggleGridMode();
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(rec->State(), dsEdit);
    EXPECT_EQ(F("Name")->AsString(), "Carlo");
    // Typed into the grid's editor, and switched before leaving the cell.
    grid->SetSelectedField(F("Name"));
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->InplaceEditor() && grid->InplaceEditor()->isVisible());
    QTest::keyClick(grid->InplaceEditor()->KeyTarget(), Qt::Key_End);
    QTest::keyClicks(grid->InplaceEditor()->KeyTarget(), "s");
    box->ToggleGridMode();
    EXPECT_TRUE(box->LayoutActive());
    EXPECT_EQ(rec->State(), dsEdit);
    EXPECT_EQ(F("Name")->AsString(), "Carlos");
    EXPECT_EQ(qobject_cast<TNuvDBEdit*>(EditorOf("Name"))->Text(), "Carlos");
    // Neither toggle posted, so the edit is still pending until this Post.
    rec->Post();
    EXPECT_EQ(rec->State(), dsBrowse);
}

// 2001-02-30 is not a date: the toggle must show exactly one message, keep the box in place and
// leave the typed text.
TEST_P(RecordGridMode, ARefusedEditIsShownAndTheModeStays) {
    box->ToggleGridMode();
    auto* born = qobject_cast<TNuvDBEdit*>(EditorOf("Born"));
    born->SetFocus();
    born->SelectAll();
    QTest::keyClicks(born->KeyTarget(), "2001-02-30");
    ASSERT_EQ(rec->State(), dsEdit);
    dialogs->ExpectMessage();
    box->ToggleGridMode();
    EXPECT_TRUE(dialogs->AllAnswered());
    EXPECT_TRUE(box->LayoutActive());
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(grid->isVisible());
    EXPECT_EQ(rec->State(), dsEdit);
    EXPECT_EQ(born->Text(), "2001-02-30");
    // Put right, the switch goes through.
    born->SelectAll();
    QTest::keyClicks(born->KeyTarget(), "2001-02-28");
    // Once the text is valid the switch goes through, and the record is still in edit, not posted.
    box->ToggleGridMode();
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(F("Born")->AsDateTime().date(), QDate(2001, 2, 28));
    EXPECT_EQ(rec->State(), dsEdit);
}

// Freeing the grid clears the box's grid, data source and entries; later toggles then change
// nothing.
TEST_P(RecordGridMode, AFreedGridIsLetGo) {
    box->ToggleGridMode();
    grid->Free();
    grid = nullptr;
    EXPECT_EQ(box->Grid(), nullptr);
    EXPECT_EQ(box->DataSource(), nullptr);
    EXPECT_EQ(box->EntryCount(), 0);
    box->ToggleGridMode(); // switched out, with no grid to show
    EXPECT_FALSE(box->LayoutActive());
    box->ToggleGridMode(); // no grid: nothing happens
    EXPECT_FALSE(box->LayoutActive());
}

NUV_INSTANTIATE_ENGINE_SUITE(RecordGridMode);

} // namespace
} // namespace nuv::test
