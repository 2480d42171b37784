#pragma once

#include "platform/core/Component.h"
#include "platform/core/Events.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <exception>
#include <functional>

namespace nuv {

class TForm;

using TExceptionEvent = std::function<void(QObject* Sender, const std::exception& E)>;

// The Qt application object of a program built on this layer: an exception
// that escapes an event handler is handed to Application()->HandleException
// and the program goes on, instead of unwinding out of the event loop.
class TQtApplication : public QApplication {
    Q_OBJECT
public:
    TQtApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The application object: owns the forms and data modules made with
// CreateForm (the first form made is the main form), runs the event loop
// until the main form closes and reports uncaught exceptions.
class TApplication : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(nuv::TExceptionEvent OnException READ OnException WRITE SetOnException)

public:
    explicit TApplication(TComponentCore* owner = nullptr);
    ~TApplication() override;

    // Where a program starts its application; the Qt application object
    // (TQtApplication) has done the work already.
    void Initialize() {}

    // Makes an instance owned by the application and stores it in reference
    // before OnCreate runs, so creation handlers may refer to it. The first
    // form made becomes the main form.
    template <typename T> void CreateForm(T*& reference) {
        reference = new T(this);
        Created(reference);
    }

    TForm* MainForm() const;
    // Shows the main form and runs the event loop until the main form
    // closes or Terminate is called. Without a main form it returns at once.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles every event that is waiting, then returns.
    void ProcessMessages();

    // OnException when assigned; otherwise the error's message in a message
    // box (silent for EAbort).
    void HandleException(QObject* sender, const std::exception& error);
    void ShowException(const std::exception& error);

    QString Title() const;
    void SetTitle(const QString& title) { title_ = title; }
    TExceptionEvent OnException() const { return onException_; }
    void SetOnException(const TExceptionEvent& h) { onException_ = h; }

private:
    friend class TForm;
    void Created(QObject* instance);
    // A form's Close reached the main form: the program ends.
    void MainFormClosed(TForm* form);

    QPointer<TForm> mainForm_;
    QEventLoop* loop_ = nullptr;
    bool terminated_ = false;
    QString title_;
    TExceptionEvent onException_;
};

// The application object, created on first use.
TApplication* Application();
// The application object if there is one; never makes one.
TApplication* ExistingApplication();
// Frees the application object and with it every form and data module it
// owns (last made first). A later Application() makes a new one.
void FreeApplication();

// Hand an error to the application object's HandleException.
void ReportException(QObject* sender, const std::exception& error);
void ReportUnknownException(QObject* sender);

// Runs work; an error it raises is handed to the application object's
// HandleException instead of unwinding further (through Qt's event delivery,
// which cannot clean up after it). False when work raised.
template <typename Work> bool RunGuarded(QObject* sender, Work&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        ReportException(sender, error);
    } catch (...) {
        ReportUnknownException(sender);
    }
    return false;
}
// Runs a creation or destruction handler; an error it raises is reported by
// the application object and goes no further.
void RunLifetimeHandler(const TNotifyEvent& handler, QObject* sender);

} // namespace nuv

Q_DECLARE_METATYPE(nuv::TExceptionEvent)
