#pragma once

#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/ui/ComboBox.h"

namespace nuv {

class TField;

// A combo box bound to one field. It shows the field's text, choosing the
// item of that text when there is one. Choosing an item puts the dataset
// into edit state and writes the item's text into the field at once; when
// the field cannot take it, the choice is undone. Typing in the edit
// styles works as in TDBEdit: edit state first, Escape brings the field's
// text back, the text is written on leaving or when the record is stored.
class TDBComboBox : public TCustomComboBox {
    Q_OBJECT
    Q_PROPERTY(nuv::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    Q_INVOKABLE explicit TDBComboBox(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TDBComboBox() override;

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source);
    QString DataField() const { return link_.FieldName(); }
    void SetDataField(const QString& name) { link_.SetFieldName(name); }
    TField* Field() const { return link_.Field(); }
    bool ReadOnly() const { return link_.ReadOnly(); }
    void SetReadOnly(bool on);
    void SetStyle(TComboBoxStyle style) override;

protected:
    TFieldDataLink& DataLink() { return link_; }
    // Shows the field's text again (after the items changed, for example).
    void ShowFieldText();
    void Click() override;
    void Change() override;
    void DropDown() override;
    void KeyDown(quint16& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;
    void KeyUp(quint16& key, TShiftState shift) override;
    bool WantKey(quint16 key, TShiftState shift) override;
    void DoExit() override;
    void Notification(TComponentCore* component, TOperation operation) override;

private:
    void DataChange();
    void UpdateData();
    void UpdateEditorReadOnly();
    void SetComboText(const QString& text);
    void SelectAllText();

    TFieldDataLink link_;
    bool commandKey_ = false;    // the key being pressed is a Ctrl command
    bool choiceRefused_ = false; // the user's last choice was undone
    bool chose_ = false;         // an item was chosen; Change writes it
};

} // namespace nuv
