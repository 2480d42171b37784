#pragma once

#include "platform/core/Component.h"
#include "platform/core/Events.h"

#include <QList>
#include <QPointer>

namespace nuv {

class TControl;
class TDataModule;
class TForm;

// The application's forms and data modules, and which form is active. OnActiveFormChange
// runs whenever another form becomes the active one.
class TScreen : public TComponent {
    Q_OBJECT
public:
    TForm* ActiveForm() const { return activeForm_; }
    // The control that has the focus (the nearest TControl of the focused widget).
    TControl* ActiveControl() const;
    int FormCount() const { return int(forms_.size()); }
    TForm* Forms(int index) const { return forms_.at(index); }
    // Data modules in creation order.
    int DataModuleCount() const { return int(dataModules_.size()); }
    TDataModule* DataModules(int index) const { return dataModules_.at(index); }

    // The cursor over every window (an hourglass while busy); crDefault
    // lets each control show its own again.
    int Cursor() const { return cursor_; }
    void SetCursor(int cursor);

    TNotifyEvent OnActiveFormChange;

private:
    friend class TForm;
    friend class TDataModule;
    void AddDataModule(TDataModule* module) { dataModules_.append(module); }
    void RemoveDataModule(TDataModule* module) { dataModules_.removeOne(module); }
    void AddForm(TForm* form);
    void RemoveForm(TForm* form);
    void FormActivated(TForm* form);

    QList<TForm*> forms_;
    QList<TDataModule*> dataModules_;
    TForm* activeForm_ = nullptr;
    int cursor_ = 0;
};

// The screen object, created on first use.
TScreen* Screen();

} // namespace nuv
