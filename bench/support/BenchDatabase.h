#pragma once

#include "platform/engine/Database.h"

#include <QTemporaryDir>
#include <functional>
#include <string>

namespace bench {

// A benchmark's SQLite file, generated when made in a temporary folder and
// reached through an alias, with a connected TDatabase of the given name;
// the folder and the alias go when it is destroyed.
class BenchDatabase {
public:
    using Generate = std::function<void(const std::string& file)>;

    BenchDatabase(const char* alias, const char* databaseName, const Generate& generate);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    std::string FileName() const;

private:
    QTemporaryDir folder_;
    nuv::TDatabase database_;
    const char* alias_;
};

} // namespace bench
