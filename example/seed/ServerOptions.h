#pragma once

#include <QStringList>

namespace nuv {
class TStrings;
}

namespace nuv::example {

// The PostgreSQL server a command line names for the example's database:
// --pg-host, --pg-port, --pg-database and --pg-user, each followed by its
// value (or written --pg-host=value). Other arguments are left alone. Puts
// the alias parameters into params and returns true when --pg-database is
// given. Raises EDatabaseError for an option without a value, an unknown
// --pg- option, and a password: passwords come from NUV_PGPASSWORD,
// PGPASSWORD or the password file, never from a command line.
bool PostgresParamsFromArguments(const QStringList& arguments, TStrings* params);

} // namespace nuv::example
