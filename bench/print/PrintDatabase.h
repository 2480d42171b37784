#pragma once

#include "bench/support/BenchDatabase.h"

#include <QDate>
#include <QString>
#include <memory>

namespace bench {

// The print benchmark's SQLite file, generated on first use, removed by
// Release: people (id INTEGER PRIMARY KEY, name, born as an ISO date, city),
// 10,000 rows (1,000 with --quick), each value a function of its id.
class PrintDatabase : public BenchDatabase {
public:
    static constexpr const char* kDatabaseName = "BenchPrintDb";

    PrintDatabase();

    static int People();
    struct Person {
        int id = 0;
        QString name;
        QDate born;
        QString city;
    };
    static Person PersonOf(int id);

    static PrintDatabase& Get();
    static void Release();

private:
    static inline std::unique_ptr<PrintDatabase> instance_;
};

} // namespace bench
