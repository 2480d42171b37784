/*
 * Builds the library's test tables and brackets each test with library initialisation, either on
 * every engine driver through EngineFixture or on a SQLite file in a temporary folder reached
 * through a session alias. LibraryDatabase::SetUp makes the folder and an empty database file,
 * registers the alias, then creates the tables and initialises the library. TearDown undoes these
 * steps in reverse order: it finalises the library first, then drops connections, removes the
 * alias and config folder, and deletes the temporary folder.
 */
#include "tests/library/support/LibraryDatabase.h"

#include "library/Initialization.h"
#include "platform/core/Strings.h"
#include "platform/engine/Database.h"
#include "platform/engine/Query.h"
#include "platform/engine/Session.h"

#include <QDir>
#include <QFile>

namespace nuv::test {

QStringList LibraryTables(TDriverKind driver) {
    // The photo column type depends on the driver: BLOB for SQLite and BYTEA for any other driver.
    const QString blob = driver == TDriverKind::SQLite ? "BLOB" : "BYTEA";
    return {"CREATE TABLE People (Id INTEGER PRIMARY KEY, Name VARCHAR(20) NOT NULL, "
            "Sex VARCHAR(1), Lang INTEGER, Photo " +
                blob + ")",
            "CREATE INDEX people_name ON People (Name)",
            "INSERT INTO People (Id, Name, Sex, Lang) VALUES (1, 'Carl', 'M', 1), "
            "(2, 'Anna', 'F', 2), (3, 'Eve', 'F', 1), (4, 'Bob', 'M', 3), (5, 'Dora', 'F', 2)",
            "CREATE TABLE Lang (Id INTEGER PRIMARY KEY, Name VARCHAR(20))",
            "INSERT INTO Lang (Id, Name) VALUES (1, 'German'), (2, 'English'), (3, 'French')",
            "CREATE TABLE Cont (Id INTEGER PRIMARY KEY, Name VARCHAR(20) NOT NULL)"};
}

void LibraryEngineFixture::SetUp() {
    EngineFixture::SetUp();
    // After a fatal failure in the base setup the method returns at once, so no tables are created
    // and the library is not initialised.
    if (HasFatalFailure()) return;
    for (const QString& sql : LibraryTables(Driver()))
        Exec(sql);
    InitializeNuvLibrary();
}

void LibraryEngineFixture::TearDown() {
    FinalizeNuvLibrary();
    EngineFixture::TearDown();
}

void LibraryDatabase::SetUp() {
    temp_ = std::make_unique<TempDir>();
    TSession::SetConfigFolder(temp_->filePath("config"));
    const QString folder = temp_->filePath("db");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The engine never creates a database file.
    QFile file(TDatabase::SqliteFileName(folder));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TStringList params;
    params.Add("PATH=" + folder);
    // The alias is added in session config mode, and the mode the session had before is restored
    // afterwards, so callers keep their own mode.
    const TConfigMode mode = Session()->ConfigMode();
    Session()->SetConfigMode(cmSession);
    Session()->AddAlias(Alias, "STANDARD", &params);
    Session()->SetConfigMode(mode);

    Exec(LibraryTables(TDriverKind::SQLite));
    InitializeNuvLibrary();
}

void LibraryDatabase::TearDown() {
    FinalizeNuvLibrary();
    // Connections are dropped before the alias is deleted and before the temporary folder holding
    // the database file goes away.
    Session()->DropConnections();
    const TConfigMode mode = Session()->ConfigMode();
    Session()->SetConfigMode(cmSession);
    Session()->DeleteAlias(Alias);
    Session()->SetConfigMode(mode);
    TSession::SetConfigFolder({});
    temp_.reset();
}

void LibraryDatabase::Exec(const QStringList& statements) {
    TQuery query;
    query.SetDatabaseName(Alias);
    for (const QString& sql : statements) {
        query.SQL()->SetText(sql);
        query.ExecSQL();
    }
}

} // namespace nuv::test
