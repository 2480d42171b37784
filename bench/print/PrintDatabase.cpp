/*
 * Generates the print benchmark's SQLite file. The people table is filled from PersonOf in one
 * transaction with journaling and syncing off, and the file is registered under the alias
 * BenchPrint. Get creates the single shared instance on its first call, and Release destroys it.
 */
#include "bench/print/PrintDatabase.h"

#include "bench/support/CodeTables.h"
#include "bench/support/Program.h"
#include "bench/support/SampleText.h"
#include "bench/support/SqliteConnection.h"

#include <sqlite3.h>

namespace bench {

namespace {

void GenerateDatabase(const std::string& file) {
    SqliteConnection db(file);
    db.Exec("PRAGMA journal_mode = OFF");
    db.Exec("PRAGMA synchronous = OFF");
    db.Exec("BEGIN");
    db.Exec("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(40), born DATE, "
            "city VARCHAR(30))");
    Statement insert(db, "INSERT INTO people VALUES (?, ?, ?, ?)");
    for (int id = 1; id <= PrintDatabase::People(); ++id) {
        const PrintDatabase::Person p = PrintDatabase::PersonOf(id);
        sqlite3_bind_int(insert, 1, p.id);
        BindString(insert, 2, p.name);
        // The date is stored as ISO text, yyyy-MM-dd.
        BindString(insert, 3, p.born.toString(Qt::ISODate));
        BindString(insert, 4, p.city);
        db.Done(insert);
    }
    db.Exec("COMMIT");
}

} // namespace

PrintDatabase::PrintDatabase() : BenchDatabase("BenchPrint", kDatabaseName, GenerateDatabase) {}

int PrintDatabase::People() {
    return Scaled(10'000, 1'000);
}

PrintDatabase::Person PrintDatabase::PersonOf(int id) {
    // One hash per id feeds the name and the birth date; mixed once more, it feeds the city.
    const quint64 h = Mix(quint64(id) + 0x7072696E);
    Person p;
    p.id = id;
    p.name = PersonName(h);
    // The day offset runs from 0 to 29,999, so birth dates fall from 1930-01-01 to about 82 years
    // later.
    p.born = QDate(1930, 1, 1).addDays(qint64((h >> 8) % 30000));
    p.city = CityName(Mix(h));
    return p;
}

PrintDatabase& PrintDatabase::Get() {
    if (!instance_) instance_ = std::make_unique<PrintDatabase>();
    return *instance_;
}

void PrintDatabase::Release() {
    instance_.reset();
}

} // namespace bench
