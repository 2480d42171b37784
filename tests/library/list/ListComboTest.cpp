/*
 * Tests TNuvDBCombo bound to the list field Sex through ListForm. It covers the item lines and
 * shown text, digit, Backspace and Delete keys storing values through the dataset, and locks that
 * make the keys do nothing. It also covers Enter and Ctrl+Enter, clicks on an unfocused combo,
 * which styles it accepts, when it reloads items from the field, and which popup menu it takes
 * when loaded. Input goes to the widget returned by Keys().
 */
#include "ListFixture.h"
#include "library/popup/NuvPopup.h"
#include "platform/core/DeferredCall.h"
#include "platform/core/PropertyAccess.h"

#include <QComboBox>
#include <QKeySequence>
#include <QTest>

using namespace nuv;
using namespace nuv::test;

namespace {

using ListCombo = ListForm;

// Null marks a case whose field must end up cleared.
const std::optional<qint16> Null;

void Type(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(target, key, modifiers);
}

} // namespace

TEST_F(ListCombo, ShowsTheFieldsLinesAndTheTextOfItsValue) {
    EXPECT_EQ(combo->Items()->Text(), "\r\nMale\r\nFemale\r\n");
    EXPECT_EQ(GetOrdProp(combo, "Items"), 3);
    EXPECT_EQ(combo->Text(), "Male");
    // The shown text follows the stored value of the current record.
    table.Next();
    EXPECT_EQ(combo->Text(), "Female");
    EXPECT_EQ(combo->Style(), csDropDownList);
    EXPECT_TRUE(combo->KeyEnterToTab());
}

TEST_F(ListCombo, DigitsBackspaceAndDeleteSetTheValue) {
    const struct {
        Qt::Key key;
        std::optional<qint16> stored;
        const char* text;
    } cases[] = {
        {Qt::Key_2, 2, "Female"},      {Qt::Key_1, 1, "Male"},
        {Qt::Key_0, Null, ""}, // line 0 is empty: no value
        {Qt::Key_Backspace, Null, ""}, {Qt::Key_Delete, Null, ""},
        {Qt::Key_5, 1, "Male"}, // beyond the list: nothing of its own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        // Each case starts from Male: a pending edit is cancelled and 1 is stored raw.
        table.Cancel();
        StoreRaw(sex, 1);
        Type(Keys(), c.key);
        EXPECT_EQ(sex->IsNull(), !c.stored);
        if (c.stored) {
            EXPECT_EQ(sex->AsInteger(), *c.stored);
        }
        EXPECT_EQ(combo->Text(), c.text);
        // The combo keeps the focus after every key.
        EXPECT_TRUE(combo->Focused());
    }
    // The change is the dataset's, in edit state, and stored by Post.
    Type(Keys(), Qt::Key_2);
    EXPECT_EQ(table.State(), dsEdit);
    table.Post();
    table.First();
    EXPECT_EQ(sex->AsString(), "Female");
}

TEST_F(ListCombo, AFieldThatCannotBeChangedIgnoresTheKeys) {
    const struct {
        const char* what;
        std::function<void()> lock;
    } locks[] = {
        {"read-only field", [&] { sex->SetReadOnly(true); }},
        {"read-only combo", [&] { combo->SetReadOnly(true); }},
        {"no automatic edit", [&] { source.SetAutoEdit(false); }},
    };
    for (const auto& l : locks) {
        SCOPED_TRACE(l.what);
        // All locks are lifted before one is applied, so each case tests a single lock.
        sex->SetReadOnly(false);
        combo->SetReadOnly(false);
        source.SetAutoEdit(true);
        l.lock();
        for (Qt::Key key : {Qt::Key_2, Qt::Key_0, Qt::Key_Backspace, Qt::Key_Delete})
            Type(Keys(), key);
        // Every value key was ignored: the dataset stays in browse and the value stays 1.
        EXPECT_EQ(table.State(), dsBrowse);
        EXPECT_EQ(sex->AsInteger(), 1);
        EXPECT_EQ(combo->Text(), "Male");
    }
}

TEST_F(ListCombo, EnterMovesToTheNextControlCtrlEnterOpensTheList) {
    Type(Keys(), Qt::Key_Return, Qt::ControlModifier);
    // The list opens once the key has been handled.
    EXPECT_FALSE(combo->DroppedDown());
    QCoreApplication::processEvents();
    EXPECT_TRUE(combo->DroppedDown());
    EXPECT_FALSE(next->Focused());
    // Closing the list leaves the focus in the combo.
    combo->SetDroppedDown(false);
    EXPECT_TRUE(combo->Focused());

    // Plain Enter moves the focus to the next control without opening the list.
    Type(Keys(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(next->Focused());
    EXPECT_FALSE(combo->DroppedDown());

    // With KeyEnterToTab off, Enter leaves the focus where it is.
    combo->SetKeyEnterToTab(false);
    combo->SetFocus();
    Type(Keys(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(combo->Focused());
}

TEST_F(ListCombo, AClickLeftOfTheButtonOnlyTakesTheFocus) {
    // A press at x = 5 on an unfocused combo is left of the button.
    next->SetFocus();
    const int middle = combo->Height() / 2;
    QTest::mousePress(Keys(), Qt::LeftButton, {}, QPoint(5, middle));
    EXPECT_TRUE(combo->Focused());
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_TRUE(combo->Dragging()); // starts when the mouse moves
    QTest::mouseRelease(Keys(), Qt::LeftButton, {}, QPoint(5, middle));
    EXPECT_FALSE(combo->Dragging());
    EXPECT_FALSE(combo->DroppedDown());

    // Focused, the combo opens its list as any combo does.
    QTest::mousePress(Keys(), Qt::LeftButton, {}, QPoint(5, middle));
    EXPECT_TRUE(combo->DroppedDown());
    combo->SetDroppedDown(false);

    // So does a click on the button of a combo without focus.
    next->SetFocus();
    // Width - 3 lies on the button.
    QTest::mousePress(Keys(), Qt::LeftButton, {}, QPoint(combo->Width() - 3, middle));
    EXPECT_TRUE(combo->DroppedDown());
    EXPECT_FALSE(combo->Dragging());
}

TEST_F(ListCombo, TakesTheListStylesOnly) {
    const struct {
        // A rejected style leaves the current one: csSimple gives csDropDownList or
        // csOwnerDrawVariable, whichever was set before.
        TComboBoxStyle set, result;
    } cases[] = {
        {csDropDown, csDropDownList},         {csSimple, csDropDownList},
        {csOwnerDrawFixed, csOwnerDrawFixed}, {csOwnerDrawVariable, csOwnerDrawVariable},
        {csSimple, csOwnerDrawVariable},      {csDropDownList, csDropDownList},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // The style is set through the property system, the same path loading uses.
        combo->setProperty("Style", QVariant::fromValue(c.set));
        EXPECT_EQ(combo->Style(), c.result);
    }
}

TEST_F(ListCombo, ItemsFollowTheFieldAtTheNamedMoments) {
    // Beside the form's combo, made in code, one that gets its parent late
    // and is loaded.
    TForm other;
    // loaded has no parent yet, so it must not load items until it gets one.
    auto* loaded = new TNuvDBCombo;
    loaded->SetDataSource(&source);
    loaded->SetDataField("Sex");
    const struct {
        const char* moment;
        std::function<void()> act;
        int items, loadedItems;
    } steps[] = {
        {"bound without a parent", [] {}, 3, 0},
        {"given a parent", [&] { static_cast<TControl*>(loaded)->SetParent(&other); }, 3, 3},
        {"lines changed in place", [&] { sex->Values()->Add("Other"); }, 3, 3},
        {"loaded", [&] { loaded->BeginLoading(), loaded->EndLoading(); }, 3, 4},
        {"dataset closed", [&] { table.Close(); }, 0, 0},
        {"dataset opened", [&] { table.Open(); }, 4, 4},
        {"another field", [&] { loaded->SetDataField("Name"); }, 4, 0},
        {"the list field again", [&] { loaded->SetDataField("Sex"); }, 4, 4},
        {"no data source", [&] { loaded->SetDataSource(nullptr); }, 4, 0},
        {"the data source again", [&] { loaded->SetDataSource(&source); }, 4, 4},
    };
    // Steps build on one another. combo follows the field at every moment except in-place line
    // changes and loading; only loaded's EndLoading picks those up.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.moment);
        s.act();
        EXPECT_EQ(combo->ItemCount(), s.items);
        EXPECT_EQ(loaded->ItemCount(), s.loadedItems);
    }
    // The shown item follows the reloaded items.
    table.First();
    EXPECT_EQ(combo->Text(), "Male");
    EXPECT_EQ(loaded->Text(), "Male");
}

TEST_F(ListCombo, TakesTheSharedMenuWhenLoadedOutsideDesigning) {
    TPopupMenu own;
    const struct {
        const char* what;
        bool designing;
        TPopupMenu* menu;
        TPopupMenu* result;
    } cases[] = {
        {"at run time", false, nullptr, DBFieldControlsPopupMenu()},
        {"being designed", true, nullptr, nullptr},
        {"with a menu of its own", false, &own, &own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // placed is rebuilt on form for each case; only a run-time load without a menu of its own
        // takes the shared menu.
        TNuvDBCombo placed(nullptr, &form);
        placed.SetDesigning(c.designing);
        placed.SetPopupMenu(c.menu);
        placed.BeginLoading();
        placed.EndLoading();
        EXPECT_EQ(placed.PopupMenu(), c.result);
    }
    // A combo made in code was never loaded.
    EXPECT_EQ(combo->PopupMenu(), nullptr);
}
