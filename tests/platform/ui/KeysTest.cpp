/*
 * Checks the mapping between Qt key codes plus modifiers and the numeric virtual keys, how key and
 * mouse events become a shift state, and shortcuts built from a virtual key and shift state. The
 * shortcuts are read back as key and shift, as text and as a QKeySequence.
 */
#include "platform/ui/Keys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace nuv;

// Each case pairs a Qt key and its modifiers with the virtual key expected; 0 means the key has no
// virtual key of its own.
TEST(Keys, QtKeysMapToTheVirtualKeysTheLibraryUses) {
    struct Case {
        int qt;
        Qt::KeyboardModifiers modifiers;
        quint16 vk;
    };
    const Case cases[] = {
        {Qt::Key_Backspace, {}, 8},
        {Qt::Key_Tab, {}, 9},
        {Qt::Key_Backtab, Qt::ShiftModifier, 9},
        {Qt::Key_Return, {}, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Escape, {}, 27},
        {Qt::Key_Space, {}, 32},
        {Qt::Key_PageUp, {}, 33},
        {Qt::Key_PageDown, {}, 34},
        {Qt::Key_End, {}, 35},
        {Qt::Key_Home, {}, 36},
        {Qt::Key_Left, {}, 37},
        {Qt::Key_Up, {}, 38},
        {Qt::Key_Right, {}, 39},
        {Qt::Key_Down, {}, 40},
        {Qt::Key_Insert, {}, 45},
        {Qt::Key_Delete, {}, 46},
        {Qt::Key_0, {}, 48},
        {Qt::Key_9, {}, 57},
        {Qt::Key_A, {}, 65},
        {Qt::Key_Z, Qt::ControlModifier, 90},
        {Qt::Key_Plus, Qt::KeypadModifier, 107},
        {Qt::Key_Minus, Qt::KeypadModifier, 109},
        {Qt::Key_Minus, {}, 0}, // the main keyboard's minus has no virtual key of its own here
        {Qt::Key_F1, {}, 112},
        {Qt::Key_F2, {}, 113},
        {Qt::Key_F3, {}, 114},
        {Qt::Key_F12, {}, 123},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyOf(c.qt, c.modifiers), c.vk) << c.qt;
        // Backtab and Enter share 9 and 13 with Tab and Return, and the reverse lookup gives
        // Key_Tab and Key_Return, so only the forward direction is checked for those two.
        if (c.vk && c.qt != Qt::Key_Backtab && c.qt != Qt::Key_Enter) {
            EXPECT_EQ(QtKeyOf(c.vk), c.qt) << c.vk;
        }
    }
}

// A press adds its button to the modifier flags, and a double click adds ssDouble as well;
// ModifiersOf maps only the modifier flags back.
TEST(Keys, ShiftStateOfKeyAndMouseEvents) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(ShiftStateOf(&key), ssShift | ssCtrl);
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                     Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(ShiftStateOf(&down), ssAlt | ssLeft);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(ShiftStateOf(&twice), ssRight | ssDouble);
    EXPECT_EQ(ModifiersOf(ssAlt | ssCtrl), Qt::AltModifier | Qt::ControlModifier);
}

// Text lists the modifiers as Shift then Ctrl, followed by the key name, so 'Z' with Shift and
// Ctrl reads "Shift+Ctrl+Z"; shortcut 0 reads as "".
TEST(Keys, ShortCutsRoundTripAndRead) {
    TShortCut s = ShortCut(VK_DELETE, ssCtrl);
    quint16 key;
    TShiftState shift;
    ShortCutToKey(s, key, shift);
    EXPECT_EQ(key, VK_DELETE);
    EXPECT_EQ(shift, TShiftState(ssCtrl));
    EXPECT_EQ(ShortCutToText(s), "Ctrl+Del");
    EXPECT_EQ(ShortCutToText(ShortCut(VK_F3, {})), "F3");
    EXPECT_EQ(ShortCutToText(ShortCut('Z', ssShift | ssCtrl)), "Shift+Ctrl+Z");
    EXPECT_EQ(ShortCutToKeySequence(ShortCut(VK_INSERT, ssCtrl)), QKeySequence("Ctrl+Ins"));
    EXPECT_EQ(ShortCutToText(0), "");
}
