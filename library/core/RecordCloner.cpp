/*
 * Clones in two steps. ReadRecord collects the modifiable, non-auto-increment fields with their
 * raw buffers or blob bytes. InsertCopy then swaps in a temporary OnNewRecord and calls Insert.
 * NewRecordHandler writes the values into the new record by matching positions in fields_ and the
 * value list. The value list is only borrowed through values_ for the length of the insert.
 */
#include "library/core/RecordCloner.h"

#include "platform/db/BlobField.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace nuv {

void TRecordCloner::Clone(TDataSet* dataSet) {
    QList<TRawValue> values;
    ReadRecord(dataSet, values);
    InsertCopy(dataSet, values);
}

void TRecordCloner::ReadRecord(TDataSet* dataSet, QList<TRawValue>& values) {
    dataSet->CheckBrowseMode();
    fields_.clear();
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        TField* field = dataSet->Fields()->Fields(i);
        if (!field->CanModify() || field->DataType() == ftAutoInc) continue;
        fields_.append(field);
        if (auto* blob = qobject_cast<TBlobField*>(field)) {
            const QByteArray bytes = blob->Bytes();
            // An empty blob is kept as Null, and the handler writes it back as empty bytes either
            // way.
            values.append(bytes.isEmpty() ? TRawValue() : TRawValue(bytes));
            continue;
        }
        // One spare byte, as the dataset's own value buffers have.
        QByteArray raw(field->DataSize() + 1, '\0');
        // When GetData reports no value the field is Null, and the buffer is dropped in favour of
        // an empty entry.
        if (field->GetData(raw.data()))
            values.append(raw);
        else
            values.append(TRawValue());
    }
}

void TRecordCloner::InsertCopy(TDataSet* dataSet, const QList<TRawValue>& values) {
    values_ = &values;
    savedOnNewRecord_ = dataSet->OnNewRecord();
    dataSet->SetOnNewRecord([this](TDataSet* d) { NewRecordHandler(d); });
    struct Restore {
        TDataSet* dataSet;
        TRecordCloner* cloner;
        // Restoring in a destructor puts back the handler and clears values_ even when Insert
        // throws, so the dataset never keeps a handler pointing at this cloner.
        ~Restore() {
            dataSet->SetOnNewRecord(cloner->savedOnNewRecord_);
            cloner->values_ = nullptr;
        }
    } restore{dataSet, this};
    dataSet->Insert();
}

void TRecordCloner::NewRecordHandler(TDataSet* dataSet) {
    for (int k = 0; k < fields_.size() && k < values_->size(); ++k) {
        TField* field = fields_[k];
        const TRawValue& value = (*values_)[k];
        try {
            if (auto* blob = qobject_cast<TBlobField*>(field))
                blob->SetBytes(value.value_or(QByteArray()));
            else
                field->SetData(value ? value->constData() : nullptr);
        } catch (...) {
            // The field keeps what the insert gave it; the others still get theirs.
        }
    }
    if (savedOnNewRecord_) savedOnNewRecord_(dataSet);
}

void CloneRecord(TDataSet* dataSet) {
    TRecordCloner cloner;
    cloner.Clone(dataSet);
}

} // namespace nuv
