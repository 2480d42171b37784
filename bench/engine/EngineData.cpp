/*
 * Generates the engine benchmark's SQLite file in a temporary folder and exposes it two ways: to
 * the engine, through a session alias and an opened TDatabase, and to Qt SQL, through a connection
 * opened on first request. The constructor writes the file before it registers the alias and opens
 * the database, so the file already exists when Open runs. The destructor undoes these steps. Get
 * creates the single instance on first use, and Release destroys it together with its folder.
 */
#include "bench/engine/EngineData.h"

#include "bench/support/Program.h"
#include "bench/support/SampleText.h"
#include "bench/support/SqliteConnection.h"
#include "platform/engine/Session.h"

#include <QDate>
#include <sqlite3.h>
#include <stdexcept>

using namespace nuv;

namespace bench {

namespace {

const char* const kAlias = "BenchEngine";
const char* const kQtConnection = "BenchEngineAnchor";

std::string Utf8(const QString& text) {
    return text.toStdString();
}

void GeneratePeople(SqliteConnection& db) {
    db.Exec("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(40), city VARCHAR(30), "
            "age SMALLINT, salary FLOAT, born DATE, active BOOLEAN, lang INTEGER, "
            "updated TIMESTAMP, note VARCHAR(60))");
    Statement person(db, "INSERT INTO people VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QDate firstBirthday(1950, 1, 1);
    const QDateTime firstUpdate(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    for (int id = 1; id <= EngineData::People(); ++id) {
        // One hash per person feeds several fields from different bit ranges. Age is 18 plus 0 to
        // 62, so 18 to 80. Salary is 1000 plus 0 to 799,999 hundredths, so 1000.00 to 8999.99.
        // Born is 1950-01-01 plus up to 19,999 days. Bit 40 gives active, and lang runs from 1 to
        // Langs().
        const quint64 h = Mix(quint64(id) + 0x5151);
        sqlite3_bind_int(person, 1, id);
        BindText(person, 2, Utf8(EngineData::NameOf(id)));
        BindText(person, 3, Utf8(CityName(quint64(id))));
        sqlite3_bind_int(person, 4, int(18 + (h >> 8) % 63));
        sqlite3_bind_double(person, 5, 1000.0 + double((h >> 16) % 800'000) / 100.0);
        BindText(person, 6,
                 Utf8(firstBirthday.addDays(qint64((h >> 24) % 20'000)).toString(Qt::ISODate)));
        sqlite3_bind_int(person, 7, int((h >> 40) & 1));
        sqlite3_bind_int(person, 8, int(1 + (h >> 41) % quint64(EngineData::Langs())));
        // Seconds only, as SQLite's own datetime() writes them.
        BindText(person, 9,
                 Utf8(firstUpdate.addSecs(qint64((h >> 20) % 150'000'000))
                          .toString("yyyy-MM-dd HH:mm:ss")));
        // A third of the people have no note: Null is common in free-text columns.
        if ((h >> 50) % 3 == 0)
            sqlite3_bind_null(person, 10);
        else
            BindText(person, 10, Utf8(FreeText(quint64(id), 20, 60)));
        db.Done(person);
    }
    // The name index is built once, after all rows are in, and folds case so that NOCASE searches
    // can use it.
    db.Exec("CREATE INDEX people_name ON people (name COLLATE NOCASE)");
}

void GenerateLangs(SqliteConnection& db) {
    db.Exec("CREATE TABLE lang (id INTEGER PRIMARY KEY, name VARCHAR(20))");
    Statement lang(db, "INSERT INTO lang VALUES (?, ?)");
    for (int id = 1; id <= EngineData::Langs(); ++id) {
        sqlite3_bind_int(lang, 1, id);
        BindText(lang, 2, "Lang" + std::to_string(id));
        db.Done(lang);
    }
}

void GenerateNotes(SqliteConnection& db) {
    db.Exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, customer VARCHAR(40), "
            "street VARCHAR(60), city VARCHAR(30), subject VARCHAR(60), remark VARCHAR(60), "
            "reply VARCHAR(60), created TIMESTAMP, body TEXT)");
    Statement note(db, "INSERT INTO notes VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QDateTime firstNote(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC);
    for (int id = 1; id <= EngineData::Notes(); ++id) {
        // Shifting the id left by three puts seeds eight apart, so a note's texts at seed+1 to
        // seed+4 never reach the next note's seed. For example, id 2 uses 16 to 20 and id 3 starts
        // at 24.
        const quint64 seed = quint64(id) << 3;
        sqlite3_bind_int(note, 1, id);
        BindText(note, 2, Utf8(PersonName(seed)));
        BindText(note, 3, Utf8(StreetAddress(seed)));
        BindText(note, 4, Utf8(CityName(seed)));
        BindText(note, 5, Utf8(FreeText(seed + 1, 20, 60)));
        BindText(note, 6, Utf8(FreeText(seed + 2, 20, 60)));
        BindText(note, 7, Utf8(FreeText(seed + 3, 20, 60)));
        BindText(note, 8,
                 Utf8(firstNote.addSecs(qint64(Mix(seed) % 300'000'000))
                          .toString("yyyy-MM-dd HH:mm:ss.zzz")));
        BindText(note, 9, Utf8(FreeText(seed + 4, 100, 1500)));
        db.Done(note);
    }
}

void GenerateDatabase(const std::string& file) {
    SqliteConnection db(file);
    // Journaling and syncing are off and every insert runs inside one transaction, so the bulk
    // load does not commit row by row.
    db.Exec("PRAGMA journal_mode = OFF");
    db.Exec("PRAGMA synchronous = OFF");
    db.Exec("BEGIN");
    GeneratePeople(db);
    GenerateLangs(db);
    GenerateNotes(db);
    db.Exec("COMMIT");
}

} // namespace

int EngineData::People() {
    return Scaled(1'000'000, 100'000);
}

int EngineData::Langs() {
    return Scaled(100'000, 10'000);
}

int EngineData::Notes() {
    return Scaled(100'000, 10'000);
}

QString EngineData::NameOf(int id) {
    return PersonName(quint64(id));
}

EngineData::EngineData() {
    // Without a usable temporary folder there is nowhere to write the file or point the alias, so
    // construction fails.
    if (!folder_.isValid()) throw std::runtime_error("no temporary folder");
    // The file is written at the path TDatabase derives from this folder, which is the folder the
    // alias below names.
    GenerateDatabase(FileName());
    TSession::SetConfigFolder(folder_.path());
    Session()->SetConfigMode(cmVirtual);
    Session()->AddStandardAlias(kAlias, folder_.path(), "PARADOX");
    database_.SetAliasName(kAlias);
    database_.SetDatabaseName(kDatabaseName);
    database_.Open();
}

EngineData::~EngineData() {
    // The database is closed before its alias is deleted. The folder itself is removed when
    // folder_ is destroyed.
    database_.Close();
    Session()->DeleteAlias(kAlias);
    QSqlDatabase::removeDatabase(kQtConnection);
}

QString EngineData::File() const {
    return TDatabase::SqliteFileName(folder_.path());
}

QSqlDatabase EngineData::QtConnection() {
    // The connection is added and opened on the first call only; a failed open throws. Later calls
    // return the connection already registered under kQtConnection.
    if (!QSqlDatabase::contains(kQtConnection)) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kQtConnection);
        db.setDatabaseName(File());
        if (!db.open()) throw std::runtime_error("Qt SQL connection not opened");
    }
    return QSqlDatabase::database(kQtConnection);
}

EngineData& EngineData::Get() {
    if (!instance_) instance_ = std::make_unique<EngineData>();
    return *instance_;
}

void EngineData::Release() {
    instance_.reset();
}

LinkedTable::LinkedTable(const QString& name, int bufferCount) {
    // Called first so that the database file and its alias exist before the table names
    // kDatabaseName.
    EngineData::Get();
    table.SetDatabaseName(EngineData::kDatabaseName);
    table.SetTableName(name);
    source.SetDataSet(&table);
    link.SetBufferCount(bufferCount);
    link.SetDataSource(&source);
}

LinkedTable::~LinkedTable() {
    link.SetDataSource(nullptr);
}

} // namespace bench
