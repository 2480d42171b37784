#include "library/lookup/NuvDBText.h"

#include "library/lookup/NuvLookField.h"
#include "platform/db/DataSet.h"

namespace nuv {

TNuvDBText::TNuvDBText(TComponentCore* owner, QWidget* parent) : TDBText(owner, parent) {}

TNuvDBText::~TNuvDBText() {
    NotifyDestroying();
}

void TNuvDBText::SetLookField(const QString& names) {
    lookField_ = names;
    UpdateText();
}

void TNuvDBText::SetLookupDataSet(TDataSet* dataSet) {
    if (dataSet == lookupDataSet_) return;
    if (lookupDataSet_) RemoveFreeNotification(lookupDataSet_);
    lookupDataSet_ = dataSet;
    if (lookupDataSet_) FreeNotification(lookupDataSet_);
    UpdateText();
}

void TNuvDBText::SetLookupKeyField(const QString& name) {
    lookupKeyField_ = name;
    UpdateText();
}

QString TNuvDBText::GetLabelText() {
    TField* field = Field();
    if (!field) return TDBText::GetLabelText();
    if (auto* lookup = qobject_cast<TNuvLookField*>(field))
        return lookup->LookupFieldsText(lookField_);
    if (lookupDataSet_ && !lookupKeyField_.isEmpty() && !lookField_.isEmpty()) {
        if (!lookupDataSet_->Locate(lookupKeyField_, field->AsVariant())) return QString();
        return lookupDataSet_->FieldByName(lookField_)->AsString();
    }
    return TDBText::GetLabelText();
}

void TNuvDBText::Notification(TComponentCore* component, TOperation operation) {
    TDBText::Notification(component, operation);
    if (operation == opRemove && lookupDataSet_ && component == ComponentOf(lookupDataSet_))
        lookupDataSet_ = nullptr;
}

} // namespace nuv
