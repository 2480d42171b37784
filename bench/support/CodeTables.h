#pragma once

#include "bench/support/SqliteConnection.h"

#include <QString>
#include <string>

namespace bench {

inline void BindString(sqlite3_stmt* statement, int column, const QString& text) {
    BindText(statement, column, text.toStdString());
}

// A code table: id INTEGER PRIMARY KEY and a name of at most size characters.
template <typename Name>
void GenerateCodes(SqliteConnection& db, const std::string& table, int size, int rows, Name name) {
    db.Exec(("CREATE TABLE " + table + " (id INTEGER PRIMARY KEY, name VARCHAR(" +
             std::to_string(size) + "))")
                .c_str());
    Statement insert(db, ("INSERT INTO " + table + " VALUES (?, ?)").c_str());
    for (int id = 1; id <= rows; ++id) {
        sqlite3_bind_int(insert, 1, id);
        BindString(insert, 2, name(id));
        db.Done(insert);
    }
}

} // namespace bench
