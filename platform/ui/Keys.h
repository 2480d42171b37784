#pragma once

#include <QFlags>
#include <QKeySequence>
#include <QtGlobal>

class QKeyEvent;
class QMouseEvent;
class QInputEvent;

namespace nuv {

// Virtual key codes, numbered as the key handlers of the library expect.
enum TVirtualKey : quint16 {
    VK_NONE = 0,
    VK_LBUTTON = 1,
    VK_RBUTTON = 2,
    VK_MBUTTON = 4,
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18, // Alt
    VK_PAUSE = 19,
    VK_CAPITAL = 20,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33, // Page Up
    VK_NEXT = 34,  // Page Down
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    // '0'..'9' are 48..57, 'A'..'Z' are 65..90.
    VK_APPS = 93, // the context-menu key
    VK_NUMPAD0 = 96,
    VK_MULTIPLY = 106,
    VK_ADD = 107,
    VK_SEPARATOR = 108,
    VK_SUBTRACT = 109,
    VK_DECIMAL = 110,
    VK_DIVIDE = 111,
    VK_F1 = 112,
    VK_F2 = 113,
    VK_F3 = 114,
    VK_F4 = 115,
    VK_F5 = 116,
    VK_F6 = 117,
    VK_F7 = 118,
    VK_F8 = 119,
    VK_F9 = 120,
    VK_F10 = 121,
    VK_F11 = 122,
    VK_F12 = 123,
};

// The modifier keys and mouse buttons held during an event.
enum TShiftStateFlag {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

// The virtual key of a Qt key (VK_NONE when it has none); keypad keys map to
// their keypad codes.
quint16 VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The Qt key of a virtual key (0 when it has none).
int QtKeyOf(quint16 virtualKey);

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
TShiftState ShiftStateOf(const QInputEvent* event);
Qt::KeyboardModifiers ModifiersOf(TShiftState shift);

// A shortcut: a virtual key with Shift (0x2000), Ctrl (0x4000) and Alt
// (0x8000) in the high bits, as menu items store it.
using TShortCut = quint16;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
TShortCut ShortCut(quint16 key, TShiftState shift);
void ShortCutToKey(TShortCut shortCut, quint16& key, TShiftState& shift);
// "Ctrl+Del", "F3", "Shift+Ctrl+Z": the menu text of a shortcut.
QString ShortCutToText(TShortCut shortCut);
QKeySequence ShortCutToKeySequence(TShortCut shortCut);

} // namespace nuv
