/*
 * Wraps a QLineEdit, or another editor a subclass hands in, behind text, selection and clipboard
 * methods that apply the character case to any text going in. lineEdit_ is null when the editor is
 * not a QLineEdit, so each primitive then does nothing or returns an empty value, and a subclass
 * must override them. The line edit's textChanged signal drives Change and OnChange. The clipboard
 * methods are built on the selection primitives and respect ReadOnly.
 */
#include "platform/ui/Edit.h"

#include "platform/ui/Clipboard.h"

#include <QLineEdit>

namespace nuv {

TCustomEdit::TCustomEdit(TComponentCore* owner, QWidget* parent)
    : TCustomEdit(owner, parent, new QLineEdit) {}

TCustomEdit::TCustomEdit(TComponentCore* owner, QWidget* parent, QWidget* editor)
    : TControl(owner, parent), lineEdit_(qobject_cast<QLineEdit*>(editor)) {
    SetInnerWidget(editor);
    SetColor(clWindow);
    // The default size of a new edit, before any properties are loaded.
    resize(121, 21);
    ConnectLineEdit();
}

void TCustomEdit::ConnectLineEdit() {
    if (!lineEdit_) return;
    // textChanged also fires for text set from code, so SetText and SetCharCase raise OnChange
    // too.
    connect(lineEdit_, &QLineEdit::textChanged, this, [this] { Change(); });
}

void TCustomEdit::Change() {
    if (onChange_) onChange_(this);
}

QString TCustomEdit::WithCharCase(const QString& text) const {
    switch (charCase_) {
    case ecUpperCase:
        return text.toUpper();
    case ecLowerCase:
        return text.toLower();
    default:
        return text;
    }
}

QString TCustomEdit::Text() const {
    return lineEdit_ ? lineEdit_->text() : QString();
}

void TCustomEdit::SetText(const QString& text) {
    if (lineEdit_) lineEdit_->setText(WithCharCase(text));
}

int TCustomEdit::MaxLength() const {
    // 32767 is QLineEdit's default limit and reads as 0, meaning no limit; SetMaxLength maps 0
    // back to it.
    return lineEdit_ && lineEdit_->maxLength() != 32767 ? lineEdit_->maxLength() : 0;
}

void TCustomEdit::SetMaxLength(int length) {
    if (length < 0) throw EConvertError("Invalid maximum length %d", length);
    if (lineEdit_) lineEdit_->setMaxLength(length == 0 ? 32767 : length);
}

bool TCustomEdit::ReadOnly() const {
    return lineEdit_ && lineEdit_->isReadOnly();
}

void TCustomEdit::SetReadOnly(bool on) {
    if (lineEdit_) lineEdit_->setReadOnly(on);
}

void TCustomEdit::SetCharCase(TEditCharCase charCase) {
    charCase_ = charCase;
    // Sets the current text again so that it is converted; going back to ecNormal leaves the text
    // as it is.
    if (charCase != ecNormal) SetText(Text());
}

void TCustomEdit::SetPasswordChar(QChar ch) {
    passwordChar_ = ch;
    // Only whether ch is null matters; the character is stored but never drawn.
    if (lineEdit_) lineEdit_->setEchoMode(ch.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

void TCustomEdit::SetBorderStyle(int style) {
    borderStyle_ = style;
    if (lineEdit_) lineEdit_->setFrame(style != 0);
}

int TCustomEdit::SelStart() const {
    if (!lineEdit_) return 0;
    // With a selection this is the selection's start, otherwise the caret position.
    return lineEdit_->hasSelectedText() ? lineEdit_->selectionStart() : lineEdit_->cursorPosition();
}

void TCustomEdit::SetSelStart(int start) {
    if (!lineEdit_) return;
    lineEdit_->deselect();
    // Deselecting first leaves only a caret; example: with text "abc", a start of 10 clamps to 3.
    lineEdit_->setCursorPosition(std::clamp(start, 0, int(lineEdit_->text().size())));
}

int TCustomEdit::SelLength() const {
    return lineEdit_ ? int(lineEdit_->selectedText().size()) : 0;
}

void TCustomEdit::SetSelLength(int length) {
    if (!lineEdit_) return;
    const int start = SelStart();
    // Example: with text "hello" and SelStart 2, a length of 10 clamps to 3 and selects "llo"; a
    // length of 0 only drops the selection.
    length = std::clamp(length, 0, int(lineEdit_->text().size()) - start);
    if (length == 0)
        SetSelStart(start);
    else
        lineEdit_->setSelection(start, length);
}

QString TCustomEdit::SelText() const {
    return lineEdit_ ? lineEdit_->selectedText() : QString();
}

void TCustomEdit::SetSelText(const QString& text) {
    // insert replaces the selected text, or inserts at the caret when nothing is selected.
    if (lineEdit_) lineEdit_->insert(WithCharCase(text));
}

void TCustomEdit::SelectAll() {
    if (lineEdit_) lineEdit_->selectAll();
}

void TCustomEdit::ClearSelection() {
    if (!ReadOnly() && SelLength() > 0) SetSelText(QString());
}

void TCustomEdit::CopyToClipboard() {
    if (SelLength() > 0) Clipboard().SetAsText(SelText());
}

void TCustomEdit::CutToClipboard() {
    // A read-only edit copies nothing either.
    if (ReadOnly()) return;
    CopyToClipboard();
    ClearSelection();
}

void TCustomEdit::PasteFromClipboard() {
    // The pasted text goes through SetSelText, so it gets the character case.
    if (!ReadOnly() && Clipboard().HasText()) SetSelText(Clipboard().AsText());
}

bool TCustomEdit::Modified() const {
    return lineEdit_ && lineEdit_->isModified();
}

void TCustomEdit::SetModified(bool on) {
    if (lineEdit_) lineEdit_->setModified(on);
}

QRect TCustomEdit::GetTextRect() const {
    if (!lineEdit_) return rect();
    const QMargins m = lineEdit_->textMargins();
    // Example: with width 121, a left margin of 2 and a right margin of 20, the rect starts at x 2
    // and is 99 wide.
    return QRect(m.left(), m.top(), width() - m.left() - m.right(),
                 height() - m.top() - m.bottom());
}

void TCustomEdit::SetTextRect(const QRect& rect) {
    if (!lineEdit_) return;
    // The inverse of GetTextRect: the space left on each side of rect becomes a margin, and no
    // margin is ever negative.
    lineEdit_->setTextMargins(std::max(0, rect.left()), std::max(0, rect.top()),
                              std::max(0, width() - rect.left() - rect.width()),
                              std::max(0, height() - rect.top() - rect.height()));
}

void TCustomEdit::ScrollCaretIntoView() {
    // The line edit works out its scroll offset when it paints.
    if (lineEdit_ && lineEdit_->isVisible()) lineEdit_->repaint();
}

void TCustomEdit::KeyPress(QChar& key) {
    TControl::KeyPress(key);
    // The base handler runs first and may change or clear key; control characters such as
    // backspace or enter are not converted.
    if (key.isNull() || key.unicode() < 32) return;
    if (charCase_ == ecUpperCase)
        key = key.toUpper();
    else if (charCase_ == ecLowerCase)
        key = key.toLower();
}

void TCustomEdit::DoEnter() {
    TControl::DoEnter();
    // With AutoSelect on, entering the edit selects its whole text.
    if (autoSelect_ && lineEdit_) SelectAll();
}

} // namespace nuv
