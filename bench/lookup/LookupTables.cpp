/*
 * Holds helpers the lookup benchmarks share. There is a memory table that calls DataSetOpenHook
 * once it has opened, and factories for lookup fields and for closed tables of the generated file.
 * Two readers fetch every field as a variant, either across the whole dataset or across the rows a
 * Window buffers. A Window ties a data source to a link with a given buffer count, as a grid does.
 */
#include "bench/lookup/LookupTables.h"

#include "bench/lookup/LookupDatabase.h"
#include "library/core/NuvDB.h"

#include <benchmark/benchmark.h>

using namespace nuv;

namespace bench {

void HookedMemTable::InternalOpen() {
    TMemTable::InternalOpen();
    // The base open runs first, so the hook, if one is set, sees an open dataset.
    if (DataSetOpenHook) DataSetOpenHook(this);
}

TNuvLookField* AddLookupField(TDataSet& dataSet, const QString& name, const QString& keyField,
                              TDataSet& lookup, bool cache) {
    auto* f = new TNuvLookField(&dataSet);
    f->SetFieldName(name);
    f->SetFieldKind(fkLookup);
    f->SetSize(60);
    f->SetKeyFields(keyField);
    f->SetLookupDataSet(&lookup);
    f->SetLookupKeyFields("id");
    f->SetLookupResultField("id;name");
    f->SetLookupResultIndex(1);
    f->SetLookupCache(cache);
    f->SetDataSet(&dataSet);
    return f;
}

std::unique_ptr<TNuvTable> DatabaseTable(const QString& name) {
    // Called only for its side effect: it generates the file and its alias before the table names
    // kDatabaseName.
    LookupDatabase::Get();
    auto table = std::make_unique<TNuvTable>();
    table->SetDatabaseName(LookupDatabase::kDatabaseName);
    table->SetTableName(name);
    return table;
}

Window::Window(TDataSet& dataSet, int rows) {
    source.SetDataSet(&dataSet);
    link.SetBufferCount(rows);
    link.SetDataSource(&source);
}

Window::~Window() {
    // Detaches the link from the source before either member is destroyed.
    link.SetDataSource(nullptr);
}

long long ScanReadingEveryField(TDataSet& dataSet) {
    const QList<TField*> fields = dataSet.Fields()->List();
    long long rows = 0;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next(), ++rows)
        for (TField* f : fields)
            benchmark::DoNotOptimize(f->AsVariant());
    return rows;
}

long long ReadWindow(Window& window) {
    const QList<TField*> fields = window.source.DataSet()->Fields()->List();
    // The link's active record is saved and restored after the walk. rows is the count the link
    // actually holds, which can be fewer than its buffer count near the end of the data.
    const int active = window.link.ActiveRecord();
    const int rows = window.link.RecordCount();
    for (int r = 0; r < rows; ++r) {
        window.link.SetActiveRecord(r);
        for (TField* f : fields)
            benchmark::DoNotOptimize(f->AsVariant());
    }
    window.link.SetActiveRecord(active);
    return rows;
}

} // namespace bench
