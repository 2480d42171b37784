/*
 * Maps a list dataset's sort order to a column index, and re-sorts the list by one column's name,
 * using GetSortFields and SortDataSet.
 */
#include "library/lookup/LookupListOrder.h"

#include "library/data/DataSetKeys.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <QRegularExpression>

namespace nuv {

namespace {

bool IsPlainSqlName(const QString& name) {
    // Examples: "Name_1" is plain; "Unit Price" and "1st" are not, so SortDataSet gets true in its
    // last argument for them.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

} // namespace

int ListOrderColumn(TDataSet* list, const QList<TField*>& columns) {
    // The comparison is upper-cased, so an order "name" finds the field "NAME". An order naming
    // several fields matches no single field name.
    const QString order = GetSortFields(list).toUpper();
    if (order.isEmpty()) return -1;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i]->FieldName().toUpper() == order) return i;
    return -1;
}

void SortLookupList(TDataSet* list, const TField* column) {
    if (!list || !column) return;
    // Re-sorting a query closes and reopens it, which would cancel an edit.
    if (list->Active()) list->CheckBrowseMode();
    const QString name = column->FieldName();
    SortDataSet(list, name, false, !IsPlainSqlName(name));
}

} // namespace nuv
