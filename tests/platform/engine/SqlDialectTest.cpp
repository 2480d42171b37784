/*
 * Tests TSqlDialect for each driver. Every parameterised test runs once on SQLite and once on
 * PostgreSQL: it builds tables from TFieldDefs and TIndexDefs through CreateTableStatements, runs
 * those statements on a raw QSqlDatabase connection, and reads the tables back through
 * ReadColumns, ReadIndexes and PrimaryKey for comparison. SetUp opens a uniquely named connection:
 * a file in a temporary directory for SQLite, or a server named by environment variables with a
 * private schema for PostgreSQL, which TearDown drops. Other cases read tables written in plain
 * SQL, check that bad definitions are refused with exact messages, and map declared type strings
 * through FieldTypeOf without any connection.
 */
#include "platform/engine/SqlDialect.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Database.h"
#include "platform/engine/SqlNames.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

using namespace nuv;

namespace {

// The PostgreSQL cases run against the server these variables name
// (scripts/with-postgres.sh starts a throwaway one and sets them).
const char* const kPgVariables[] = {"NUV_PG_HOST", "NUV_PG_PORT", "NUV_PG_USER", "NUV_PG_DATABASE"};

// Also gives the test-name suffix in INSTANTIATE_TEST_SUITE_P. Any kind other than SQLite is named
// PostgreSQL.
QString driverName(TDriverKind driver) {
    return driver == TDriverKind::SQLite ? "SQLite" : "PostgreSQL";
}

class SqlDialectTest : public ::testing::TestWithParam<TDriverKind> {
protected:
    void SetUp() override {
        // The counter is shared by every SetUp in the process. Combined with the process id, it
        // gives each test its own connection name, since Qt keeps connections by name for the
        // whole process.
        static int connections = 0;
        connection_ = QString("dialect-test-%1-%2")
                          .arg(QCoreApplication::applicationPid())
                          .arg(++connections);
        dialect_ = TSqlDialect::For(GetParam());
        // SQLite needs no server: its file lives in this test's temporary directory, so the schema
        // setup below is skipped.
        if (GetParam() == TDriverKind::SQLite) {
            db_ = QSqlDatabase::addDatabase("QSQLITE", connection_);
            db_.setDatabaseName(dir_.filePath("data.sqlite3"));
            ASSERT_TRUE(db_.open()) << db_.lastError().text().toStdString();
            return;
        }
        QStringList missing;
        // All variables are checked before failing, so the message lists every missing one at
        // once.
        for (const char* name : kPgVariables)
            if (qEnvironmentVariableIsEmpty(name)) missing << name;
        // A fatal failure here returns from SetUp, and gtest then does not run the test body.
        ASSERT_TRUE(missing.isEmpty())
            << "PostgreSQL server missing: " << missing.join(", ").toStdString()
            << " not set; run the tests through scripts/with-postgres.sh";
        db_ = QSqlDatabase::addDatabase("QPSQL", connection_);
        db_.setHostName(qEnvironmentVariable("NUV_PG_HOST"));
        // A port that is not a number becomes 0 through toInt.
        db_.setPort(qEnvironmentVariable("NUV_PG_PORT").toInt());
        db_.setUserName(qEnvironmentVariable("NUV_PG_USER"));
        db_.setDatabaseName(qEnvironmentVariable("NUV_PG_DATABASE"));
        ASSERT_TRUE(db_.open()) << db_.lastError().text().toStdString();
        // Test cases run in parallel processes: each gets a schema of its own.
        schema_ =
            QString("dialect_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(connections);
        // Hides NOTICE-level messages, such as those DROP SCHEMA ... CASCADE reports.
        exec("SET client_min_messages TO warning");
        exec("CREATE SCHEMA " + schema_);
        // Unqualified table names in the dialect's statements and catalogue reads then resolve
        // inside this test's schema.
        exec("SET search_path TO " + schema_);
    }

    void TearDown() override {
        // schema_ stays empty for SQLite, so only PostgreSQL drops a schema. CASCADE removes the
        // tables inside it.
        if (db_.isOpen() && !schema_.isEmpty()) exec("DROP SCHEMA " + schema_ + " CASCADE");
        db_.close();
        // The handle is released before removeDatabase, because Qt warns when a connection that is
        // still referenced is removed.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
    }

    bool isSqlite() const { return GetParam() == TDriverKind::SQLite; }

    QSqlQuery exec(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery query(db_);
        // PostgreSQL prepares no DDL: statements without values run as text.
        bool ok = values.isEmpty() ? query.exec(sql) : query.prepare(sql);
        for (const QVariant& value : values)
            query.addBindValue(value);
        // If prepare failed, ok is already false and exec is not attempted.
        ok = ok && (values.isEmpty() || query.exec());
        // EXPECT rather than ASSERT: the failure is recorded and the query is still returned, so a
        // caller's later ASSERT on next() fails as well.
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return query;
    }

    void create(const QString& table, const TFieldDefs& fields, const TIndexDefs& indexes) {
        // Each statement the dialect returns is run in order on the test connection.
        for (const QString& sql : dialect_->CreateTableStatements(table, fields, indexes))
            exec(sql);
    }

    test::TempDir dir_;
    QString connection_;
    QString schema_;
    QSqlDatabase db_;
    std::unique_ptr<TSqlDialect> dialect_;
};

// Identifiers may come back in another case; on PostgreSQL, for example, the table created as
// "People" is stored as "people".
bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void expectIndex(const TIndexDef& index, const QString& name, const QString& fields,
                 TIndexOptions options) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_PRED2(sameName, index.Name, name);
    EXPECT_PRED2(sameName, index.Fields, fields);
    // Options are compared as int so that a mismatch prints the numbers.
    EXPECT_EQ(int(index.Options), int(options));
}

struct FieldCase {
    const char* name;
    TFieldType type;
    int size = 0;
    // By default a field has no size and is not required.
    bool required = false;
};

// Every field type, as the dataset layer defines them.
const FieldCase kAllTypes[] = {
    {"Id", ftAutoInc},     {"Name", ftString, 40, true},
    {"Code", ftString, 1}, {"Long", ftString, 8192},
    {"Small", ftSmallint}, {"Count", ftInteger, 0, true},
    {"Flags", ftWord},     {"Active", ftBoolean},
    {"Ratio", ftFloat},    {"Price", ftCurrency},
    {"Born", ftDate},      {"Starts", ftTime},
    {"Stamp", ftDateTime}, {"Big", ftLargeint, 0, true},
    {"Data", ftBlob},      {"Notes", ftMemo},
    {"Photo", ftGraphic},
};

TEST_P(SqlDialectTest, EveryFieldTypeRoundTrips) {
    TFieldDefs fields, read;
    for (const FieldCase& c : kAllTypes)
        fields.Add(c.name, c.type, c.size, c.required);
    create("AllTypes", fields, TIndexDefs());

    dialect_->ReadColumns(db_, "AllTypes", read);
    ASSERT_EQ(read.Count(), fields.Count());
    for (int i = 0; i < read.Count(); ++i) {
        const TFieldDef& want = fields.Items(i);
        const TFieldDef& have = read.Items(i);
        SCOPED_TRACE(want.Name.toStdString());
        EXPECT_PRED2(sameName, have.Name, want.Name);
        EXPECT_EQ(have.DataType, want.DataType);
        EXPECT_EQ(have.Size, want.Size);
        EXPECT_EQ(have.Required, want.Required);
        // Only the auto-increment field reads back as read-only.
        EXPECT_EQ(have.ReadOnly, want.DataType == ftAutoInc);
        // FieldNo counts from 1 in declaration order.
        EXPECT_EQ(have.FieldNo, i + 1);
    }
    // Without a primary index the auto-increment field is the key.
    const QStringList key = dialect_->PrimaryKey(db_, "AllTypes");
    ASSERT_EQ(key.size(), 1);
    EXPECT_PRED2(sameName, key[0], "Id");
}

// Texts that look like numbers must keep their leading zeros and exponent form, which would be
// lost if the columns stored them as numbers.
TEST_P(SqlDialectTest, TextColumnsKeepNumberLikeTexts) {
    TFieldDefs fields, read;
    fields.Add("Name", ftString, 20);
    fields.Add("Notes", ftMemo);
    create("Texts", fields, TIndexDefs());
    dialect_->ReadColumns(db_, "Texts", read);
    // The names are quoted as they were read back, so the statement matches whatever case the
    // dialect stored.
    const QString name = dialect_->QuoteIdentifier(read.Items(0).Name);
    const QString notes = dialect_->QuoteIdentifier(read.Items(1).Name);

    exec("INSERT INTO Texts (" + name + ", " + notes + ") VALUES (?, ?)", {"00123", "3.0e+5"});
    QSqlQuery query = exec("SELECT " + name + ", " + notes + " FROM Texts");
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), "00123");
    EXPECT_EQ(query.value(1).toString(), "3.0e+5");
}

TEST_P(SqlDialectTest, IndexesRoundTrip) {
    TFieldDefs fields;
    fields.Add("Id", ftAutoInc);
    fields.Add("Last", ftString, 30, true);
    fields.Add("First", ftString, 30);
    fields.Add("Score", ftInteger);
    TIndexDefs indexes;
    indexes.Add("", "Id", ixPrimary | ixUnique);
    indexes.Add("ByScore", "Score", ixUnique | ixDescending);
    indexes.Add("ByName", "Last;First", ixCaseInsensitive);
    // An expression index reads back with empty Fields and its text in Expression.
    indexes.Add("ByInitials", "substr(Last, 1, 1), substr(First, 1, 1)", ixExpression);
    create("People", fields, indexes);

    TIndexDefs read;
    dialect_->ReadIndexes(db_, "People", read);
    // Read order puts the primary index first, named after the table rather than the "" it was
    // given. The others follow sorted by name, not in creation order.
    ASSERT_EQ(read.Count(), 4);
    expectIndex(read.Items(0), "People", "Id", ixPrimary | ixUnique);
    expectIndex(read.Items(1), "ByInitials", "", ixExpression);
    EXPECT_TRUE(read.Items(1).Expression.contains("substr"))
        << read.Items(1).Expression.toStdString();
    expectIndex(read.Items(2), "ByName", "Last;First", ixCaseInsensitive);
    expectIndex(read.Items(3), "ByScore", "Score", ixUnique | ixDescending);

    // What was read creates the same table again.
    TFieldDefs readFields;
    dialect_->ReadColumns(db_, "People", readFields);
    create("People2", readFields, read);
    TIndexDefs again;
    dialect_->ReadIndexes(db_, "People2", again);
    ASSERT_EQ(again.Count(), read.Count());
    // The loop starts at 1 because the primary index takes the table's name, which differs between
    // People and People2.
    for (int i = 1; i < again.Count(); ++i) {
        EXPECT_EQ(again.Items(i).Name, read.Items(i).Name);
        EXPECT_EQ(again.Items(i).Fields, read.Items(i).Fields);
        EXPECT_EQ(again.Items(i).Expression, read.Items(i).Expression);
        EXPECT_EQ(int(again.Items(i).Options), int(read.Items(i).Options));
    }
}

TEST_P(SqlDialectTest, PrimaryKeyKeepsKeyOrderAndIndexNamesArePerTable) {
    TFieldDefs fields;
    fields.Add("First", ftString, 20, true);
    fields.Add("Last", ftString, 20, true);
    TIndexDefs indexes;
    // The key order Last;First is the reverse of the column order, and PrimaryKey must keep it.
    indexes.Add("Primary", "Last;First", ixPrimary);
    indexes.Add("ByFirst", "First", {});
    create("Names", fields, indexes);
    // The second table reuses the same index names. Creating it must not clash, and each table
    // must still read back "ByFirst".
    create("Others", fields, indexes);

    EXPECT_PRED2(sameName, dialect_->PrimaryKey(db_, "Names").join(u';'), "Last;First");
    for (const char* table : {"Names", "Others"}) {
        TIndexDefs read;
        dialect_->ReadIndexes(db_, table, read);
        ASSERT_EQ(read.Count(), 2) << table;
        // ixUnique is added on reading even though only ixPrimary was given.
        expectIndex(read.Items(0), table, "Last;First", ixPrimary | ixUnique);
        expectIndex(read.Items(1), "ByFirst", "First", {});
    }
}

// One expected column of a table written in plain SQL. readOnly covers serial and generated
// columns.
struct ForeignColumn {
    const char* name;
    TFieldType type;
    int size = 0;
    bool required = false;
    bool readOnly = false;
};

struct ForeignIndex {
    const char* name;
    const char* fields; // or the expression
    TIndexOptions options;
};

// script is run as given on the matching driver. columns and indexes are the expected read-back,
// in read order.
struct ForeignTable {
    TDriverKind driver;
    QStringList script;
    QList<ForeignColumn> columns;
    QList<ForeignIndex> indexes;
};

// Tables as other tools write them.
const QList<ForeignTable> kForeignTables = {
    {TDriverKind::SQLite,
     {"CREATE TABLE country (id INTEGER PRIMARY KEY, name TEXT(40) NOT NULL UNIQUE, "
      "area SMALLINT, note TEXT, kind FOOBAR, anything, price DECIMAL(10,2), born DATETIME, "
      "total NUMERIC(19,4), code CHAR(3))",
      "CREATE INDEX ByArea ON country (area DESC)",
      "CREATE INDEX ByLowerName ON country (lower(name))",
      "CREATE INDEX ByCode ON country (code COLLATE NOCASE)"},
     {{"id", ftInteger},
      {"name", ftString, 40, true},
      {"area", ftSmallint},
      {"note", ftMemo},
      {"kind", ftString, 255},
      {"anything", ftString, 255},
      {"price", ftFloat},
      {"born", ftDateTime},
      {"total", ftCurrency},
      {"code", ftString, 3}},
     {{"country", "id", ixPrimary | ixUnique},
      {"ByArea", "area", ixDescending},
      {"ByCode", "code", ixCaseInsensitive},
      {"ByLowerName", "lower(name)", ixExpression},
      {"country_u1", "name", ixUnique}}},
    {TDriverKind::PostgreSQL,
     {"CREATE TABLE country (id SERIAL PRIMARY KEY, code CHAR(3) NOT NULL UNIQUE, "
      "name VARCHAR(40), pop BIGINT, area DOUBLE PRECISION, note TEXT, flag BYTEA, "
      "founded DATE, stamp TIMESTAMP WITH TIME ZONE, ok BOOLEAN, price NUMERIC(10,2), "
      "tags TEXT[], twice INTEGER GENERATED ALWAYS AS (pop * 2) STORED)",
      "CREATE INDEX byarea ON country (area DESC)",
      "CREATE INDEX bylowername ON country (lower(name))",
      "CREATE INDEX byhalf ON country ((pop / 2))"},
     {{"id", ftAutoInc, 0, false, true},
      {"code", ftString, 3, true},
      {"name", ftString, 40},
      {"pop", ftLargeint},
      {"area", ftFloat},
      {"note", ftMemo},
      {"flag", ftBlob},
      {"founded", ftDate},
      {"stamp", ftDateTime},
      {"ok", ftBoolean},
      {"price", ftFloat},
      {"tags", ftString, 255},
      {"twice", ftInteger, 0, false, true}},
     {{"country", "id", ixPrimary | ixUnique},
      {"byarea", "area", ixDescending},
      {"byhalf", "(pop / 2)", ixExpression},
      {"bylowername", "name", ixCaseInsensitive},
      {"country_code_key", "code", ixUnique}}},
};

TEST_P(SqlDialectTest, TablesOfOtherToolsAreRead) {
    for (const ForeignTable& table : kForeignTables) {
        // Each driver reads only the tables written for it.
        if (table.driver != GetParam()) continue;
        for (const QString& sql : table.script)
            exec(sql);

        TFieldDefs columns;
        // The script used the lowercase name "country". Looking it up as "Country" also checks
        // that table names match without regard to case.
        dialect_->ReadColumns(db_, "Country", columns);
        ASSERT_EQ(columns.Count(), table.columns.size());
        for (int i = 0; i < columns.Count(); ++i) {
            const ForeignColumn& want = table.columns[i];
            const TFieldDef& have = columns.Items(i);
            SCOPED_TRACE(want.name);
            EXPECT_EQ(have.Name, want.name);
            EXPECT_EQ(have.DataType, want.type);
            EXPECT_EQ(have.Size, want.size);
            EXPECT_EQ(have.Required, want.required);
            EXPECT_EQ(have.ReadOnly, want.readOnly);
        }

        TIndexDefs indexes;
        dialect_->ReadIndexes(db_, "Country", indexes);
        ASSERT_EQ(indexes.Count(), table.indexes.size());
        for (int i = 0; i < indexes.Count(); ++i) {
            const ForeignIndex& want = table.indexes[i];
            const TIndexDef& have = indexes.Items(i);
            SCOPED_TRACE(want.name);
            EXPECT_EQ(have.Name, want.name);
            // Expression indexes are compared by their expression text; the others by their field
            // list.
            EXPECT_EQ(want.options.testFlag(ixExpression) ? have.Expression : have.Fields,
                      want.fields);
            EXPECT_EQ(int(have.Options), int(want.options));
        }
    }
}

TEST_P(SqlDialectTest, MissingTableIsNamed) {
    // The message names the table exactly as the caller spelled it.
    const std::string message = "Table 'Nowhere' does not exist";
    TFieldDefs fields;
    TIndexDefs indexes;
    EXPECT_FALSE(dialect_->TableExists(db_, "Nowhere"));
    // A missing table gives an empty stored name rather than an error.
    EXPECT_EQ(dialect_->StoredTableName(db_, "Nowhere"), "");
    const std::function<void()> reads[] = {
        [&] { dialect_->ReadColumns(db_, "Nowhere", fields); },
        [&] { dialect_->ReadIndexes(db_, "Nowhere", indexes); },
        [&] { dialect_->PrimaryKey(db_, "Nowhere"); },
    };
    for (const auto& read : reads) {
        try {
            read();
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

TEST_P(SqlDialectTest, TableNamesMatchWithoutCaseAndUserSqlFindsThem) {
    TFieldDefs fields, read;
    fields.Add("Id", ftAutoInc);
    fields.Add("FullName", ftString, 20);
    create("People", fields, TIndexDefs());

    EXPECT_TRUE(dialect_->TableExists(db_, "PEOPLE"));
    EXPECT_EQ(dialect_->StoredTableName(db_, "pEOPLE"), isSqlite() ? "People" : "people");
    dialect_->ReadColumns(db_, "people", read);
    EXPECT_EQ(read.Count(), 2);

    // User SQL names the table with a ".db" suffix and in another case. Once passed through
    // RewriteTableNames, it is expected to reach the stored table.
    exec(RewriteTableNames("insert into People.db (FullName) values ('Ann')"));
    QSqlQuery query = exec(RewriteTableNames("SELECT FULLNAME, id FROM PEOPLE.DB"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), "Ann");
    // The auto-increment column starts at 1 for the first row.
    EXPECT_EQ(query.value(1).toInt(), 1);
}

TEST_P(SqlDialectTest, OddNamesAreQuoted) {
    const QString table = "Bob's \"Best\" x\"; DROP TABLE Keep; --";
    TFieldDefs keep, fields, read;
    keep.Add("K", ftInteger);
    create("Keep", keep, TIndexDefs());
    fields.Add("Order", ftString, 10);
    // "Order" is an SQL keyword, and "Sel\"ect" holds a double quote that quoting must double.
    fields.Add("Sel\"ect", ftInteger);
    TIndexDefs indexes, readIndexes;
    indexes.Add("By \"Order\"", "Order;Sel\"ect", ixUnique);
    create(table, fields, indexes);

    dialect_->ReadColumns(db_, table, read);
    ASSERT_EQ(read.Count(), 2);
    EXPECT_PRED2(sameName, read.Items(0).Name, "Order");
    EXPECT_PRED2(sameName, read.Items(1).Name, "Sel\"ect");
    dialect_->ReadIndexes(db_, table, readIndexes);
    ASSERT_EQ(readIndexes.Count(), 1);
    expectIndex(readIndexes.Items(0), "By \"Order\"", "Order;Sel\"ect", ixUnique);
    EXPECT_TRUE(dialect_->TableExists(db_, "Keep"));
}

TEST_P(SqlDialectTest, NullSafeEqualsAndNullsFirst) {
    TFieldDefs fields, read;
    fields.Add("V", ftInteger);
    create("Vals", fields, TIndexDefs());
    dialect_->ReadColumns(db_, "Vals", read);
    const QString v = dialect_->QuoteIdentifier(read.Items(0).Name);
    // A null is bound as a typed Int QVariant so that the driver binds an integer null. The rows
    // hold 2, NULL and 1.
    for (const QVariant& value : {QVariant(2), QVariant(), QVariant(1)})
        exec("INSERT INTO Vals (" + v + ") VALUES (?)",
             {value.isValid() ? value : QVariant(QMetaType(QMetaType::Int))});

    // With plain "=", NULL compared with NULL is unknown and would count 0 rows. NullSafeEquals
    // must match the null row too.
    const QString count = "SELECT count(*) FROM Vals WHERE " + dialect_->NullSafeEquals(v, "?");
    // Each probe, the null and the value 2, must match exactly one row.
    for (const QVariant& value : {QVariant(QMetaType(QMetaType::Int)), QVariant(2)}) {
        QSqlQuery query = exec(count, {value});
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), 1) << value.toString().toStdString();
    }

    // NullsFirst is appended right after the column in ORDER BY, so the expected order is NULL, 1,
    // 2.
    QSqlQuery ordered = exec("SELECT " + v + " FROM Vals ORDER BY " + v + dialect_->NullsFirst());
    QVariantList values;
    while (ordered.next())
        values << (ordered.value(0).isNull() ? QVariant() : QVariant(ordered.value(0).toInt()));
    EXPECT_EQ(values, (QVariantList{QVariant(), 1, 2}));
}

struct BadDefinition {
    const char* what;
    std::function<void(TFieldDefs&, TIndexDefs&)> define;
    const char* message;
    // sqliteOnly and postgresOnly limit a case to one driver. Both false means it runs on both.
    bool sqliteOnly = false;
    bool postgresOnly = false;
};

const QList<BadDefinition> kBadDefinitions = {
    {"no fields", [](TFieldDefs&, TIndexDefs&) {}, "No fields defined for T"},
    {"string size", [](TFieldDefs& f, TIndexDefs&) { f.Add("Name", ftString, 0); },
     "Invalid field size 0 for field 'Name'"},
    {"string too long", [](TFieldDefs& f, TIndexDefs&) { f.Add("Name", ftString, 8193); },
     "Invalid field size 8193 for field 'Name'"},
    {"unknown type", [](TFieldDefs& f, TIndexDefs&) { f.Add("X", ftUnknown); },
     "Field 'X' has no type the database can store"},
    {"index field",
     [](TFieldDefs& f, TIndexDefs& i) {
         f.Add("A", ftInteger);
         // "Nope" is not among the fields. The message names that field alone, not the whole list.
         i.Add("ByNope", "A;Nope");
     },
     "Field 'Nope' not found"},
    {"index without fields",
     [](TFieldDefs& f, TIndexDefs& i) {
         f.Add("A", ftInteger);
         // Splitting on ';' leaves only blank names, so the index counts as having no fields.
         i.Add("ByNothing", " ; ");
     },
     "Index 'ByNothing' of table 'T' has no fields"},
    {"index without name",
     [](TFieldDefs& f, TIndexDefs& i) {
         f.Add("A", ftInteger);
         i.Add("", "A");
     },
     "An index of table 'T' has no name"},
    {"two primary indexes",
     [](TFieldDefs& f, TIndexDefs& i) {
         f.Add("A", ftInteger);
         i.Add("P1", "A", ixPrimary);
         i.Add("P2", "A", ixPrimary);
     },
     "Table 'T' has more than one primary index"},
    {"expression leaving its statement",
     [](TFieldDefs& f, TIndexDefs& i) {
         f.Add("A", ftInteger);
         // A text that closes the parenthesis and starts another statement is refused rather than
         // placed in the CREATE INDEX.
         i.Add("ByA", "A); DROP TABLE T; --", ixExpression);
     },
     "Invalid index expression: A); DROP TABLE T; --"},
    {"auto-increment beside another key",
     [](TFieldDefs& f, TIndexDefs& i) {
         f.Add("Id", ftAutoInc);
         f.Add("A", ftInteger);
         // The unnamed primary index on "A" leaves the auto-increment field outside the key.
         i.Add("", "A", ixPrimary);
     },
     "Auto-increment field 'Id' must be the primary key of table 'T'", true},
    {"two auto-increment fields",
     [](TFieldDefs& f, TIndexDefs&) {
         f.Add("Id", ftAutoInc);
         f.Add("Id2", ftAutoInc);
     },
     "Table 'T' can have only one auto-increment field", true},
    {"name too long", [](TFieldDefs& f, TIndexDefs&) { f.Add(QString(64, u'a'), ftInteger); },
     "Name 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' is longer than the "
     "database allows",
     false, true},
};

TEST_P(SqlDialectTest, BadDefinitionsRaiseClearErrors) {
    for (const BadDefinition& bad : kBadDefinitions) {
        // The auto-increment cases run only on SQLite, and the 64-character name only on
        // PostgreSQL, one over its 63-byte identifier limit.
        if ((bad.sqliteOnly && !isSqlite()) || (bad.postgresOnly && isSqlite())) continue;
        SCOPED_TRACE(bad.what);
        TFieldDefs fields;
        TIndexDefs indexes;
        bad.define(fields, indexes);
        try {
            // Statements are only built and never executed, so the errors must come while building
            // them.
            dialect_->CreateTableStatements("T", fields, indexes);
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.what(), std::string(bad.message));
        }
    }
    // An empty identifier and one holding a NUL character are both refused.
    EXPECT_THROW(dialect_->QuoteIdentifier(""), EDatabaseError);
    EXPECT_THROW(dialect_->QuoteIdentifier(QString("a") + QChar(0)), EDatabaseError);
}

// The name generator makes the test names end in /SQLite and /PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Drivers, SqlDialectTest,
                         ::testing::Values(TDriverKind::SQLite, TDriverKind::PostgreSQL),
                         [](const auto& info) { return driverName(info.param).toStdString(); });

struct DeclaredCase {
    const char* declared;
    bool autoIncrement;
    TFieldType type;
    int size;
};

TEST(SqlDialectTypesTest, DeclaredTypesOfOtherToolsAreUnderstood) {
    // Each case must give the same result from both dialects. VARCHAR(8193) becomes a memo, being
    // one over the 8192 string limit. numeric(19,4) maps to currency while DECIMAL(10,2) maps to
    // float. With autoIncrement, integer becomes ftAutoInc but bigint stays ftLargeint.
    const DeclaredCase cases[] = {
        {"TEXT(40)", false, ftString, 40},
        {"text", false, ftMemo, 0},
        {"VARCHAR(8193)", false, ftMemo, 0},
        {"character varying(12)", false, ftString, 12},
        {"character varying", false, ftMemo, 0},
        {"char(3)", false, ftString, 3},
        {"NVARCHAR ( 5 )", false, ftString, 5},
        {"INT", false, ftInteger, 0},
        {"integer", true, ftAutoInc, 0},
        {"bigint", true, ftLargeint, 0},
        {"REAL", false, ftFloat, 0},
        {"DOUBLE", false, ftFloat, 0},
        {"NUMERIC", false, ftFloat, 0},
        {"numeric(19,4)", false, ftCurrency, 0},
        {"DECIMAL(10,2)", false, ftFloat, 0},
        {"BOOL", false, ftBoolean, 0},
        {"DATETIME", false, ftDateTime, 0},
        {"timestamp(3) without time zone", false, ftDateTime, 0},
        {"time without time zone", false, ftTime, 0},
        {"BLOB", false, ftBlob, 0},
        {"bytea", false, ftBlob, 0},
        {"MEMO", false, ftMemo, 0},
        {"WORD", false, ftWord, 0},
        {"GRAPHIC", false, ftGraphic, 0},
        {"MONEY", false, ftCurrency, 0},
        // SQLite stores anything in a column of an unknown or no type.
        {"FOOBAR", false, ftString, 255},
        {"", false, ftString, 255},
        {"integer[]", false, ftString, 255},
    };
    for (TDriverKind driver : {TDriverKind::SQLite, TDriverKind::PostgreSQL}) {
        const auto dialect = TSqlDialect::For(driver);
        for (const DeclaredCase& c : cases) {
            // -1 is a value no case expects, so a call that never writes size fails the check.
            int size = -1;
            EXPECT_EQ(dialect->FieldTypeOf(c.declared, c.autoIncrement, &size), c.type)
                << c.declared << " on " << driverName(driver).toStdString();
            EXPECT_EQ(size, c.size) << c.declared;
        }
    }
}

} // namespace
