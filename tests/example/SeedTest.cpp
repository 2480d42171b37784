/*
 * Checks the example's seed data. The first test reads the row lists directly. It requires a
 * profession tree three levels deep in which each row's stored count equals its number of
 * children, a country for every continent, and languages 2 and 6 to exist and to be spoken by
 * somebody. The second test creates the database twice in a temporary folder and compares full
 * dumps, so seeding must be deterministic. It then requires pictures in both the People and
 * Country rows.
 */
#include "example/seed/ExampleDatabase.h"
#include "example/seed/ExampleRows.h"
#include "platform/engine/Database.h"
#include "tests/support/TempDir.h"

#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::example;
using namespace nuv::test;

namespace {

// Every row of every table of the database in folder, as text.
QStringList Dump(const QString& folder) {
    QStringList rows;
    // This fixed connection name is removed again at the end, so Dump can be called repeatedly
    // within one test.
    const QString connection = "nuv-seed-dump";
    {
        // The inner scope destroys db and its queries before removeDatabase, which Qt warns about
        // while the connection is still referenced.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(TDatabase::SqliteFileName(folder));
        EXPECT_TRUE(db.open());
        for (const QString& table : db.tables()) {
            // Ordering by rowid and hex-encoding every value make two dumps comparable byte for
            // byte, blobs included.
            QSqlQuery query("SELECT * FROM \"" + table + "\" ORDER BY rowid", db);
            while (query.next()) {
                // A row reads as the table name followed by one "|hex" part per column.
                QString row = table;
                for (int i = 0; i < query.record().count(); ++i)
                    row += "|" + query.value(i).toByteArray().toHex();
                rows << row;
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

TEST(ExampleSeed, TheRowsShowEveryFeature) {
    // The profession tree: three levels, each parent counting its children.
    QMap<int, QVariant> parent;
    QMap<int, int> amountDown, children;
    for (const QVariantList& row : ProfessionRows()) {
        // Column 0 is the id, column 2 the parent id (null for a root) and column 3 the stored
        // child count.
        parent[row[0].toInt()] = row[2];
        amountDown[row[0].toInt()] = row[3].toInt();
        if (!row[2].isNull()) ++children[row[2].toInt()];
    }
    int deepest = 0;
    for (auto it = parent.begin(); it != parent.end(); ++it) {
        // Depth counts the row plus one per ancestor: a root gives 1, its child 2, a grandchild 3;
        // an unknown parent id yields a null QVariant and ends the walk.
        int depth = 1;
        for (QVariant up = it.value(); !up.isNull(); up = parent.value(up.toInt()))
            ++depth;
        deepest = std::max(deepest, depth);
        // children.value gives 0 for a row without children, so a leaf must store 0.
        EXPECT_EQ(amountDown[it.key()], children.value(it.key())) << it.key();
    }
    EXPECT_EQ(deepest, 3);

    QSet<int> continentsWithCountries;
    for (const QVariantList& row : CountryRows())
        continentsWithCountries << row[2].toInt();
    for (const QVariantList& row : ContinentRows())
        EXPECT_TRUE(continentsWithCountries.contains(row[0].toInt()))
            << row[1].toString().toStdString();

    // The passport colours need people of languages 2 and 6.
    QSet<int> languages, spoken;
    for (const QVariantList& row : LanguageRows())
        languages << row[0].toInt();
    for (const QVariantList& row : PeopleRows())
        spoken << row[2].toInt();
    for (int language : {2, 6}) {
        EXPECT_TRUE(languages.contains(language)) << language;
        EXPECT_TRUE(spoken.contains(language)) << language;
    }
}

TEST(ExampleSeed, IsTheSameEveryTimeAndHasPictures) {
    TempDir temp;
    CreateExampleDatabase(temp.filePath("a"));
    CreateExampleDatabase(temp.filePath("b"));
    const QStringList rows = Dump(temp.filePath("a"));
    EXPECT_EQ(rows, Dump(temp.filePath("b")));
    const auto withPicture = [&](const QString& table) {
        return std::count_if(rows.begin(), rows.end(), [&](const QString& row) {
            // The table prefix is matched without case, and only the last column, the picture, is
            // tested.
            return row.startsWith(table + "|", Qt::CaseInsensitive) &&
                   row.section('|', -1).startsWith("424d"); // a bitmap: "BM"
        });
    };
    EXPECT_GT(withPicture("People"), 0);
    EXPECT_GT(withPicture("Country"), 0);
}

} // namespace
