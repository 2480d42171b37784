/*
 * Checks the Sex field on the List Field tab, a number that both the combo and the grid column
 * show as a word. SetUp activates the window, shows page 2 and settles it; TearDown cancels any
 * edit that is left before the base teardown frees the program. Settle processes events and posted
 * deferred calls in turns, and PaintedSex records what the grid paints in the current person's Sex
 * cell.
 */
#include "example/DataModule1.h"
#include "example/DemoForm.h"
#include "library/data/NuvTable.h"
#include "library/grid/NuvDbGrid.h"
#include "library/list/NuvDBCombo.h"
#include "platform/core/DeferredCall.h"
#include "platform/db/Field.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRecorder.h"
#include "platform/ui/PageControl.h"
#include "tests/example/ExampleProgramTest.h"

#include <QApplication>
#include <QTest>

using namespace nuv;
using namespace nuv::example;
using namespace nuv::test;

namespace {

// The demonstration window on its List Field tab, on Anna Schmidt (female).
struct ListFieldTab : ExampleProgramTest {
    void SetUp() override {
        ExampleProgramTest::SetUp();
        StartOnExistingAlias();
        Form2->Show();
        QApplication::setActiveWindow(Form2);
        Form2->PageControl1->SetActivePageIndex(2);
        Settle();
    }
    void TearDown() override {
        // A typed value is never posted, so the edit is cancelled before the forms and table are
        // freed.
        DM1->TbPeople->Cancel();
        ExampleProgramTest::TearDown();
    }
    static void Settle() {
        // Three rounds, so that events posted by deferred calls, and calls posted by those events,
        // also run.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            ProcessPostedCalls();
        }
    }
    // What the grid paints in the current person's "Sex" cell.
    static QString PaintedSex() {
        TNuvDbGrid* grid = Form2->NuvDbGrid4;
        grid->SetSelectedField(DM1->TbPeople->FieldByName("Sex"));
        const QRect cell = grid->CellRect(grid->Col(), grid->Row());
        TCanvasRecorder recorder;
        grid->Canvas()->SetRecorder(&recorder);
        grid->grab();
        grid->Canvas()->SetRecorder(nullptr);
        QString text;
        for (const TCanvasRecord& r : recorder.Texts())
            if (cell.contains(r.rect.center())) text += r.text.trimmed();
        return text;
    }
};

// A digit typed in the combo or in the grid's column stores that number
// and both controls show its word.
TEST_F(ListFieldTab, ADigitTypedInTheComboOrTheGridStoresTheNumberAndShowsItsWord) {
    TDataSet* people = DM1->TbPeople;
    ASSERT_EQ(people->FieldByName("Sex")->AsInteger(), 2);
    EXPECT_EQ(Form2->NuvDBCombo1->Text(), "Female");
    EXPECT_EQ(PaintedSex(), "Female");
    const struct {
        const char* where;
        QWidget* target;
        char digit;
        int stored;
        QString word;
    } cases[] = {
        {"combo", Form2->NuvDBCombo1, '1', 1, "Male"},
        {"combo", Form2->NuvDBCombo1, '0', 0, ""},
        {"grid", Form2->NuvDbGrid4, '1', 1, "Male"},
        {"grid", Form2->NuvDbGrid4, '2', 2, "Female"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + c.digit);
        // The Sex column is selected in the grid before each case, so a key sent to the grid goes
        // into that column.
        Form2->NuvDbGrid4->SetSelectedField(people->FieldByName("Sex"));
        c.target->setFocus();
        Settle();
        QTest::keyClick(QApplication::focusWidget(), c.digit);
        Settle();
        // Typing puts the table in edit without posting it; the Cancel below brings back the
        // stored 2 before the next case.
        EXPECT_EQ(people->State(), dsEdit);
        EXPECT_EQ(people->FieldByName("Sex")->AsInteger(), c.stored);
        EXPECT_EQ(Form2->NuvDBCombo1->Text(), c.word);
        EXPECT_EQ(PaintedSex(), c.word);
        people->Cancel();
    }
}

} // namespace
