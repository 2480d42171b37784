/*
 * Tests the modal dialog service in two ways. Classic "description|pattern" filters and default
 * extensions are checked as plain string conversions. A scoped answerer gives scripted replies in
 * the order they were expected, and the real Qt dialogs are driven by zero-delay timers. Those
 * timers fire inside the dialog's own event loop and act on whatever QApplication reports as the
 * active modal widget. A last test covers the application-wide cursor override set through the
 * screen.
 */
#include "platform/ui/ModalService.h"

#include "platform/ui/Application.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/Screen.h"
#include "tests/support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

// The text before '|' is the description and the text after it the patterns. ';'-separated
// patterns become a space-separated list in parentheses, "*.*" becomes "*", and a description
// already carrying its pattern gets nothing added.
TEST(ModalService, ClassicFiltersAndDefaultExtensions) {
    struct Case {
        const char* classic;
        const char* qt;
    };
    const Case cases[] = {
        {"Bitmaps (*.bmp)|*.bmp", "Bitmaps (*.bmp)"},
        {"Bitmaps (*.bmp)|*.bmp|All files (*.*)|*.*", "Bitmaps (*.bmp);;All files (*)"},
        {"Pictures|*.bmp;*.png", "Pictures (*.bmp *.png)"},
        {"", ""},
        {"Dangling|", "Dangling ()"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtNameFilters(c.classic), c.qt) << c.classic;
    // The extension is added only when the name has none, a leading dot is not doubled, and an
    // empty extension leaves the name unchanged.
    EXPECT_EQ(WithDefaultExtension("/tmp/picture", "bmp"), "/tmp/picture.bmp");
    EXPECT_EQ(WithDefaultExtension("/tmp/picture.png", "bmp"), "/tmp/picture.png");
    EXPECT_EQ(WithDefaultExtension("/tmp/picture", ".bmp"), "/tmp/picture.bmp");
    EXPECT_EQ(WithDefaultExtension("/tmp/picture", ""), "/tmp/picture");
}

// Answers are consumed in the order expected. SaveFile still applies DefaultExt to the answered
// name, so "/tmp/out" comes back as "/tmp/out.bmp". Once every answer is used, a further Confirm
// throws std::logic_error.
TEST(ModalService, AnAnswererAnswersInOrderAndRefusesTheUnexpected) {
    ScopedModalAnswerer answerer;
    answerer->ExpectConfirm(false);
    answerer->ExpectMessage();
    answerer->ExpectSaveFile("/tmp/out");
    EXPECT_FALSE(Modal().Confirm("People\nDelete record?", "Confirm"));
    Modal().ShowMessage("Saved", "");
    TFileDialogOptions options;
    options.DefaultExt = "bmp";
    EXPECT_TRUE(Modal().SaveFile(options));
    EXPECT_EQ(options.FileName, "/tmp/out.bmp");
    EXPECT_TRUE(answerer->AllAnswered());
    EXPECT_EQ(answerer->AskedDialogs().first().text, "People\nDelete record?");
    EXPECT_THROW(Modal().Confirm("Again?", ""), std::logic_error);
}

TEST(ModalService, TheDefaultConfirmationTreatsClosingAsCancel) {
    // The real dialog, answered by keys once it is up.
    auto press = [](Qt::Key key) {
        // Queued before Confirm runs, the timer fires only once the box's modal loop is processing
        // events, so the active modal widget is the box itself.
        QTimer::singleShot(0, [key] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, key);
        });
    };
    press(Qt::Key_Escape);
    EXPECT_FALSE(Modal().Confirm("Delete record?", "Confirm"));
    press(Qt::Key_Return); // the default button is Cancel, so Enter does not delete either
    EXPECT_FALSE(Modal().Confirm("Delete record?", "Confirm"));
    // Only an explicit click on Ok makes Confirm return true.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_TRUE(Modal().Confirm("Delete record?", "Confirm"));
}

TEST(ModalService, BoxesWithoutACaptionCarryTheApplicationsTitle) {
    Application()->SetTitle("Nuv Test Program");
    QStringList titles;
    auto answer = [&titles] {
        QTimer::singleShot(0, [&titles] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            titles << box->windowTitle();
            // A confirmation has more than one button and is cancelled, while a message has only
            // Ok.
            box->button(box->buttons().size() > 1 ? QMessageBox::Cancel : QMessageBox::Ok)->click();
        });
    };
    answer();
    Modal().Confirm("Delete record?", "");
    answer();
    Modal().ShowMessage("Saved", "");
    answer();
    Modal().Confirm("Delete record?", "Confirm");
    // The titles were already collected by the time the application is freed; an empty caption
    // takes the application's title and "Confirm" stands as given.
    FreeApplication();
    EXPECT_EQ(titles, (QStringList{"Nuv Test Program", "Nuv Test Program", "Confirm"}));
}

TEST(ModalService, ThePrinterSetupDialogReportsTheUsersAnswer) {
    QPrinter printer;
    // Runs with a rejected dialog first, then an accepted one; PrinterSetup returns what the
    // dialog was given.
    for (bool accept : {false, true}) {
        QTimer::singleShot(0, [accept] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            accept ? dialog->accept() : dialog->reject();
        });
        EXPECT_EQ(Modal().PrinterSetup(&printer), accept);
    }
}

// crHourGlass shows up as Qt's WaitCursor override, and crDefault removes the override altogether
// rather than replacing it.
TEST(Screen, TheScreenCursorCoversEveryWindowUntilReset) {
    Screen()->SetCursor(crHourGlass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen()->SetCursor(crDrag);
    Screen()->SetCursor(crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
