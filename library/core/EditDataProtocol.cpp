/*
 * Runs one edit-data call. CallEditData wraps the key in a TFieldReturn on the stack and shields
 * the edited dataset and its masters with a TEditDataShield. The shield's scope ends before
 * ValueReturned is read. The value is returned only when the handler raised that flag.
 * TakeOverValue and KeyFieldOf then let the caller put the value into the right field.
 */
#include "library/core/EditDataProtocol.h"

#include "library/core/NuvDB.h"
#include "platform/core/PropertyAccess.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

namespace nuv {

namespace {

constexpr qint32 kShieldTag = 80;

TDataSet* MasterOf(TDataSet* dataSet) {
    // Testing for the published name first means a dataset linked to its master through DataSource
    // is still followed up the chain.
    const char* property = IsPublishedProp(dataSet, "MasterSource") ? "MasterSource" : "DataSource";
    auto* source = GetObjectProp<TDataSource>(dataSet, property);
    return source ? source->DataSet() : nullptr;
}

} // namespace

TEditDataShield::TEditDataShield(TDataSet* edited) {
    // Browsing datasets are left alone, so items_ stays empty and the destructor restores nothing.
    if (!edited || !edited->Editing()) return;
    for (TDataSet* d = edited; d; d = MasterOf(d)) {
        // Master links that run in a circle would otherwise never end.
        for (const TItemDataSet& item : items_)
            if (item.DataSet == d) return;
        // The old Tag is saved before it is overwritten, so the destructor can put it back.
        items_.append({d, d->Tag()});
        d->SetTag(kShieldTag);
    }
}

TEditDataShield::~TEditDataShield() {
    for (const TItemDataSet& item : items_)
        item.DataSet->SetTag(item.SavedTag);
}

TOnEditDataEvent DataSetEditDataHandler(QObject* dataSet) {
    return dataSet ? GetEventProp<TOnEditDataEvent>(dataSet, "OnEditData") : TOnEditDataEvent();
}

std::optional<QVariant> CallEditData(QObject* sender, const TOnEditDataEvent& handler,
                                     const QString& fieldName, const QVariant& value,
                                     TDataSet* shieldFrom) {
    if (!handler) return std::nullopt;
    TFieldReturn fieldReturn;
    fieldReturn.FieldName = fieldName;
    fieldReturn.Value = value;
    {
        TEditDataShield shield(shieldFrom);
        // Cleared just before the call, so a flag left over from an earlier call cannot make this
        // one count as answered.
        ValueReturned = false;
        try {
            handler(sender, tsModal, &fieldReturn);
        } catch (...) {
            // The edit form's own failure is not the caller's: nothing is taken over
            // unless the handler had chosen a value already.
        }
    }
    // By this point the shield has restored the Tags, whether the handler returned or threw.
    if (!ValueReturned) return std::nullopt;
    return fieldReturn.Value;
}

void TakeOverValue(TField* target, const QVariant& value) {
    target->DataSet()->Edit(); // nothing when it is editing already
    target->SetAsVariant(value);
}

TField* KeyFieldOf(TField* field) {
    // KeyFields of a lookup field names the dataset field that holds the key; null, non-lookup
    // fields and fields without a dataset come back unchanged.
    if (!field || field->FieldKind() != fkLookup || !field->DataSet()) return field;
    return field->DataSet()->FieldByName(field->KeyFields());
}

} // namespace nuv
