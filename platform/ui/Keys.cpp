/*
 * Translates between Qt key codes and modifiers and the virtual-key codes and shift states the UI
 * code uses. It also packs a key and its shift state into TShortCut values, which can be shown as
 * text or turned into a QKeySequence. Two tables cover the named keys. Digits, letters and F1–F12
 * are mapped by offset, relying on both sides numbering them in a row.
 */
#include "platform/ui/Keys.h"

#include <QInputEvent>

namespace nuv {

namespace {

// Several Qt keys can map to one virtual key (Tab and Backtab, Return and Enter), so a reverse
// lookup returns the first listed Qt key.
struct KeyPair {
    int qt;
    quint16 vk;
};

// Keys that are not letters, digits or function keys.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},    {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},  {Qt::Key_Alt, VK_MENU},      {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},     {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},        {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},      {Qt::Key_Down, VK_DOWN},     {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},    {Qt::Key_Menu, VK_APPS},
};

// Keypad keys that have their own virtual keys.
constexpr KeyPair kKeypad[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Slash, VK_DIVIDE},
};

} // namespace

// The keypad is checked first, so keypad digits give numpad codes and keypad operators their own
// codes. Other keypad keys fall through to the ordinary mapping. Example: keypad 5 gives
// VK_NUMPAD0+5, while the main-row 5 gives '5'. Keys in neither mapping give VK_NONE.
quint16 VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return quint16(VK_NUMPAD0 + (qtKey - Qt::Key_0));
        for (const KeyPair& k : kKeypad)
            if (k.qt == qtKey) return k.vk;
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return quint16('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return quint16('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return quint16(VK_F1 + (qtKey - Qt::Key_F1));
    for (const KeyPair& k : kKeys)
        if (k.qt == qtKey) return k.vk;
    return VK_NONE;
}

// The reverse mapping loses detail: numpad digits come back as plain Qt digit keys and VK_TAB as
// Key_Tab. Anything unmapped returns 0.
int QtKeyOf(quint16 vk) {
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
    if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return Qt::Key_0 + (vk - VK_NUMPAD0);
    for (const KeyPair& k : kKeypad)
        if (k.vk == vk) return k.qt;
    for (const KeyPair& k : kKeys)
        if (k.vk == vk) return k.qt;
    return 0;
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState s;
    if (modifiers.testFlag(Qt::ShiftModifier)) s |= ssShift;
    if (modifiers.testFlag(Qt::AltModifier)) s |= ssAlt;
    if (modifiers.testFlag(Qt::ControlModifier)) s |= ssCtrl;
    if (buttons.testFlag(Qt::LeftButton)) s |= ssLeft;
    if (buttons.testFlag(Qt::RightButton)) s |= ssRight;
    if (buttons.testFlag(Qt::MiddleButton)) s |= ssMiddle;
    return s;
}

TShiftState ShiftStateOf(const QInputEvent* event) {
    Qt::MouseButtons buttons;
    // button() is OR-ed in because, for a release, buttons() no longer includes the button that
    // was let go. Events that are not mouse events contribute no buttons.
    if (auto* mouse = dynamic_cast<const QMouseEvent*>(event))
        buttons = mouse->buttons() | mouse->button();
    TShiftState s = ShiftStateOf(event->modifiers(), buttons);
    if (event->type() == QEvent::MouseButtonDblClick) s |= ssDouble;
    return s;
}

// Mouse-button and double-click states have no modifier counterpart and are dropped.
Qt::KeyboardModifiers ModifiersOf(TShiftState shift) {
    Qt::KeyboardModifiers m;
    if (shift.testFlag(ssShift)) m |= Qt::ShiftModifier;
    if (shift.testFlag(ssAlt)) m |= Qt::AltModifier;
    if (shift.testFlag(ssCtrl)) m |= Qt::ControlModifier;
    return m;
}

TShortCut ShortCut(quint16 key, TShiftState shift) {
    // The low 13 bits hold the key, and shift, Ctrl and Alt are separate flag bits above them. Any
    // key bits above 0x1FFF are dropped. Example: Ctrl+S is 'S' | scCtrl.
    TShortCut s = key & 0x1FFF;
    if (shift.testFlag(ssShift)) s |= scShift;
    if (shift.testFlag(ssCtrl)) s |= scCtrl;
    if (shift.testFlag(ssAlt)) s |= scAlt;
    return s;
}

void ShortCutToKey(TShortCut shortCut, quint16& key, TShiftState& shift) {
    key = shortCut & 0x1FFF;
    // Clears shift first, so flags from an earlier value cannot survive.
    shift = {};
    if (shortCut & scShift) shift |= ssShift;
    if (shortCut & scCtrl) shift |= ssCtrl;
    if (shortCut & scAlt) shift |= ssAlt;
}

namespace {

QString keyName(quint16 key) {
    switch (key) {
    case VK_BACK:
        return "BkSp";
    case VK_TAB:
        return "Tab";
    case VK_RETURN:
        return "Enter";
    case VK_ESCAPE:
        return "Esc";
    case VK_SPACE:
        return "Space";
    case VK_PRIOR:
        return "PgUp";
    case VK_NEXT:
        return "PgDn";
    case VK_END:
        return "End";
    case VK_HOME:
        return "Home";
    case VK_LEFT:
        return "Left";
    case VK_UP:
        return "Up";
    case VK_RIGHT:
        return "Right";
    case VK_DOWN:
        return "Down";
    case VK_INSERT:
        return "Ins";
    case VK_DELETE:
        return "Del";
    case VK_ADD:
        return "Num +";
    case VK_SUBTRACT:
        return "Num -";
    default:
        break;
    }
    // Digits and letters are shown as their own character, and function keys as "F" plus their
    // number. Every other key gives an empty name, which makes ShortCutToText return an empty
    // string.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return QString(QChar(key));
    if (key >= VK_F1 && key <= VK_F12) return "F" + QString::number(key - VK_F1 + 1);
    return QString();
}

} // namespace

QString ShortCutToText(TShortCut shortCut) {
    quint16 key;
    TShiftState shift;
    ShortCutToKey(shortCut, key, shift);
    QString name = keyName(key);
    if (name.isEmpty()) return QString();
    QString prefix;
    // Prefixes always come in the order Shift, Ctrl, Alt. Example: Ctrl+Shift+Delete reads
    // "Shift+Ctrl+Del".
    if (shift.testFlag(ssShift)) prefix += "Shift+";
    if (shift.testFlag(ssCtrl)) prefix += "Ctrl+";
    if (shift.testFlag(ssAlt)) prefix += "Alt+";
    return prefix + name;
}

QKeySequence ShortCutToKeySequence(TShortCut shortCut) {
    quint16 key;
    TShiftState shift;
    ShortCutToKey(shortCut, key, shift);
    int qt = QtKeyOf(key);
    // A key with no Qt counterpart gives an empty key sequence.
    if (!qt) return QKeySequence();
    return QKeySequence(QKeyCombination(ModifiersOf(shift), Qt::Key(qt)));
}

} // namespace nuv
