#pragma once

#include "bench/lookup/LookupSample.h"
#include "bench/lookup/LookupTables.h"

#include <QHash>
#include <vector>

namespace bench {

// The in-memory side of the scan, made at once: the language and profession
// tables; people twice, with the stored lookup fields LangName and ProfName
// (cached) and without them; and the same rows as plain C++ for the anchor,
// with a hash per code table.
struct MemoryTables {
    HookedMemTable langs;
    HookedMemTable profs;
    HookedMemTable people;
    HookedMemTable plainPeople;
    std::vector<Person> rows;
    QHash<int, QString> langNames;
    QHash<int, QString> profNames;

    MemoryTables();
};

} // namespace bench
