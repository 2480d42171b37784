#include "example/seed/ExampleDatabase.h"

#include "example/seed/ExampleRows.h"
#include "platform/core/Exceptions.h"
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

const char* const kSeedAlias = "NuvExampleSeed";

// An empty SQLite file for the engine to open: the engine itself never
// creates a database.
void CreateEmptyFile(const QString& fileName) {
    const QString connection = QStringLiteral("nuv-example-seed");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(fileName);
        if (!db.open()) throw EDatabaseError("Cannot create %s", fileName);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

struct Column {
    const char* name;
    TFieldType type;
    int size = 0;
};

void CreateTable(const QString& name, std::initializer_list<Column> columns, const QString& primary,
                 const QString& byName = {}) {
    TTable table;
    table.SetDatabaseName(kSeedAlias);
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
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Appends rows; each row is a list of values in the order of names, a
// null QVariant leaving the field null.
void Fill(const QString& tableName, const QStringList& names, const QList<QVariantList>& rows) {
    TTable table;
    table.SetDatabaseName(kSeedAlias);
    table.SetTableName(tableName);
    table.Open();
    for (const QVariantList& row : rows) {
        table.Append();
        for (int i = 0; i < names.size() && i < row.size(); ++i)
            if (!row[i].isNull()) table.FieldByName(names[i])->SetAsVariant(row[i]);
        table.Post();
    }
    table.Close();
}

} // namespace

void CreateExampleDatabase(const QString& folder) {
    if (!QDir().mkpath(folder)) throw EDatabaseError("Cannot create the folder %s", folder);
    const QString file = TDatabase::SqliteFileName(folder);
    if (QFileInfo::exists(file))
        throw EDatabaseError("%s exists already; it is left as it is", file);
    CreateEmptyFile(file);

    TSession* session = Session();
    const TConfigMode mode = session->ConfigMode();
    session->SetConfigMode(cmSession);
    session->AddStandardAlias(kSeedAlias, folder, "PARADOX");
    session->SetConfigMode(mode);
    try {
        CreateTable("Cont.db", {{"Id", ftSmallint}, {"Name", ftString, 20}}, "Id");
        CreateTable("Prof.db",
                    {{"Id", ftSmallint},
                     {"Name", ftString, 30},
                     {"IdUp", ftSmallint},
                     {"AmountDown", ftSmallint}},
                    "Id");
        CreateTable("Country.DB",
                    {{"Id", ftSmallint},
                     {"Name", ftString, 30},
                     {"Continent", ftSmallint},
                     {"Description", ftString, 40},
                     {"Info", ftString, 60},
                     {"Picture", ftGraphic}},
                    "Id");
        CreateTable("Lang.DB",
                    {{"Id", ftSmallint},
                     {"Name", ftString, 20},
                     {"Font", ftString, 20},
                     {"FontSize", ftSmallint},
                     {"Layout", ftString, 8}},
                    "Id");
        CreateTable("People.db",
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

        Fill("Cont.db", {"Id", "Name"}, ContinentRows());
        Fill("Prof.db", {"Id", "Name", "IdUp", "AmountDown"}, ProfessionRows());
        QList<QVariantList> countries = CountryRows();
        for (QVariantList& row : countries)
            row << Card(row[1].toString(), QColor::fromHsv((row[0].toInt() * 47) % 360, 150, 170),
                        QSize(120, 80));
        Fill("Country.DB", {"Id", "Name", "Continent", "Description", "Info", "Picture"},
             countries);
        Fill("Lang.DB", {"Id", "Name", "Font", "FontSize", "Layout"}, LanguageRows());
        QList<QVariantList> people = PeopleRows();
        for (QVariantList& row : people)
            row << Card(row[0].toString(),
                        QColor::fromHsv((row[0].toString().size() * 31) % 360, 120, 150),
                        QSize(96, 96));
        Fill("People.db",
             {"Name", "Sex", "Lang", "Pasport", "Prof", "Continent", "Country", "Info", "Image"},
             people);
    } catch (...) {
        session->DeleteAlias(kSeedAlias);
        throw;
    }
    session->DeleteAlias(kSeedAlias);
}

} // namespace nuv::example
