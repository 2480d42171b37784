/*
 * Runs the typical grid interaction against both engines and checks how server options are parsed.
 * ServerDatabase creates a randomly named database on the server described by the NUV_PG_*
 * variables, using a short-lived admin connection, and drops it again. Its Arguments turn that
 * database into the example's command-line options. ExampleOnEngine, parameterised by engine name,
 * seeds either the folder alias or the server database before starting the example and showing the
 * demonstration form. Its TearDown runs the base teardown before dropping the server database. The
 * last test feeds argument lists to PostgresParamsFromArguments and compares the resulting
 * parameters or checks that an error is raised.
 */
#include "example/StartUp.h"
#include "example/seed/ServerOptions.h"
#include "library/data/NuvTable.h"
#include "library/data/SharedQuery.h"
#include "library/grid/ListTotal.h"
#include "library/grid/NuvDbGrid.h"
#include "platform/core/DeferredCall.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Strings.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBNavigator.h"
#include "tests/example/ExampleProgramTest.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace nuv;
using namespace nuv::example;
using namespace nuv::test;

namespace {

// A fresh database on the PostgreSQL server that scripts/with-postgres.sh
// names in NUV_PG_*, dropped again by Drop.
struct ServerDatabase {
    QString name;
    // An unset variable reads as an empty string.
    QString Env(const char* variable) const { return qEnvironmentVariable(variable); }
    // Runs sql on the server's default database; an error text, or empty.
    QString Admin(const QString& sql) const {
        // The connection is opened and removed on every call, so no admin session stays open
        // between Create and Drop.
        const QString connection = "nuv-example-admin";
        QString error;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connection);
            db.setHostName(Env("NUV_PG_HOST"));
            db.setPort(Env("NUV_PG_PORT").toInt());
            db.setDatabaseName(Env("NUV_PG_DATABASE"));
            QSqlQuery query(db);
            // The password comes only from NUV_PGPASSWORD and is passed to open, never put into
            // the program's arguments.
            if (!db.open(Env("NUV_PG_USER"), Env("NUV_PGPASSWORD")))
                error = db.lastError().text();
            else if (!query.exec(sql))
                error = query.lastError().text();
        }
        // db and query are out of scope by now, so removing the connection leaves no live handle
        // behind.
        QSqlDatabase::removeDatabase(connection);
        return error;
    }
    void Create() {
        // A fatal assertion here returns only from Create, which is why SetUp checks
        // HasFatalFailure afterwards.
        ASSERT_FALSE(Env("NUV_PG_HOST").isEmpty())
            << "run through scripts/with-postgres.sh: the test needs a PostgreSQL server";
        // A random 64-bit value as 16 zero-padded lowercase hex digits, e.g. 255 gives
        // nuv_example_00000000000000ff, a valid unquoted name that separate runs are unlikely to
        // share.
        const QString wanted =
            QStringLiteral("nuv_example_%1")
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QChar('0'));
        const QString error = Admin("CREATE DATABASE " + wanted);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // name is set only after CREATE succeeds, so Drop does nothing when creation failed.
        name = wanted;
    }
    void Drop() {
        if (name.isEmpty()) return;
        // WITH (FORCE) lets PostgreSQL drop the database even while connections to it remain open.
        const QString error = Admin("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        name.clear();
    }
    // The program's options for it.
    QStringList Arguments() const {
        // No password option is produced, in line with the parser's refusal of --pg-password in
        // the last test.
        return {"--pg-host",        Env("NUV_PG_HOST"), "--pg-port",
                Env("NUV_PG_PORT"), "--pg-database",    name,
                "--pg-user",        Env("NUV_PG_USER")};
    }
};

// The example started as its main function does, on a seeded folder
// database or, through its command-line options, on a seeded PostgreSQL
// database.
struct ExampleOnEngine : ExampleProgramTest, ::testing::WithParamInterface<std::string> {
    ServerDatabase server;
    bool OnServer() const { return GetParam() == "PostgreSQL"; }
    void SetUp() override {
        ExampleProgramTest::SetUp();
        QStringList arguments;
        if (OnServer()) {
            server.Create();
            // A failed Create leaves the example unstarted, and the fatal failure ends the test.
            if (HasFatalFailure()) return;
            arguments = server.Arguments();
            TStringList params;
            // The parser returns true here because the arguments name a database.
            ASSERT_TRUE(PostgresParamsFromArguments(arguments, &params));
            CreateExampleServerDatabase(&params);
        } else {
            ExistingAlias();
        }
        // For SQLite the arguments stay empty, so the example starts on the alias that
        // ExistingAlias prepared.
        StartExample(arguments);
        Form2->Show();
        QApplication::setActiveWindow(Form2);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        ExampleProgramTest::TearDown();
        // The example is torn down first; name is empty for SQLite, so Drop does nothing there.
        server.Drop();
    }
    TNuvDbGrid* Grid() { return Form2->NuvDbGrid; }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Keys go to the focused widget, falling back to the grid when nothing has the focus.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : Grid(), key, modifiers);
    }
    // Event processing alternates with ProcessPostedCalls three times, so work that either one
    // queues for the other still runs.
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            ProcessPostedCalls();
        }
    }
    QVariant Stored(const QString& sql) {
        QVariant value;
        SelectValue("NuvExample", sql, false, value);
        return value;
    }
};

// Open, move in the grid, pick a language by typing its first letter,
// post: the row is stored and the total row counts the people.
TEST_P(ExampleOnEngine, TheTypicalInteractionStoresTheChosenLanguage) {
    TDataSet* people = DM1->TbPeople;
    ASSERT_TRUE(people->Active());
    if (OnServer()) {
        TStringList params;
        Session()->GetAliasParams("NuvExample", &params);
        EXPECT_EQ(params.Values("DATABASE NAME"), server.name);
    }
    // The expected total comes from the stored row count, not from the grid.
    const QString count = "Count: " + Stored("select count(*) from People.db").toString();
    EXPECT_EQ(Grid()->TotalsList()->Text("Name"), count);

    Grid()->setFocus();
    QCoreApplication::processEvents();
    // Two Down presses move from the first row to the third, which the next assertions pin to a
    // known person with language 3.
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    ASSERT_EQ(people->FieldByName("Name")->AsString(), "Camille Durand");
    ASSERT_EQ(people->FieldByName("Lang")->AsInteger(), 3);
    Grid()->SetSelectedField(people->FieldByName("LangName"));
    QCoreApplication::processEvents();
    // Typing a letter in the LangName column picks by first letter; language 4 is expected
    // afterwards.
    QTest::keyClick(QApplication::focusWidget(), 'r');
    Settle(); // the letter reaches the open list
    Key(Qt::Key_Return);
    EXPECT_EQ(people->State(), dsEdit);
    EXPECT_EQ(people->FieldByName("Lang")->AsInteger(), 4); // Russian
    TNavButton* post = Form2->DBNavigator1->Buttons(nbPost);
    // The click goes to the inner widget when the button wraps one.
    QTest::mouseClick(post->InnerWidget() ? post->InnerWidget() : post, Qt::LeftButton);
    EXPECT_EQ(people->State(), dsBrowse);

    EXPECT_EQ(Stored("select Lang from People.db where Name = 'Camille Durand'").toInt(), 4);
    // The total is unchanged because the post edited a row without adding one.
    EXPECT_EQ(Grid()->TotalsList()->Text("Name"), count);
    if (OnServer()) {
        // Seeding again refuses and keeps the rows.
        TStringList params;
        PostgresParamsFromArguments(server.Arguments(), &params);
        // Seeding a database that already holds the example raises EDatabaseError; the stored
        // language stays 4.
        EXPECT_THROW(CreateExampleServerDatabase(&params), EDatabaseError);
        EXPECT_EQ(Stored("select Lang from People.db where Name = 'Camille Durand'").toInt(), 4);
    }
}

// The engine string also becomes the test-name suffix.
INSTANTIATE_TEST_SUITE_P(Engines, ExampleOnEngine, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return info.param; });

TEST(ServerOptions, NameTheServerAndRefuseAPassword) {
    const struct {
        QStringList arguments;
        const char* result; // the parameters, or "error"
    } cases[] = {
        {{"-platform", "xcb"}, ""},
        {{"--pg-database", "people", "--pg-host=db.example", "--pg-port", "5433"},
         "DATABASE NAME=people;SERVER NAME=db.example;PORT=5433"},
        {{"--pg-host", "db.example"}, "SERVER NAME=db.example"},
        {{"--pg-database", "people", "--pg-password", "secret"}, "error"},
        {{"--pg-database"}, "error"},
        {{"--pg-sslmode", "require"}, "error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        TStringList params;
        try {
            const bool named = PostgresParamsFromArguments(c.arguments, &params);
            // Parameters are joined with ";" and empty lines dropped, so an empty list compares
            // equal to "".
            EXPECT_EQ(params.Text().split("\r\n", Qt::SkipEmptyParts).join(";"), c.result);
            // The return value is true exactly when the arguments contain --pg-database.
            EXPECT_EQ(named, c.arguments.contains("--pg-database"));
        } catch (const EDatabaseError& e) {
            // Only cases marked "error" may throw; an "error" case that does not throw fails on
            // the comparison above. The message must not echo the password given.
            EXPECT_STREQ(c.result, "error") << e.Message().toStdString();
            EXPECT_FALSE(e.Message().contains("secret"));
        }
    }
}

} // namespace
