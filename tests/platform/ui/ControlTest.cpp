/*
 * Tests how TControl routes keys from its inner line edit: a dialog-key notice first, then
 * KeyDown, then KeyPress, where a handler can consume or replace the key. They also cover Tab
 * moving the focus and a posted key-down arriving only after the current handler returns.
 * LoggingControl writes each hook call into a list owned by Form. Form builds a shown, active
 * window holding two such controls and clears the log after the setup events, so each test sees
 * only its own keys.
 */
#include "platform/ui/Control.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace nuv;

namespace {

// A control that logs what it is told.
class LoggingControl : public TControl {
public:
    // The log pointer is borrowed. Form owns the list, and Form's destructor deletes the controls
    // before the list is destroyed.
    LoggingControl(QStringList* log, const QString& name) : log_(log) { SetName(name); }
    // Key code whose key-down is cleared to 0. With the default of 0, clearing changes nothing.
    quint16 consumeKeyDown = 0;
    QChar consumePress;
    QChar replacePressWith;

protected:
    void DialogKey(quint16& key, TShiftState shift) override {
        *log_ << QString("%1 dialog %2").arg(Name()).arg(key);
        TControl::DialogKey(key, shift);
    }
    void KeyDown(quint16& key, TShiftState shift) override {
        *log_ << QString("%1 down %2").arg(Name()).arg(key);
        // Setting the key to 0 before passing it on is how the key-down is consumed. The tests
        // then expect no KeyPress and no typed text.
        if (key == consumeKeyDown) key = 0;
        TControl::KeyDown(key, shift);
    }
    void KeyPress(QChar& key) override {
        *log_ << QString("%1 press %2").arg(Name()).arg(key);
        // A null consumePress means nothing is consumed. Nulling the character stops it from being
        // typed.
        if (!consumePress.isNull() && key == consumePress) key = QChar();
        // The replacement runs after the consume check, so it decides the final character whenever
        // it is set.
        if (!replacePressWith.isNull()) key = replacePressWith;
        TControl::KeyPress(key);
    }
    void DoEnter() override { *log_ << Name() + " enter"; }

private:
    QStringList* log_;
};

struct Form {
    QWidget window;
    LoggingControl* first;
    LoggingControl* second;
    QLineEdit* firstEdit = new QLineEdit;
    QLineEdit* secondEdit = new QLineEdit;
    QStringList log;

    Form() {
        first = new LoggingControl(&log, "First");
        second = new LoggingControl(&log, "Second");
        first->SetInnerWidget(firstEdit);
        second->SetInnerWidget(secondEdit);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        // Activating the window and processing events settles focus before the log is cleared, so
        // setup events never reach a test.
        QApplication::setActiveWindow(&window);
        firstEdit->setFocus();
        QCoreApplication::processEvents();
        log.clear();
    }
    ~Form() {
        delete first;
        delete second;
    }
};

} // namespace

TEST(Control, KeyDownComesBeforeKeyPressAndClearingConsumes) {
    Form f;
    QTest::keyClick(f.firstEdit, Qt::Key_A);
    // Qt::Key_A is 65 in the key-down, while the press carries the typed 'a'.
    EXPECT_EQ(f.log, (QStringList{"First down 65", "First press a"}));
    EXPECT_EQ(f.firstEdit->text(), "a");

    f.log.clear();
    // 'B' is 66, the same value as Qt::Key_B, so B's key-down is consumed.
    f.first->consumeKeyDown = 'B';
    QTest::keyClick(f.firstEdit, Qt::Key_B);
    EXPECT_EQ(f.log, (QStringList{"First down 66"})); // no key-press after a consumed key-down
    EXPECT_EQ(f.firstEdit->text(), "a");

    // The press compares the typed lowercase character, so 'c' matches the C key.
    f.first->consumePress = 'c';
    QTest::keyClick(f.firstEdit, Qt::Key_C);
    EXPECT_EQ(f.firstEdit->text(), "a");

    // consumePress is still 'c', but D types 'd', so only the replacement applies and 'X' is
    // typed.
    f.first->replacePressWith = 'X';
    QTest::keyClick(f.firstEdit, Qt::Key_D);
    EXPECT_EQ(f.firstEdit->text(), "aX"); // a handler may type another character
}

TEST(Control, DialogKeysAreNotifiedFirstAndTabMovesTheFocus) {
    Form f;
    QTest::keyClick(f.firstEdit, Qt::Key_Tab);
    EXPECT_EQ(f.log.value(0), "First dialog 9");
    EXPECT_EQ(f.log.value(1), "First down 9");
    EXPECT_TRUE(f.secondEdit->hasFocus());
    // Focus arriving at the second control calls its DoEnter.
    EXPECT_TRUE(f.log.contains("Second enter"));

    // A consumed Tab keeps the focus.
    f.second->consumeKeyDown = VK_TAB;
    QTest::keyClick(f.secondEdit, Qt::Key_Tab);
    EXPECT_TRUE(f.secondEdit->hasFocus());
}

TEST(Control, APostedTabMovesTheFocusAfterTheCurrentHandler) {
    Form f;
    bool focusWhilePosting = false;
    f.first->SetOnKeyDown([&](QObject*, quint16& key, TShiftState) {
        if (key == VK_RETURN) {
            // The Tab is only queued here. The flag records that focus has not moved yet inside
            // the handler.
            PostKeyDown(f.first, VK_TAB);
            focusWhilePosting = f.firstEdit->hasFocus();
        }
    });
    QTest::keyClick(f.firstEdit, Qt::Key_Return);
    EXPECT_TRUE(focusWhilePosting); // nothing moved inside the handler
    // Processing events delivers the queued Tab, which then moves the focus.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.secondEdit->hasFocus());
}
