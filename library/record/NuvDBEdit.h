#pragma once

#include "platform/dbui/DBEdit.h"

namespace nuv {

// The platform's data-aware edit with Enter acting as Tab (KeyEnterToTab,
// on by default: the Enter key itself still passes on, and a Tab follows it
// once the handler has returned) and the shared field-controls menu, which
// it takes when loaded without a menu of its own. Conversion errors and
// Escape are the platform edit's.
class TNuvDBEdit : public TDBEdit {
    Q_OBJECT
    Q_PROPERTY(bool KeyEnterToTab READ KeyEnterToTab WRITE SetKeyEnterToTab)

public:
    Q_INVOKABLE explicit TNuvDBEdit(TComponentCore* owner = nullptr, QWidget* parent = nullptr);

    bool KeyEnterToTab() const { return keyEnterToTab_; }
    void SetKeyEnterToTab(bool on) { keyEnterToTab_ = on; }

    void Loaded() override;

protected:
    void KeyDown(quint16& key, TShiftState shift) override;

private:
    bool keyEnterToTab_ = true;
};

} // namespace nuv
