/*
 * Binds an image control to a blob field through a field data link. DataChange clears the picture
 * and reloads it when AutoDisplay is on, LoadPicture decodes the field's bytes into Picture(), and
 * UpdateData writes Picture() back as BMP bytes. The loadingPicture_ flag lets PictureChanged tell
 * loads from the field apart from edits, which mark the link modified. The clipboard commands
 * first get an editable record through EditPicture, then store it at once through WriteNow.
 * Painting scales the picture into DestRect, or shows the field's label while the picture is not
 * loaded.
 */
#include "platform/dbui/DBImage.h"

#include "platform/core/Exceptions.h"
#include "platform/db/BlobField.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/dbui/DBControlLink.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Panels.h"
#include "platform/ui/Picture.h"

#include <QBuffer>
#include <QFocusEvent>

namespace nuv {

namespace {

// Encodes the image as BMP bytes in memory. A failed encode raises EConvertError instead of
// returning no bytes.
QByteArray BmpBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP")) throw EConvertError("Cannot store the picture as a bitmap");
    return bytes;
}

} // namespace

TDBImage::TDBImage(TComponentCore* owner, QWidget* parent) : TImage(owner, parent) {
    setFocusPolicy(Qt::StrongFocus);
    SetColor(clWindow);
    SetCenter(true);
    // Every change to the picture reaches PictureChanged, which uses loadingPicture_ to decide
    // whether the change counts as an edit.
    Picture()->SetOnChange([this](QObject*) { PictureChanged(); });
    link_.SetControl(this);
    link_.OnDataChange = [this](QObject*) { DataChange(); };
    link_.OnUpdateData = [this](QObject*) { UpdateData(); };
}

TDBImage::~TDBImage() {
    NotifyDestroying();
}

void TDBImage::SetDataSource(TDataSource* source) {
    BindDataSource(this, link_, source);
}

void TDBImage::SetAutoDisplay(bool on) {
    if (on == autoDisplay_) return;
    autoDisplay_ = on;
    if (on) LoadPicture();
}

void TDBImage::SetQuickDraw(bool on) {
    quickDraw_ = on;
    update();
}

void TDBImage::SetBorderStyle(int style) {
    borderStyle_ = style;
    update();
}

TBlobField* TDBImage::BlobField() const {
    return qobject_cast<TBlobField*>(link_.Field());
}

// A change made outside a load marks the link modified. It also counts as loaded, so a later
// LoadPicture cannot overwrite it with the field's bytes.
void TDBImage::PictureChanged() {
    if (!loadingPicture_) {
        link_.SetModified();
        pictureLoaded_ = true;
    }
    update();
}

void TDBImage::DataChange() {
    // The flag is set around Clear so that clearing does not mark the new record modified.
    // pictureLoaded_ is then reset so that LoadPicture reads the new record.
    loadingPicture_ = true;
    Picture()->Clear();
    loadingPicture_ = false;
    pictureLoaded_ = false;
    if (autoDisplay_) LoadPicture();
    update();
}

void TDBImage::LoadPicture() {
    TBlobField* blob = BlobField();
    // Returns at once when a picture is already shown, so a second Enter or double click neither
    // rereads the field nor discards an edit.
    if (pictureLoaded_ || !blob) return;
    // QImage::fromData gives a null image for bytes it cannot decode.
    const QImage image = QImage::fromData(blob->Bytes());
    loadingPicture_ = true;
    try {
        Picture()->FromImage(image);
    } catch (const std::exception&) {
        // Too large to show; it shows as no picture, like undecodable bytes.
        Picture()->Clear();
    }
    loadingPicture_ = false;
    pictureLoaded_ = true;
}

void TDBImage::UpdateData() {
    TBlobField* blob = BlobField();
    if (!blob) throw EDatabaseError("Field '%s' holds no picture", link_.Field()->DisplayName());
    // An empty picture clears the field. Any other picture is re-encoded as BMP, whatever format
    // the field held before.
    if (Picture()->Empty())
        blob->Clear();
    else
        blob->SetBytes(BmpBytes(Picture()->Bitmap()->ToImage()));
}

bool TDBImage::EditPicture() {
    // Returns false for a field that holds no blob without calling EditField; otherwise
    // EditField's answer decides.
    return BlobField() && EditField(link_, this);
}

void TDBImage::WriteNow() {
    link_.UpdateRecord();
}

void TDBImage::CopyToClipboard() {
    if (!Picture()->Empty()) Clipboard().SetBitmap(*Picture()->Bitmap());
}

void TDBImage::CutToClipboard() {
    // A cut needs a picture and an editable record. The picture is copied, cleared and written at
    // once, so the field empties in the same step.
    if (Picture()->Empty() || !EditPicture()) return;
    CopyToClipboard();
    Picture()->Clear();
    WriteNow();
}

void TDBImage::PasteFromClipboard() {
    if (!Clipboard().HasBitmap() || !EditPicture()) return;
    TBitmap bitmap;
    // HasBitmap alone is not enough, because GetBitmap can still fail; the picture and the field
    // then stay unchanged.
    if (!Clipboard().GetBitmap(bitmap)) return;
    Picture()->SetBitmap(&bitmap);
    WriteNow();
}

void TDBImage::LoadFromFile(const QString& fileName) {
    // All checks run before Edit, so a missing field, a read-only link or an unreadable file
    // leaves the dataset's state as it was. The field then reads the file itself, not the probe's
    // decoded picture.
    TBlobField* blob = BlobField();
    if (!blob) throw EDatabaseError("%s has no picture field to load into", Name());
    if (!link_.CanModify()) throw EDatabaseError(SFieldReadOnly, blob->DisplayName());
    TBitmap probe;
    probe.LoadFromFile(fileName); // a file that is no picture goes no further
    blob->DataSet()->Edit();      // nothing when it is editing already
    blob->LoadFromFile(fileName);
}

void TDBImage::SaveToFile(const QString& fileName) const {
    if (Picture()->Empty())
        throw EBitmapFileError("There is no picture to save in \"%s\"", fileName);
    Picture()->SaveToFile(fileName);
}

void TDBImage::RunCommand(void (TDBImage::*command)()) {
    try {
        (this->*command)();
    } catch (...) {
        // Keyboard commands report their errors here, so no exception leaves the key handler.
        ReportError(this, std::current_exception());
    }
}

void TDBImage::KeyDown(quint16& key, TShiftState shift) {
    TImage::KeyDown(key, shift);
    // The comparisons are exact, so Ctrl+Shift+C, or any combination with an extra modifier,
    // matches no command.
    const bool ctrl = shift == TShiftState(ssCtrl), shifted = shift == TShiftState(ssShift);
    void (TDBImage::*command)() = nullptr;
    if (ctrl && (key == 'C' || key == VK_INSERT))
        command = &TDBImage::CopyToClipboard;
    else if ((ctrl && key == 'X') || (shifted && key == VK_DELETE))
        command = &TDBImage::CutToClipboard;
    else if ((ctrl && key == 'V') || (shifted && key == VK_INSERT))
        command = &TDBImage::PasteFromClipboard;
    if (!command) return;
    // The key is consumed before the command runs, so even a failing command leaves it unhandled
    // elsewhere.
    key = 0;
    RunCommand(command);
}

void TDBImage::KeyPress(QChar& key) {
    TImage::KeyPress(key);
    // Enter loads a picture that is not shown yet. Escape resets the link to the field's value,
    // discarding the edited picture.
    if (key == '\r') {
        LoadPicture();
        key = QChar();
    } else if (key == QChar(27)) {
        link_.Reset();
        key = QChar();
    }
}

bool TDBImage::WantKey(quint16 key, TShiftState shift) {
    // Escape is claimed only while there is an edit to undo, and Enter only while a picture waits
    // to be loaded; otherwise TImage decides.
    if (key == VK_ESCAPE && link_.Modified()) return true;
    if (key == VK_RETURN && BlobField() && !pictureLoaded_) return true;
    return TImage::WantKey(key, shift);
}

void TDBImage::DblClick() {
    LoadPicture();
    TImage::DblClick();
}

void TDBImage::DoEnter() {
    update();
    TImage::DoEnter();
}

void TDBImage::DoExit() {
    // The record is written only when the focus leaves the control. If the write fails, the focus
    // returns, the error is reported and the inherited exit is skipped.
    if (LeavesControl(ExitReason())) {
        try {
            link_.UpdateRecord();
        } catch (...) {
            RefocusAndReport(this, std::current_exception());
            return;
        }
    }
    update();
    TImage::DoExit();
}

void TDBImage::Notification(TComponentCore* component, TOperation operation) {
    TImage::Notification(component, operation);
    ForgetRemovedDataSource(link_, component, operation);
}

void TDBImage::Paint() {
    TCanvas* canvas = Canvas();
    const TBitmap& bitmap = *Picture()->Bitmap();
    const QRect dest = DestRect();
    if (!bitmap.Empty() && !dest.isEmpty()) {
        // A bitmap of the same size is drawn unscaled. For example, a 100x80 bitmap in a 200x160
        // rectangle is stretched directly with QuickDraw; without it, Qt first scales it smoothly.
        if (dest.size() == QSize(bitmap.Width(), bitmap.Height())) {
            canvas->Draw(dest.left(), dest.top(), bitmap);
        } else if (quickDraw_) {
            canvas->StretchDraw(dest, bitmap);
        } else {
            TBitmap smooth;
            smooth.FromImage(bitmap.ToImage().scaled(dest.size(), Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation));
            canvas->Draw(dest.left(), dest.top(), smooth);
        }
    } else if (TBlobField* blob = BlobField(); blob && !pictureLoaded_) {
        const QString text = QString("(%1)").arg(blob->DisplayLabel());
        canvas->Brush()->SetStyle(bsClear);
        canvas->TextOut((width() - canvas->TextWidth(text)) / 2,
                        (height() - canvas->TextHeight(text)) / 2, text);
    }
    QRect inside = rect();
    // One shade on all four sides, like the edits and memos beside it: a
    // light bottom and right edge vanish against the control's colour.
    if (borderStyle_) inside = Frame3D(canvas, inside, clBtnShadow, clBtnShadow, 1);
    // The focus rectangle sits one pixel inside the frame, or inside the edge when there is no
    // border.
    if (hasFocus()) canvas->DrawFocusRect(inside.adjusted(1, 1, -1, -1));
}

} // namespace nuv
