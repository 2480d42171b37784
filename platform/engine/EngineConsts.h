#pragma once

// Texts the database engine raises.
namespace nuv {

inline constexpr const char* SRecordChanged = "Record changed by another user";
inline constexpr const char* SRecordDeleted = "Record deleted by another user";
inline constexpr const char* STableWithoutKey = "Table '%s' has no primary key";
inline constexpr const char* SNoTableName = "No table name given";
inline constexpr const char* SQueryReadOnly = "Cannot modify a read-only dataset";
inline constexpr const char* SNoSQL = "No SQL statement available";

// Milliseconds a statement waits for another connection's lock by default.
inline constexpr int DefaultLockTimeout = 5000;

} // namespace nuv
