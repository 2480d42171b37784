/*
 * Keeps a single TApplication reached through Application(), runs its event loop and routes
 * errors. TQtApplication::notify runs each event delivery under RunGuarded, so an exception that
 * escapes goes through ReportException to HandleException. HandleException calls OnException or
 * shows the message. Forms made by CreateForm pass through Created, where the first becomes the
 * main form, and closing that form calls Terminate, which quits the running loop.
 */
#include "platform/ui/Application.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/DataModule.h"
#include "platform/ui/Form.h"
#include "platform/ui/ModalService.h"

#include <QEventLoop>

namespace nuv {

namespace {

TApplication*& instance() {
    static TApplication* application = nullptr;
    return application;
}

QString MessageOf(const std::exception& error) {
    // The layer's own Exception supplies its text through Message(). Any other std::exception uses
    // what(), read as local 8-bit text.
    if (auto* e = dynamic_cast<const Exception*>(&error)) return e->Message();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

TQtApplication::TQtApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TQtApplication::notify(QObject* receiver, QEvent* event) {
    // The last resort: controls catch their handlers' errors themselves.
    bool result = true;
    RunGuarded(receiver, [&] {
        // Controls see a press before Qt acts on it (the focus moves first).
        if (!OfferLeftButtonDown(receiver, event)) result = QApplication::notify(receiver, event);
    });
    // Stays true when the delivery raised, so the event counts as handled.
    return result;
}

void ReportException(QObject* sender, const std::exception& error) {
    Application()->HandleException(sender, error);
}

void ReportUnknownException(QObject* sender) {
    Application()->HandleException(sender, Exception("Unknown error"));
}

TApplication::TApplication(TComponentCore* owner) : TComponent(owner) {}

TApplication::~TApplication() {
    NotifyDestroying();
    // Clears the slot only when it still points here, so a replacement application is left alone.
    if (instance() == this) instance() = nullptr;
}

void TApplication::Created(QObject* instance) {
    if (auto* form = qobject_cast<TForm*>(instance)) {
        // mainForm_ is a QPointer, so a main form that has been destroyed reads as null, and the
        // next form made becomes the main form.
        if (!mainForm_) mainForm_ = form;
        form->DoCreate();
    } else if (auto* module = qobject_cast<TDataModule*>(instance)) {
        module->DoCreate();
    }
}

TForm* TApplication::MainForm() const {
    return mainForm_;
}

void TApplication::Run() {
    // Terminate before Run makes Run return without showing anything. Terminate during Show still
    // skips exec.
    if (!mainForm_ || terminated_) return;
    mainForm_->Show();
    QEventLoop loop;
    // loop_ points at the local loop only while Run is inside it, so Terminate can quit it.
    loop_ = &loop;
    if (!terminated_) loop.exec();
    loop_ = nullptr;
}

void TApplication::Terminate() {
    terminated_ = true;
    if (loop_) loop_->quit();
}

void TApplication::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::MainFormClosed(TForm* form) {
    if (form == mainForm_) Terminate();
}

void TApplication::HandleException(QObject* sender, const std::exception& error) {
    if (onException_) {
        onException_(sender, error);
        return;
    }
    ShowException(error);
}

void TApplication::ShowException(const std::exception& error) {
    // EAbort is a silent error and shows no message.
    if (dynamic_cast<const EAbort*>(&error)) return;
    Modal().ShowMessage(MessageOf(error), Title());
}

QString TApplication::Title() const {
    return title_.isEmpty() ? QCoreApplication::applicationName() : title_;
}

TApplication* ExistingApplication() {
    return instance();
}

TApplication* Application() {
    if (!instance()) instance() = new TApplication;
    return instance();
}

void RunLifetimeHandler(const TNotifyEvent& handler, QObject* sender) {
    if (handler) RunGuarded(sender, [&] { handler(sender); });
}

void FreeApplication() {
    if (TApplication* application = instance()) application->Free();
}

} // namespace nuv
