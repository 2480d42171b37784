/*
 * Builds the lookup combo benchmark's SQLite file, which BenchDatabase fills by calling
 * GenerateDatabase with the file's path. Both tables are filled by GenerateNames, and NameOf
 * depends only on the id, so names and names_small hold the same name for the same id. Get makes
 * the single instance on first use and Release drops it.
 */
#include "bench/combo/ComboDatabase.h"

#include "bench/support/Program.h"
#include "bench/support/SampleText.h"
#include "bench/support/SqliteConnection.h"

#include <sqlite3.h>

namespace bench {

namespace {

void GenerateNames(SqliteConnection& db, const char* table, int rows) {
    const std::string name(table);
    db.Exec(("CREATE TABLE " + name + " (id INTEGER PRIMARY KEY, name VARCHAR(40))").c_str());
    Statement insert(db, ("INSERT INTO " + name + " VALUES (?, ?)").c_str());
    for (int id = 1; id <= rows; ++id) {
        sqlite3_bind_int(insert, 1, id);
        BindText(insert, 2, ComboDatabase::NameOf(id).toStdString());
        db.Done(insert);
    }
    // The index name follows the table, so names gets names_name and names_small gets
    // names_small_name. It is built once, after all rows are in.
    db.Exec(("CREATE INDEX " + name + "_name ON " + name + " (name COLLATE NOCASE)").c_str());
}

void GenerateDatabase(const std::string& file) {
    SqliteConnection db(file);
    db.Exec("PRAGMA journal_mode = OFF");
    db.Exec("PRAGMA synchronous = OFF");
    db.Exec("BEGIN");
    GenerateNames(db, "names", ComboDatabase::Rows());
    GenerateNames(db, "names_small", ComboDatabase::kSmallRows);
    db.Exec("COMMIT");
}

} // namespace

ComboDatabase::ComboDatabase() : BenchDatabase("BenchCombo", kDatabaseName, GenerateDatabase) {}

int ComboDatabase::Rows() {
    return Scaled(1000000, 100000);
}

QString ComboDatabase::NameOf(int id) {
    return PersonName(Mix(quint64(id)));
}

ComboDatabase& ComboDatabase::Get() {
    if (!instance_) instance_ = std::make_unique<ComboDatabase>();
    return *instance_;
}

void ComboDatabase::Release() {
    instance_.reset();
}

} // namespace bench
