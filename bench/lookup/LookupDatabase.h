#pragma once

#include "platform/engine/Database.h"

#include <QTemporaryDir>
#include <memory>
#include <string>

namespace bench {

// The lookup benchmarks' SQLite file, generated on first use in a temporary
// folder and reached through an alias, with a connected TDatabase; removed
// by Release. Tables (rows as LookupSample.h makes them): people (id
// INTEGER PRIMARY KEY, name, city, lang, prof, country, born, salary), and
// lang, prof and country (id INTEGER PRIMARY KEY, name).
class LookupDatabase {
public:
    static constexpr const char* kDatabaseName = "BenchLookupDb";

    LookupDatabase();
    ~LookupDatabase();

    std::string FileName() const;

    static LookupDatabase& Get();
    static void Release();

private:
    QTemporaryDir folder_;
    nuv::TDatabase database_;
    static inline std::unique_ptr<LookupDatabase> instance_;
};

} // namespace bench
