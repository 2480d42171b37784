#pragma once

#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/ui/MaskEdit.h"

namespace nuv {

class TField;

// An edit bound to one field. It shows the field's display text, and its
// edit text while it has the focus; its edit mask, maximum length (string
// fields: Size) and alignment come from the field. Typing first puts the
// dataset into edit state (a key the field cannot take is refused);
// Escape brings the field's value back; leaving the control, or the
// dataset storing the record, writes the text into the field. A text the
// field refuses on leaving is reported, stays selected, and the control
// keeps the focus.
class TDBEdit : public TMaskEdit {
    Q_OBJECT
    Q_PROPERTY(nuv::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)

public:
    Q_INVOKABLE explicit TDBEdit(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TDBEdit() override;

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source);
    QString DataField() const { return link_.FieldName(); }
    void SetDataField(const QString& name) { link_.SetFieldName(name); }
    TField* Field() const { return link_.Field(); }

    // The control's own read-only flag; the editor is also read-only while
    // the dataset is not editing.
    bool ReadOnly() const override { return link_.ReadOnly(); }
    void SetReadOnly(bool on) override;
    // The field's alignment (left without a field).
    TAlignment Alignment() const { return alignment_; }
    // Pasting, cutting and clearing put the dataset into edit state first.
    void SetSelText(const QString& text) override;

protected:
    TFieldDataLink& DataLink() { return link_; }
    void Change() override;
    void KeyDown(quint16& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;
    void KeyUp(quint16& key, TShiftState shift) override;
    bool WantKey(quint16 key, TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;
    void Notification(TComponentCore* component, TOperation operation) override;

private:
    void DataChange();
    void UpdateData();
    void UpdateEditorReadOnly();
    void SetFocused(bool focused);
    void ShowFieldText(TField* field);
    void SetAlignment(TAlignment alignment);

    TFieldDataLink link_;
    TAlignment alignment_ = taLeftJustify;
    bool focused_ = false;
    bool commandKey_ = false;   // the key being pressed is a Ctrl command
    bool showingField_ = false; // text set from the field is no user edit
};

} // namespace nuv
