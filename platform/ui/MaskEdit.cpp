/*
 * Turns a classic edit mask into a list of positions and an equivalent QLineEdit input mask, and
 * maps between the line edit's shown text and the stored value. Parse splits off the save-literals
 * and blank fields, records one TMaskPosition per shown character, and escapes literals that Qt
 * would read as mask characters. TMaskEdit installs the Qt mask. Text and ValidateEdit then walk
 * mask_.positions index for index against displayText.
 */
#include "platform/ui/MaskEdit.h"

#include <QLineEdit>

namespace nuv {

namespace {

// Positions of ';' that separate the mask's fields (not escaped).
QList<qsizetype> fieldSeparators(const QString& text) {
    QList<qsizetype> result;
    // A backslash skips the next character, so an escaped ';' is not a separator: "99\;99;0;_"
    // gives separators at 6 and 8.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == ';')
            result << i;
    }
    return result;
}

// The Qt input-mask character of a classic input character.
QChar qtInputChar(QChar classic) {
    switch (classic.unicode()) {
    case 'L':
        return 'A';
    case 'l':
        return 'a';
    case 'A':
        return 'N';
    case 'a':
        return 'n';
    case 'C':
        return 'X';
    case 'c':
        return 'x';
    // A classic 0 is a required digit and 9 an optional one, the reverse of Qt's 9 and 0.
    case '0':
        return '9';
    case '9':
        return '0';
    default:
        return '#';
    }
}

bool isInputChar(QChar c) {
    return QStringLiteral("LlAaCc09#").contains(c);
}

// Characters Qt would read as mask characters and that must be escaped as
// literals.
bool isQtSpecial(QChar c) {
    return QStringLiteral("AaNnXx90DdHhBb#><!\\[]{};").contains(c);
}

} // namespace

TEditMask TEditMask::Parse(const QString& editMask) {
    TEditMask result;
    const QList<qsizetype> separators = fieldSeparators(editMask);
    const QString mask = separators.isEmpty() ? editMask : editMask.left(separators[0]);
    if (separators.size() >= 1) {
        const QString save = editMask.mid(
            separators[0] + 1, separators.size() >= 2 ? separators[1] - separators[0] - 1 : -1);
        // Any save field other than "0" keeps the literals, an empty field included.
        result.saveLiterals = save.trimmed() != "0";
    }
    // The blank is the first character after the second separator. When there is no such
    // character, '_' stays.
    if (separators.size() >= 2 && separators[1] + 1 < editMask.size())
        result.blank = editMask[separators[1] + 1];
    // Case marks and '!' add no position, so the positions stay one to one with the shown
    // characters, which Text and ValidateEdit rely on. Tracing "!99/99/0000;1;_" gives ten
    // positions and the qtMask "00/00/9999;_".
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == '\\') {
            if (i + 1 >= mask.size())
                throw EMaskEditError("Invalid edit mask '%s': it ends in '\\'", editMask);
            const QChar literal = mask[++i];
            result.positions.append({literal, {}, false});
            result.qtMask += QString('\\') + literal;
        } else if (c == '<' && i + 1 < mask.size() && mask[i + 1] == '>') {
            result.qtMask += '!';
            ++i;
        } else if (c == '>' || c == '<') {
            result.qtMask += c;
        } else if (c == '!') {
            // Leading blanks are not dropped; Qt has no such rule.
        } else if (isInputChar(c)) {
            // L, A, 0 and C are required positions; l, a, c, 9 and # are optional.
            result.positions.append({{}, c, QStringLiteral("LA0C").contains(c)});
            result.qtMask += qtInputChar(c);
        } else {
            result.positions.append({c, {}, false});
            result.qtMask += isQtSpecial(c) ? QString('\\') + c : QString(c);
        }
    }
    // A mask with no positions leaves qtMask empty, and setting that removes Qt's input mask.
    if (!result.positions.isEmpty()) result.qtMask += ';' + QString(result.blank);
    return result;
}

TMaskEdit::TMaskEdit(TComponentCore* owner, QWidget* parent) : TCustomEdit(owner, parent) {}

void TMaskEdit::SetEditMask(const QString& mask) {
    // Parsing comes first so that a bad mask throws before anything changes. The value is read
    // under the old mask and written back under the new one.
    TEditMask parsed = TEditMask::Parse(mask);
    const QString value = Text();
    editMask_ = mask;
    mask_ = std::move(parsed);
    LineEdit()->setInputMask(mask_.qtMask);
    SetText(value);
}

QString TMaskEdit::EditText() const {
    return LineEdit()->displayText();
}

void TMaskEdit::SetEditText(const QString& text) {
    LineEdit()->setText(text);
}

QString TMaskEdit::Text() const {
    if (!IsMasked()) return TCustomEdit::Text();
    const QString shown = LineEdit()->displayText();
    QString value;
    for (qsizetype i = 0; i < mask_.positions.size() && i < shown.size(); ++i) {
        const TMaskPosition& position = mask_.positions[i];
        if (!position.literal.isNull()) {
            if (mask_.saveLiterals) value += position.literal;
        } else {
            // With the shown text "12/05/____" under "!99/99/0000;0;_", the literals are dropped
            // and blanks become spaces, giving "1205" followed by four spaces.
            value += shown[i] == mask_.blank ? QChar(' ') : shown[i];
        }
    }
    return value;
}

void TMaskEdit::SetText(const QString& text) {
    if (!IsMasked()) {
        TCustomEdit::SetText(text);
        return;
    }
    // Qt places the characters skipping literal positions that do not match.
    LineEdit()->setText(text);
}

void TMaskEdit::ValidateEdit() const {
    if (!IsMasked()) return;
    const QString shown = LineEdit()->displayText();
    for (qsizetype i = 0; i < mask_.positions.size(); ++i) {
        if (!mask_.positions[i].required) continue;
        // A required position fails when it lies beyond the shown text, holds the blank character,
        // or holds a space.
        if (i >= shown.size() || shown[i] == mask_.blank || shown[i] == ' ')
            throw EMaskEditError("Invalid input value. Use escape key to abandon changes");
    }
}

} // namespace nuv
