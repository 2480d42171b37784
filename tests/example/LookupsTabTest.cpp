#include "example/seed/ExampleDatabase.h"
#include "library/core/NuvApp.h"
#include "library/data/NuvQuery.h"
#include "library/data/NuvTable.h"
#include "library/lookup/NuvDBLookupCombo.h"
#include "library/lookup/NuvDBText.h"
#include "library/lookup/NuvLookupEdit.h"
#include "library/lookup/NuvPopupDataList.h"
#include "library/lookup/PopupMenuNuvDBLookup.h"
#include "platform/core/DeferredCall.h"
#include "platform/db/Field.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRecorder.h"
#include "platform/ui/PageControl.h"
#include "tests/example/ExampleProgramTest.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <optional>

using namespace nuv;
using namespace nuv::example;
using namespace nuv::test;

namespace {

// The demonstration window on its Lookups tab, started as the main
// function does on a seeded database.
struct LookupsTab : ExampleProgramTest {
    void SetUp() override {
        ExampleProgramTest::SetUp();
        StartOnExistingAlias();
        Form2->Show();
        QApplication::setActiveWindow(Form2);
        Form2->PageControl1->SetActivePageIndex(1);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        DM1->TbPeople->Cancel();
        ExampleProgramTest::TearDown();
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            ProcessPostedCalls();
        }
    }
    // Keys go where the focus is: the combo, or its open list.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        Settle();
    }
    static void Type(const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        Settle();
    }
    // The texts control paints.
    static QList<TCanvasRecord> Painted(TControl* control) {
        TCanvasRecorder recorder;
        control->Canvas()->SetRecorder(&recorder);
        control->grab();
        control->Canvas()->SetRecorder(nullptr);
        return recorder.Texts();
    }
};

TEST_F(LookupsTab, TheLanguageCombosEditWindowTakesACodeAndTheFontLabelFollows) {
    TNuvDBLookupCombo* combo = Form2->NuvDBLookupCombo2;
    combo->SetFocus();
    const QVariant key = combo->KeyValue();
    QTest::keyClick(combo, Qt::Key_F2);
    ASSERT_TRUE(combo->EditWindowVisible());
    TNuvLookupEdit* window = combo->EditWindow();
    EXPECT_EQ(window->Text(), key.toString()); // over the key column
    QTest::keyClick(window->KeyTarget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window->KeyTarget(), "5");
    QTest::keyClick(window->KeyTarget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(combo->EditWindowVisible());
    EXPECT_EQ(DM1->TbPeople->FieldByName("Lang")->AsInteger(), 5);
    EXPECT_EQ(Form2->NuvDBText1->Caption(), "DejaVu Sans Mono"); // Greek's font
    EXPECT_FALSE(combo->Focused());                              // Enter moved on
}

// The language combo's context menu offers its two columns for searching
// and ordering, the order of the languages query checked.
TEST_F(LookupsTab, TheLanguageCombosMenuOffersItsColumns) {
    TNuvDBLookupCombo* combo = Form2->NuvDBLookupCombo2;
    combo->SetFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(combo, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = DBLookupPopupMenu()->ShownMenu();
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* action : menu->actions().mid(0, 5)) {
        QString item = action->isEnabled() ? action->text() : "(" + action->text() + ")";
        if (QMenu* sub = action->menu())
            for (QAction* column : sub->actions())
                item += column->isChecked() ? " [" + column->text() + "]" : " " + column->text();
        items << item;
    }
    EXPECT_EQ(items, QStringList({"Search by id [Name]", "Order by [id] Name",
                                  "Search and order by id Name", "Edit Data", "Clear"}));
    menu->close();
}

// The combos on the languages query drop their list down at the first
// typed character; the code/name combo searches a digit among the codes
// and a letter among the names.
TEST_F(LookupsTab, TheLanguageQueryCombosDropDownAtATypedCodeOrName) {
    const struct {
        const char* what;
        TNuvDBLookupCombo* combo;
        QString typed;
        int searchColumn;
        int lang;
    } cases[] = {
        {"code/name combo, a digit", Form2->NuvDBLookupCombo6, "4", 0, 4},
        {"code/name combo, a letter", Form2->NuvDBLookupCombo6, "s", 1, 6},
        {"drop-down combo, a letter", Form2->NuvDBLookupCombo5, "f", 1, 3},
    };
    TDataSet* people = DM1->TbPeople;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.combo->SetFocus();
        Settle();
        Type(c.typed);
        ASSERT_TRUE(c.combo->ListVisible());
        EXPECT_EQ(c.combo->ListFieldIndex(), c.searchColumn);
        Key(Qt::Key_Return);
        EXPECT_FALSE(c.combo->ListVisible());
        EXPECT_EQ(people->FieldByName("Lang")->AsInteger(), c.lang);
        EXPECT_EQ(Form2->NuvDBLookupCombo2->Text(), DM1->QLang->Lookup("Id", c.lang, "Name"));
        people->Cancel();
    }
}

TEST_F(LookupsTab, EachDropDownOfTheCodeNameComboCountsInItsHead) {
    TNuvDBLookupCombo* combo = Form2->NuvDBLookupCombo6;
    combo->SetFocus();
    Settle();
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        Key(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(combo->ListVisible());
        const QString head = "You open this list " + QString::number(opening) + " time";
        EXPECT_EQ(combo->HeadText(), head);
        // Painted whole in the list's head, whatever lines it takes.
        QString painted;
        for (const TCanvasRecord& r : Painted(combo->NuvDataList()))
            if (r.rect.top() < combo->NuvDataList()->HeadHeight()) painted += r.text;
        EXPECT_EQ(painted, head);
        Key(Qt::Key_Escape);
        EXPECT_FALSE(combo->ListVisible());
    }
    // Another combo's list is not counted.
    Form2->NuvDBLookupCombo5->SetFocus();
    Settle();
    Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(Form2->NuvDBLookupCombo5->ListVisible());
    Key(Qt::Key_Escape);
    EXPECT_EQ(Form2->DropCount, 3);
}

// Combo 9 has no data source and starts on a key the languages lack; its
// edit window takes a code whether the languages have it or not.
TEST_F(LookupsTab, TheComboWithoutDataSourceKeepsKeysTheLanguagesLack) {
    TNuvDBLookupCombo* combo = Form2->NuvDBLookupCombo9;
    EXPECT_EQ(combo->KeyValue(), QVariant(99));
    const auto paintedKey = [&](const QString& key) -> std::optional<TCanvasRecord> {
        for (const TCanvasRecord& r : Painted(combo))
            if (r.text.trimmed() == key) return r;
        return std::nullopt;
    };
    const std::optional<TCanvasRecord> shown = paintedKey("99");
    ASSERT_TRUE(shown.has_value());
    EXPECT_NE(shown->fontColor, TColor(0x000000FF)); // a legal value, not an error

    const struct {
        QString typed;
        int key;
        QString name;
    } cases[] = {{"42", 42, ""}, {"3", 3, "French"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        combo->SetFocus();
        Settle();
        Key(Qt::Key_F2);
        ASSERT_TRUE(combo->EditWindowVisible());
        QWidget* window = combo->EditWindow()->KeyTarget();
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(window, c.typed);
        QTest::keyClick(window, Qt::Key_Return);
        Settle();
        EXPECT_FALSE(combo->EditWindowVisible());
        EXPECT_EQ(combo->KeyValue().toInt(), c.key);
        EXPECT_EQ(combo->Text(), c.name);
    }
    EXPECT_EQ(DM1->TbPeople->State(), dsBrowse); // nothing written to the person
}

} // namespace
