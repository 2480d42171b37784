#pragma once

#include <QStringList>

namespace nuv::example {

// The alias of the example's tables.
inline constexpr const char* kExampleAlias = "NuvExample";

// The example's own unit: the library makes its generated queries of the
// extended query class.
void InitializeExampleUnit();

// The folder of the example's tables: the program's folder, then
// Data/Paradox/ (with this platform's separator, ending in one).
QString ExampleDataFolder();

// Registers "NuvExample" for this session unless the session already knows
// an alias of that name, whatever its path. The configuration mode is put
// back also when adding fails.
void RegisterAlias();
// With PostgreSQL options among arguments (ServerOptions.h) "NuvExample"
// is a session alias on that server instead, hiding any other of the name.
void RegisterAlias(const QStringList& arguments);

} // namespace nuv::example
