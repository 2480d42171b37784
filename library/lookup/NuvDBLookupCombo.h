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
class TNuvLookupEdit;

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

    // Opens the edit window over a column (the key column with
    // foKeyFieldEdit, else the search column; with foAutoCodeName a digit
    // chooses the first column, a letter the second) and puts the record
    // into edit state; key is the character that opened it, or none (F2,
    // Space), which shows the current value there instead.
    virtual void ShowEditWindow(QChar key);
    bool EditWindowVisible() const;
    // None until first shown.
    TNuvLookupEdit* EditWindow() const { return editWindow_; }
    // The column the edit window covers (-1 before the first time).
    qint16 EditColumn() const { return editColumn_; }
    // That column's list field, or nullptr.
    TField* EditColumnField() const;
    // Enter typed in the edit window, once the text has been applied: the
    // combo's own key-down handling of Enter (Enter to Tab).
    void EditWindowEnter();

    void Loaded() override;

protected:
    void DialogKey(quint16& key, TShiftState shift) override;
    void KeyDown(quint16& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;

private:
    // The control's own key-down event: the application's handler, then
    // Enter as Tab while the list is closed.
    void ControlKeyDown(QObject* sender, quint16& key, TShiftState shift);
    // Makes the edit window on first use; nullptr (after the message) when
    // that fails.
    TNuvLookupEdit* MakeEditWindow();
    // The edit window's bounds over EditColumn, in the parent's coordinates.
    QRect EditWindowBounds() const;

    TKeyEvent onKeyDown_;
    TOnFieldSetEditEvent setEditValue_;
    TNuvLookupEdit* editWindow_ = nullptr;
    qint16 editColumn_ = -1;
};

} // namespace nuv
