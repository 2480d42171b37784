#pragma once

#include "platform/ui/MaskEdit.h"

#include <QPointer>

namespace nuv {

class TNuvDBLookupCombo;

// The edit window a lookup combo lays over one of its columns, so that a
// code or a name can be typed instead of chosen from the list. Leaving it
// turns the text into a key written through the combo: by the application's
// SetEditValue when there is one, else an empty text clears the field, a
// key typed into the key column is taken as it is (foValueNotInLookup), and
// any other text is searched for in the covered column, by its beginning
// and without regard to case. The text is a value, never part of a query.
//
// A text that matches nothing shows "Incorrect value", one that cannot be
// read as the key "Incorrect information"; the field keeps its value and
// the owner control gets the focus back. Escape leaves without applying.
//
// The window is owned by its control (the combo, or the grid for the grid's
// descendant) and hidden except between Show and leaving it; while shown it
// holds the control's OnExit, so moving into the window does not count as
// leaving the control.
class TNuvLookupEdit : public TMaskEdit {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TNuvLookupEdit(TComponentCore* owner = nullptr, QWidget* parent = nullptr);

    TControl* OwnerControl() const { return ownerControl_; }
    void SetOwnerControl(TControl* control) { ownerControl_ = control; }
    // Shown and not yet left.
    bool Active() const { return active_; }
    // Leaving applies the text (cleared by Escape until the next exit).
    bool Apply() const { return apply_; }

    // Shows the window with the focus, keeping the owner's OnExit meanwhile.
    void Show();
    // Gives the focus back to the owner control, applying the text first
    // unless Escape cleared the apply flag. Works also when the window is not
    // the active one (the form is closing), where Qt moves no focus.
    void ReturnToOwner();

protected:
    void DialogKey(quint16& key, TShiftState shift) override;
    bool WantKey(quint16 key, TShiftState shift) override;
    void KeyPress(QChar& key) override;
    void DoExit() override;

    // The combo the window serves, or nullptr for another owner (whose
    // descendant of the window applies the text its own way).
    TNuvDBLookupCombo* Combo() const;

    // Writes the text through the combo; false when it was refused (and
    // reported). Another owner's descendant writes it its own way.
    virtual bool ApplyText();
    // Enter typed in the window, once the text has been applied: the
    // combo's Enter handling.
    virtual void PassEnterOn();
    // The window has been left and hidden.
    virtual void AfterLeave() {}
    // Refocuses the owner and shows message, now or once the focus change
    // is over.
    void Refuse(const char* message);

private:
    // The exit handling; a refused text is reported after the focus change
    // when one is going on.
    void Leave(bool insideFocusChange);
    // The text as a key of the key field's type (foValueNotInLookup);
    // raises for a text that is no such value.
    QVariant KeyOfText(const QString& text) const;

    QPointer<TControl> ownerControl_;
    TNotifyEvent ownerOnExit_;
    bool apply_ = true;
    bool active_ = false;
    bool insideFocusChange_ = false;
    bool refused_ = false;
};

} // namespace nuv
