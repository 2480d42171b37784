/*
 * Checks a data-bound combo box over the Name field of the shared three-record table, whose items
 * are P1, P2 and Gamma. Moving between records selects the item equal to the field text, or none
 * for a text outside the list. Choosing an item with a key writes it to the field at once. The
 * edit style behaves like the data edit: typed text is written only when the focus leaves. A
 * choice the data source cannot take puts the combo back to the field's value.
 */
#include "platform/dbui/DBComboBox.h"

#include "DBFormFixture.h"
#include "platform/core/Strings.h"
#include "platform/ui/Edit.h"

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// The items leave out P3 on purpose, so the third record tests a field text with no matching item.
TDBComboBox* NameCombo(DBForm& f, TComboBoxStyle style) {
    auto* combo = f.Place<TDBComboBox>({10, 10, 120, 24});
    combo->SetStyle(style);
    combo->Items()->SetText("P1\r\nP2\r\nGamma\r\n");
    combo->SetDataSource(&f.source);
    combo->SetDataField("Name");
    return combo;
}

} // namespace

TEST(DBComboBox, ShowsTheFieldTextAndWritesTheChosenItem) {
    for (TComboBoxStyle style : {csDropDownList, csDropDown}) {
        SCOPED_TRACE(style);
        DBForm f;
        TDBComboBox* combo = NameCombo(f, style);
        EXPECT_EQ(combo->ItemIndex(), 0);
        f.table.Last(); // "P3" is no item
        EXPECT_EQ(combo->ItemIndex(), -1);
        // Only the edit style can show a text that is not in the list; the list style shows
        // nothing.
        EXPECT_EQ(combo->Text(), style == csDropDown ? "P3" : "");
        f.table.Prior();
        EXPECT_EQ(combo->ItemIndex(), 1);
        EXPECT_EQ(combo->Text(), "P2");

        combo->SetFocus();
        // Down moves from P2 to Gamma, and unlike typed text the choice is written before any
        // post.
        QTest::keyClick(combo->ComboWidget(), Qt::Key_Down);
        EXPECT_EQ(combo->Text(), "Gamma");
        EXPECT_EQ(f.table.State(), dsEdit);
        EXPECT_EQ(f.Field("Name")->AsString(), "Gamma"); // at once
        f.table.Post();
        EXPECT_EQ(f.Names(), (QStringList{"P1", "Gamma", "P3"}));
    }
}

TEST(DBComboBox, RefusesAChoiceTheFieldCannotTake) {
    DBForm f;
    TDBComboBox* combo = NameCombo(f, csDropDownList);
    // With AutoEdit off, no key can put the table into edit, so the Down key below changes
    // nothing.
    f.source.SetAutoEdit(false);
    combo->SetFocus();
    QTest::keyClick(combo->ComboWidget(), Qt::Key_Down);
    EXPECT_EQ(combo->ItemIndex(), 0);
    // A choice that reached the combo (the wheel, the list) is undone.
    combo->ComboWidget()->setCurrentIndex(2);
    emit combo->ComboWidget()->activated(2);
    EXPECT_EQ(combo->Text(), "P1");
    EXPECT_EQ(f.table.State(), dsBrowse);
    EXPECT_EQ(f.Field("Name")->AsString(), "P1");
}

TEST(DBComboBox, TypingInTheEditStyleWorksLikeTheEdit) {
    DBForm f;
    TDBComboBox* combo = NameCombo(f, csDropDown);
    auto* other = f.Place<TEdit>({10, 40, 120, 24});
    QWidget* keys = combo->ComboWidget();
    combo->SetFocus();
    QTest::keyClick(keys, Qt::Key_End);
    QTest::keyClicks(keys, "x");
    EXPECT_EQ(f.table.State(), dsEdit);
    EXPECT_EQ(f.Field("Name")->AsString(), "P1");
    QTest::keyClick(keys, Qt::Key_Escape);
    EXPECT_EQ(combo->Text(), "P1");
    // The Q replaces the whole text, not just P1's end, so Escape must have left the restored text
    // selected.
    QTest::keyClicks(keys, "Q");
    QTest::keyClick(keys, Qt::Key_Tab);
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(f.Field("Name")->AsString(), "Q");

    // Cancel drops the written Q and returns to browse state before read-only is checked.
    f.table.Cancel();
    combo->SetReadOnly(true);
    combo->SetFocus();
    QTest::keyClicks(keys, "z");
    EXPECT_EQ(combo->Text(), "P1");
    EXPECT_EQ(f.table.State(), dsBrowse);
}
