/*
 * Tests the data-aware text label and memo, and checks that the data controls publish their
 * binding properties. Each test builds a DBForm whose table holds the records P1 to P3 and whose
 * Info field starts as "first line". It binds a control to a field with Bound, or places it
 * unbound with Place, then moves, edits, cancels or closes the table and checks what the control
 * shows or what the field holds.
 */
#include "DBFormFixture.h"
#include "platform/core/PropertyAccess.h"
#include "platform/dbui/DBComboBox.h"
#include "platform/dbui/DBEdit.h"
#include "platform/dbui/DBImage.h"
#include "platform/dbui/DBMemo.h"
#include "platform/dbui/DBNavigator.h"
#include "platform/dbui/DBText.h"
#include "platform/ui/Edit.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

TEST(DBText, FollowsRecordMovesAndChangesAndNeverEdits) {
    DBForm f;
    auto* text = f.Bound<TDBText>("Name");
    // The label takes no focus, so it can never start an edit.
    EXPECT_FALSE(text->CanFocus());
    EXPECT_EQ(text->Caption(), "P1");
    f.table.Next();
    EXPECT_EQ(text->Caption(), "P2");
    f.table.Edit();
    // A field set in edit state shows at once, before Post. The DisplayText check proves that "&"
    // is kept as a literal character.
    f.Field("Name")->SetAsString("R&D");
    EXPECT_EQ(text->Caption(), "R&D");
    EXPECT_EQ(text->DisplayText(), "R&D"); // no accelerator
    // Cancel restores the stored value, and the label follows it back to "P2".
    f.table.Cancel();
    EXPECT_EQ(text->Caption(), "P2");
    f.table.Last();
    EXPECT_EQ(text->Caption(), "P3");
    // A closed table leaves the label empty rather than holding the last value.
    f.table.Close();
    EXPECT_EQ(text->Caption(), "");
}

TEST(DBControls, PublishDataSourceDataFieldAndReadOnlyAndForgetAFreedSource) {
    DBForm f;
    auto* source = new TDataSource;
    source->SetDataSet(&f.table);
    QList<QObject*> controls = {f.Place<TDBEdit>({}),     f.Place<TDBText>({}),
                                f.Place<TDBMemo>({}),     f.Place<TDBImage>({}),
                                f.Place<TDBComboBox>({}), f.Place<TDBNavigator>({})};
    for (QObject* control : controls) {
        SCOPED_TRACE(control->metaObject()->className());
        SetObjectProp(control, "DataSource", source);
        EXPECT_EQ(GetObjectProp(control, "DataSource"), source);
        // bound is read from each control rather than fixed, so a control without a published
        // DataField skips both the DataField and the ReadOnly checks.
        const bool bound = IsPublishedProp(control, "DataField");
        if (bound) {
            SetPropValue(control, "DataField", "Name");
            EXPECT_EQ(GetStrProp(control, "DataField"), "Name");
        }
        // ReadOnly is expected exactly on the bound controls other than the label; for a TDBText
        // its absence is asserted.
        const bool editing = !qobject_cast<TDBText*>(control) && bound;
        EXPECT_EQ(IsPublishedProp(control, "ReadOnly"), editing);
        if (editing) {
            SetPropValue(control, "ReadOnly", true);
            EXPECT_TRUE(GetBoolProp(control, "ReadOnly"));
        }
    }
    // Freeing the source must clear every control's DataSource, so none keeps pointing at the
    // freed object.
    source->Free();
    for (QObject* control : controls)
        EXPECT_EQ(GetObjectProp(control, "DataSource"), nullptr)
            << control->metaObject()->className();
}

TEST(DBMemo, WritesItsTextOnLeavingAndLoadsOnDemandWithoutAutoDisplay) {
    DBForm f;
    auto* memo = f.Bound<TDBMemo>("Info", {10, 10, 200, 80});
    auto* other = f.Place<TEdit>({10, 100, 120, 24});
    // Keys are sent to the inner widget, the one that takes the typing.
    QWidget* keys = memo->InnerWidget();
    EXPECT_EQ(memo->Text(), "first line");
    memo->SetFocus();
    // Ctrl+End moves to the end of the text, so Return starts a new line after "first line".
    QTest::keyClick(keys, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_Return);
    QTest::keyClicks(keys, "second");
    // Typing puts the table into edit state, but the field keeps its old text until the memo is
    // left.
    EXPECT_EQ(f.table.State(), dsEdit);
    EXPECT_EQ(f.Field("Info")->AsString(), "first line");
    // Tab moves the focus to the other edit, and leaving writes the text, with a CR LF line break.
    QTest::keyClick(keys, Qt::Key_Tab);
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(f.Field("Info")->AsString(), "first line\r\nsecond");
    f.table.Post();

    // With AutoDisplay off, moving away and back does not load the memo; it shows the field name
    // in brackets instead.
    memo->SetAutoDisplay(false);
    f.table.Next();
    f.table.Prior();
    EXPECT_FALSE(memo->MemoLoaded());
    EXPECT_EQ(memo->Text(), "(Info)");
    memo->SetFocus();
    QTest::keyClicks(keys, "x"); // refused until loaded
    EXPECT_EQ(f.table.State(), dsBrowse);
    QTest::keyClick(keys, Qt::Key_Return); // loads
    EXPECT_EQ(memo->Text(), "first line\r\nsecond");
    QTest::keyClick(keys, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(keys, "x");
    // Escape after typing "x" at the start brings the field's text back, so the pending change is
    // dropped.
    QTest::keyClick(keys, Qt::Key_Escape);
    EXPECT_EQ(memo->Text(), "first line\r\nsecond");
}
