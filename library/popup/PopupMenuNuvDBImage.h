#pragma once

#include "library/popup/PopupMenuNuvDBFieldControls.h"

namespace nuv {

class TBlobField;
class TDBImage;

// The menu of data-aware images: load from and save to a file, scale,
// copy, paste and clear in front of the field-controls items.
class TPopupMenuNuvDBImage : public TPopupMenuNuvDBFieldControls {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPopupMenuNuvDBImage(TComponentCore* owner = nullptr);
    static constexpr int OwnItemCount = 7;

    // When false, loading from and saving to files are never offered.
    bool FileOperations() const { return fileOperations_; }
    void SetFileOperations(bool on) { fileOperations_ = on; }

    void UpdateItems(QObject* sender, int index) override;

private:
    TDBImage* Image() const;
    // The image control's field when it is a blob field.
    TBlobField* ImageField() const;
    void LoadClick();
    void SaveClick();
    void ClearClick();

    bool fileOperations_ = true;
    TMenuItem *load_, *save_, *scale_, *copy_, *paste_, *clear_;
};

} // namespace nuv
