#pragma once

#include <QString>

namespace nuv::example {

// Creates the example's database in folder (which is made when missing):
// the people, languages, professions, continents and countries tables with
// their indexes and rows. Refuses, with EDatabaseError, to touch a folder
// that already holds a database, so a user's edits are never overwritten.
void CreateExampleDatabase(const QString& folder);

} // namespace nuv::example
