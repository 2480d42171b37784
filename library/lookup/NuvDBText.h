#pragma once

#include "platform/dbui/DBText.h"

#include <memory>

namespace nuv {

class TDataSet;

// A data label that shows looked-up values: the named entries a lookup
// field stored for the record (LookField), or, on any other field, one field
// of LookupDataSet located by the label's value (which moves that dataset's
// current record). A lookup dataset that is closed or lacks the field shows
// nothing; the label follows its opening and closing.
class TNuvDBText : public TDBText {
    Q_OBJECT
    Q_MOC_INCLUDE("platform/db/DataSet.h")
    Q_PROPERTY(QString LookField READ LookField WRITE SetLookField)
    Q_PROPERTY(nuv::TDataSet* LookupDataSet READ LookupDataSet WRITE SetLookupDataSet)
    Q_PROPERTY(QString LookupKeyField READ LookupKeyField WRITE SetLookupKeyField)

public:
    Q_INVOKABLE explicit TNuvDBText(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TNuvDBText() override;

    const QString& LookField() const { return lookField_; }
    void SetLookField(const QString& names);
    TDataSet* LookupDataSet() const { return lookupDataSet_; }
    void SetLookupDataSet(TDataSet* dataSet);
    const QString& LookupKeyField() const { return lookupKeyField_; }
    void SetLookupKeyField(const QString& name);

protected:
    QString GetLabelText() override;
    void Notification(TComponentCore* component, TOperation operation) override;

private:
    class TLookupDataSetLink;

    QString lookField_;
    TDataSet* lookupDataSet_ = nullptr;
    QString lookupKeyField_;
    std::unique_ptr<TDataSource> lookupSource_;
    std::unique_ptr<TLookupDataSetLink> lookupLink_;
};

} // namespace nuv
