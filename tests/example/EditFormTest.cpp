/*
 * Tests the edit form for lookup tables, opened from the demo window. The fixture shows Form2
 * active on a seeded database and offers helpers for the people table and its Lang field. The
 * first test calls the edit-data handler of each table, query or field and checks which table the
 * form opens on, answering it with Cancel. The second test opens the languages form from four
 * places on the window, either returns a row with Button1 or closes the window, and checks Lang
 * and People's Tag. The third test checks the form when the combo's key is missing from the table.
 */
#include "example/DataModule1.h"
#include "example/DemoForm.h"
#include "example/FormEdit.h"
#include "library/core/EditDataProtocol.h"
#include "library/core/NuvDB.h"
#include "library/data/NuvQuery.h"
#include "library/data/NuvTable.h"
#include "library/grid/NuvDbGrid.h"
#include "library/lookup/NuvDBLookupCombo.h"
#include "library/lookup/NuvLookField.h"
#include "library/lookup/PopupMenuNuvDBLookup.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBGrid.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "tests/example/ExampleProgramTest.h"
#include "tests/example/ModalRun.h"
#include "tests/support/ModalAnswerer.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace nuv;
using namespace nuv::example;
using namespace nuv::test;

namespace {

// The demonstration window, shown and active, on a seeded database.
struct EditForm : ExampleProgramTest {
    void SetUp() override {
        ExampleProgramTest::SetUp();
        StartOnExistingAlias();
        Form2->Show();
        QApplication::setActiveWindow(Form2);
        QCoreApplication::processEvents();
    }
    TDataSet* People() { return DM1->TbPeople; }
    int Lang() { return People()->FieldByName("Lang")->AsInteger(); }
    void ShowTab(int index) {
        Form2->PageControl1->SetActivePageIndex(index);
        QCoreApplication::processEvents();
    }
    void Focus(QWidget* control) {
        control->setFocus();
        QCoreApplication::processEvents();
    }
};

TEST_F(EditForm, EveryEditDataHandlerOpensTheFormOnItsTable) {
    ScopedModalAnswerer answerer;
    TFieldReturn fieldReturn;
    // viaHandler captures owner by value and fieldReturn by reference, and calls that owner's
    // handler modally with nullptr as the first argument.
    const auto viaHandler = [&](QObject* owner) {
        return [&, owner] { DataSetEditDataHandler(owner)(nullptr, tsModal, &fieldReturn); };
    };
    const struct {
        const char* from;
        std::function<void()> call;
        TDataSet* table;
    } cases[] = {
        {"TbCont", viaHandler(DM1->TbCont), DM1->TbCont},
        {"QCont", viaHandler(DM1->QCont), DM1->TbCont},
        {"TbProf", viaHandler(DM1->TbProf), DM1->TbProf},
        {"QProf", viaHandler(DM1->QProf), DM1->TbProf},
        {"TbCountry", viaHandler(DM1->TbCountry), DM1->TbCountry},
        {"QCountry", viaHandler(DM1->QCountry), DM1->TbCountry},
        {"LangName", viaHandler(People()->FieldByName("LangName")), DM1->TbLang},
        {"EditLanguages", [&] { DM1->EditLanguages(&fieldReturn); }, DM1->TbLang},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        QPointer<TFormEdit> shown;
        // The answer is registered before the call opens the form; it checks the form and closes
        // it with mrCancel.
        answerer->ExpectModal(mrCancel, [&](TForm* form) {
            shown = qobject_cast<TFormEdit*>(form);
            // An ASSERT inside the lambda returns only from the lambda, so a wrong form type
            // leaves shown null and the later checks still run.
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->Caption(), "Lookup dataset edit form");
            EXPECT_EQ(shown->DataSource1->DataSet(), c.table);
            EXPECT_EQ(shown->FieldReturn, &fieldReturn);
        });
        c.call();
        // AllAnswered shows the form did appear; a null QPointer afterwards shows it was deleted
        // once closed.
        EXPECT_TRUE(answerer->AllAnswered());
        EXPECT_TRUE(shown.isNull()); // freed once closed
    }
}

// From every place that calls it, the languages' edit form opens on the
// person's language with the person shielded; "Return value" sends the row
// the user moved to back, closing the window sends nothing.
TEST_F(EditForm, ReturnValueSendsTheChosenKeyBackAndClosingSendsNothing) {
    const auto openMenuItem = [](QWidget* control, const QString& text) {
        // Shift+F10 opens the control's context menu, which the lookup popup menu reports through
        // ShownMenu.
        QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = DBLookupPopupMenu()->ShownMenu();
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                ASSERT_TRUE(action->isEnabled());
                // The click lands in the middle of the item's geometry, as a user's click would.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        ADD_FAILURE() << "no menu item " << text.toStdString();
    };
    const struct {
        const char* from;
        int tab;
        std::function<QWidget*()> control;
        std::function<void(QWidget*)> call;
    } places[] = {
        {"Alt+click on the language combo", 1, [] { return Form2->NuvDBLookupCombo2; },
         [](QWidget* c) {
             QTest::mouseClick(c, Qt::LeftButton, Qt::AltModifier, QPoint(20, c->height() / 2));
         }},
        {"F3 on a combo on the languages query", 1, [] { return Form2->NuvDBLookupCombo5; },
         [](QWidget* c) { QTest::keyClick(c, Qt::Key_F3); }},
        {"Edit Data in the combo's menu", 1, [] { return Form2->NuvDBLookupCombo2; },
         [&](QWidget* c) { openMenuItem(c, "Edit Data"); }},
        {"F3 in the grid's language column", 0,
         [] {
             Form2->NuvDbGrid->SetSelectedField(DM1->TbPeople->FieldByName("LangName"));
             return Form2->NuvDbGrid;
         },
         [](QWidget* c) { QTest::keyClick(c, Qt::Key_F3); }},
    };
    for (const auto& place : places)
        for (const bool returnValue : {true, false}) {
            SCOPED_TRACE(std::string(place.from) + (returnValue ? ", Return value" : ", closed"));
            People()->First();
            // The first person is put in edit mode so that a returned key can change Lang; Cancel
            // at the end restores it for the next round.
            People()->Edit();
            const int before = Lang();
            ShowTab(place.tab);
            QWidget* control = place.control();
            Focus(control);
            const QPointer<TFormEdit> seen = RunModalForm<TFormEdit>(
                [&] { place.call(control); },
                [&](TFormEdit* form) {
                    TDataSet* table = form->DataSource1->DataSet();
                    ASSERT_EQ(table, DM1->TbLang);
                    EXPECT_EQ(table->FieldByName("Id")->AsInteger(), before); // opened on it
                    // Tag is expected to be 80 while the form is open and 99 after it closes.
                    EXPECT_EQ(People()->Tag(), 80);                           // shielded
                    form->DBGrid1->setFocus();
                    // Down moves one row; the expected result before + 1 depends on the seeded row
                    // below the person's language holding the next Id.
                    QTest::keyClick(form->DBGrid1, Qt::Key_Down);
                    if (returnValue)
                        QTest::mouseClick(form->Button1->InnerWidget(), Qt::LeftButton);
                    else
                        form->close(); // the window's close button
                });
            EXPECT_TRUE(seen.isNull()); // freed once closed
            EXPECT_EQ(People()->Tag(), 99);
            EXPECT_EQ(Lang(), returnValue ? before + 1 : before);
            // Cancelling drops the edit, so every round starts from the same person and the same
            // before.
            People()->Cancel();
        }
}

// A key the languages lack opens the form where the table stands; the
// returned row becomes the combo's key.
TEST_F(EditForm, AKeyMissingFromTheTableLeavesItWhereItWas) {
    ShowTab(1);
    TNuvDBLookupCombo* combo = Form2->NuvDBLookupCombo9;
    // The combo starts with key 99, which the languages table does not hold.
    ASSERT_EQ(combo->KeyValue(), QVariant(99));
    // The languages table is placed on Id 5 so the test can check the form opens where the table
    // already stands.
    DM1->TbLang->Locate("Id", 5);
    Focus(combo);
    RunModalForm<TFormEdit>([&] { QTest::keyClick(combo, Qt::Key_F3); },
                            [&](TFormEdit* form) {
                                EXPECT_EQ(DM1->TbLang->FieldByName("Id")->AsInteger(), 5);
                                QTest::mouseClick(form->Button1->InnerWidget(), Qt::LeftButton);
                            });
    // Button1 returns the current row, so its Id, 5, becomes the combo's key.
    EXPECT_EQ(combo->KeyValue().toInt(), 5);
}

} // namespace
