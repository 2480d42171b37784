#pragma once

#include <QList>

// Re-sorting a lookup combo's list by one of its columns.
namespace nuv {

class TDataSet;
class TField;

// The index of the column the list dataset is sorted by: the first of
// columns whose name equals the whole sort order (case ignored); -1 when
// the order is empty or names several fields.
int ListOrderColumn(TDataSet* list, const QList<TField*>& columns);

// Sorts list by column's field name (not keeping the current record). An
// edit pending on the list dataset is posted first, so reopening it cannot
// drop it; when that post fails the error propagates and the edit and the
// order stay as they were. A name that is no plain SQL identifier is
// written double-quoted into an SQL order.
void SortLookupList(TDataSet* list, const TField* column);

} // namespace nuv
