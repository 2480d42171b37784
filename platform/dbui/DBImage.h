#pragma once

#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Image.h"

namespace nuv {

class TBlobField;
class TField;

// The open and save dialogs' filter and default extension for pictures.
inline constexpr const char* SBitmapFileFilter = "Bitmaps (*.bmp)|*.bmp|All files (*.*)|*.*";
inline constexpr const char* SBitmapDefaultExt = "bmp";

// Shows the picture held in a blob or graphic field (bytes in any format Qt
// reads; a value that is no picture shows nothing). It takes the focus and
// works with the clipboard: Ctrl+C/Ctrl+Insert copy, Ctrl+X/Shift+Delete
// cut, Ctrl+V/Shift+Insert paste; Escape brings the field's picture back.
// Paste and cut put the dataset into edit state first (through AutoEdit,
// like typing) and write the field at once, as a BMP; a field that cannot
// be modified refuses them. A picture assigned to Picture() in code is
// written as a BMP when the record is stored.
//
// Without AutoDisplay the picture is read from the field only on demand
// (double click, Enter, LoadPicture); until then the field's label shows.
// QuickDraw scales fast; without it a stretched picture is smoothed.
class TDBImage : public TImage {
    Q_OBJECT
    Q_PROPERTY(nuv::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool AutoDisplay READ AutoDisplay WRITE SetAutoDisplay)
    Q_PROPERTY(bool QuickDraw READ QuickDraw WRITE SetQuickDraw)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)

public:
    Q_INVOKABLE explicit TDBImage(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TDBImage() override;

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source);
    QString DataField() const { return link_.FieldName(); }
    void SetDataField(const QString& name) { link_.SetFieldName(name); }
    TField* Field() const { return link_.Field(); }
    bool ReadOnly() const { return link_.ReadOnly(); }
    void SetReadOnly(bool on) { link_.SetReadOnly(on); }
    bool AutoDisplay() const { return autoDisplay_; }
    void SetAutoDisplay(bool on);
    bool QuickDraw() const { return quickDraw_; }
    void SetQuickDraw(bool on);
    // bsNone (0) or bsSingle (1, a one-pixel frame in clBtnShadow).
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);

    // Reads the field's picture when it is not shown yet.
    void LoadPicture();
    bool PictureLoaded() const { return pictureLoaded_; }

    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    // Puts the dataset into edit state (whatever AutoEdit says: this is an
    // explicit command) and stores the file's bytes in the field. Raises
    // EBitmapFileError for a file that is no readable picture and
    // EDatabaseError when the field cannot be modified; the field is then
    // unchanged.
    void LoadFromFile(const QString& fileName);
    // Writes the shown picture: the format of the file's extension, BMP
    // without one. Raises EBitmapFileError when there is no picture or the
    // file cannot be written.
    void SaveToFile(const QString& fileName) const;

protected:
    TFieldDataLink& DataLink() { return link_; }
    void Paint() override;
    void KeyDown(quint16& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;
    bool WantKey(quint16 key, TShiftState shift) override;
    void DblClick() override;
    void DoEnter() override;
    void DoExit() override;
    void Notification(TComponentCore* component, TOperation operation) override;

private:
    TBlobField* BlobField() const;
    bool EditPicture();
    void DataChange();
    void UpdateData();
    void PictureChanged();
    void WriteNow();
    // Runs a clipboard command from the keyboard, reporting its errors.
    void RunCommand(void (TDBImage::*command)());

    TFieldDataLink link_;
    int borderStyle_ = 1;
    bool autoDisplay_ = true;
    bool quickDraw_ = true;
    bool pictureLoaded_ = false;
    bool loadingPicture_ = false;
};

} // namespace nuv
