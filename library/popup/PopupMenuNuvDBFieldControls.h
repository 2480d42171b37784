#pragma once

#include "library/popup/PopupMenuNuvDBControls.h"

namespace nuv {

// The menu of field-bound controls: the dataset items plus first, prior,
// next and last record, which stay hidden and are reached through their
// shortcuts (Ctrl+Home, Ctrl+PgUp, Ctrl+PgDn, Ctrl+End).
class TPopupMenuNuvDBFieldControls : public TPopupMenuNuvDBControls {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPopupMenuNuvDBFieldControls(TComponentCore* owner = nullptr);

    // When false the navigation items are never enabled.
    bool Navigation() const { return navigation_; }
    void SetNavigation(bool on) { navigation_ = on; }
    static constexpr int OwnItemCount = 5;

    void UpdateItems(QObject* sender, int index) override;

private:
    bool navigation_ = true;
    TMenuItem *first_, *prior_, *next_, *last_;
};

} // namespace nuv
