/*
 * Tests the hooks the library installs. The record form's integer edit hooks make combo boxes for
 * list fields only. The field defaults hook widens stored list fields after calling the routine
 * that was installed before it. Each test runs between InitializeNuvLibrary and
 * FinalizeNuvLibrary.
 */
#include "ListFixture.h"
#include "library/core/NuvOther.h"
#include "library/popup/NuvPopup.h"
#include "platform/db/NumericFields.h"
#include "platform/ui/ComboBox.h"

using namespace nuv;
using namespace nuv::test;

namespace {

struct NuvList : ::testing::Test {
    void SetUp() override { InitializeNuvLibrary(); }
    void TearDown() override { FinalizeNuvLibrary(); }
};

} // namespace

TEST_F(NuvList, TheRecordFormMakesComboBoxesForListFieldsOnly) {
    // After initialisation the three hooks must be named as assigned.
    const QStringList assigned = AssignedNuvOtherHooks();
    for (const char* name : {"PlainIntegerEditHook", "DBIntegerEditHook", "FieldDefaultsHook"})
        EXPECT_TRUE(assigned.contains(name)) << name;
    TNuvListField list;
    TIntegerField integer;
    TComponent owner;

    std::unique_ptr<TControl> plain(PlainIntegerEditHook(&owner, &list));
    ASSERT_NE(plain, nullptr);
    // The plain hook gives exactly a TComboBox, not a subclass.
    EXPECT_EQ(plain->metaObject(), &TComboBox::staticMetaObject);
    EXPECT_EQ(plain->Owner(), &owner);

    std::unique_ptr<TControl> bound(DBIntegerEditHook(&owner, &list));
    ASSERT_NE(qobject_cast<TNuvDBCombo*>(bound.get()), nullptr);
    EXPECT_EQ(bound->Owner(), &owner);
    // The data-aware combo shares the popup menu of the other field controls.
    EXPECT_EQ(bound->PopupMenu(), DBFieldControlsPopupMenu());

    // A plain TIntegerField gets no control, so the hooks return nullptr.
    EXPECT_EQ(PlainIntegerEditHook(&owner, &integer), nullptr);
    EXPECT_EQ(DBIntegerEditHook(&owner, &integer), nullptr);
    // Only the two controls made for the list field are owned. The integer field's calls add
    // nothing.
    EXPECT_EQ(owner.ComponentCount(), 2);
}

TEST_F(NuvList, FieldDefaultsWidenStoredListFieldsAfterThePreviousRoutine) {
    // A routine of another unit, chained in before this one.
    InitializeNuvOther();
    QStringList calls;
    FieldDefaultsHook = [&calls](TField* field, qint32 a, qint32 b) {
        calls << QString("%1 %2 %3 width %4")
                     .arg(field->FieldName())
                     .arg(a)
                     .arg(b)
                     .arg(field->DisplayWidth());
    };
    InitializeNuvList();

    auto listField = [](const QString& name, QStringList lines, TFieldKind kind = fkData) {
        auto* field = new TNuvListField;
        field->SetFieldName(name);
        field->SetFieldKind(kind);
        TStringList values;
        for (const QString& line : lines)
            values.Add(line);
        field->SetValues(&values);
        return std::unique_ptr<TNuvListField>(field);
    };
    const struct {
        std::unique_ptr<TField> field;
        int width;
    } cases[] = {
        {listField("Sex", {"", "Male", "Female"}), 9},
        {listField("Size", {"small", "middle", "large"}), 9},
        {listField("Blank", {"", ""}), 6}, // no text: the small integer's width
        {listField("Calc", {"Male"}, fkCalculated), 6},
        {std::make_unique<TSmallintField>(), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field->FieldName().toStdString());
        calls.clear();
        FieldDefaultsHook(c.field.get(), 7, 8);
        // The previous routine is called first, with the arguments unchanged, and still sees the
        // width 6 it had before widening.
        EXPECT_EQ(calls, QStringList{QString("%1 7 8 width 6").arg(c.field->FieldName())});
        // Lines whose longest text has six characters give 9. A calculated field and a plain small
        // integer keep 6.
        EXPECT_EQ(c.field->DisplayWidth(), c.width);
    }
}
