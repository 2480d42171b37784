#pragma once

#include "library/lookup/NuvLookTypes.h"

#include <QList>
#include <QString>

namespace nuv {

class TDataSet;
class TField;
class TNuvDbGrid;
class TNuvLookField;
class TNuvLookupItem;

// What the grid's lookup editors work with for the selected column, from
// its TNuvLookField or from its definition in the grid's Lookups.
struct TGridLookupColumn {
    TNuvLookField* lookField = nullptr; // the column's field, a lookup field
    TNuvLookupItem* item = nullptr;     // else its lookup definition
    // The field a chosen key is written into: the lookup field's key field
    // in the grid's dataset, or the column's field itself.
    TField* keyField = nullptr;
    // The lookup dataset's fields shown as sub-columns (the lookup field's
    // result fields, or the definition's).
    QList<TField*> columns;
    QString lookupKeyName; // the key field of the lookup dataset
    TDataSet* lookupDataSet = nullptr;
    TOnFieldSetEditEvent setEditValue;
};

// Empty (no lookup field, no definition) for a column without either.
TGridLookupColumn SelectedLookupColumn(const TNuvDbGrid& grid);

} // namespace nuv
