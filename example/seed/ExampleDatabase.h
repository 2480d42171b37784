#pragma once

#include <QString>

namespace nuv {
class TStrings;
}

namespace nuv::example {

// Creates the example's tables, their indexes and rows in the database of
// alias, which must hold none of them yet.
void CreateExampleTables(const QString& alias);

// Creates the example's database in folder (which is made when missing):
// the people, languages, professions, continents and countries tables with
// their indexes and rows. Refuses, with EDatabaseError, to touch a folder
// that already holds a database, so a user's edits are never overwritten.
void CreateExampleDatabase(const QString& folder);

// The same on a PostgreSQL server, in the existing database that the alias
// parameters name ("SERVER NAME", "PORT", "DATABASE NAME", "USER NAME").
// Refuses, with EDatabaseError, a database that has the people table.
void CreateExampleServerDatabase(TStrings* postgresParams);

} // namespace nuv::example
