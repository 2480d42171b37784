#pragma once

#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Memo.h"

namespace nuv {

class TField;

// A memo bound to a memo or string field, editing as TDBEdit does: typing
// puts the dataset into edit state first, Escape brings the field's text
// back, leaving the control or storing the record writes the text
// (AsString). Without AutoDisplay a blob field's text is loaded only on
// demand (double click, Enter, LoadMemo); until then the memo shows the
// field's label in parentheses and cannot be edited.
class TDBMemo : public TCustomMemo {
    Q_OBJECT
    Q_PROPERTY(nuv::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(bool AutoDisplay READ AutoDisplay WRITE SetAutoDisplay)

public:
    Q_INVOKABLE explicit TDBMemo(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TDBMemo() override;

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source);
    QString DataField() const { return link_.FieldName(); }
    void SetDataField(const QString& name) { link_.SetFieldName(name); }
    TField* Field() const { return link_.Field(); }

    bool ReadOnly() const override { return link_.ReadOnly(); }
    void SetReadOnly(bool on) override;
    bool AutoDisplay() const { return autoDisplay_; }
    void SetAutoDisplay(bool on);
    // Loads a blob field's text into the memo when it is not loaded yet.
    void LoadMemo();
    bool MemoLoaded() const { return memoLoaded_; }
    // Pasting, cutting and clearing put the dataset into edit state first.
    void SetSelText(const QString& text) override;

protected:
    TFieldDataLink& DataLink() { return link_; }
    void Change() override;
    void KeyDown(quint16& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;
    void KeyUp(quint16& key, TShiftState shift) override;
    bool WantKey(quint16 key, TShiftState shift) override;
    void DblClick() override;
    void DoEnter() override;
    void DoExit() override;
    void Notification(TComponentCore* component, TOperation operation) override;

private:
    void DataChange();
    void UpdateData();
    void UpdateEditorReadOnly();
    void SetFocused(bool focused);
    void ShowText(const QString& text);

    TFieldDataLink link_;
    bool autoDisplay_ = true;
    bool memoLoaded_ = false;
    bool focused_ = false;
    bool commandKey_ = false; // the key being pressed is a Ctrl command
    bool showingField_ = false;
};

} // namespace nuv
