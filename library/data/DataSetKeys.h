#pragma once

#include <QString>

// The fields that identify a record or order a dataset, and re-sorting.
namespace nuv {

class TDataSet;
class TIndexDefs;

// The data fields (not calculated, not lookup) in field order, blobs only
// with withBlobs. For SQL joined by "," (each double-quoted with quote; "*"
// when there is none), else a ";"-list.
QString GetDataFieldList(TDataSet* dataSet, bool forSQL, bool withBlobs, bool quote);
// Reads the definitions again, then gives the fields of the first primary
// or unique index (empty for one on an expression); empty when there is none.
QString GetIndexKeyFields(TIndexDefs* indexDefs);
// The key fields of the table named by the dataset's "TableName" in its
// "DatabaseName"; empty without a table name or when the indexes cannot be
// read.
QString GetTableKeyFields(TDataSet* dataSet);
// The fields that identify a record: the dataset's "UniqueFields", else the
// key of its published "IndexDefs" or of a table's index definitions, else
// (for other database datasets) the key of its "TableName", else every data
// field that is not a blob.
QString GetUniqueFields(TDataSet* dataSet);

// Re-sorts the dataset by the ";"- or ","-list fields: through
// "IndexFieldNames" when it publishes that (with keepPosition a text that is
// no field list is tried as "IndexName"), else by rewriting the order-by
// clause of its SQL (reopening an open dataset). With keepPosition an open
// dataset returns to the record it was on. Controls are disabled for the
// whole operation and enabled again also on error; errors propagate.
void SortDataSet(TDataSet* dataSet, const QString& fields, bool keepPosition, bool quote);
// The ";"-list of fields the dataset is sorted by now: a table's index
// fields, else its "IndexFieldNames", else the order-by fields of its SQL.
QString GetSortFields(TDataSet* dataSet);

} // namespace nuv
