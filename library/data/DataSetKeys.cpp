/*
 * Works out which fields identify a record or order a dataset, and re-sorts a dataset.
 * GetUniqueFields tries sources in turn: an explicit property, index definitions, a temporary
 * table opened on the named table, and finally all non-blob data fields. SortDataSet sorts through
 * IndexFieldNames when the dataset publishes it, and otherwise rewrites the SQL. Both paths read
 * the key values before the order changes and locate them afterwards, inside a ControlsDisabled
 * scope.
 */
#include "library/data/DataSetKeys.h"

#include "library/data/ControlsDisabled.h"
#include "library/data/SqlText.h"
#include "platform/core/PropertyAccess.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/engine/Table.h"

#include <QStringList>

namespace nuv {

QString GetDataFieldList(TDataSet* dataSet, bool forSQL, bool withBlobs, bool quote) {
    QStringList names;
    if (dataSet) {
        for (TField* field : dataSet->Fields()->List()) {
            if (field->FieldKind() != fkData) continue;
            if (!withBlobs && IsBlobType(field->DataType())) continue;
            // Quoting applies only to the SQL form; the ";"-list always keeps raw names.
            names << (forSQL && quote ? QuoteSqlName(field->FieldName()) : field->FieldName());
        }
    }
    if (!forSQL) return names.join(u';');
    // For example, data fields A and B without quoting give "A,B", and a dataset with no data
    // fields gives "*".
    return names.isEmpty() ? QStringLiteral("*") : names.join(u',');
}

QString GetIndexKeyFields(TIndexDefs* indexDefs) {
    if (!indexDefs) return QString();
    // Re-reading the definitions means indexes added since the last read are seen.
    indexDefs->Update();
    for (int i = 0; i < indexDefs->Count(); ++i) {
        const TIndexDef& def = indexDefs->Items(i);
        // The first index carrying either flag wins, so a unique index listed before the primary
        // one is the one returned.
        if (def.Options & (ixPrimary | ixUnique)) return def.Fields;
    }
    return QString();
}

QString GetTableKeyFields(TDataSet* dataSet) {
    const QString tableName = GetStrProp(dataSet, QStringLiteral("TableName"));
    if (tableName.isEmpty()) return QString();
    try {
        // The table is a local object, destroyed both on return and when reading the indexes
        // throws.
        TTable table;
        table.SetDatabaseName(GetStrProp(dataSet, QStringLiteral("DatabaseName")));
        table.SetTableName(tableName);
        return GetIndexKeyFields(table.IndexDefs());
    } catch (const std::exception&) {
        return QString();
    }
}

QString GetUniqueFields(TDataSet* dataSet) {
    if (!dataSet) return QString();
    QString result = GetStrProp(dataSet, QStringLiteral("UniqueFields"));
    if (!result.isEmpty()) return result;
    // The order matters: a published IndexDefs is preferred over a table's own definitions, and
    // the table-name lookup is tried only when neither applies.
    if (auto* defs = GetObjectProp<TIndexDefs>(dataSet, QStringLiteral("IndexDefs")))
        result = GetIndexKeyFields(defs);
    else if (auto* table = qobject_cast<TTable*>(dataSet))
        result = GetIndexKeyFields(table->IndexDefs());
    else if (qobject_cast<TDBDataSet*>(dataSet))
        result = GetTableKeyFields(dataSet);
    // This fallback gives a non-empty key for any dataset that has a non-blob data field.
    if (result.isEmpty()) result = GetDataFieldList(dataSet, false, false, false);
    return result;
}

namespace {

void SortByIndex(TDataSet* dataSet, QString fields, bool keepPosition) {
    const QString indexFieldNames = QStringLiteral("IndexFieldNames");
    // IndexFieldNames takes a ";"-list, so "A,B" becomes "A;B".
    fields.replace(u',', u';');
    // No key is read for a closed dataset or without keepPosition; the property is then set with
    // no locate.
    const QString key = dataSet->Active() && keepPosition ? GetUniqueFields(dataSet) : QString();
    if (key.isEmpty()) {
        SetPropValue(dataSet, indexFieldNames, fields);
        return;
    }
    // The values are read before the order changes, because changing it moves the current record.
    const QVariant keyValues = dataSet->FieldValues(key);
    // The scope begins after the values are read, and controls come back after Locate or on any
    // throw.
    ControlsDisabled disabled(dataSet);
    try {
        SetPropValue(dataSet, indexFieldNames, fields);
    } catch (const std::exception&) {
        // A single name that is no field may name an index.
        const QString indexName = QStringLiteral("IndexName");
        // A multi-field list, or a dataset without IndexName, rethrows the original error.
        if (fields.contains(u';') || !IsPublishedProp(dataSet, indexName)) throw;
        SetPropValue(dataSet, indexName, fields);
    }
    // The result of Locate is not checked.
    dataSet->Locate(key, keyValues);
}

void SortBySQL(TDataSet* dataSet, const QString& fields, bool keepPosition, bool quote) {
    // The lambda captures by reference, so fields and quote reach ReplaceOrderBy unchanged.
    auto rewrite = [&] { SetSQLText(dataSet, ReplaceOrderBy(GetSQLText(dataSet), fields, quote)); };
    if (!dataSet->Active()) {
        rewrite();
        return;
    }
    const QString key = keepPosition ? GetUniqueFields(dataSet) : QString();
    const QVariant keyValues = key.isEmpty() ? QVariant() : dataSet->FieldValues(key);
    ControlsDisabled disabled(dataSet);
    // Close, rewrite and Open run in this order, so the new text is in place before the dataset
    // opens.
    dataSet->Close();
    rewrite();
    dataSet->Open();
    if (!key.isEmpty()) dataSet->Locate(key, keyValues);
}

} // namespace

void SortDataSet(TDataSet* dataSet, const QString& fields, bool keepPosition, bool quote) {
    if (!dataSet) return;
    if (IsPublishedProp(dataSet, QStringLiteral("IndexFieldNames")))
        SortByIndex(dataSet, fields, keepPosition);
    else
        SortBySQL(dataSet, fields, keepPosition, quote);
}

QString GetSortFields(TDataSet* dataSet) {
    if (!dataSet) return QString();
    QString result;
    if (auto* table = qobject_cast<TTable*>(dataSet)) {
        if (!table->IndexFieldNames().isEmpty()) {
            result = SplitFieldNames(table->IndexFieldNames()).join(u';');
        } else if (!table->IndexName().isEmpty()) {
            // Find gives nullptr for an unknown name; the result then stays empty and the later
            // fallbacks run.
            if (const TIndexDef* def = table->IndexDefs()->Find(table->IndexName()))
                result = def->Fields;
        }
    }
    if (result.isEmpty()) result = GetStrProp(dataSet, QStringLiteral("IndexFieldNames"));
    // The SQL's order-by is the last source, used when no index names a sort.
    if (result.isEmpty()) result = GetOrderByFields(GetSQLText(dataSet));
    return result;
}

} // namespace nuv
