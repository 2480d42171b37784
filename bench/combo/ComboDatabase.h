#pragma once

#include "bench/support/BenchDatabase.h"

#include <QString>
#include <memory>

namespace bench {

// The lookup combo benchmark's SQLite file: names (1,000,000 rows, 100,000
// with --quick) and names_small (1,000 rows), each id INTEGER PRIMARY KEY
// and name VARCHAR(40) with an index on name COLLATE NOCASE, the search
// column's index.
class ComboDatabase : public BenchDatabase {
public:
    static constexpr const char* kDatabaseName = "BenchComboDb";

    ComboDatabase();

    static int Rows();
    static constexpr int kSmallRows = 1000;
    // The name of row id (of either table).
    static QString NameOf(int id);

    static ComboDatabase& Get();
    static void Release();

private:
    static inline std::unique_ptr<ComboDatabase> instance_;
};

} // namespace bench
