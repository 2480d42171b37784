/*
 * Generates the SQLite file in the temporary folder first, so that Open at the end finds a
 * finished file, then adds an alias on that folder in virtual config mode and opens the database
 * through it. Destruction closes the database before it deletes the alias.
 */
#include "bench/support/BenchDatabase.h"

#include "platform/engine/Session.h"

#include <stdexcept>

using namespace nuv;

namespace bench {

BenchDatabase::BenchDatabase(const char* alias, const char* databaseName, const Generate& generate)
    : alias_(alias) {
    if (!folder_.isValid()) throw std::runtime_error("no temporary folder");
    generate(FileName());
    TSession::SetConfigFolder(folder_.path());
    Session()->SetConfigMode(cmVirtual);
    Session()->AddStandardAlias(alias_, folder_.path(), "PARADOX");
    database_.SetAliasName(alias_);
    database_.SetDatabaseName(databaseName);
    database_.Open();
}

BenchDatabase::~BenchDatabase() {
    database_.Close();
    Session()->DeleteAlias(alias_);
}

std::string BenchDatabase::FileName() const {
    return TDatabase::SqliteFileName(folder_.path()).toStdString();
}

} // namespace bench
