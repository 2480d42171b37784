/*
 * Writes the levels benchmark's SQLite file in one transaction with journaling and syncing off,
 * and registers it with BenchDatabase under the alias BenchLevels. Every name comes from
 * PersonName over a mixed id, so a given id always gets the same name. Get creates the single
 * shared instance on its first call, and Release destroys it.
 */
#include "bench/levels/LevelsDatabase.h"

#include "bench/support/SampleText.h"
#include "bench/support/SqliteConnection.h"

#include <sqlite3.h>

namespace bench {

namespace {

void GenerateDatabase(const std::string& file) {
    constexpr int regions = LevelsDatabase::kRegions;
    constexpr int places = LevelsDatabase::kPlaces;
    SqliteConnection db(file);
    db.Exec("PRAGMA journal_mode = OFF");
    db.Exec("PRAGMA synchronous = OFF");
    db.Exec("BEGIN");
    db.Exec("CREATE TABLE regions (id INTEGER PRIMARY KEY, name VARCHAR(40))");
    db.Exec("CREATE TABLE places (id INTEGER PRIMARY KEY, name VARCHAR(40), region INTEGER, "
            "up INTEGER, down INTEGER)");
    Statement region(db, "INSERT INTO regions VALUES (?, ?)");
    for (int id = 1; id <= regions; ++id) {
        sqlite3_bind_int(region, 1, id);
        // Region names hash id + 1000003 rather than id, so region 5 and place 5 feed Mix
        // different inputs.
        BindText(region, 2, PersonName(Mix(quint64(id) + 1000003)).toStdString());
        db.Done(region);
    }
    Statement place(db, "INSERT INTO places VALUES (?, ?, ?, ?, ?)");
    // With 1,000 regions and 100,000 places this is (100000 - 1000) / 1000 = 99, the count each
    // root stores in down.
    const int childrenPerRoot = (places - regions) / regions;
    for (int id = 1; id <= places; ++id) {
        const bool root = id <= regions;
        // The region is also the parent. Place 1001 gets 1 + 1000 % 1000 = 1, and place 1500 gets
        // 500. A root (id up to 1,000) gets its own id, but its up is bound Null below.
        const int parent = 1 + (id - 1) % regions;
        sqlite3_bind_int(place, 1, id);
        BindText(place, 2, PersonName(Mix(quint64(id))).toStdString());
        sqlite3_bind_int(place, 3, parent);
        if (root)
            sqlite3_bind_null(place, 4);
        else
            sqlite3_bind_int(place, 4, parent);
        sqlite3_bind_int(place, 5, root ? childrenPerRoot : 0);
        db.Done(place);
    }
    // The indexes are built after the rows are in, so the inserts do not have to maintain them.
    db.Exec("CREATE INDEX places_region ON places (region)");
    db.Exec("CREATE INDEX places_up ON places (up)");
    db.Exec("COMMIT");
}

} // namespace

LevelsDatabase::LevelsDatabase() : BenchDatabase("BenchLevels", kDatabaseName, GenerateDatabase) {}

LevelsDatabase& LevelsDatabase::Get() {
    if (!instance_) instance_ = std::make_unique<LevelsDatabase>();
    return *instance_;
}

void LevelsDatabase::Release() {
    instance_.reset();
}

} // namespace bench
