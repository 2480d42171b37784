/*
 * Checks the field-controls menu that the library shares between a control on a three-row People
 * dataset and one on an empty Lang dataset. The tests cover which data items are visible or
 * enabled for the dataset's actions, state, read-only flag and emptiness, and the Ctrl navigation
 * shortcuts. They also cover the OnAction veto, the delete question with its caption and held
 * refresh, and the navigator asking that same question. Other tests check that the menu acts only
 * for the focused control and which controls get it attached. ActionTable supplies the Actions,
 * Caption and OnAction the menu looks for.
 */
#include "library/Initialization.h"
#include "library/core/NuvApp.h"
#include "library/popup/NuvPopup.h"
#include "platform/dbui/DBNavigator.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "tests/library/popup/PopupFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// Names rows "People 1" to "People 3". A count of 0 leaves Lang open but empty, and the cursor is
// on the first row.
void DefineAndFill(TMemTable& t, const QString& name, int rows) {
    t.SetName(name);
    t.FieldDefs()->Add("Id", ftInteger);
    t.FieldDefs()->Add("Name", ftString, 20);
    t.Open();
    for (int i = 1; i <= rows; ++i)
        t.AppendRecord({i, QString("%1 %2").arg(name).arg(i)});
    t.First();
}

// Two controls on two datasets, sharing the field-controls menu.
struct PopupTest : ::testing::Test {
    TForm form;
    ActionTable people, langs;
    TDataSource peopleSource, langSource;
    SourceControl* first = new SourceControl(&form);
    SourceControl* second = new SourceControl(&form);
    TPopupMenuNuvDBFieldControls* menu = nullptr;

    void SetUp() override {
        InitializeNuvLibrary();
        menu = DBFieldControlsPopupMenu();
        DefineAndFill(people, "People", 3);
        DefineAndFill(langs, "Lang", 0);
        peopleSource.SetDataSet(&people);
        langSource.SetDataSet(&langs);
        first->SetDataSource(&peopleSource);
        second->SetDataSource(&langSource);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(first);
        layout->addWidget(second);
        // Both controls get the same menu object, which serves whichever of them has the focus.
        for (SourceControl* c : {first, second})
            AttachSharedPopupMenu(c, menu);
        form.Show();
        Focus(first);
    }
    void TearDown() override { FinalizeNuvLibrary(); }

    void Focus(SourceControl* control) {
        QApplication::setActiveWindow(&form);
        control->InnerWidget()->setFocus();
        QCoreApplication::processEvents();
        // Focus fails the test unless the screen reports this control as active.
        ASSERT_EQ(Screen()->ActiveControl(), control);
    }
    void Key(SourceControl* control, Qt::Key key, Qt::KeyboardModifiers mods) {
        QTest::keyClick(control->InnerWidget(), key, mods);
    }
    // Items as a user sees them after the menu was shown for control:
    // "Caption" when enabled, "(Caption)" when disabled, hidden ones left out.
    QStringList Shown(SourceControl* control) {
        QPointer<QWidget> focused = QApplication::focusWidget();
        menu->PopupFor(control, QPoint());
        QStringList items;
        for (int i = 0; i < menu->Items()->Count(); ++i) {
            TMenuItem* item = menu->Items()->Items(i);
            if (!item->Visible()) continue;
            items << (item->Enabled() ? item->Caption() : "(" + item->Caption() + ")");
        }
        menu->ShownMenu()->close();
        QCoreApplication::processEvents();
        // The offscreen platform does not give the focus back after a popup.
        QApplication::setActiveWindow(&form);
        if (focused) focused->setFocus();
        QCoreApplication::processEvents();
        return items;
    }
    // The first four items are the navigation items, read as left by the last showing of the menu.
    QStringList EnabledNavigation() {
        QStringList names;
        for (int i = 0; i < 4; ++i)
            if (menu->Items()->Items(i)->Enabled()) names << menu->Items()->Items(i)->Caption();
        return names;
    }
};

} // namespace

TEST_F(PopupTest, ItemsFollowActionsModifiabilityStateAndEmptiness) {
    // The menu has 12 items, and only seven of them are visible in the cases below.
    EXPECT_EQ(menu->Items()->Count(), 12);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        SourceControl* control;
        QStringList shown;
    };
    const QStringList all{"Insert record", "Delete record", "Edit record", "(Post edit)",
                          "(Cancel edit)", "Refresh data",  "Clone record"};
    // The cases run in order on one fixture, and each arrangement builds on the state left by the
    // one before. For example, "read-only" first restores the actions that the previous case
    // removed.
    const Case cases[] = {
        {"browsing", [] {}, first, all},
        {"editing",
         [&] { people.Edit(); },
         first,
         {"Insert record", "Delete record", "(Edit record)", "Post edit", "Cancel edit",
          "Refresh data", "Clone record"}},
        {"no edit, no refresh",
         [&] {
             people.Cancel();
             // Without daEdit and daRefresh, Edit, Post, Cancel and Refresh are hidden, not shown
             // disabled.
             people.SetActions(DefaultDataSetActions & ~TNuvDataSetActions(daEdit | daRefresh));
         },
         first,
         {"Insert record", "Delete record", "Clone record"}},
        {"read-only",
         [&] {
             people.SetActions(DefaultDataSetActions);
             people.Close();
             people.SetReadOnly(true);
             // A read-only dataset keeps only Refresh enabled.
             people.Open();
         },
         first,
         {"(Insert record)", "(Delete record)", "(Edit record)", "(Post edit)", "(Cancel edit)",
          "Refresh data", "(Clone record)"}},
        {"empty",
         [&] { Focus(second); },
         second,
         {"Insert record", "(Delete record)", "(Edit record)", "(Post edit)", "(Cancel edit)",
          "Refresh data", "Clone record"}},
        {"closed dataset",
         [&] { langs.Close(); },
         second,
         {"(Insert record)", "(Delete record)", "(Edit record)", "(Post edit)", "(Cancel edit)",
          "(Refresh data)", "(Clone record)"}},
    };
    // Per the expected lists, the empty Lang keeps Insert, Refresh and Clone enabled, and once it
    // is closed every item is disabled.
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_EQ(Shown(c.control), c.shown) << c.what;
    }
}

TEST_F(PopupTest, NavigationShortcutsStopAtBothEnds) {
    // Ctrl+End moves to the last of three records and sets Eof.
    Key(first, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(people.RecNo(), 3);
    EXPECT_TRUE(people.Eof());
    // Any scroll from now on fails the test, so Ctrl+PageDown and Ctrl+End at the end must not
    // move the cursor.
    people.SetAfterScroll([](TDataSet*) { FAIL() << "moved past the end"; });
    Key(first, Qt::Key_PageDown, Qt::ControlModifier);
    Key(first, Qt::Key_End, Qt::ControlModifier);
    people.SetAfterScroll({});
    Key(first, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(people.RecNo(), 2);
    Key(first, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_TRUE(people.Bof());
    Shown(first);
    // On the first record only Next and Last are enabled.
    EXPECT_EQ(EnabledNavigation(), QStringList({"Next record", "Last record"}));

    // With navigation off, Ctrl+End is ignored and the cursor stays on record 1.
    menu->SetNavigation(false);
    Key(first, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(people.RecNo(), 1);
}

TEST_F(PopupTest, OnActionVetoesInsertAndDeleteWithoutAQuestion) {
    QList<TNuvDataSetAction> asked;
    // The handler gets the menu as sender and the focused dataset. Setting need to false vetoes
    // the action before any question is asked.
    people.SetOnAction([&](QObject* sender, TDataSet* d, TNuvDataSetAction a, bool& need) {
        EXPECT_EQ(sender, menu);
        EXPECT_EQ(d, &people);
        asked << a;
        need = false;
    });
    ScopedModalAnswerer answerer; // any question would fail the test
    // Ctrl with keypad plus inserts and Ctrl with keypad minus deletes.
    Key(first, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    Key(first, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(asked, QList<TNuvDataSetAction>({daInsert, daDelete}));
    EXPECT_EQ(people.State(), dsBrowse);
    EXPECT_EQ(people.RecordCount(), 3);

    // With no handler the insert goes through.
    people.SetOnAction({});
    Key(first, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(people.State(), dsInsert);
}

TEST_F(PopupTest, DeleteAsksWithTheCaptionAndHoldsTheRefresh) {
    ScopedModalAnswerer answerer;
    int holdDuringQuestion = -1;
    struct Case {
        QString caption;
        bool answer;
        QString question;
        int recordsAfter;
    };
    // A refused delete keeps 3 records, and each accepted one removes one. An empty caption leaves
    // only "Delete record?".
    const Case cases[] = {{"People", false, "People\nDelete record?", 3},
                          {"People", true, "People\nDelete record?", 2},
                          {"", true, "Delete record?", 1}};
    for (const Case& c : cases) {
        people.SetCaption(c.caption);
        answerer->ExpectConfirm(c.answer);
        // BeforeDelete runs only for an accepted delete and records the hold count then; it must
        // be 1, and 0 once the key is handled.
        people.SetBeforeDelete([&](TDataSet*) { holdDuringQuestion = NuvApp()->HoldCount(); });
        Key(first, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
        EXPECT_EQ(answerer->AskedDialogs().last().text, c.question);
        EXPECT_EQ(people.RecordCount(), c.recordsAfter);
        EXPECT_EQ(NuvApp()->HoldCount(), 0);
    }
    EXPECT_EQ(holdDuringQuestion, 1);
}

TEST_F(PopupTest, TheNavigatorAsksTheMenusDeleteQuestion) {
    auto* navigator = new TDBNavigator(nullptr, &form);
    navigator->SetDataSource(&peopleSource);
    navigator->show();
    ScopedModalAnswerer answerer;
    for (const QString& caption : {QString("People"), QString()}) {
        people.SetCaption(caption);
        answerer->ExpectConfirm(false);
        Key(first, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
        answerer->ExpectConfirm(false);
        QTest::mouseClick(navigator->Buttons(nbDelete)->InnerWidget(), Qt::LeftButton);
        ASSERT_TRUE(answerer->AllAnswered());
        const auto& asked = answerer->AskedDialogs();
        // The next-to-last question came from the menu's key and the last one from the navigator's
        // button.
        const auto& fromMenu = asked[asked.size() - 2];
        const auto& fromNavigator = asked.last();
        EXPECT_EQ(fromNavigator.text, fromMenu.text);
        EXPECT_EQ(fromNavigator.caption, fromMenu.caption);
    }
    EXPECT_EQ(answerer->AskedDialogs().first().text, "People\nDelete record?");
    // Every question was refused, so all three records remain.
    EXPECT_EQ(people.RecordCount(), 3);
}

TEST_F(PopupTest, TheSharedMenuActsForTheFocusedControlOnly) {
    // Shown for the unfocused control: the focused one uses the same menu,
    // so the items are those of its (non-empty) dataset.
    EXPECT_TRUE(Shown(second).contains("Delete record"));
    EXPECT_EQ(menu->DataSet(), &people);
    Focus(second);
    EXPECT_TRUE(Shown(second).contains("(Delete record)"));
    EXPECT_EQ(menu->DataSet(), &langs);

    // A control with another menu has the focus: this one acts for nobody.
    TPopupMenu other;
    second->SetPopupMenu(&other);
    // With the focus on a control that has another menu, all seven visible items are disabled and
    // the menu has no dataset.
    EXPECT_EQ(Shown(first).filter(QRegularExpression("^\\(")).size(), 7);
    EXPECT_EQ(menu->DataSet(), nullptr);
}

// A designing control gets no shared menu, and a control with its own menu keeps it.
TEST_F(PopupTest, TheSharedMenuGoesOnlyToControlsWithoutOneOutsideDesigning) {
    TForm other;
    auto* designed = new SourceControl(&other);
    designed->SetDesigning(true);
    AttachSharedPopupMenu(designed, menu);
    EXPECT_EQ(designed->PopupMenu(), nullptr);
    TPopupMenu own;
    auto* owning = new SourceControl(&other);
    owning->SetPopupMenu(&own);
    AttachSharedPopupMenu(owning, menu);
    EXPECT_EQ(owning->PopupMenu(), &own);
    EXPECT_EQ(first->PopupMenu(), menu);
    // Finalising frees the shared menu; the controls let go of it.
    FinalizeNuvLibrary();
    EXPECT_EQ(first->PopupMenu(), nullptr);
    // The library is initialized again because TearDown finalizes it.
    InitializeNuvLibrary();
}
