#pragma once

#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Label.h"

namespace nuv {

class TField;

// A label showing the display text of one field of the current record; it
// follows record moves and changes and never edits. Unlike a plain label
// it does not size itself and shows "&" as it is.
class TDBText : public TLabel {
    Q_OBJECT
    Q_PROPERTY(nuv::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)

public:
    Q_INVOKABLE explicit TDBText(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TDBText() override;

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source);
    QString DataField() const { return link_.FieldName(); }
    void SetDataField(const QString& name) { link_.SetFieldName(name); }
    TField* Field() const { return link_.Field(); }

protected:
    // The text shown for the current record: the field's display text; the
    // control's name while designed without a field.
    virtual QString GetLabelText();
    // Shows GetLabelText again (after something it depends on changed).
    void UpdateText();
    TFieldDataLink& DataLink() { return link_; }
    void Notification(TComponentCore* component, TOperation operation) override;

private:
    TFieldDataLink link_;
};

} // namespace nuv
