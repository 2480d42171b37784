#include "platform/ui/Form.h"

#include "platform/core/DeferredCall.h"
#include "platform/ui/Screen.h"

#include <QCloseEvent>
#include <QEventLoop>

namespace nuv {

TForm::TForm(TComponentCore* owner) : TControl(owner, nullptr) {
    setWindowFlags(Qt::Window);
    setFocusPolicy(Qt::NoFocus);
    Screen()->AddForm(this);
}

TForm::~TForm() {
    if (onDestroy_) onDestroy_(this);
    Screen()->RemoveForm(this);
    NotifyDestroying();
}

void TForm::DoCreate() {
    if (onCreate_) onCreate_(this);
}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    if (modal_ && result != mrNone && modalLoop_) modalLoop_->quit();
}

void TForm::Show() {
    show();
    raise();
    activateWindow();
}

void TForm::Close() {
    if (closing_) return;
    closing_ = true;
    TCloseAction action = caHide;
    if (onClose_) onClose_(this, action);
    closing_ = false;
    if (action == caNone) return;
    if (modal_) {
        if (modalResult_ == mrNone) SetModalResult(mrCancel);
        return;
    }
    hide();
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
    Close();
}

} // namespace nuv
