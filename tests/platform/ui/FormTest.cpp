/*
 * Tests TForm behaviour: OnActivate firing on every activation, the OnClose action choosing
 * between keeping the form, hiding it and freeing it later, and both an answered and a real
 * ShowModal. It also checks that Screen tracks the forms, reports each change of the active form
 * once, and forgets a deleted active form.
 */
#include "platform/ui/Form.h"

#include "platform/core/DeferredCall.h"
#include "platform/ui/Screen.h"
#include "tests/support/ModalAnswerer.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

TEST(Form, OnActivateOnEveryActivation) {
    TForm first, second;
    QStringList log;
    first.SetOnActivate([&](QObject*) { log << "first"; });
    second.SetOnActivate([&](QObject*) { log << "second"; });
    first.Show();
    second.Show();
    QCoreApplication::processEvents();
    auto activate = [](QWidget* w) {
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
    };
    log.clear();
    activate(&first);
    // value() returns an empty string on an empty log, so a missing event fails the comparison
    // instead of crashing.
    EXPECT_EQ(log.value(log.size() - 1), "first");
    activate(&second);
    EXPECT_EQ(log.value(log.size() - 1), "second");
    activate(&first);
    EXPECT_EQ(log.value(log.size() - 1), "first");
    EXPECT_GE(log.count("first"), 2); // every activation, not only the first
}

TEST(Form, TheCloseActionDecides) {
    auto* form = new TForm;
    QPointer<TForm> watch(form);
    TCloseAction answer = caNone;
    form->SetOnClose([&](QObject*, TCloseAction& action) { action = answer; });
    form->Show();
    form->Close();
    EXPECT_TRUE(form->isVisible()); // caNone keeps it open
    answer = caHide;
    form->Close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(watch.isNull());
    answer = caFree;
    form->Show();
    form->Close();
    // caFree only schedules the deletion. The QPointer turns null once ProcessPostedCalls runs it.
    EXPECT_FALSE(watch.isNull()); // not freed inside the call
    ProcessPostedCalls();
    EXPECT_TRUE(watch.isNull());
}

TEST(Form, ShowModalAnsweredThroughTheService) {
    ScopedModalAnswerer answerer;
    TForm form;
    form.SetCaption("Languages");
    // The callback runs on the form during ShowModal, so the Tag it sets is readable afterwards.
    answerer->ExpectModal(mrOk, [](TForm* f) { f->setProperty("Tag", 7); });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.Tag(), 7);
    EXPECT_EQ(answerer->AskedDialogs().first().text, "Languages");
}

TEST(Form, ARealModalRunEndsWithItsResultOrWithCancelWhenClosed) {
    TForm form;
    // A zero-delay timer fires once ShowModal's loop is processing events, while the form is
    // modal.
    QTimer::singleShot(0, &form, [&] {
        EXPECT_TRUE(form.IsModal());
        form.SetModalResult(mrYes);
    });
    EXPECT_EQ(form.ShowModal(), mrYes);
    EXPECT_FALSE(form.isVisible());
    // Closing a modal form without a result ends the run with mrCancel.
    QTimer::singleShot(0, &form, [&] { form.Close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST(Screen, KnowsTheFormsAndReportsAnotherActiveForm) {
    auto* first = new TForm;
    auto* second = new TForm;
    // At least two, because other forms may already exist.
    EXPECT_TRUE(Screen()->FormCount() >= 2);
    QStringList log;
    Screen()->OnActiveFormChange = [&](QObject*) {
        log << (Screen()->ActiveForm() == first    ? "first"
                : Screen()->ActiveForm() == second ? "second"
                                                   : "?");
    };
    first->Show();
    second->Show();
    QCoreApplication::processEvents();
    log.clear();
    QApplication::setActiveWindow(first);
    QCoreApplication::processEvents();
    // Activating the already active form must not log a second "first".
    QApplication::setActiveWindow(first); // the same form again: no change
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(second);
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (QStringList{"first", "second"}));
    // The handler captures the log and both pointers by reference, so it is cleared before the
    // forms are deleted.
    Screen()->OnActiveFormChange = nullptr;
    delete second;
    // Deleting the active form leaves Screen with no active form.
    EXPECT_EQ(Screen()->ActiveForm(), nullptr);
    delete first;
}
