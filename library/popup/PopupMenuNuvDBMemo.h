#pragma once

#include "library/popup/PopupMenuNuvDBControls.h"

namespace nuv {

// The menu of memos and other edit-type controls: copy, paste and select
// all in front of the dataset items.
class TPopupMenuNuvDBMemo : public TPopupMenuNuvDBControls {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPopupMenuNuvDBMemo(TComponentCore* owner = nullptr);
    static constexpr int OwnItemCount = 4;

    void UpdateItems(QObject* sender, int index) override;

private:
    TMenuItem *copy_, *paste_, *selectAll_;
};

} // namespace nuv
