/*
 * Draws a caption through the canvas and keeps two derived things in step with its properties: the
 * label's bounds and an Alt-letter shortcut. DisplayText strips accelerator marks and DisplayLines
 * splits and wraps that text. AdjustBounds and Paint both build on DisplayLines, so sizing and
 * drawing see the same lines. Changes to Caption, ShowAccelChar and FocusControl rebuild the
 * shortcut through UpdateShortcut. The free notification clears a focus control that is destroyed.
 */
#include "platform/ui/Label.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextFace.h"

#include <QKeySequence>
#include <QShortcut>

namespace nuv {

TLabel::TLabel(TComponentCore* owner, QWidget* parent) : TControl(owner, parent) {
    setFocusPolicy(Qt::NoFocus);
    SetParentColor(true);
    resize(65, 17);
}

QString TLabel::DisplayText() const {
    if (!showAccelChar_) return caption_;
    QString text;
    for (qsizetype i = 0; i < caption_.size(); ++i) {
        // An '&' is dropped and the character after it is kept as it is, so "Save &As" shows "Save
        // As" and "A&&B" shows "A&B". A trailing '&' has no next character and stays.
        if (caption_[i] == '&' && i + 1 < caption_.size()) ++i; // "&&" keeps one
        text += caption_[i];
    }
    return text;
}

QStringList TLabel::DisplayLines() const {
    const QString text = DisplayText();
    QStringList paragraphs = text.split('\n');
    if (!wordWrap_) return paragraphs;
    // Measured as the canvas paints, glyph by glyph: hinted metrics can be
    // a few pixels narrower and would cut the text off.
    const std::shared_ptr<const TTextFace> face = TTextFace::For(*Font());
    QStringList lines;
    for (const QString& paragraph : paragraphs) {
        QString line;
        for (const QString& word : paragraph.split(' ')) {
            const QString candidate = line.isEmpty() ? word : line + ' ' + word;
            // Words are packed greedily. A word starts a new line only when the line already holds
            // text, so a single word wider than the label still gets its own line. An empty
            // paragraph yields one empty line.
            if (!line.isEmpty() && face->Width(candidate) > width()) {
                lines << line;
                line = word;
            } else {
                line = candidate;
            }
        }
        lines << line;
    }
    return lines;
}

void TLabel::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    UpdateShortcut();
    AdjustBounds();
    update();
}

void TLabel::SetFocusControl(TControl* control) {
    if (control == focusControl_) return;
    // The old target stops notifying this label and the new one is registered, so Notification
    // hears when it is destroyed and focusControl_ never keeps a freed control.
    if (focusControl_) focusControl_->RemoveFreeNotification(this);
    focusControl_ = control;
    if (control) control->FreeNotification(this);
    UpdateShortcut();
}

void TLabel::Notification(TComponentCore* component, TOperation operation) {
    TControl::Notification(component, operation);
    // The comparison is made as TComponentCore pointers, because that is the type the notification
    // passes.
    if (operation == opRemove && focusControl_ &&
        component == static_cast<TComponentCore*>(focusControl_)) {
        focusControl_ = nullptr;
        UpdateShortcut();
    }
}

void TLabel::UpdateShortcut() {
    // Any old shortcut goes first, so turning the accelerator off, clearing FocusControl or
    // dropping the '&' leaves no shortcut behind.
    delete shortcut_;
    shortcut_ = nullptr;
    // The mnemonic is read from the raw caption, not from DisplayText. It is an empty sequence
    // when the caption marks no letter.
    const QKeySequence accelerator = QKeySequence::mnemonic(caption_);
    if (!showAccelChar_ || !focusControl_ || accelerator.isEmpty()) return;
    shortcut_ = new QShortcut(accelerator, this);
    // With WindowShortcut the key works anywhere in the label's window, not only when the label
    // has the focus (which it never takes).
    shortcut_->setContext(Qt::WindowShortcut);
    connect(shortcut_, &QShortcut::activated, this, [this] { FocusAccelerated(); });
}

void TLabel::FocusAccelerated() {
    // A target that CanFocus rejects is left alone rather than forced.
    if (focusControl_ && focusControl_->CanFocus()) focusControl_->SetFocus();
}

void TLabel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    update();
}

void TLabel::SetAutoSize(bool on) {
    autoSize_ = on;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool on) {
    wordWrap_ = on;
    AdjustBounds();
    update();
}

void TLabel::SetTransparent(bool on) {
    transparent_ = on;
    // This pairs with PaintsBackground returning false, so nothing is filled behind the text.
    setAttribute(Qt::WA_TranslucentBackground, on);
    update();
}

void TLabel::SetLayout(TTextLayout layout) {
    layout_ = layout;
    update();
}

void TLabel::SetShowAccelChar(bool on) {
    showAccelChar_ = on;
    UpdateShortcut();
    AdjustBounds();
    update();
}

void TLabel::FontChanged() {
    AdjustBounds();
}

void TLabel::BoundsChanged() {
    // A word-wrapped label that got another width needs another height.
    if (wordWrap_) AdjustBounds();
}

void TLabel::AdjustBounds() {
    // adjusting_ blocks re-entry: SetBounds can come back here through BoundsChanged while word
    // wrap is on.
    if (!autoSize_ || adjusting_ || !Font()) return;
    adjusting_ = true;
    const std::shared_ptr<const TTextFace> face = TTextFace::For(*Font());
    const QStringList lines = DisplayLines();
    // For example, three wrapped lines of a 15-pixel face give a height of 45.
    const int height = face->Height() * int(lines.size());
    if (wordWrap_) {
        SetBounds(Left(), Top(), Width(), height);
    } else {
        int width = 0;
        for (const QString& line : lines)
            width = std::max(width, face->Width(line));
        // A right-aligned label keeps its right edge, a centred one its centre.
        int left = Left();
        // With Left 100, Width 80 and a 50-pixel text, right justification gives left 130 (the
        // right edge stays at 180), and centring gives 115.
        if (alignment_ == taRightJustify)
            left += Width() - width;
        else if (alignment_ == taCenter)
            left += (Width() - width) / 2;
        SetBounds(left, Top(), width, height);
    }
    adjusting_ = false;
}

void TLabel::Paint() {
    TCanvas* canvas = Canvas();
    // A clear brush makes TextOut draw only the glyphs and leave the background alone.
    canvas->Brush()->SetStyle(bsClear);
    const QStringList lines = DisplayLines();
    const int lineHeight = canvas->TextHeight("W");
    const int textHeight = lineHeight * int(lines.size());
    // tlCenter and tlBottom place the block of lines within the height. A block taller than the
    // label gets a negative y and starts above the top edge.
    int y = layout_ == tlCenter   ? (height() - textHeight) / 2
            : layout_ == tlBottom ? height() - textHeight
                                  : 0;
    for (const QString& line : lines) {
        const int w = canvas->TextWidth(line);
        const int x = alignment_ == taRightJustify ? width() - w
                      : alignment_ == taCenter     ? (width() - w) / 2
                                                   : 0;
        // A disabled label is drawn in clGrayText, and the font colour is then restored so the
        // canvas font is unchanged for the next line.
        if (!isEnabled()) {
            const TColor color = canvas->Font()->Color();
            canvas->Font()->SetColor(clGrayText);
            canvas->TextOut(x, y, line);
            canvas->Font()->SetColor(color);
        } else {
            canvas->TextOut(x, y, line);
        }
        y += lineHeight;
    }
}

} // namespace nuv
