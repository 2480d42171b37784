#pragma once

#include "platform/core/Exceptions.h"
#include "platform/engine/Database.h"
#include "tests/support/TempDir.h"

#include <QSqlDatabase>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace nuv::test {

// An engine test against each driver: a fresh alias "Test" whose database is
// empty. SQLite: a folder in a temporary folder holding an empty
// "data.sqlite3". PostgreSQL: a fresh database on the server the NUV_PG_*
// variables name (scripts/with-postgres.sh starts one), dropped afterwards;
// without those variables the test fails, it never skips. The session's
// configuration folder is a temporary one, so no test touches the user's.
class EngineFixture : public ::testing::TestWithParam<TDriverKind> {
public:
    static QString DriverName(TDriverKind driver);

protected:
    void SetUp() override;
    void TearDown() override;

    TDriverKind Driver() const { return GetParam(); }
    QString DriverName() const { return DriverName(GetParam()); }

    static constexpr const char* AliasName = "Test";
    const TempDir& Temp() const { return *temp_; }
    // The SQLite alias folder (empty for PostgreSQL).
    const QString& AliasFolder() const { return aliasFolder_; }
    // How the engine's errors name the test database: the SQLite file (links
    // followed), or the PostgreSQL database and server.
    QString DatabasePlace() const;

    // Runs a statement on a connection of the fixture's own, beside the
    // engine; fails the test when the statement fails.
    void Exec(const QString& sql);
    // The first column of the first row of a query on that connection.
    QVariant Scalar(const QString& sql);
    // The engine's plan for a SELECT whose "?" marks take values (texts and
    // numbers), one line per step. PostgreSQL plans with sequential scans
    // switched off, so the plan shows an index wherever one can serve.
    QString QueryPlan(const QString& select, const QVariantList& values);

private:
    QSqlDatabase Direct();
    void CreatePostgresDatabase();
    void DropPostgresDatabase();

    std::unique_ptr<TempDir> temp_;
    QString aliasFolder_;
    QString pgDatabase_;
    QString directConnection_;
};

// The message of the EDatabaseError that work raises; fails the test when
// it raises nothing.
template <typename Work> QString DatabaseErrorOf(Work work) {
    try {
        work();
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    ADD_FAILURE() << "no EDatabaseError";
    return {};
}

inline constexpr TDriverKind EngineDrivers[] = {TDriverKind::SQLite, TDriverKind::PostgreSQL};

struct DriverParamName {
    std::string operator()(const ::testing::TestParamInfo<TDriverKind>& info) const {
        return EngineFixture::DriverName(info.param).toStdString();
    }
};

// The PostgreSQL test server, from NUV_PG_HOST, NUV_PG_PORT, NUV_PG_USER and
// NUV_PG_DATABASE.
struct PostgresServer {
    QString Host, Port, User, Database;
    static PostgresServer FromEnvironment();
    bool Valid() const;
    // A connection to database (the server's default one when empty).
    QSqlDatabase Connect(const QString& connectionName, const QString& database = {}) const;
};

} // namespace nuv::test

namespace nuv {
// Readable parameters in failure messages.
inline void PrintTo(TDriverKind driver, std::ostream* os) {
    *os << test::EngineFixture::DriverName(driver).toStdString();
}
} // namespace nuv

// Runs a suite derived from EngineFixture once per driver, the driver's name
// in the test names ("Drivers/DatabaseTest.Opens/SQLite").
#define NUV_INSTANTIATE_ENGINE_SUITE(Suite)                                                        \
    INSTANTIATE_TEST_SUITE_P(Drivers, Suite, ::testing::ValuesIn(::nuv::test::EngineDrivers),      \
                             ::nuv::test::DriverParamName())
