/*
 * Generates the lookup benchmarks' SQLite file from the same per-id functions the in-memory tables
 * use. The people rows come from PersonOf, and the lang, prof and country code tables come through
 * GenerateCodes. All of it runs in one transaction with journaling and syncing off. LookupDatabase
 * registers the file under the alias BenchLookup. Get creates the single shared instance on its
 * first call, and Release destroys it.
 */
#include "bench/lookup/LookupDatabase.h"

#include "bench/lookup/LookupSample.h"
#include "bench/support/CodeTables.h"
#include "bench/support/SqliteConnection.h"

#include <sqlite3.h>
#include <stdexcept>

using namespace nuv;

namespace bench {

namespace {

const char* const kAlias = "BenchLookup";

void GeneratePeople(SqliteConnection& db) {
    db.Exec("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(40), city VARCHAR(30), "
            "lang SMALLINT, prof INTEGER, country SMALLINT, born DATE, salary FLOAT)");
    Statement insert(db, "INSERT INTO people VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int id = 1; id <= People(); ++id) {
        const Person p = PersonOf(id);
        sqlite3_bind_int(insert, 1, p.id);
        BindString(insert, 2, p.name);
        BindString(insert, 3, p.city);
        sqlite3_bind_int(insert, 4, p.lang);
        // A prof of 0 means no profession. It is stored as Null, so the people table holds no key
        // 0 for the prof table to match.
        if (p.prof)
            sqlite3_bind_int(insert, 5, p.prof);
        else
            sqlite3_bind_null(insert, 5);
        sqlite3_bind_int(insert, 6, p.country);
        // The date is stored as ISO text, yyyy-MM-dd, for example 1950-01-01.
        BindString(insert, 7, p.born.toString(Qt::ISODate));
        sqlite3_bind_double(insert, 8, p.salary);
        db.Done(insert);
    }
}

void GenerateDatabase(const std::string& file) {
    SqliteConnection db(file);
    db.Exec("PRAGMA journal_mode = OFF");
    db.Exec("PRAGMA synchronous = OFF");
    db.Exec("BEGIN");
    GeneratePeople(db);
    // The 30 for lang and 60 for prof are the same name widths that FillCodes gives the in-memory
    // lang and prof tables.
    GenerateCodes(db, "lang", 30, Languages(), LanguageName);
    GenerateCodes(db, "prof", 60, Professions(), ProfessionName);
    GenerateCodes(db, "country", 40, Countries(), CountryName);
    db.Exec("COMMIT");
}

} // namespace

LookupDatabase::LookupDatabase() : BenchDatabase(kAlias, kDatabaseName, GenerateDatabase) {}

LookupDatabase& LookupDatabase::Get() {
    if (!instance_) instance_ = std::make_unique<LookupDatabase>();
    return *instance_;
}

void LookupDatabase::Release() {
    instance_.reset();
}

} // namespace bench
