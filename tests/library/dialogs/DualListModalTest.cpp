/*
 * Runs the dual list dialog through its real modal loop. A zero-delay timer acts inside the run,
 * moves entries as a user would and then ends the run by OK, Cancel, Enter, Escape or closing the
 * window. The tests check that the lists keep the user's moves whatever the result. The
 * ExecuteDualList tests instead let a ScopedModalAnswerer take the modal form and drive it. They
 * check that the caller's lists change only on OK, that each object travels with its text, and
 * that the dialog leaves its owner. They also check that empty lists come back empty.
 */
#include "DualListFixture.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/WaitFor.h"

#include <QPointer>
#include <QTimer>
#include <functional>

using namespace nuv;
using namespace nuv::test;

namespace {

// Shows the dialog through the real modal service and, inside its modal
// run, lets drive act on it as a user would; the drive must end the run.
int RunModally(TNuvDualListDlg* dialog, const std::function<void()>& drive) {
    // The zero-delay timer fires only once ShowModal's event loop is running, so the lambda acts
    // inside the modal run. With the dialog as context object, the call is dropped if the dialog
    // is destroyed first.
    QTimer::singleShot(0, dialog, [dialog, drive] {
        // Keys and clicks reach the dialog only once it is the active window.
        if (!WaitFor([dialog] { return dialog->isActiveWindow(); }))
            ADD_FAILURE() << "the dialog never became active";
        drive();
        QCoreApplication::processEvents();
        // A drive that left the dialog modal with no result counts as a failure, and mrAbort ends
        // the loop so ShowModal returns instead of waiting forever.
        if (dialog->IsModal() && dialog->ModalResult() == mrNone) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->SetModalResult(mrAbort);
        }
    });
    return dialog->ShowModal();
}

} // namespace

TEST(DualListModal, OkAndCancelEndTheModalRunAndTheListsStayAsTheUserLeftThem) {
    struct Case {
        const char* name;
        std::function<void(TNuvDualListDlg*)> finish;
        int result;
    };
    // Each finish ends the run in one way and gives the result the test expects from it.
    const Case table[] = {
        {"OK button",
         [](TNuvDualListDlg* d) { QTest::mouseClick(d->OkBtn->InnerWidget(), Qt::LeftButton); },
         mrOk},
        {"Cancel button",
         [](TNuvDualListDlg* d) { QTest::mouseClick(d->CancelBtn->InnerWidget(), Qt::LeftButton); },
         mrCancel},
        {"Enter in a list",
         [](TNuvDualListDlg* d) { QTest::keyClick(d->SrcList->ListWidget(), Qt::Key_Return); },
         mrOk},
        {"Escape in a list",
         [](TNuvDualListDlg* d) { QTest::keyClick(d->DstList->ListWidget(), Qt::Key_Escape); },
         mrCancel},
        {"window closed", [](TNuvDualListDlg* d) { d->close(); }, mrCancel},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // Not shown here: ShowModal shows the dialog itself.
        DualListDialog d({"A", "B", "C"}, {"X"}, false);
        const int result = RunModally(d.dialog, [&] {
            EXPECT_EQ(d.enabledArrows(), "> >> < <<");
            // Rows 0 and 2 (A and C) move to the target; the later one arrives first, giving "X C
            // A". Selecting X and pressing Ctrl+Down moves it one place down, giving "C X A" with
            // "B" left behind.
            DualListDialog::select(d.src, {0, 2});
            DualListDialog::press(d.dialog->IncludeBtn);
            DualListDialog::select(d.dst, {0});
            DualListDialog::key(d.dst, Qt::Key_Down, Qt::ControlModifier);
            c.finish(d.dialog);
        });
        // The lists stay as the user left them for both OK and Cancel. Closing the dialog undoes
        // no moves.
        EXPECT_EQ(result, c.result);
        EXPECT_FALSE(d.dialog->isVisible());
        EXPECT_EQ(Joined(d.src->Items()), "B");
        EXPECT_EQ(Joined(d.dst->Items()), "C X A");
        EXPECT_TRUE(d.errors.isEmpty()) << d.errors.join('\n').toStdString();
    }
}

// ExecuteDualList works on copies: the caller's lists change on OK only.
TEST(DualListModal, ExecuteReturnsTheFinalListsOnOkAndLeavesThemOnCancel) {
    for (int result : {mrOk, mrCancel}) {
        SCOPED_TRACE(result == mrOk ? "OK" : "Cancel");
        NamedObjects objects;
        TStringList visible, hidden;
        // Each text gets an object of its own name, so the checks at the end can tell whether an
        // object travelled with its text through the copies.
        objects.Fill(&visible, {"Name", "Born", "Sex", "Passport"});
        objects.Fill(&hidden, {"Id"});
        // The owner is a local object; the dialog that ExecuteDualList creates is owned by it.
        TComponent owner;
        // The QPointer turns null when the dialog is destroyed, which lets the test see afterwards
        // that the dialog is gone.
        QPointer<TForm> shown;
        QStringList errors;
        // Exceptions raised in the dialog's handlers are collected in errors rather than shown.
        Application()->SetOnException(
            [&](QObject*, const std::exception& error) { errors << error.what(); });

        ScopedModalAnswerer answerer;
        // The answerer expects one modal run that ends with result; its callback receives the form
        // that ExecuteDualList shows.
        answerer->ExpectModal(result, [&](TForm* form) {
            auto* dlg = qobject_cast<TNuvDualListDlg*>(form);
            ASSERT_NE(dlg, nullptr);
            shown = dlg;
            EXPECT_EQ(dlg->Owner(), &owner);
            EXPECT_EQ(dlg->SrcLabel->Caption(), "Visible fields");
            EXPECT_EQ(dlg->DstLabel->Caption(), "Invisible fields");
            EXPECT_EQ(Joined(dlg->SrcList->Items()), "Name Born Sex Passport");
            EXPECT_EQ(Joined(dlg->DstList->Items()), "Id");
            dlg->show();
            QApplication::setActiveWindow(dlg);
            QCoreApplication::processEvents();
            // Born and Passport hidden; Id shown, then moved to the top.
            DualListDialog::select(dlg->SrcList, {1, 3});
            DualListDialog::press(dlg->IncludeBtn);
            DualListDialog::doubleClick(dlg->DstList, 0);
            DualListDialog::select(dlg->SrcList, {2});
            DualListDialog::key(dlg->SrcList, Qt::Key_Down, Qt::ControlModifier);
            EXPECT_EQ(Joined(dlg->SrcList->Items()), "Id Name Sex");
            dlg->hide();
        });
        const bool ok = ExecuteDualList(&owner, "Fields visibility", "Visible fields",
                                        "Invisible fields", &visible, &hidden);
        // The handler captures the local errors list, so it is cleared before that list goes out
        // of scope.
        Application()->SetOnException({});

        EXPECT_TRUE(answerer->AllAnswered());
        // The text of the first asked dialog is the title passed to ExecuteDualList.
        EXPECT_EQ(answerer->AskedDialogs().value(0).text, "Fields visibility");
        EXPECT_EQ(ok, result == mrOk);
        EXPECT_EQ(Joined(&visible), ok ? "Id Name Sex" : "Name Born Sex Passport");
        EXPECT_EQ(Joined(&hidden), ok ? "Passport Born" : "Id");
        // The objects must still match their texts after the copies have been written back, or
        // left alone on Cancel.
        EXPECT_EQ(EntriesWithWrongObject(&visible), QStringList());
        EXPECT_EQ(EntriesWithWrongObject(&hidden), QStringList());
        // The dialog is gone, and with it its place among the owner's components.
        EXPECT_TRUE(shown.isNull());
        // The owner has no components left once the dialog is gone.
        EXPECT_EQ(owner.ComponentCount(), 0);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}

TEST(DualListModal, ExecuteOnEmptyListsGivesEmptyLists) {
    TStringList source, target;
    ScopedModalAnswerer answerer;
    answerer->ExpectModal(mrOk, [](TForm* form) {
        // The form is cast without a check; the previous test already checks its type.
        auto* dlg = static_cast<TNuvDualListDlg*>(form);
        dlg->show();
        QApplication::setActiveWindow(dlg);
        QCoreApplication::processEvents();
        EXPECT_EQ(dlg->SrcList->Items()->Count() + dlg->DstList->Items()->Count(), 0);
        dlg->hide();
    });
    // A null owner is accepted, and OK on two empty lists still returns true.
    EXPECT_TRUE(ExecuteDualList(nullptr, "Choose", "Left", "Right", &source, &target));
    EXPECT_EQ(source.Count() + target.Count(), 0);
}
