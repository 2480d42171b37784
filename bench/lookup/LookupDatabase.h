#pragma once

#include "bench/support/BenchDatabase.h"

#include <memory>

namespace bench {

// The lookup benchmarks' SQLite file, generated on first use, removed by
// Release. Tables (rows as LookupSample.h makes them): people (id
// INTEGER PRIMARY KEY, name, city, lang, prof, country, born, salary), and
// lang, prof and country (id INTEGER PRIMARY KEY, name).
class LookupDatabase : public BenchDatabase {
public:
    static constexpr const char* kDatabaseName = "BenchLookupDb";

    LookupDatabase();

    static LookupDatabase& Get();
    static void Release();

private:
    static inline std::unique_ptr<LookupDatabase> instance_;
};

} // namespace bench
