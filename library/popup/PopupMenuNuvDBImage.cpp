/*
 * Adds items for a data-bound image control: load, save, scale, copy, paste, clear and a
 * separator, placed in front of the field-controls items. Image is the menu's PopupComponent as a
 * TDBImage, so on any other kind of control every image item stays disabled.
 */
#include "library/popup/PopupMenuNuvDBImage.h"

#include "library/core/NuvConst.h"
#include "platform/db/BlobField.h"
#include "platform/db/DataSet.h"
#include "platform/dbui/DBImage.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ModalService.h"

namespace nuv {

namespace {

TFileDialogOptions BitmapFileOptions() {
    // The bitmap filter and the bmp extension, used by both file dialogs.
    TFileDialogOptions options;
    options.Filter = SBitmapFilter;
    options.DefaultExt = "bmp";
    return options;
}

} // namespace

TPopupMenuNuvDBImage::TPopupMenuNuvDBImage(TComponentCore* owner)
    : TPopupMenuNuvDBFieldControls(owner) {
    load_ = AddItem(0, SLoadFromFile, 0, [this](QObject*) { LoadClick(); });
    save_ = AddItem(1, SSaveToFile, 0, [this](QObject*) { SaveClick(); });
    // Each click flips Stretch.
    scale_ = AddItem(2, SScale, 0, [this](QObject*) {
        if (TDBImage* image = Image()) image->SetStretch(!image->Stretch());
    });
    copy_ = AddItem(3, SCopy, 0, [this](QObject*) {
        if (TDBImage* image = Image()) image->CopyToClipboard();
    });
    paste_ = AddItem(4, SPaste, 0, [this](QObject*) {
        if (TDBImage* image = Image()) image->PasteFromClipboard();
    });
    clear_ = AddItem(5, SClear, 0, [this](QObject*) { ClearClick(); });
    AddItem(6, "-", 0, {});
}

TDBImage* TPopupMenuNuvDBImage::Image() const {
    return qobject_cast<TDBImage*>(PopupComponent());
}

TBlobField* TPopupMenuNuvDBImage::ImageField() const {
    TDBImage* image = Image();
    return image ? qobject_cast<TBlobField*>(image->Field()) : nullptr;
}

void TPopupMenuNuvDBImage::UpdateItems(QObject* sender, int index) {
    TPopupMenuNuvDBFieldControls::UpdateItems(sender, index + OwnItemCount);
    TBlobField* field = ImageField();
    if (!field) return;
    const bool isNull = field->IsNull();
    // Load, paste and clear need a modifiable field. Load and save also need fileOperations_, and
    // paste needs a bitmap on the clipboard.
    if (field->CanModify()) {
        load_->SetEnabled(fileOperations_);
        paste_->SetEnabled(Clipboard().HasBitmap());
        clear_->SetEnabled(!isNull);
    }
    save_->SetEnabled(!isNull && fileOperations_);
    scale_->SetEnabled(true);
    // Scale is checked while the image stretches.
    scale_->SetChecked(Image()->Stretch());
    copy_->SetEnabled(!isNull);
}

void TPopupMenuNuvDBImage::LoadClick() {
    TBlobField* field = ImageField();
    if (!field || !field->CanModify()) return;
    TFileDialogOptions options = BitmapFileOptions();
    if (!Modal().OpenFile(options)) return;
    // The control checks that the file is a picture before the field takes it.
    Image()->LoadFromFile(options.FileName);
}

void TPopupMenuNuvDBImage::SaveClick() {
    TBlobField* field = ImageField();
    // An empty field has nothing to save.
    if (!field || field->IsNull()) return;
    TFileDialogOptions options = BitmapFileOptions();
    if (Modal().SaveFile(options)) field->SaveToFile(options.FileName);
}

void TPopupMenuNuvDBImage::ClearClick() {
    TBlobField* field = ImageField();
    if (!field || !field->CanModify()) return;
    // Edit comes before Clear so that the field is changed in edit state.
    field->DataSet()->Edit(); // nothing when it is editing already
    field->Clear();
}

} // namespace nuv
