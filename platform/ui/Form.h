#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/ModalService.h"

#include <QEventLoop>
#include <QPointer>

namespace nuv {

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TPosition { poDesigned, poScreenCenter, poMainFormCenter, poOwnerFormCenter };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };

using TCloseEvent = std::function<void(QObject* Sender, TCloseAction& Action)>;

// A form: a top-level window with a caption, raising OnActivate every time
// it becomes the active window and OnClose (with the action to take) when
// it is closed. ShowModal runs it through the modal service and returns its
// ModalResult; setting ModalResult while modal ends the modal run.
class TForm : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(nuv::TControl* ActiveControl READ ActiveControl WRITE SetActiveControl)
    Q_PROPERTY(nuv::TNotifyEvent OnCreate READ OnCreate WRITE SetOnCreate)
    Q_PROPERTY(nuv::TNotifyEvent OnActivate READ OnActivate WRITE SetOnActivate)
    Q_PROPERTY(nuv::TCloseEvent OnClose READ OnClose WRITE SetOnClose)
    Q_PROPERTY(nuv::TNotifyEvent OnDestroy READ OnDestroy WRITE SetOnDestroy)

public:
    explicit TForm(TComponentCore* owner = nullptr);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);
    bool IsModal() const { return modal_; }

    // Where the form appears when it is first shown.
    TPosition Position() const { return position_; }
    void SetPosition(int position) { position_ = TPosition(position); }
    // Dialog and single borders have a fixed size and no minimise or
    // maximise buttons.
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    // The control that gets the focus when the form is shown (and now, when
    // it is showing).
    TControl* ActiveControl() const;
    void SetActiveControl(TControl* control);

    void Show();
    // Asks OnClose; hides the form, frees it (later, safely) or does nothing
    // as the action says. A modal form ends its modal run with mrCancel when
    // it has no result yet.
    void Close();
    int ShowModal();

    TNotifyEvent OnCreate() const { return onCreate_; }
    void SetOnCreate(const TNotifyEvent& h) { onCreate_ = h; }
    TNotifyEvent OnActivate() const { return onActivate_; }
    void SetOnActivate(const TNotifyEvent& h) { onActivate_ = h; }
    TCloseEvent OnClose() const { return onClose_; }
    void SetOnClose(const TCloseEvent& h) { onClose_ = h; }
    TNotifyEvent OnDestroy() const { return onDestroy_; }
    void SetOnDestroy(const TNotifyEvent& h) { onDestroy_ = h; }

    // Raises OnCreate; the application calls it once the form is built.
    void DoCreate();

protected:
    virtual void Activate();
    void BeforeDestruction() override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class TModalService;
    int modalResult_ = mrNone;
    bool modal_ = false;
    QEventLoop* modalLoop_ = nullptr;
    bool closing_ = false;
    bool placed_ = false;
    TPosition position_ = poDesigned;
    TFormBorderStyle borderStyle_ = bsSizeable;
    QPointer<TControl> activeControl_;
    void PlaceOnFirstShow();
    TNotifyEvent onCreate_, onActivate_, onDestroy_;
    TCloseEvent onClose_;
};

} // namespace nuv

Q_DECLARE_METATYPE(nuv::TCloseEvent)
