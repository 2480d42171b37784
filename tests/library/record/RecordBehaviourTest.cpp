// A record form's settings, its focus and keys, and the life of its
// generated controls.
#include "library/popup/NuvPopup.h"
#include "platform/dbui/DBText.h"
#include "platform/ui/Edit.h"
#include "tests/library/record/RecordFixture.h"

#include <QLineEdit>

namespace nuv::test {
namespace {

using RecordBehaviour = RecordFixture;

QWidget* KeysOf(TControl* control) {
    // Key events are sent to the widget that KeyTarget returns rather than to the control itself.
    return control->KeyTarget();
}

TEST_P(RecordBehaviour, FieldListChoosesAndOrdersTheFieldsAndAnUnknownNameRaises) {
    F("Born")->SetTag(8);
    // Names are trimmed and matched regardless of case ("name" finds Name), and the list's order
    // is kept.
    box->SetFieldList(" Born ; name;Id");
    Bind();
    // Named fields are shown whatever the field rule says.
    EXPECT_EQ(EntryNames(), QStringList({"Born", "Name", "Id"}));
    try {
        box->SetFieldList("Name;Nobody");
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("Nobody")) << e.Message().toStdString();
    }
    // A failed list leaves the box empty, with no entries and no child controls.
    EXPECT_EQ(box->EntryCount(), 0);
    EXPECT_TRUE(box->ChildControls().isEmpty());
    box->SetFieldList("");
    // An empty list goes back to the field rule, which now leaves out Born with its Tag 8: 8
    // entries instead of the 9 that a fresh Bind shows.
    EXPECT_EQ(box->EntryCount(), 8);
}

TEST_P(RecordBehaviour, ControlsColorPaintsEveryEditorUnlessZero) {
    box->SetFieldList("Id;Name");
    Bind();
    EXPECT_EQ(box->ControlsColor(), clWindow);
    EXPECT_EQ(EditorOf("Name")->Color(), clWindow);
    // The new colour reaches the editors only when the box lays them out again.
    box->SetControlsColor(0x00E0FFFF);
    EXPECT_EQ(EditorOf("Name")->Color(), clWindow); // at the next layout
    box->Relayout(false);
    EXPECT_EQ(EditorOf("Name")->Color(), 0x00E0FFFF);
    EXPECT_EQ(EditorOf("Id")->Color(), 0x00E0FFFF);
    EditorOf("Name")->SetColor(clRed);
    // Zero leaves the editors' own colours alone, so Name keeps clRed after the next layout.
    box->SetControlsColor(0);
    box->Relayout(false);
    EXPECT_EQ(EditorOf("Name")->Color(), clRed);
}

TEST_P(RecordBehaviour, ReadOnlyTakesEffectAtTheNextLayoutAndIsNotEdited) {
    box->SetFieldList("Name");
    Bind();
    box->SetReadOnly(true);
    EXPECT_TRUE(qobject_cast<TNuvDBEdit*>(EditorOf("Name")));
    // Only at the layout are the editors swapped: Name becomes a TDBText.
    box->Relayout(true);
    auto* text = qobject_cast<TDBText*>(EditorOf("Name"));
    ASSERT_TRUE(text);
    QTest::mouseClick(text, Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), "x");
    // Clicking and typing into the read-only text starts no edit.
    EXPECT_EQ(rec->State(), dsBrowse);
}

TEST_P(RecordBehaviour, ALayoutStartsTheFocusAtTheFirstEditorButAResizeKeepsIt) {
    box->SetFieldList("Id;Name;Born");
    Bind();
    TControl* name = EditorOf("Name");
    name->SetFocus();
    // A resize keeps both the editor objects and the focus.
    box->SetWidth(300);
    QCoreApplication::processEvents();
    EXPECT_EQ(EditorOf("Name"), name);
    EXPECT_TRUE(name->Focused());
    // Relayout(false) keeps the same editors but moves the focus to the first one, Id.
    box->Relayout(false);
    EXPECT_EQ(EditorOf("Name"), name);
    EXPECT_TRUE(EditorOf("Id")->Focused());
    EditorOf("Born")->SetFocus();
    box->Relayout(true);
    EXPECT_TRUE(EditorOf("Id")->Focused());
    // Without the focus in the box, the focus stays where it is.
    auto* outside = new TEdit(&form, &form);
    outside->SetBounds(0, 305, 100, 20);
    outside->SetFocus();
    box->Relayout(true);
    EXPECT_TRUE(outside->Focused());
}

TEST_P(RecordBehaviour, EnterMovesToTheNextEditorUnlessKeyEnterToTabIsOff) {
    box->SetFieldList("Name;Born;Lang");
    Bind();
    auto* name = qobject_cast<TNuvDBEdit*>(EditorOf("Name"));
    // Generated editors start with KeyEnterToTab on.
    ASSERT_TRUE(name && name->KeyEnterToTab());
    name->SetFocus();
    QTest::keyClicks(KeysOf(name), "Carla");
    QTest::keyClick(KeysOf(name), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(EditorOf("Born")->Focused());
    // Leaving wrote the text into the record.
    EXPECT_EQ(F("Name")->AsString(), "Carla");
    auto* born = qobject_cast<TNuvDBEdit*>(EditorOf("Born"));
    // With it off, Return leaves the focus where it is.
    born->SetKeyEnterToTab(false);
    QTest::keyClick(KeysOf(born), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(born->Focused());
    // Escape brings the field back, as in the platform's edit.
    name->SetFocus();
    QTest::keyClicks(KeysOf(name), "xyz");
    QTest::keyClick(KeysOf(name), Qt::Key_Escape);
    EXPECT_EQ(name->Text(), "Carla");
}

TEST_P(RecordBehaviour, ALoadedDBEditTakesTheSharedMenuUnlessDesignedOrGivenOne) {
    TPopupMenu own;
    struct Case {
        bool designing;
        TPopupMenu* before;
        TPopupMenu* after;
    };
    // Loaded at run time without a menu, the editor takes the shared menu; while designing it
    // takes none; a menu given before loading is kept.
    for (const Case& c : {Case{false, nullptr, DBFieldControlsPopupMenu()},
                          Case{true, nullptr, nullptr}, Case{false, &own, &own}}) {
        TNuvDBEdit edit;
        edit.SetDesigning(c.designing);
        edit.SetPopupMenu(c.before);
        edit.BeginLoading();
        edit.EndLoading();
        EXPECT_EQ(edit.PopupMenu(), c.after) << c.designing;
    }
}

TEST_P(RecordBehaviour, ARefusedTextIsReportedAndTheEditorKeepsTheFocus) {
    box->SetFieldList("Born;Name");
    Bind();
    auto* born = qobject_cast<TNuvDBEdit*>(EditorOf("Born"));
    born->SetFocus();
    born->SelectAll();
    // February 30 is no date: the refusal is reported, the text stays for correction and the field
    // keeps its earlier value.
    QTest::keyClicks(KeysOf(born), "2001-02-30");
    dialogs->ExpectMessage();
    QTest::keyClick(KeysOf(born), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(born->Focused());
    EXPECT_EQ(born->Text(), "2001-02-30");
    EXPECT_EQ(F("Born")->AsDateTime().date(), QDate(2001, 2, 3));
}

TEST_P(RecordBehaviour, GeneratedControlsComeAndGoWithTheDataSetAndItsSource) {
    Bind();
    EXPECT_EQ(box->EntryCount(), 9);
    for (int i = 0; i < box->EntryCount(); ++i) {
        // Every generated editor and label has the box as its parent.
        EXPECT_EQ(box->EntryEditor(i)->Parent(), static_cast<TControl*>(box));
        EXPECT_EQ(box->EntryLabel(i)->Parent(), static_cast<TControl*>(box));
    }
    // Closing the dataset frees all entries, and opening it builds them again.
    rec->Close();
    EXPECT_EQ(box->EntryCount(), 0);
    EXPECT_TRUE(box->ChildControls().isEmpty());
    rec->Open();
    EXPECT_EQ(box->EntryCount(), 9);
    // An editor freed from outside leaves the lists; the next layout builds anew.
    TControl* name = EditorOf("Name");
    // An editor freed from outside drops out of the entries, and the next Relayout builds all 9
    // again.
    name->Free();
    EXPECT_LT(box->EntryCount(), 9);
    box->Relayout(false);
    EXPECT_EQ(box->EntryCount(), 9);
    EXPECT_NE(EditorOf("Name"), nullptr);
    // A freed data source is let go.
    auto* own = new TDataSource(&form);
    own->SetDataSet(rec.get());
    box->SetDataSource(own);
    EXPECT_EQ(box->EntryCount(), 9);
    // Freeing the data source clears the box's reference and its entries.
    own->Free();
    EXPECT_EQ(box->DataSource(), nullptr);
    EXPECT_EQ(box->EntryCount(), 0);
}

TEST_P(RecordBehaviour, GeneratedControlsAreNotStreamedWithTheForm) {
    // An edit with no owner, parented to the box, is the only child that GetChildren reports for
    // the form; the generated editors and labels are left out.
    auto* own = new TEdit(&form, nullptr);
    own->SetParent(box);
    Bind();
    QList<TComponentCore*> children;
    box->GetChildren([&](TComponentCore* c) { children << c; }, &form);
    EXPECT_EQ(children, QList<TComponentCore*>{own});
}

NUV_INSTANTIATE_ENGINE_SUITE(RecordBehaviour);

} // namespace
} // namespace nuv::test
