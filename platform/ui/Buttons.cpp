/*
 * Hosts QPushButton and QToolButton inside TControl wrappers, with Qt's clicked signal routed into
 * the virtual Click path. For TButton, Click first hands a non-zero ModalResult to the nearest
 * TForm and then runs the TControl click; Enter on a focused button and the form-level Default and
 * Cancel keys go through the same Click. TBitBtn adds a glyph and Kind presets that set caption,
 * result and roles together. TSpeedButton keeps its own down_ state and releases same-index
 * siblings under one parent. Both button kinds copy a given glyph into a TBitmap they own instead
 * of keeping the caller's.
 */
#include "platform/ui/Buttons.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace nuv {

namespace {

QIcon iconOf(const TBitmap* bitmap) {
    // An empty glyph gives a null icon, so the button shows no picture; ToImage ends any painter
    // on the glyph first.
    return bitmap->Empty() ? QIcon() : QIcon(QPixmap::fromImage(bitmap->ToImage()));
}

} // namespace

TForm* GetParentForm(const QWidget* control) {
    // The walk starts at the control itself, so a TForm passed in is returned; the const_cast is
    // only for the non-const result.
    for (const QWidget* w = control; w; w = w->parentWidget())
        if (auto* form = qobject_cast<TForm*>(const_cast<QWidget*>(w))) return form;
    return nullptr;
}

// TButton

TButton::TButton(TComponentCore* owner, QWidget* parent)
    : TControl(owner, parent), button_(new QPushButton) {
    // With autoDefault off Qt does not turn the focused button into the default one; only
    // SetDefault does.
    button_->setAutoDefault(false);
    SetInnerWidget(button_);
    // Qt reports the click; a release inside the control is not one more.
    SetClicksOnRelease(false);
    // Going through the virtual Click lets TBitBtn and subclasses share the modal-result handling.
    connect(button_, &QPushButton::clicked, this, [this] { Click(); });
    resize(75, 25);
}

QString TButton::Caption() const {
    return button_->text();
}

void TButton::SetCaption(const QString& caption) {
    button_->setText(caption);
}

void TButton::SetDefault(bool on) {
    default_ = on;
    button_->setDefault(on);
}

void TButton::Click() {
    // ModalResult 0 leaves the form alone; otherwise the form's result is set before the base
    // click runs.
    if (TForm* form = GetParentForm(this); form && modalResult_ != mrNone)
        form->SetModalResult(modalResult_);
    TControl::Click();
}

void TButton::KeyDown(quint16& key, TShiftState shift) {
    // The base runs first, so a key handler that zeroes key stops the click.
    TControl::KeyDown(key, shift);
    if (key == VK_RETURN && !shift) {
        key = 0;
        Click();
    }
}

bool TButton::WantKey(quint16 key, TShiftState shift) {
    // Claiming Enter keeps it for this button's KeyDown while it has focus.
    return key == VK_RETURN || TControl::WantKey(key, shift);
}

bool TButton::FormDialogKey(quint16 key, TShiftState) {
    // Enter clicks only a Default button and Escape only a Cancel one; true reports the key as
    // handled.
    if ((key == VK_RETURN && default_) || (key == VK_ESCAPE && cancel_)) {
        Click();
        return true;
    }
    return false;
}

// TBitBtn

TBitBtn::TBitBtn(TComponentCore* owner, QWidget* parent)
    : TButton(owner, parent), glyph_(new TBitmap(this)) {}

void TBitBtn::SetGlyph(TBitmap* glyph) {
    // A null glyph clears the picture; a given one is copied with Assign, so the caller keeps
    // ownership.
    if (glyph)
        glyph_->Assign(glyph);
    else
        glyph_->FromImage(QImage());
    PushButton()->setIcon(iconOf(glyph_));
}

void TBitBtn::SetKind(TBitBtnKind kind) {
    struct Standard {
        const char* caption;
        int result;
        QStyle::StandardPixmap icon;
    };
    // Indexed by TBitBtnKind, one entry per kind in enum order.
    static const Standard standards[] = {
        {"", mrNone, QStyle::SP_CustomBase},
        {"OK", mrOk, QStyle::SP_DialogOkButton},
        {"Cancel", mrCancel, QStyle::SP_DialogCancelButton},
        {"&Help", mrNone, QStyle::SP_DialogHelpButton},
        {"&Yes", mrYes, QStyle::SP_DialogYesButton},
        {"&No", mrNo, QStyle::SP_DialogNoButton},
        {"&Close", mrNone, QStyle::SP_DialogCloseButton},
        {"Abort", mrAbort, QStyle::SP_DialogAbortButton},
        {"&Retry", mrRetry, QStyle::SP_DialogRetryButton},
        {"&Ignore", mrIgnore, QStyle::SP_DialogIgnoreButton},
        {"&All", 8, QStyle::SP_DialogYesToAllButton},
    };
    // An out-of-range kind throws before anything changes.
    if (int(kind) < 0 || int(kind) > int(bkAll))
        throw EConvertError("Invalid button kind %d", int(kind));
    kind_ = kind;
    // bkCustom only records the kind; caption, result and picture stay.
    if (kind == bkCustom) return;
    const Standard& s = standards[kind];
    SetCaption(s.caption);
    SetModalResult(s.result);
    // Every non-custom kind sets both roles, so switching from bkOK to bkHelp also clears Default.
    SetDefault(kind == bkOK || kind == bkYes);
    SetCancel(kind == bkCancel || kind == bkNo);
    // A glyph the caller set survives a Kind change; the standard icon fills in only for an empty
    // glyph.
    if (glyph_->Empty()) PushButton()->setIcon(style()->standardIcon(s.icon));
}

// TSpeedButton

TSpeedButton::TSpeedButton(TComponentCore* owner, QWidget* parent)
    : TControl(owner, parent), button_(new QToolButton), glyph_(new TBitmap(this)) {
    button_->setAutoRaise(true);
    button_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SetInnerWidget(button_);
    // Both the host and the inner tool button refuse focus, so clicking never moves it from the
    // current control.
    setFocusPolicy(Qt::NoFocus);
    button_->setFocusPolicy(Qt::NoFocus);
    SetClicksOnRelease(false);
    connect(button_, &QToolButton::clicked, this, [this] { Clicked(); });
    resize(23, 22);
}

QString TSpeedButton::Caption() const {
    return button_->text();
}

void TSpeedButton::SetCaption(const QString& caption) {
    button_->setText(caption);
}

void TSpeedButton::SetGlyph(TBitmap* glyph) {
    if (glyph)
        glyph_->Assign(glyph);
    else
        glyph_->FromImage(QImage());
    button_->setIcon(iconOf(glyph_));
}

bool TSpeedButton::Flat() const {
    return button_->autoRaise();
}

void TSpeedButton::SetFlat(bool on) {
    button_->setAutoRaise(on);
}

void TSpeedButton::SetGroupIndex(int index) {
    groupIndex_ = index;
    // Only a grouped button is checkable; leaving the group also releases it.
    button_->setCheckable(index != 0);
    if (index == 0) SetDown(false);
}

void TSpeedButton::SetDown(bool down) {
    // A button outside any group can never stay down.
    if (groupIndex_ == 0) down = false;
    down_ = down;
    button_->setChecked(down);
    // Releasing a button never touches its siblings.
    if (!down || !parentWidget()) return;
    // Siblings are set directly rather than through SetDown, so there is no recursion; with A and
    // B both in group 1 and B down, SetDown(true) on A releases B.
    for (QObject* sibling : parentWidget()->children())
        if (auto* other = qobject_cast<TSpeedButton*>(sibling);
            other && other != this && other->groupIndex_ == groupIndex_ && other->down_) {
            other->down_ = false;
            other->button_->setChecked(false);
        }
}

void TSpeedButton::Clicked() {
    // Qt toggled the check already; the group rules decide.
    if (groupIndex_ != 0) SetDown(down_ ? !allowAllUp_ : true);
    TControl::Click();
}

void TSpeedButton::Click() {
    // A code-driven click on a disabled button is ignored, otherwise it takes the same path as a
    // real one.
    if (!isEnabled()) return;
    Clicked();
}

} // namespace nuv
