#pragma once

#include "library/list/NuvCustomDBCombo.h"

namespace nuv {

// The list combo as placed on forms: Enter moves to the next control while
// KeyEnterToTab is on (Ctrl+Enter opens the list instead), and a combo
// loaded without a popup menu takes the shared field-controls menu, except
// while it is being designed.
class TNuvDBCombo : public TNuvCustomDBCombo {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TNuvDBCombo(TComponentCore* owner = nullptr, QWidget* parent = nullptr)
        : TNuvCustomDBCombo(owner, parent) {}

    void Loaded() override;

protected:
    void KeyDown(quint16& key, TShiftState shift) override;
};

} // namespace nuv
