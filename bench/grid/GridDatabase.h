#pragma once

#include "bench/support/BenchDatabase.h"

#include <QDate>
#include <QString>
#include <memory>

namespace bench {

// The grid benchmark's SQLite file, generated on first use and shared by
// every case, removed by Release. Shaped like the example's people:
//   people   id INTEGER PRIMARY KEY, name, born (ISO date), sex (1 or 2),
//            passport, lang, prof, country (keys of the tables below);
//            1,000,000 rows (100,000 with --quick)
//   lang     id INTEGER PRIMARY KEY, name; Languages() rows
//   prof     the same; Professions() rows (100,000, 10,000 with --quick)
//   country  the same; Countries() rows
// Every value is a function of its row's id, so a case can name any row.
class GridDatabase : public BenchDatabase {
public:
    static constexpr const char* kDatabaseName = "BenchGridDb";

    GridDatabase();

    static int People();
    static int Languages() { return 40; }
    static int Professions();
    static int Countries() { return 250; }

    struct Person {
        int id = 0;
        QString name;
        QDate born;
        int sex = 1;
        QString passport;
        int lang = 0;
        int prof = 0;
        int country = 0;
    };
    static Person PersonOf(int id);
    static QString LanguageName(int id);
    static QString ProfessionName(int id);
    static QString CountryName(int id);

    static GridDatabase& Get();
    static void Release();

private:
    static inline std::unique_ptr<GridDatabase> instance_;
};

} // namespace bench
