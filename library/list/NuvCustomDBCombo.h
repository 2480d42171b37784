#pragma once

#include "platform/dbui/DBComboBox.h"

#include <functional>

namespace nuv {

class TNuvListField;

// A data-aware combo that takes its items from a list field (TNuvListField)
// and edits it: the digits "0".."9" choose the value of that number,
// Backspace and Delete clear the field, Ctrl+Enter opens the list. A click
// left of the drop-down button while the combo has no focus only takes the
// focus (and starts a pending drag), so the list does not open under it.
//
// The items are a copy of the field's Values, reloaded by LoadItems when
// the data source or field changes, when the combo gets a parent, when it
// has been loaded, and when its field link becomes active or inactive; not
// when the lines change in place. Only the list styles are taken.
class TNuvCustomDBCombo : public TDBComboBox {
    Q_OBJECT
    Q_PROPERTY(nuv::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(bool KeyEnterToTab READ KeyEnterToTab WRITE SetKeyEnterToTab)
    // The number of items; the lines themselves always come from the field.
    Q_PROPERTY(int Items READ ItemCount)

public:
    Q_INVOKABLE explicit TNuvCustomDBCombo(TComponentCore* owner = nullptr,
                                           QWidget* parent = nullptr);

    // As inherited; each also reloads the items.
    void SetDataSource(TDataSource* source);
    void SetDataField(const QString& name);
    // Enter moves the focus to the next control (acted on by TNuvDBCombo).
    bool KeyEnterToTab() const { return keyEnterToTab_; }
    void SetKeyEnterToTab(bool on) { keyEnterToTab_ = on; }
    int ItemCount() const { return Items()->Count(); }
    // Drop-down list and the owner-drawn styles only; others are ignored.
    void SetStyle(TComboBoxStyle style) override;
    // As inherited; with a parent the items are reloaded.
    void SetParent(TControl* parent) override;

    // The field when it is a list field, else nullptr.
    TNuvListField* ListField() const;
    // Items := a copy of the list field's Values, or none without a list
    // field; nothing while the combo has no parent.
    void LoadItems();

    void Loaded() override;

protected:
    void KeyDown(quint16& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;
    bool LeftButtonDown(TShiftState shift, int x, int y) override;

private:
    // For a list field that can be modified: edit state, then change (its
    // errors reported); true, so the key is taken. False for other fields.
    bool ChangeListField(const std::function<void(TNuvListField*)>& change);

    bool keyEnterToTab_ = true;
};

} // namespace nuv
