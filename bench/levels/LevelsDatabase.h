#pragma once

#include "bench/support/BenchDatabase.h"

#include <memory>

namespace bench {

// The lookup levels benchmark's SQLite file:
//   regions (id INTEGER PRIMARY KEY, name): 1,000 rows, the upper level;
//   places (id INTEGER PRIMARY KEY, name, region, up, down): 100,000 rows,
//     100 in each region (region = 1 + (id - 1) % 1000), indexed on region;
//     also a tree: the first 1,000 places are its roots (up Null), every
//     other place hangs below root 1 + (id - 1) % 1000, down counts the
//     children; indexed on up.
class LevelsDatabase : public BenchDatabase {
public:
    static constexpr const char* kDatabaseName = "BenchLevelsDb";
    static constexpr int kRegions = 1000;
    static constexpr int kPlaces = 100000;

    LevelsDatabase();

    static LevelsDatabase& Get();
    static void Release();

private:
    static inline std::unique_ptr<LevelsDatabase> instance_;
};

} // namespace bench
