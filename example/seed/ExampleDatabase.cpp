/*
 * Builds the example's database. CreateExampleDatabase makes the folder and an empty SQLite file,
 * then puts a temporary session alias in place through SeedAlias. CreateExampleServerDatabase does
 * the same on a PostgreSQL alias. Both then call CreateExampleTables, which defines five tables
 * through TTable and fills them with the rows from ExampleRows. Each country and person row gets a
 * drawn BMP picture appended as its last value. SeedAlias removes the alias when the seeding
 * function returns, and also when it throws.
 */
#include "example/seed/ExampleDatabase.h"

#include "example/seed/ExampleRows.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Strings.h"
#include "platform/db/BlobField.h"
#include "platform/engine/Database.h"
#include "platform/engine/Session.h"
#include "platform/engine/Table.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>

namespace nuv::example {

namespace {

// SeedAlias adds and deletes an alias under this fixed name, and both seeding functions pass the
// same name to CreateExampleTables as the database.
const char* const kSeedAlias = "NuvExampleSeed";

// An empty SQLite file for the engine to open: the engine itself never
// creates a database.
void CreateEmptyFile(const QString& fileName) {
    // The inner block destroys the QSqlDatabase handle before removeDatabase runs, as Qt requires
    // for a connection that is about to be removed; opening a SQLite database creates the file
    // when it is missing.
    const QString connection = QStringLiteral("nuv-example-seed");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(fileName);
        if (!db.open()) throw EDatabaseError("Cannot create %s", fileName);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// The size defaults to 0 for types that take no length, such as ftSmallint; string columns give
// their length, for example 20.
struct Column {
    const char* name;
    TFieldType type;
    int size = 0;
};

// Fields are added in list order. The primary index gets an empty name and covers the primary
// field. When byName is given, a case-insensitive index is added that is named after that field
// and covers it; only People.db passes one (Name).
void CreateTable(const QString& alias, const QString& name, std::initializer_list<Column> columns,
                 const QString& primary, const QString& byName = {}) {
    TTable table;
    table.SetDatabaseName(alias);
    table.SetTableName(name);
    for (const Column& c : columns)
        table.FieldDefs()->Add(c.name, c.type, c.size, false);
    table.IndexDefs()->Add(QString(), primary, ixPrimary | ixUnique);
    if (!byName.isEmpty()) table.IndexDefs()->Add(byName, byName, ixCaseInsensitive);
    table.CreateTable();
}

// A small picture: a coloured card with a name on it.
QByteArray Card(const QString& text, QColor colour, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(size.height() / 6);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
    // The painter must finish drawing before the image is saved, or the text may be missing from
    // the bytes.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Appends rows; each row is a list of values in the order of names, a
// null QVariant leaving the field null.
void Fill(const QString& alias, const QString& tableName, const QStringList& names,
          const QList<QVariantList>& rows) {
    TTable table;
    table.SetDatabaseName(alias);
    table.SetTableName(tableName);
    table.Open();
    for (const QVariantList& row : rows) {
        table.Append();
        // The loop stops at the shorter of names and row, so extra values are dropped and missing
        // ones leave their fields untouched; a null value is skipped and its field stays null.
        for (int i = 0; i < names.size() && i < row.size(); ++i)
            if (!row[i].isNull()) table.FieldByName(names[i])->SetAsVariant(row[i]);
        // Each row is posted on its own, so a failing Post throws out of Fill and leaves the
        // earlier rows appended.
        table.Post();
    }
    table.Close();
}

// A session alias for the seeding, gone again afterwards, also on failure.
struct SeedAlias {
    // The alias is added in cmSession mode, so it exists only in the session; the caller's mode is
    // restored afterwards.
    SeedAlias(const QString& driver, TStrings* params) {
        TSession* session = Session();
        const TConfigMode mode = session->ConfigMode();
        session->SetConfigMode(cmSession);
        session->AddAlias(kSeedAlias, driver, params);
        session->SetConfigMode(mode);
    }
    // This runs during stack unwinding too, so an exception thrown from CreateExampleTables still
    // removes the alias.
    ~SeedAlias() {
        TSession* session = Session();
        const TConfigMode mode = session->ConfigMode();
        session->SetConfigMode(cmSession);
        session->DeleteAlias(kSeedAlias);
        session->SetConfigMode(mode);
    }
};

} // namespace

// Every table is created before any is filled. Each Fill's name list matches the column order of
// its row function, and the appended picture lands on the last name (Picture or Image).
void CreateExampleTables(const QString& alias) {
    CreateTable(alias, "Cont.db", {{"Id", ftSmallint}, {"Name", ftString, 20}}, "Id");
    CreateTable(alias, "Prof.db",
                {{"Id", ftSmallint},
                 {"Name", ftString, 30},
                 {"IdUp", ftSmallint},
                 {"AmountDown", ftSmallint}},
                "Id");
    CreateTable(alias, "Country.DB",
                {{"Id", ftSmallint},
                 {"Name", ftString, 30},
                 {"Continent", ftSmallint},
                 {"Description", ftString, 40},
                 {"Info", ftString, 60},
                 {"Picture", ftGraphic}},
                "Id");
    CreateTable(alias, "Lang.DB",
                {{"Id", ftSmallint},
                 {"Name", ftString, 20},
                 {"Font", ftString, 20},
                 {"FontSize", ftSmallint},
                 {"Layout", ftString, 8}},
                "Id");
    // The id column is auto-increment, so the People Fill below leaves it out of the names and the
    // engine assigns it.
    CreateTable(alias, "People.db",
                {{"id", ftAutoInc},
                 {"Name", ftString, 40},
                 {"Sex", ftSmallint},
                 {"Lang", ftSmallint},
                 {"Pasport", ftString, 40},
                 {"Prof", ftSmallint},
                 {"Continent", ftSmallint},
                 {"Country", ftSmallint},
                 {"Info", ftMemo},
                 {"Image", ftGraphic}},
                "id", "Name");

    Fill(alias, "Cont.db", {"Id", "Name"}, ContinentRows());
    Fill(alias, "Prof.db", {"Id", "Name", "IdUp", "AmountDown"}, ProfessionRows());
    QList<QVariantList> countries = CountryRows();
    // The hue is Id×47 mod 360; for example, Id 8 gives 376 mod 360 = 16. The card shows the
    // country's name (row[1]).
    for (QVariantList& row : countries)
        row << Card(row[1].toString(), QColor::fromHsv((row[0].toInt() * 47) % 360, 150, 170),
                    QSize(120, 80));
    Fill(alias, "Country.DB", {"Id", "Name", "Continent", "Description", "Info", "Picture"},
         countries);
    Fill(alias, "Lang.DB", {"Id", "Name", "Font", "FontSize", "Layout"}, LanguageRows());
    // The hue here comes from the length of the person's name: 21 characters give 651 mod 360 =
    // 291. The card shows the name (row[0]).
    QList<QVariantList> people = PeopleRows();
    for (QVariantList& row : people)
        row << Card(row[0].toString(),
                    QColor::fromHsv((row[0].toString().size() * 31) % 360, 120, 150),
                    QSize(96, 96));
    Fill(alias, "People.db",
         {"Name", "Sex", "Lang", "Pasport", "Prof", "Continent", "Country", "Info", "Image"},
         people);
}

// The order matters. The folder is made first, and an existing database file aborts with
// EDatabaseError before anything is written. Only then is the empty file created and an alias set
// up with PATH pointing at the folder.
void CreateExampleDatabase(const QString& folder) {
    if (!QDir().mkpath(folder)) throw EDatabaseError("Cannot create the folder %s", folder);
    const QString file = TDatabase::SqliteFileName(folder);
    if (QFileInfo::exists(file))
        throw EDatabaseError("%s exists already; it is left as it is", file);
    CreateEmptyFile(file);
    TStringList params;
    params.Add("PATH=" + folder);
    SeedAlias seed("PARADOX", &params);
    CreateExampleTables(kSeedAlias);
}

// Only the people table is probed. Its presence refuses the seeding, and the error names the
// DATABASE NAME parameter.
void CreateExampleServerDatabase(TStrings* postgresParams) {
    SeedAlias seed("POSTGRES", postgresParams);
    TTable people;
    people.SetDatabaseName(kSeedAlias);
    people.SetTableName("People.db");
    if (people.Exists())
        throw EDatabaseError("The database %s holds the example's tables already; it is left as "
                             "it is",
                             postgresParams->Values("DATABASE NAME"));
    CreateExampleTables(kSeedAlias);
}

} // namespace nuv::example
