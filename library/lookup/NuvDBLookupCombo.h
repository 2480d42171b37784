#pragma once

#include "library/lookup/NuvCustomDBLookupCombo.h"

namespace nuv {

// The lookup combo as placed on forms. Besides the base's behaviour: Enter
// in the closed combo moves to the next control (KeyEnterToTab), Tab while
// the list is open closes it (accepting with foAcceptTab), and F2, Space or
// a typed character open an edit window over one column (foEditWindow).
//
// OnKeyDown is the application's handler, kept apart from the control's
// own key-down event, which the combo uses itself.
class TNuvDBLookupCombo : public TNuvCustomDBLookupCombo {
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(nuv::TKeyEvent OnKeyDown READ OnKeyDown WRITE SetOnKeyDown)
    Q_PROPERTY(nuv::TOnFieldSetEditEvent SetEditValue READ SetEditValue WRITE SetSetEditValue)

public:
    Q_INVOKABLE explicit TNuvDBLookupCombo(TComponentCore* owner = nullptr,
                                           QWidget* parent = nullptr);

    // Moving from one field to another passes through no field, so the
    // combo starts again from an unbound state.
    void SetDataField(const QString& name) override;
    TKeyEvent OnKeyDown() const { return onKeyDown_; }
    void SetOnKeyDown(const TKeyEvent& h) { onKeyDown_ = h; }
    TOnFieldSetEditEvent SetEditValue() const { return setEditValue_; }
    void SetSetEditValue(const TOnFieldSetEditEvent& h) { setEditValue_ = h; }
    // The bound TNuvLookField's handler when it has one, else the combo's.
    TOnFieldSetEditEvent EffectiveSetEditValue() const;

    // Opens the edit window over a column; key is the character that
    // opened it, or none (F2, Space).
    virtual void ShowEditWindow(QChar key);
    bool EditWindowVisible() const;

    void Loaded() override;

protected:
    void DialogKey(quint16& key, TShiftState shift) override;
    void KeyDown(quint16& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;

private:
    // The control's own key-down event: the application's handler, then
    // Enter as Tab while the list is closed.
    void ControlKeyDown(QObject* sender, quint16& key, TShiftState shift);

    TKeyEvent onKeyDown_;
    TOnFieldSetEditEvent setEditValue_;
};

} // namespace nuv
