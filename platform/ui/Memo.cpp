/*
 * Presents a QPlainTextEdit as a memo control, with its text blocks readable and editable as a
 * string list. TMemoStrings reads and edits the editor's document directly through text cursors,
 * so there is no separate copy of the lines, and each edit is wrapped in Changing/Changed. Inside
 * the editor, line breaks are plain LF. Text and SelText hand them out as CR LF, and incoming text
 * has CR LF or lone CR turned into LF. Key handling drops Enter when returns are not wanted and
 * refuses printable keys once MaxLength is reached.
 */
#include "platform/ui/Memo.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace nuv {

namespace {

// CR LF must be replaced before lone CR, or "\r\n" would become two breaks; "a\r\nb\rc" gives
// "a\nb\nc".
QString withLineFeeds(QString text) {
    return text.replace("\r\n", "\n").replace('\r', '\n');
}

QString withCrLf(QString text) {
    // Expects text that has only LF breaks, as the editor gives it; "a\nb" gives "a\r\nb".
    return text.replace('\n', "\r\n");
}

} // namespace

// Lines

TMemoStrings::TMemoStrings(TCustomMemo* memo) : TStrings(memo), memo_(memo) {}

QPlainTextEdit* TMemoStrings::Editor() const {
    return memo_->Editor();
}

int TMemoStrings::GetCount() const {
    const QTextDocument* document = Editor()->document();
    // An empty document still has one empty block; it has no lines.
    if (document->blockCount() == 1 && document->firstBlock().length() <= 1) return 0;
    // Each block is one line, so text ending in a line break has an empty last line that is
    // counted.
    return document->blockCount();
}

QString TMemoStrings::Get(int index) const {
    CheckIndex(index, GetCount());
    return Editor()->document()->findBlockByNumber(index).text();
}

void TMemoStrings::Put(int index, const QString& s) {
    CheckIndex(index, GetCount());
    Changing();
    // Selects from the start of the line to its end, without the break, so the replacement keeps
    // the line in place; an s with breaks becomes several lines.
    QTextCursor cursor(Editor()->document()->findBlockByNumber(index));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(withLineFeeds(s));
    Changed();
}

// The object is ignored. index may equal count to append. For lines "a","b", inserting "x" at 1
// puts "x\n" at the start of "b", giving "a\nx\nb".
void TMemoStrings::InsertObject(int index, const QString& s, QObject*) {
    const int count = GetCount();
    CheckIndex(index, count + 1);
    Changing();
    QTextDocument* document = Editor()->document();
    if (count == 0) {
        // An empty document has no line to attach a break to, so the text alone becomes the first
        // line.
        QTextCursor(document).insertText(withLineFeeds(s));
    } else if (index == count) {
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        // The leading break opens a new block after the last line.
        cursor.insertText('\n' + withLineFeeds(s));
    } else {
        QTextCursor cursor(document->findBlockByNumber(index));
        cursor.insertText(withLineFeeds(s) + '\n');
    }
    Changed();
}

// A line other than the last is removed together with its own trailing break, selected up to the
// start of the next block.
void TMemoStrings::Delete(int index) {
    const int count = GetCount();
    CheckIndex(index, count);
    Changing();
    QTextBlock block = Editor()->document()->findBlockByNumber(index);
    QTextCursor cursor(block);
    if (index + 1 < count) {
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    } else {
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        // The line break before the last line goes with it.
        if (index > 0) {
            cursor.setPosition(block.previous().position() + block.previous().length() - 1);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        }
    }
    cursor.removeSelectedText();
    Changed();
}

void TMemoStrings::Clear() {
    // An empty memo raises no Changing/Changed.
    if (GetCount() == 0) return;
    Changing();
    Editor()->clear();
    Changed();
}

// Memo

TCustomMemo::TCustomMemo(TComponentCore* owner, QWidget* parent)
    : TCustomEdit(owner, parent, new QPlainTextEdit) {
    // The cast relies on the QPlainTextEdit passed to TCustomEdit being the inner widget.
    editor_ = static_cast<QPlainTextEdit*>(InnerWidget());
    lines_ = new TMemoStrings(this);
    editor_->setTabChangesFocus(true);
    // Applies the field defaults (ssNone, word wrap on) to the editor.
    SetScrollBars(ssNone);
    SetWordWrap(true);
    resize(185, 89);
    // Every document change, including those from Lines and SetText, runs Change.
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] { Change(); });
}

QString TCustomMemo::Text() const {
    return withCrLf(editor_->toPlainText());
}

void TCustomMemo::SetText(const QString& text) {
    editor_->setPlainText(withLineFeeds(WithCharCase(text)));
}

void TCustomMemo::SetMaxLength(int length) {
    // Zero means no limit, because KeyPress only checks a positive maxLength_.
    if (length < 0) throw EConvertError("Invalid maximum length %d", length);
    maxLength_ = length;
}

bool TCustomMemo::ReadOnly() const {
    return editor_->isReadOnly();
}

void TCustomMemo::SetReadOnly(bool on) {
    editor_->setReadOnly(on);
}

void TCustomMemo::SetBorderStyle(int style) {
    TCustomEdit::SetBorderStyle(style);
    // Any nonzero style gives the editor a frame.
    editor_->setFrameShape(style ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TCustomMemo::SetWordWrap(bool on) {
    wordWrap_ = on;
    editor_->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TCustomMemo::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    const bool horizontal = style == ssHorizontal || style == ssBoth;
    const bool vertical = style == ssVertical || style == ssBoth;
    editor_->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
    editor_->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TCustomMemo::SetWantTabs(bool on) {
    wantTabs_ = on;
    // Tabs are typed only when they do not move the focus, so the two settings stay opposite.
    editor_->setTabChangesFocus(!on);
}

int TCustomMemo::SelStart() const {
    return editor_->textCursor().selectionStart();
}

void TCustomMemo::SetSelStart(int start) {
    QTextCursor cursor = editor_->textCursor();
    // characterCount includes the document's final paragraph separator, so the last caret position
    // is one less; for "ab" the count is 3 and start is clamped to 0..2. Setting the position
    // drops any selection.
    cursor.setPosition(std::clamp(start, 0, int(editor_->document()->characterCount()) - 1));
    editor_->setTextCursor(cursor);
}

int TCustomMemo::SelLength() const {
    const QTextCursor cursor = editor_->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TCustomMemo::SetSelLength(int length) {
    QTextCursor cursor = editor_->textCursor();
    // The selection keeps its start and is rebuilt from it. A negative length gives an empty
    // selection, and for "abc" with start 1 and length 10 the end is clamped to 3.
    const int start = cursor.selectionStart();
    const int end = std::clamp(start + std::max(0, length), start,
                               int(editor_->document()->characterCount()) - 1);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    editor_->setTextCursor(cursor);
}

QString TCustomMemo::SelText() const {
    // The editor marks line breaks in a selection with U+2029.
    QString text = editor_->textCursor().selectedText();
    return withCrLf(text.replace(QChar::ParagraphSeparator, '\n'));
}

void TCustomMemo::SetSelText(const QString& text) {
    // Replaces the current selection, or inserts at the caret when nothing is selected.
    editor_->textCursor().insertText(withLineFeeds(WithCharCase(text)));
}

void TCustomMemo::SelectAll() {
    editor_->selectAll();
}

bool TCustomMemo::Modified() const {
    return editor_->document()->isModified();
}

void TCustomMemo::SetModified(bool on) {
    editor_->document()->setModified(on);
}

void TCustomMemo::ScrollCaretIntoView() {
    editor_->ensureCursorVisible();
}

bool TCustomMemo::WantKey(quint16 key, TShiftState shift) {
    // Enter is claimed only when returns are wanted; other keys are decided by the base edit.
    return (key == VK_RETURN && wantReturns_) || TCustomEdit::WantKey(key, shift);
}

void TCustomMemo::KeyPress(QChar& key) {
    TCustomEdit::KeyPress(key);
    // Enter arrives as '\r', and a null QChar drops the key. Only printable keys (32 and up) are
    // refused at the limit, and only with no selection, since typed text would replace a
    // selection. With MaxLength 5 and "hello", characterCount is 6, so 6 - 1 >= 5 refuses the key.
    if (key == '\r' && !wantReturns_) key = QChar();
    // Typing past MaxLength is refused; text set by code is not cut.
    if (maxLength_ > 0 && !key.isNull() && key.unicode() >= 32 && SelLength() == 0 &&
        editor_->document()->characterCount() - 1 >= maxLength_)
        key = QChar();
}

} // namespace nuv
