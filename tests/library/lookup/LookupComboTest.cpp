/*
 * Behaviour tests for the lookup combo: its published properties and defaults, and how a bound
 * lookup field overrides the combo's own settings. They cover keys and mouse clicks that open,
 * search, choose or clear, the edit-data callback, and the errors raised when key, list or level
 * fields are missing. Tests drive the fixture's combo on People's LangName through Type and mouse
 * clicks and read the result back from the People dataset. Each test runs on the Memory and the
 * SQLite backend.
 */
#include "LookupComboFixture.h"
#include "library/core/NuvConst.h"
#include "library/core/NuvDB.h"
#include "library/lookup/LookupLevels.h"
#include "platform/core/PropertyAccess.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/WaitFor.h"

using namespace nuv;
using namespace nuv::test;

namespace {

using LookupCombo = LookupComboForm;

// Current value of the Lang field on the People record the dataset is positioned on.
QVariant Lang(TDataSet* people) {
    return people->FieldByName("Lang")->Value();
}

// GetOrdProp and GetStrProp read values by property name, so a renamed property fails here as well
// as a changed default.
TEST_P(LookupCombo, PublishesItsSettingsByNameWithTheirDefaults) {
    auto* fresh = new TNuvDBLookupCombo(nullptr, &form);
    const struct {
        const char* name;
        qint64 value;
    } defaults[] = {
        {"HeadLine", 1},   {"HeadColor", 0x00A6CAF0},   {"HeadLineCount", 1},  {"KeyEnterToTab", 1},
        {"Options", 2645}, {"SearchLimitList", slNone}, {"ListFieldIndex", 0}, {"DropDownRows", 7},
    };
    for (const auto& d : defaults)
        EXPECT_EQ(GetOrdProp(fresh, d.name), d.value) << d.name;
    for (const char* name :
         {"LookupFilterField", "LookupLevelUp", "LookupLevelDown", "LookupFilterKey", "DataField"})
        EXPECT_EQ(GetStrProp(fresh, name), "") << name;
    // These are only checked for existence in the meta-object, not for their values.
    for (const char* name : {"LookupLevels", "OnEditData", "OnDropDown", "OnFilter", "OnSetFont",
                             "OnKeyDown", "SetEditValue"})
        EXPECT_TRUE(fresh->metaObject()->indexOfProperty(name) >= 0) << name;
    EXPECT_EQ(fresh->LookupLevels()->Count(), 0);
    // A head line count below 1 is ignored.
    fresh->SetHeadLineCount(3);
    fresh->SetHeadLineCount(0);
    EXPECT_EQ(fresh->HeadLineCount(), 3);
    delete fresh;
}

// While bound to the lookup field LangName, every Effective value comes from the field even though
// the combo's own settings differ: HeadLine is true and SearchLimitList is slNone. After rebinding
// to the plain field Lang, the combo's own settings apply.
TEST_P(LookupCombo, ABoundLookupFieldDecidesTheSettings) {
    combo->SetOptions(TNuvLookFieldOptions());
    combo->SetHeadLine(false);
    combo->SetSearchLimitList(slUseFilter);
    langName->SetOptions(DefaultLookFieldOptions | foKeyFieldShow);
    langName->SetHeadColor(clYellow);
    EXPECT_EQ(combo->EffectiveOptions(), DefaultLookFieldOptions | foKeyFieldShow);
    EXPECT_TRUE(combo->EffectiveHeadLine());
    EXPECT_EQ(combo->EffectiveHeadColor(), clYellow);
    EXPECT_EQ(combo->EffectiveSearchLimitList(), slNone);
    EXPECT_EQ(combo->EffectiveListFieldIndex(), 1);
    combo->SetDataField("Lang"); // a plain key field: the combo's own settings
    EXPECT_EQ(combo->EffectiveOptions(), TNuvLookFieldOptions());
    EXPECT_FALSE(combo->EffectiveHeadLine());
    EXPECT_EQ(combo->EffectiveSearchLimitList(), slUseFilter);
}

// "e" matches English (key 2) in the Name search column. Enter writes 2 into Lang and leaves
// People in edit state.
TEST_P(LookupCombo, ATypedLetterDropsTheListDownAndEnterChoosesTheMatch) {
    Type("e");
    EXPECT_TRUE(combo->ListVisible());
    EXPECT_EQ(List()->SearchText(), "e");
    EXPECT_EQ(List()->KeyValue().toInt(), 2);
    Type(Qt::Key_Return);
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(Lang(people.get()), 2);
    EXPECT_EQ(people->State(), dsEdit);
}

// The search column starts at 1, so presses alternate 0, 1. The field's ListFieldIndex and
// SearchField follow, while list visibility and Lang stay unchanged. After the loops the index is
// 1, so one more Ctrl+Z searches Id and "3" finds key 3.
TEST_P(LookupCombo, CtrlZCyclesTheSearchColumnAndTheFieldFollows) {
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        if (open) combo->DropDown();
        for (int expected : {0, 1}) {
            Type(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(combo->ListFieldIndex(), expected);
            EXPECT_EQ(langName->ListFieldIndex(), expected);
            EXPECT_EQ(combo->SearchField()->FieldName(), expected ? "Name" : "Id");
            EXPECT_EQ(combo->ListVisible(), open);
            EXPECT_EQ(Lang(people.get()), 1);
        }
    }
    // The list searches in the new column.
    Type(Qt::Key_Z, Qt::ControlModifier);
    Type("3");
    EXPECT_EQ(List()->KeyValue().toInt(), 3);
}

TEST_P(LookupCombo, EnterChoosesAndMovesOnWhileCtrlEnterOnlyChooses) {
    const struct {
        const char* what;
        Qt::KeyboardModifiers modifiers;
        bool enterToTab, movesOn;
    } cases[] = {
        {"Enter", Qt::NoModifier, true, true},
        {"Ctrl+Enter", Qt::ControlModifier, true, false},
        {"Enter without KeyEnterToTab", Qt::NoModifier, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cancel resets Lang to 1 before each pass.
        people->Cancel();
        combo->SetKeyEnterToTab(c.enterToTab);
        combo->SetFocus();
        Type("fr");
        Type(Qt::Key_Return, c.modifiers);
        EXPECT_FALSE(combo->ListVisible());
        EXPECT_EQ(Lang(people.get()), 3);
        EXPECT_FALSE(combo->ImmediateSelect());
        // Moving to the next control may happen after the key event returns, so the test waits up
        // to 300 ms before checking.
        WaitFor([&] { return next->Focused(); }, 300);
        EXPECT_EQ(next->Focused(), c.movesOn);
    }
    // Enter in the closed combo moves on too; Ctrl+Enter opens the list.
    combo->SetKeyEnterToTab(true);
    combo->SetFocus();
    Type(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(combo->ListVisible());
    Type(Qt::Key_Escape);
    Type(Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return next->Focused(); }));
}

// Backspace on the closed combo sets Lang to null and puts People into edit; Cancel restores 1
// before the read-only pass.
TEST_P(LookupCombo, BackspaceClearsTheFieldOfTheClosedCombo) {
    Type(Qt::Key_Backspace);
    EXPECT_TRUE(people->FieldByName("Lang")->IsNull());
    EXPECT_EQ(people->State(), dsEdit);
    EXPECT_TRUE(combo->KeyValue().isNull());
    // A read-only combo keeps it.
    people->Cancel();
    combo->SetReadOnly(true);
    Type(Qt::Key_Backspace);
    EXPECT_EQ(Lang(people.get()), 1);
}

// Down on the closed combo steps Lang from 1 to 2 only with foUpDownInClose and no
// LookupFilterKey. Otherwise Lang stays 1, and the list never opens.
TEST_P(LookupCombo, UpAndDownInTheClosedComboStepOnlyWhenAllowed) {
    const struct {
        const char* what;
        TNuvLookFieldOptions options;
        QString filterKey;
        int after;
    } cases[] = {
        {"default", DefaultLookFieldOptions, "", 2},
        {"without foUpDownInClose", DefaultLookFieldOptions & ~foUpDownInClose, "", 1},
        {"filtered list", DefaultLookFieldOptions, "Id", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        people->Cancel();
        langName->SetOptions(c.options);
        langName->SetLookupFilterKey(c.filterKey);
        Type(Qt::Key_Down);
        EXPECT_EQ(Lang(people.get()), c.after);
        EXPECT_FALSE(combo->ListVisible());
    }
}

// The first click into the text only focuses the combo. A button click opens the list. Down moves
// the list to key 2, but clicking the text closes the list without choosing, so Lang stays 1.
TEST_P(LookupCombo, ClicksFocusOpenAndCloseWithoutChoosing) {
    next->SetFocus();
    const int middle = combo->Height() / 2;
    QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, QPoint(20, middle));
    EXPECT_TRUE(combo->Focused());
    EXPECT_FALSE(combo->ListVisible());
    const QPoint button = combo->ButtonRect().center();
    QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, button);
    EXPECT_TRUE(combo->ListVisible());
    Type(Qt::Key_Down);
    EXPECT_EQ(List()->KeyValue().toInt(), 2);
    QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, QPoint(20, middle));
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(Lang(people.get()), 1);
    // The focused combo opens on a click into its text.
    QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, QPoint(20, middle));
    EXPECT_TRUE(combo->ListVisible());
    // An unfocused combo opens at once on a click on its button.
    Type(Qt::Key_Escape);
    next->SetFocus();
    QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, button);
    EXPECT_TRUE(combo->ListVisible());
}

// Tab closes the open list and moves on either way; only with foAcceptTab does the match French
// (3) replace 1.
TEST_P(LookupCombo, TabClosesTheOpenListAcceptingOnlyWithAcceptTab) {
    for (bool acceptTab : {true, false}) {
        SCOPED_TRACE(acceptTab);
        people->Cancel();
        langName->SetOptions(acceptTab ? DefaultLookFieldOptions
                                       : DefaultLookFieldOptions & ~foAcceptTab);
        combo->SetFocus();
        Type("fr");
        Type(Qt::Key_Tab);
        EXPECT_FALSE(combo->ListVisible());
        EXPECT_EQ(Lang(people.get()), acceptTab ? 3 : 1);
        EXPECT_TRUE(next->Focused());
    }
}

// Records the immediate-select flag as the list's release reaches the combo.
class FlagRecordingCombo : public TNuvDBLookupCombo {
public:
    using TNuvDBLookupCombo::TNuvDBLookupCombo;
    // One entry per ListMouseUp, taken before the base call can close the list.
    QList<bool> flags;

protected:
    void ListMouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
        flags << ImmediateSelect();
        TNuvDBLookupCombo::ListMouseUp(button, shift, x, y);
    }
};

// The fixture's combo is replaced by a recording one bound like the original. The click hits the
// middle of the first data row below the head, which is German, so Lang stays 1. ImmediateSelect
// is true during a Ctrl+click release and false after the list closes.
TEST_P(LookupCombo, ACtrlClickOnARowSetsImmediateSelectBeforeTheListCloses) {
    delete combo;
    auto* recording = new FlagRecordingCombo(nullptr, &form);
    combo = recording;
    combo->SetDataSource(&source);
    combo->SetDataField("LangName");
    combo->SetFocus();
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::NoModifier)}) {
        combo->DropDown();
        const int h = List()->ItemHeight();
        QTest::mouseClick(List(), Qt::LeftButton, modifiers,
                          QPoint(List()->width() / 2, h + h / 2));
        EXPECT_FALSE(combo->ListVisible());
        EXPECT_FALSE(combo->ImmediateSelect());
    }
    EXPECT_EQ(recording->flags, (QList<bool>{true, false}));
    EXPECT_EQ(Lang(people.get()), 1);
}

// Both triggers call OnEditData with the combo as sender, show 2 and the current key Id=1. The
// handler sees People's Tag as 80; afterwards it is 99 again. Returning 3 with ValueReturned set
// replaces Lang, closes the list and keeps the pending Name edit.
TEST_P(LookupCombo, F3AndAltClickCallTheEditFormAndTakeTheChosenKeyOver) {
    const struct {
        const char* what;
        std::function<void()> call;
    } triggers[] = {
        {"F3", [&] { Type(Qt::Key_F3); }},
        {"Alt+click",
         [&] {
             QTest::mouseClick(combo, Qt::LeftButton, Qt::AltModifier,
                               QPoint(20, combo->Height() / 2));
         }},
    };
    for (const auto& t : triggers) {
        SCOPED_TRACE(t.what);
        people->Cancel();
        people->SetTag(99);
        people->Edit();
        people->FieldByName("Name")->SetAsString("Carla");
        QStringList seen;
        combo->SetOnEditData([&](QObject* sender, TTypeShow show, TFieldReturn* r) {
            seen << QString("%1 %2 %3=%4 tag %5")
                        .arg(sender == combo)
                        .arg(show)
                        .arg(r->FieldName, r->Value.toString())
                        .arg(people->Tag());
            r->Value = 3;
            ValueReturned = true;
        });
        t.call();
        EXPECT_EQ(seen, QStringList{"1 2 Id=1 tag 80"});
        EXPECT_EQ(people->Tag(), 99);
        EXPECT_EQ(Lang(people.get()), 3);
        EXPECT_EQ(people->FieldByName("Name")->AsString(), "Carla");
        EXPECT_FALSE(combo->ListVisible());
    }
    // The field's handler comes first; a read-only combo takes nothing over.
    people->Cancel();
    // The field's handler is called even on a read-only combo, but its returned 2 is not taken
    // over and People stays in browse state.
    int fieldCalls = 0;
    langName->SetOnEditData([&](QObject*, TTypeShow, TFieldReturn* r) {
        ++fieldCalls;
        r->Value = 2;
        ValueReturned = true;
    });
    combo->SetReadOnly(true);
    Type(Qt::Key_F3);
    EXPECT_EQ(fieldCalls, 1);
    EXPECT_EQ(Lang(people.get()), 1);
    EXPECT_EQ(people->State(), dsBrowse);
}

// Each case builds a fresh combo named "Levels" with one level item. Activating the list through
// SetListSource raises an error that names the combo and the missing field string. ListActive
// holds only in the case compared with "no error".
TEST_P(LookupCombo, LevelsMustBeCompleteWhenTheListBecomesActive) {
    TDataSource langSource;
    langSource.SetDataSet(langs.get());
    const struct {
        QString key, results;
        bool dataSet;
        QString error;
    } cases[] = {
        {"", "Id;Name", true, "Lookup information for field 'Levels' is incomplete"},
        {"Id", "Id;Name", false, "Lookup information for field 'Levels' is incomplete"},
        {"Nope", "Id;Name", true, "Levels: Field 'Nope' not found"},
        {"Id", "Id;Nope", true, "Levels: Field 'Id;Nope' not found"},
        {"Id", "Id;Name", true, "no error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        auto* levels = new TNuvDBLookupCombo(nullptr, &form);
        levels->SetName("Levels");
        auto* level = static_cast<TNuvLookupLevelItem*>(levels->LookupLevels()->Add());
        level->SetDataSet(c.dataSet ? langs.get() : nullptr);
        level->SetKeyField(c.key);
        level->SetResultFields(c.results);
        levels->SetKeyField("Id");
        levels->SetListField("Name");
        EXPECT_EQ(ErrorOf([&] { levels->SetListSource(&langSource); }), c.error);
        EXPECT_EQ(levels->ListActive(), c.error == "no error");
        delete levels;
    }
}

// The field limits the list by filter. Typing "en" ANDs a Name prefix onto the dataset's filter
// "Id < 3". Closing the list dataset closes the list, restores the original filter unapplied and
// leaves the pending People edit alone. While closed, typing and Down change nothing; after
// reopening, choosing French works again.
TEST_P(LookupCombo, AListDatasetClosingWhileOpenClosesTheListAndKeepsThePendingEdit) {
    langName->SetSearchLimitList(slUseFilter);
    langs->SetFilter("Id < 3");
    people->Edit();
    people->FieldByName("Name")->SetAsString("Carla");
    Type("en");
    ASSERT_TRUE(combo->ListVisible());
    EXPECT_EQ(langs->Filter(), "(Id < 3) and (Name='en*')");
    langs->Close();
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(langs->Filter(), "Id < 3");
    EXPECT_FALSE(langs->Filtered());
    EXPECT_EQ(people->State(), dsEdit);
    EXPECT_EQ(people->FieldByName("Name")->AsString(), "Carla");
    PaintOf(combo);
    Type("e");
    Type(Qt::Key_Down);
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(Lang(people.get()), 1);
    langs->Open();
    Type("fr");
    Type(Qt::Key_Return);
    EXPECT_EQ(Lang(people.get()), 3);
    EXPECT_EQ(people->FieldByName("Name")->AsString(), "Carla");
}

// The same combo runs all cases in order: the first activates it and the later ones deactivate it.
// An inactive combo has no list fields, paints no text and does not open on typing.
TEST_P(LookupCombo, MissingFieldsAreNamedAndLeaveAnEmptyInactiveCombo) {
    TDataSource langSource;
    langSource.SetDataSet(langs.get());
    auto* unbound = new TNuvDBLookupCombo(nullptr, &form);
    unbound->SetName("Plain");
    unbound->SetListSource(&langSource);
    const struct {
        QString key, list, error;
    } cases[] = {
        {"Id", "Name", "no error"},
        {"Nope", "Name", "Plain: Field 'Nope' not found"},
        {"Id", "Name;Nope", "Plain: Field 'Name;Nope' not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        EXPECT_EQ(ErrorOf([&] {
                      unbound->SetKeyField(c.key);
                      unbound->SetListField(c.list);
                  }),
                  c.error);
        const bool active = c.error == "no error";
        EXPECT_EQ(unbound->ListActive(), active);
        if (active) continue;
        EXPECT_TRUE(unbound->ListFields().isEmpty());
        unbound->SetKeyValue(2);
        EXPECT_EQ(TextsOf(PaintOf(unbound)), QStringList{});
        unbound->SetFocus();
        TypeText(unbound, "e");
        EXPECT_FALSE(unbound->ListVisible());
    }
    delete unbound;
}

// With no lookup key fields, opening People fails, and the combo stays inactive: it paints
// nothing, and neither typing nor F3 opens anything.
TEST_P(LookupCombo, AnIncompleteLookupFieldShowsNothing) {
    people->Close();
    langName->SetLookupKeyFields("");
    EXPECT_NE(ErrorOf([&] { people->Open(); }), "no error");
    EXPECT_FALSE(combo->ListActive());
    EXPECT_EQ(TextsOf(PaintOf(combo)), QStringList{});
    Type("e");
    Type(Qt::Key_F3);
    EXPECT_FALSE(combo->ListVisible());
}

} // namespace

// Runs every test of the suite once per backend.
INSTANTIATE_TEST_SUITE_P(Backends, LookupCombo, ::testing::Values(Backend::Memory, Backend::SQLite),
                         BackendName);
