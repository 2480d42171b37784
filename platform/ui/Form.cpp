/*
 * Makes each form a top-level window registered with the screen, and sends both Close and the
 * window system's close button through OnClose. Placement, and the fixed size of dialog and single
 * borders, happen once, on the first show; the active control gets the focus on every show. A
 * modal run goes through the modal service; SetModalResult quits its loop, and Close only sets a
 * result on a modal form.
 */
#include "platform/ui/Form.h"

#include "platform/core/DeferredCall.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QScreen>

namespace nuv {

TForm::TForm(TComponentCore* owner) : TControl(owner, nullptr) {
    setWindowFlags(Qt::Window);
    setFocusPolicy(Qt::NoFocus);
    Screen()->AddForm(this);
}

TForm::~TForm() {
    NotifyDestroying();
}

void TForm::BeforeDestruction() {
    RunLifetimeHandler(onDestroy_, this);
    Screen()->RemoveForm(this);
}

void TForm::DoCreate() {
    RunLifetimeHandler(onCreate_, this);
}

void TForm::SetBorderStyle(int style) {
    borderStyle_ = TFormBorderStyle(style);
    // setWindowFlags hides a visible widget, so the form is shown again afterwards.
    const bool wasVisible = isVisible();
    Qt::WindowFlags flags = Qt::Window;
    switch (borderStyle_) {
    case bsNone:
        flags |= Qt::FramelessWindowHint;
        break;
    case bsDialog:
        flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case bsToolWindow:
        flags = Qt::Tool;
        break;
    case bsSingle:
        flags |= Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
        break;
    // A sizeable border keeps the plain Qt::Window flags.
    case bsSizeable:
        break;
    }
    setWindowFlags(flags);
    if (wasVisible) show();
}

TControl* TForm::ActiveControl() const {
    return activeControl_;
}

void TForm::SetActiveControl(TControl* control) {
    activeControl_ = control;
    if (control && isVisible()) control->setFocus(Qt::OtherFocusReason);
}

void TForm::PlaceOnFirstShow() {
    if (placed_) return;
    placed_ = true;
    // The size is fixed at whatever the form measures on its first show.
    if (borderStyle_ == bsDialog || borderStyle_ == bsSingle) setFixedSize(size());
    QRect area;
    if (position_ == poScreenCenter) {
        if (QScreen* screen = this->screen()) area = screen->availableGeometry();
    } else if (position_ == poMainFormCenter || position_ == poOwnerFormCenter) {
        QWidget* over = nullptr;
        // A form with no owner, or whose owner is not a form, falls back to the main form; a form
        // is never centred on itself.
        if (position_ == poOwnerFormCenter && Owner())
            over = qobject_cast<TForm*>(Owner()->AsObject());
        if (!over && ExistingApplication()) over = ExistingApplication()->MainForm();
        if (over && over != this) area = over->frameGeometry();
    }
    // Example: a 400×300 form over an area centred at (960, 540) moves to (760, 390).
    if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
}

void TForm::showEvent(QShowEvent* event) {
    PlaceOnFirstShow();
    TControl::showEvent(event);
    // The focus is set after the base show, once the widgets are visible.
    if (activeControl_) activeControl_->setFocus(Qt::OtherFocusReason);
}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    // A result of mrNone never ends the modal run.
    if (modal_ && result != mrNone && modalLoop_) modalLoop_->quit();
}

void TForm::Show() {
    show();
    raise();
    activateWindow();
}

void TForm::Close() {
    // Keeps a Close called from inside OnClose from running the handler again.
    if (closing_) return;
    closing_ = true;
    TCloseAction action = caHide;
    if (onClose_) onClose_(this, action);
    closing_ = false;
    // Any action other than caNone leads on; a modal form stays up and only gets its result.
    if (action == caNone) return;
    if (modal_) {
        if (modalResult_ == mrNone) SetModalResult(mrCancel);
        return;
    }
    hide();
    // The application is told of each hide, whichever form it is.
    if (TApplication* application = ExistingApplication()) application->MainFormClosed(this);
    // Freed once the current handler has returned: the caller may still be
    // inside one of the form's own events.
    if (action == caFree) PostCall(this, [this] { Free(); });
}

int TForm::ShowModal() {
    return Modal().ExecModal(this);
}

void TForm::Activate() {
    if (onActivate_) onActivate_(this);
}

bool TForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // The screen hears of it first: handlers of either may look at ActiveForm.
        Screen()->FormActivated(this);
        Activate();
    }
    return TControl::event(event);
}

void TForm::closeEvent(QCloseEvent* event) {
    // The window system's close button goes through the same rules as Close.
    event->ignore();
    // Close then hides the form, frees it or leaves it as OnClose decides.
    Close();
}

} // namespace nuv
