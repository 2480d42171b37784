/*
 * Tests the application object. CreateForm makes forms and data modules in order, and freeing the
 * application frees them in reverse. Run ends when the main form closes. An exception from an
 * event handler is reported by a message, or by an OnException handler when one is set. The tests
 * also cover activation after a modal form and the placement of forms. The fixture frees the
 * application after each test. MadeForm reads the global madeForm from its OnCreate handler to
 * show that CreateForm fills the reference before that handler runs.
 */
#include "platform/ui/Application.h"

#include "platform/core/DeferredCall.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/DataModule.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/WaitFor.h"

#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

struct ApplicationTest : ::testing::Test {
    void TearDown() override { FreeApplication(); }
};

class LogForm : public TForm {
public:
    explicit LogForm(TComponentCore* owner) : TForm(owner) {}
};

class MadeForm;
// Declared before MadeForm's body so the handler set in its constructor can compare it with this.
MadeForm* madeForm = nullptr;

// Its creation handler, set by its constructor as a form's designer would,
// looks at the global reference the application fills.
class MadeForm : public TForm {
public:
    explicit MadeForm(TComponentCore* owner) : TForm(owner) {
        SetOnCreate([this](QObject*) { sawItself = madeForm == this; });
    }
    bool sawItself = false;
};

class LogModule : public TDataModule {
public:
    explicit LogModule(TComponentCore* owner) : TDataModule(owner) {
        part = new TComponent(this);
        part->SetName("Part");
    }
    TComponent* part;
};

} // namespace

TEST_F(ApplicationTest, CreatesInOrderAndFreesLastMadeFirstWithModulesWholeInOnDestroy) {
    QStringList log;
    LogForm* main = nullptr;
    LogModule* module = nullptr;
    LogForm* second = nullptr;
    Application()->Initialize();
    // Each null pointer is filled with a new object of its declared class; the first form made
    // becomes the main form, and the module is listed last on the screen.
    Application()->CreateForm(main);
    Application()->CreateForm(module);
    Application()->CreateForm(second);
    EXPECT_EQ(Application()->MainForm(), main);
    ASSERT_GE(Screen()->DataModuleCount(), 1);
    EXPECT_EQ(Screen()->DataModules(Screen()->DataModuleCount() - 1), module);

    main->SetOnDestroy([&](QObject*) { log << "main"; });
    second->SetOnDestroy([&](QObject*) { log << "second"; });
    module->SetOnDestroy([&](QObject*) { log << "first handler"; });
    // Replaced at run time, as the library does: the new handler runs, and
    // the module's components are still there.
    TNotifyEvent saved = module->OnDestroy();
    // Reading the handler, wrapping it and setting the wrapper makes one destroy run both.
    module->SetOnDestroy([&, saved](QObject* sender) {
        log << QString("module with %1").arg(module->FindComponent("Part") ? "part" : "nothing");
        saved(sender);
    });
    const int modules = Screen()->DataModuleCount();
    FreeApplication();
    // Freeing goes from the last made to the first, the module's part still exists when its
    // handler runs, and the module leaves the screen's list.
    EXPECT_EQ(log, QStringList({"second", "module with part", "first handler", "main"}));
    EXPECT_EQ(Screen()->DataModuleCount(), modules - 1);
}

TEST_F(ApplicationTest, OnCreateSeesTheReferenceAlreadySet) {
    Application()->CreateForm(madeForm);
    EXPECT_TRUE(madeForm->sawItself);
}

TEST_F(ApplicationTest, RunEndsWhenTheMainFormCloses) {
    TForm* main = nullptr;
    Application()->CreateForm(main);
    // The timer fires once Run's event loop has started, with the main form shown.
    QTimer::singleShot(0, main, [main] {
        EXPECT_TRUE(main->isVisible());
        main->Close();
    });
    Application()->Run();
    EXPECT_TRUE(Application()->Terminated());
    EXPECT_FALSE(main->isVisible());
}

TEST_F(ApplicationTest, AnExceptionInAnEventHandlerIsReportedAndTheProgramGoesOn) {
    TForm* form = nullptr;
    Application()->CreateForm(form);
    auto* control = new TControl(form, form);
    control->resize(20, 20);
    form->Show();
    int clicks = 0;
    control->SetOnClick([&](QObject*) {
        ++clicks;
        // The first click throws a database error, shown as a message with its text; later clicks
        // call Abort, whose exception shows nothing.
        if (clicks == 1) throw EDatabaseError("Key violation");
        Abort();
    });
    {
        ScopedModalAnswerer answerer;
        answerer->ExpectMessage();
        QTest::mouseClick(control, Qt::LeftButton);
        ASSERT_EQ(answerer->AskedDialogs().size(), 1);
        EXPECT_EQ(answerer->AskedDialogs()[0].text, "Key violation");
        QTest::mouseClick(control, Qt::LeftButton); // EAbort: silent
        EXPECT_TRUE(answerer->AllAnswered());
    }
    QStringList seen;
    // An OnException handler receives the exception from an event handler, here a
    // std::runtime_error.
    Application()->SetOnException([&](QObject*, const std::exception& e) { seen << e.what(); });
    control->SetOnClick([](QObject*) { throw std::runtime_error("boom"); });
    QTest::mouseClick(control, Qt::LeftButton);
    EXPECT_EQ(seen, QStringList{"boom"});
}

TEST_F(ApplicationTest, ClosingAModalFormGivesTheActivationBack) {
    auto* first = new TForm(Application());
    auto* dialog = new TForm(Application());
    QStringList log;
    first->Show();
    EXPECT_TRUE(WaitFor([&] { return Screen()->ActiveForm() == first; }));
    // Logs each change of the active form: the dialog should become active, then give way to
    // first.
    Screen()->OnActiveFormChange = [&](QObject*) {
        log << (Screen()->ActiveForm() == first    ? "first"
                : Screen()->ActiveForm() == dialog ? "dialog"
                                                   : "?");
    };
    QTimer::singleShot(0, dialog, [&] {
        EXPECT_TRUE(WaitFor([&] { return Screen()->ActiveForm() == dialog; }));
        dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(WaitFor([&] {
        return log == QStringList({"dialog", "first"});
    })) << qPrintable(log.join(','));
    // Cleared because the handler captures this test's locals by reference.
    Screen()->OnActiveFormChange = nullptr;
}

TEST_F(ApplicationTest, FormsPlaceThemselvesAndDialogsKeepTheirSize) {
    auto* form = new TForm(Application());
    form->resize(300, 200);
    form->SetPosition(poScreenCenter);
    form->SetBorderStyle(bsDialog);
    form->Show();
    const QRect screen = form->screen()->availableGeometry();
    // The form is centred on the screen's available area within 2 pixels, and the dialog border
    // fixes both the minimum and the maximum size at the current 300 by 200.
    EXPECT_LE(qAbs(form->geometry().center().x() - screen.center().x()), 2);
    EXPECT_EQ(form->minimumSize(), QSize(300, 200));
    EXPECT_EQ(form->maximumSize(), QSize(300, 200));
}
