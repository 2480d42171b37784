#pragma once

#include "bench/support/ColumnFields.h"
#include "library/data/NuvTable.h"
#include "library/lookup/NuvLookField.h"
#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"

#include <memory>

namespace bench {

// An in-memory table that prepares its lookup fields after opening, as the
// library's own datasets do.
class HookedMemTable : public nuv::TMemTable {
public:
    using TMemTable::TMemTable;

protected:
    void InternalOpen() override;
};

// A lookup field of dataSet over lookup's "id;name" by keyField, storing
// both columns in the record, its value the name (result index 1).
nuv::TNuvLookField* AddLookupField(nuv::TDataSet& dataSet, const QString& name,
                                   const QString& keyField, nuv::TDataSet& lookup, bool cache);

// A closed table of the generated database (LookupDatabase.h).
std::unique_ptr<nuv::TNuvTable> DatabaseTable(const QString& name);

// A data link showing rows records of a dataset, as a grid's does.
struct Window {
    nuv::TDataSource source;
    nuv::TDataLink link;

    Window(nuv::TDataSet& dataSet, int rows);
    ~Window();
};

// Reads every field of every record as its value; returns the records.
long long ScanReadingEveryField(nuv::TDataSet& dataSet);
// Reads every field of the window's rows as a grid paints them; returns the
// rows.
long long ReadWindow(Window& window);

} // namespace bench
