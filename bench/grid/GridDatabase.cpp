/*
 * Generates the grid benchmark's SQLite file: people rows from PersonOf, and three code tables
 * whose names come from the matching name functions. All rows are written in one transaction with
 * journaling and syncing off. Every field of a person comes from one hash of its id, so a case can
 * recompute any row without reading it. Get makes the shared instance on first use and Release
 * drops it.
 */
#include "bench/grid/GridDatabase.h"

#include "bench/support/CodeTables.h"
#include "bench/support/Program.h"
#include "bench/support/SampleText.h"
#include "bench/support/SqliteConnection.h"

#include <sqlite3.h>

namespace bench {

namespace {

void GeneratePeople(SqliteConnection& db) {
    db.Exec("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(40), born DATE, "
            "sex SMALLINT, passport VARCHAR(20), lang SMALLINT, prof INTEGER, country SMALLINT)");
    Statement insert(db, "INSERT INTO people VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int id = 1; id <= GridDatabase::People(); ++id) {
        const GridDatabase::Person p = GridDatabase::PersonOf(id);
        sqlite3_bind_int(insert, 1, p.id);
        BindString(insert, 2, p.name);
        BindString(insert, 3, p.born.toString(Qt::ISODate));
        sqlite3_bind_int(insert, 4, p.sex);
        BindString(insert, 5, p.passport);
        sqlite3_bind_int(insert, 6, p.lang);
        sqlite3_bind_int(insert, 7, p.prof);
        sqlite3_bind_int(insert, 8, p.country);
        db.Done(insert);
    }
}

void GenerateDatabase(const std::string& file) {
    SqliteConnection db(file);
    db.Exec("PRAGMA journal_mode = OFF");
    db.Exec("PRAGMA synchronous = OFF");
    db.Exec("BEGIN");
    GeneratePeople(db);
    GenerateCodes(db, "lang", 20, GridDatabase::Languages(), GridDatabase::LanguageName);
    GenerateCodes(db, "prof", 40, GridDatabase::Professions(), GridDatabase::ProfessionName);
    GenerateCodes(db, "country", 30, GridDatabase::Countries(), GridDatabase::CountryName);
    db.Exec("COMMIT");
}

} // namespace

GridDatabase::GridDatabase() : BenchDatabase("BenchGrid", kDatabaseName, GenerateDatabase) {}

int GridDatabase::People() {
    return Scaled(1'000'000, 100'000);
}

int GridDatabase::Professions() {
    return Scaled(100'000, 10'000);
}

GridDatabase::Person GridDatabase::PersonOf(int id) {
    const quint64 h = Mix(quint64(id) + 0x67726964);
    Person p;
    p.id = id;
    p.name = PersonName(h);
    // The fields read different bit slices of h. Born falls between 1930-01-01 and 29,999 days
    // later, sex is 1 or 2, lang is 1 to 40 and country is 1 to 250.
    p.born = QDate(1930, 1, 1).addDays(qint64((h >> 8) % 30000));
    p.sex = 1 + int((h >> 3) % 2);
    // Two capital letters and seven digits.
    p.passport = QString(QChar(u'A' + int((h >> 16) % 26))) + QChar(u'A' + int((h >> 24) % 26)) +
                 QString::number(1000000 + (h >> 32) % 9000000);
    p.lang = 1 + int((h >> 40) % quint64(Languages()));
    // prof uses a fresh mix of h rather than a slice, because the top 16 bits of h hold at most
    // 65,536 values, too few to reach 100,000 keys.
    p.prof = 1 + int(Mix(h) % quint64(Professions()));
    p.country = 1 + int((h >> 48) % quint64(Countries()));
    return p;
}

QString GridDatabase::LanguageName(int id) {
    // Each code table's text comes from FreeText on a mix of the id, and the three name functions
    // each use their own constant.
    return FreeText(Mix(quint64(id) ^ 0x6C616E67), 4, 16);
}

QString GridDatabase::ProfessionName(int id) {
    return FreeText(Mix(quint64(id) ^ 0x70726F66), 8, 36);
}

QString GridDatabase::CountryName(int id) {
    return FreeText(Mix(quint64(id) ^ 0x636F756E), 4, 24);
}

GridDatabase& GridDatabase::Get() {
    if (!instance_) instance_ = std::make_unique<GridDatabase>();
    return *instance_;
}

void GridDatabase::Release() {
    instance_.reset();
}

} // namespace bench
