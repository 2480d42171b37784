// The editor a record form makes for each kind of field: the defaults, and
// every hook of NuvOther, asked with the right owner and field.
#include "library/list/NuvDBCombo.h"
#include "library/list/NuvList.h"
#include "library/popup/NuvPopup.h"
#include "platform/core/PropertyAccess.h"
#include "platform/dbui/DBImage.h"
#include "platform/dbui/DBLookupComboBox.h"
#include "platform/dbui/DBMemo.h"
#include "platform/dbui/DBText.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Panels.h"
#include "tests/library/record/RecordFixture.h"

#include <QStyle>

namespace nuv::test {
namespace {

using RecordEditors = RecordFixture;

// The lookup unit's editors are left out, so the defaults show; the list
// unit's stay, as they decline every field but list fields.
void ClearLookupHooks() {
    // With these hooks null nothing is asked for text or lookup fields, so the box falls back to
    // its own choice of editor for them.
    DBTextHook = nullptr;
    DBLookupControlHook = nullptr;
    PlainLookupControlHook = nullptr;
}

// For each field, both with the box editable and with it read-only, this checks the editor's
// class, owner, data binding, popup menu, ReadOnly flag and the label's focus control.
TEST_P(RecordEditors, EachFieldKindGetsItsDefaultControlAndMenu) {
    ClearLookupHooks();
    // editable and readOnly are the classes expected in each pass; menu is checked only for
    // editors that are not a TDBText, so Initial's nullptr is never compared.
    struct Case {
        const char* field;
        const QMetaObject* editable;
        const QMetaObject* readOnly;
        TPopupMenu* menu;
    };
    // One case per field of the fixture, the calculated and lookup fields included; the count
    // check below needs exactly as many entries, so a field added to the fixture needs a case
    // here.
    const Case cases[] = {
        {"Id", &TNuvDBEdit::staticMetaObject, &TDBText::staticMetaObject,
         DBFieldControlsPopupMenu()},
        {"Name", &TNuvDBEdit::staticMetaObject, &TDBText::staticMetaObject,
         DBFieldControlsPopupMenu()},
        {"Born", &TNuvDBEdit::staticMetaObject, &TDBText::staticMetaObject,
         DBFieldControlsPopupMenu()},
        {"Notes", &TDBMemo::staticMetaObject, &TDBMemo::staticMetaObject, DBMemoPopupMenu()},
        {"Photo", &TDBImage::staticMetaObject, &TDBImage::staticMetaObject, DBImagePopupMenu()},
        {"Sex", &TNuvDBCombo::staticMetaObject, &TDBText::staticMetaObject,
         DBFieldControlsPopupMenu()},
        {"Lang", &TNuvDBEdit::staticMetaObject, &TDBText::staticMetaObject,
         DBFieldControlsPopupMenu()},
        {"Initial", &TDBText::staticMetaObject, &TDBText::staticMetaObject, nullptr},
        // A lookup turns into a text only when its own field or dataset is read-only.
        {"LangName", &TDBLookupComboBox::staticMetaObject, &TDBLookupComboBox::staticMetaObject,
         DBFieldControlsPopupMenu()},
    };
    Bind();
    for (bool readOnly : {false, true}) {
        // Box read-only turns most editors into a TDBText, but Notes, Photo and LangName keep
        // their class, as the table shows.
        box->SetReadOnly(readOnly);
        // The forced relayout makes the editors match the new ReadOnly before any is looked up.
        box->Relayout(true);
        ASSERT_EQ(box->EntryCount(), int(std::size(cases)));
        for (const Case& c : cases) {
            // Failures read as the field name, with " read-only" added in the second pass, e.g.
            // "Sex read-only".
            SCOPED_TRACE(std::string(c.field) + (readOnly ? " read-only" : ""));
            TControl* editor = EditorOf(c.field);
            ASSERT_NE(editor, nullptr);
            EXPECT_STREQ(editor->metaObject()->className(),
                         (readOnly ? c.readOnly : c.editable)->className());
            // Data-aware editors belong to the form; in plain mode the box owns them instead.
            EXPECT_EQ(editor->Owner(), static_cast<TComponentCore*>(&form));
            EXPECT_EQ(GetObjectProp(editor, "DataSource"), &source);
            EXPECT_EQ(GetStrProp(editor, "DataField"), F(c.field)->FieldName());
            // A TDBText's menu is not compared; in the read-only pass this skips most rows, and
            // Initial in both.
            if (!qobject_cast<TDBText*>(editor)) {
                EXPECT_EQ(editor->PopupMenu(), c.menu);
            }
            // An editor that does not publish ReadOnly is not checked for it.
            if (IsPublishedProp(editor, "ReadOnly")) {
                EXPECT_EQ(GetBoolProp(editor, "ReadOnly"), readOnly);
            }
            // A label focuses its editor, unless the editor is itself a TLabel; then FocusControl
            // must be null.
            EXPECT_EQ(LabelOf(c.field)->FocusControl(),
                      qobject_cast<TLabel*>(editor) ? nullptr : editor);
        }
    }
    // After the loop the box is still read-only, and Notes is a TDBMemo in that pass too.
    auto* memo = qobject_cast<TDBMemo*>(EditorOf("Notes"));
    EXPECT_EQ(memo->ScrollBars(), ssVertical);
    // What the editors show is the record's.
    EXPECT_EQ(qobject_cast<TDBText*>(EditorOf("Name"))->Caption(), "Carl");
    EXPECT_EQ(qobject_cast<TDBText*>(EditorOf("Initial"))->Caption(), "C");
}

// An editor is DisplayWidth + 2 digit widths wide, and date and combo editors add a scroll bar's
// width: Name 10 gives 12w, Born 10 gives 12w + bar, Sex 4 gives 6w + bar, LangName 12 gives 14w +
// bar.
TEST_P(RecordEditors, WidthsFollowDisplayWidthsPlusAScrollBarForDatesAndCombos) {
    ClearLookupHooks();
    F("Name")->SetDisplayWidth(10);
    F("Born")->SetDisplayWidth(10);
    F("Sex")->SetDisplayWidth(4);
    F("LangName")->SetDisplayWidth(12);
    Bind();
    // w is the advance of the digit '0' in the box's font.
    const int w = QFontMetrics(box->Font()->ToQFont()).horizontalAdvance('0');
    const int bar = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_EQ(EditorOf("Name")->Width(), w * 12);
    EXPECT_EQ(EditorOf("Born")->Width(), w * 12 + bar);
    EXPECT_EQ(EditorOf("Sex")->Width(), w * 6 + bar);
    EXPECT_EQ(EditorOf("LangName")->Width(), w * 14 + bar);
}

// Unlike a read-only box, a read-only dataset also turns the lookup LangName into a TDBText.
TEST_P(RecordEditors, AReadOnlyDataSetGivesDBTextsAndAReadOnlyMemoInButtonFace) {
    ClearLookupHooks();
    // The dataset is closed, made read-only and reopened before Bind, so the box only ever sees it
    // read-only.
    rec->Close();
    rec->SetReadOnly(true);
    rec->Open();
    Bind();
    EXPECT_TRUE(qobject_cast<TDBText*>(EditorOf("Name")));
    EXPECT_TRUE(qobject_cast<TDBText*>(EditorOf("LangName")));
    auto* memo = qobject_cast<TDBMemo*>(EditorOf("Notes"));
    ASSERT_TRUE(memo);
    EXPECT_TRUE(memo->ReadOnly());
    auto* image = qobject_cast<TDBImage*>(EditorOf("Photo"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->ReadOnly());
    // Even with a controls colour of 0 asked for, the read-only memo is painted in clBtnFace.
    box->SetControlsColor(0);
    box->Relayout(true);
    EXPECT_EQ(EditorOf("Notes")->Color(), clBtnFace);
}

// Every hook, the field it is asked for and whether the form is plain.
struct HookCase {
    const char* hook;
    // Points at the global hook, so each case can install its own lambda and reset it afterwards.
    TControlHook* variable;
    const char* field;
    // true selects rsOneColumn; false selects the default options.
    bool plain;
    bool readOnly;      // the box's ReadOnly
    bool fieldReadOnly; // the field's ReadOnly
};

// SetUp also clears the two integer-edit hooks, so neither answers before the hook under test.
class RecordHooks : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        if (HasFatalFailure()) return;
        ClearLookupHooks();
        PlainIntegerEditHook = nullptr;
        DBIntegerEditHook = nullptr;
    }
};

// Each case installs a hook that records every call and answers with a TPanel for its own field.
// It must be asked once, for that field, with the form as owner when data-aware and the box when
// plain. The four DBTextHook cases cover a calculated field, a read-only box and two read-only
// fields.
TEST_P(RecordHooks, EveryHookIsAskedForItsFieldsAndItsControlIsUsed) {
    const HookCase cases[] = {
        {"DBTextHook", &DBTextHook, "Initial", false, false, false},
        {"DBTextHook", &DBTextHook, "Name", false, true, false},
        {"DBTextHook", &DBTextHook, "Name", false, false, true},
        {"DBTextHook", &DBTextHook, "LangName", false, false, true},
        {"DBEditHook", &DBEditHook, "Name", false, false, false},
        {"DBDateTimeEditHook", &DBDateTimeEditHook, "Born", false, false, false},
        {"DBIntegerEditHook", &DBIntegerEditHook, "Id", false, false, false},
        {"DBMemoHook", &DBMemoHook, "Notes", false, false, false},
        {"DBImageHook", &DBImageHook, "Photo", false, false, false},
        {"DBLookupControlHook", &DBLookupControlHook, "LangName", false, false, false},
        {"PlainCalcControlHook", &PlainCalcControlHook, "Initial", true, false, false},
        {"PlainEditHook", &PlainEditHook, "Name", true, false, false},
        {"PlainDateTimeEditHook", &PlainDateTimeEditHook, "Born", true, false, false},
        {"PlainIntegerEditHook", &PlainIntegerEditHook, "Id", true, false, false},
        {"PlainMemoEditHook", &PlainMemoEditHook, "Notes", true, false, false},
        {"PlainLookupControlHook", &PlainLookupControlHook, "LangName", true, false, false},
    };
    Bind();
    for (const HookCase& c : cases) {
        SCOPED_TRACE(std::string(c.hook) + " " + c.field);
        QList<TField*> asked;
        TComponentCore* askedOwner = nullptr;
        *c.variable = [&](TComponentCore* owner, TField* field) -> TControl* {
            asked << field;
            askedOwner = owner;
            if (field != F(c.field)) return nullptr;
            return new TPanel(owner);
        };
        box->SetReadOnly(c.readOnly);
        F(c.field)->SetReadOnly(c.fieldReadOnly);
        // A field list of just this field leaves one entry, so the hook is asked exactly once.
        box->SetFieldList(c.field);
        box->SetOptions(c.plain ? TNuvRecordScrollBoxOptions(rsOneColumn)
                                : DefaultRecordScrollBoxOptions);
        // Calls made while the field list and options were being set are not counted.
        asked.clear();
        box->Relayout(true);
        EXPECT_EQ(asked, QList<TField*>{F(c.field)});
        EXPECT_EQ(askedOwner, c.plain ? static_cast<TComponentCore*>(box)
                                      : static_cast<TComponentCore*>(&form));
        ASSERT_EQ(box->EntryCount(), 1);
        EXPECT_TRUE(qobject_cast<TPanel*>(box->EntryEditor(0)));
        // A control from a hook still gets a label with the field's display name.
        EXPECT_EQ(box->EntryLabel(0)->Caption(), F(c.field)->DisplayName());
        // A hook that declines leaves the default.
        asked.clear();
        *c.variable = [&](TComponentCore*, TField* field) -> TControl* {
            asked << field;
            return nullptr;
        };
        box->Relayout(true);
        EXPECT_EQ(asked.size(), 1);
        EXPECT_FALSE(qobject_cast<TPanel*>(box->EntryEditor(0)));
        *c.variable = nullptr;
        F(c.field)->SetReadOnly(false);
    }
}

// In plain mode the editors are unbound TEdits owned by the box. Each has a key handler, and each
// is empty though Carl is open. Initial becomes a label, and LangName becomes an unbound lookup
// combo that lists the Lang table through a source owned by the box.
TEST_P(RecordHooks, PlainModeMakesUnboundDefaultsWithTheApplicationsEditorKeys) {
    // Id must come out as the default TEdit, so no integer hook may answer.
    PlainIntegerEditHook = nullptr;
    // Set before Bind, so the first layout is already plain.
    box->SetOptions(rsOneColumn);
    Bind();
    for (const char* name : {"Id", "Name", "Born", "Notes", "Photo", "Sex"}) {
        SCOPED_TRACE(name);
        auto* edit = qobject_cast<TEdit*>(EditorOf(name));
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->Owner(), static_cast<TComponentCore*>(box));
        EXPECT_TRUE(edit->OnKeyDown());
        EXPECT_TRUE(edit->Text().isEmpty());
    }
    EXPECT_STREQ(EditorOf("Initial")->metaObject()->className(), "nuv::TLabel");
    auto* combo = qobject_cast<TDBLookupComboBox*>(EditorOf("LangName"));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->DataSource(), nullptr);
    ASSERT_TRUE(combo->ListSource());
    EXPECT_EQ(combo->ListSource()->DataSet(), langs.get());
    EXPECT_EQ(combo->ListSource()->Owner(), static_cast<TComponentCore*>(box));
    EXPECT_EQ(combo->ListField(), "Name");
    EXPECT_EQ(combo->KeyField(), "Id");
    EXPECT_TRUE(combo->OnKeyDown());
    // The list unit's hook gives list fields a bare combo box.
    InitializeNuvList();
    box->Relayout(true);
    EXPECT_TRUE(qobject_cast<TComboBox*>(EditorOf("Sex")));
}

// Each suite runs once per database driver.
NUV_INSTANTIATE_ENGINE_SUITE(RecordEditors);
NUV_INSTANTIATE_ENGINE_SUITE(RecordHooks);

} // namespace
} // namespace nuv::test
