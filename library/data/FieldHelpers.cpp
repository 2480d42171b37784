/*
 * Small helpers for field lists, display widths, filter text and object-property lookup.
 * CheckFieldNames and SumDisplayWidth both rely on FieldByName raising for a name the dataset
 * lacks.
 */
#include "library/data/FieldHelpers.h"

#include "platform/core/PropertyAccess.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace nuv {

void CheckFieldNames(TDataSet* dataSet, const QString& names) {
    if (!dataSet) return;
    // The returned field is discarded; the call is made only for its error.
    for (const QString& name : SplitFieldNames(names))
        dataSet->FieldByName(name);
}

quint16 SumDisplayWidth(TDataSet* dataSet, const QString& names) {
    if (!dataSet) return 0;
    quint16 sum = 0;
    for (const QString& name : SplitFieldNames(names))
        sum = quint16(sum + quint16(dataSet->FieldByName(name)->DisplayWidth()));
    return sum;
}

quint16 LookupDisplayWidth(TField* field) {
    if (!field) return 0;
    return SumDisplayWidth(field->LookupDataSet(),
                           GetStrProp(field, QStringLiteral("LookupResultField")));
}

QString AndFilter(const QString& a, const QString& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return u'(' + a + QStringLiteral(") and (") + b + u')';
}

QString QuotedFilterValue(const QString& value) {
    // The value is copied because it is const; O'Brien becomes 'O''Brien'.
    return u'\'' + QString(value).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QObject* GetObjectPropByName(const QObject* component, const QString& name) {
    return GetObjectProp(component, name);
}

} // namespace nuv
