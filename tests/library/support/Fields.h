#pragma once

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/FieldFactory.h"

namespace nuv::test {

// Persistent fields for every column of a closed dataset, as a designer
// adds them, so further (lookup, calculated) fields can join them.
inline void AddFieldsFromDefs(TDataSet& dataSet) {
    dataSet.UpdateFieldDefs();
    for (int i = 0; i < dataSet.FieldDefs()->Count(); ++i) {
        const TFieldDef& d = dataSet.FieldDefs()->Items(i);
        TField* f = CreateFieldForType(d.DataType, &dataSet);
        f->SetFieldName(d.Name);
        f->SetSize(d.Size);
        f->SetDataSet(&dataSet);
    }
}

inline TField* AddLookupField(TDataSet& dataSet, const QString& name, const QString& keyFields,
                              TDataSet* lookup, const QString& lookupKeys, const QString& result) {
    TField* f = CreateFieldForType(ftString, &dataSet);
    f->SetFieldName(name);
    f->SetFieldKind(fkLookup);
    f->SetSize(20);
    f->SetKeyFields(keyFields);
    f->SetLookupDataSet(lookup);
    f->SetLookupKeyFields(lookupKeys);
    f->SetLookupResultField(result);
    f->SetDataSet(&dataSet);
    return f;
}

} // namespace nuv::test
