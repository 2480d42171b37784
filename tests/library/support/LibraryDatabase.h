#pragma once

#include "tests/platform/engine/EngineFixture.h"
#include "tests/support/TempDir.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace nuv::test {

// A real SQLite database in a temporary folder, reached through the session
// alias "LibTest", with the library initialised around each test:
//   People (Id primary key, Name not null with index people_name, Sex,
//           Lang, Photo blob): 1 Carl M 1, 2 Anna F 2, 3 Eve F 1,
//           4 Bob M 3, 5 Dora F 2
//   Lang (Id primary key, Name): 1 German, 2 English, 3 French
//   Cont (Id primary key, Name not null): empty
class LibraryDatabase : public ::testing::Test {
protected:
    static constexpr const char* Alias = "LibTest";

    void SetUp() override;
    void TearDown() override;

    // Runs statements that return no rows through the engine.
    void Exec(const QStringList& statements);

private:
    std::unique_ptr<TempDir> temp_;
};

// The tables above, made on the driver's database.
QStringList LibraryTables(TDriverKind driver);

// The tables of LibraryDatabase on each driver of the engine (alias
// AliasName, see EngineFixture), with the library initialised around each
// test; instantiate with NUV_INSTANTIATE_ENGINE_SUITE.
class LibraryEngineFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace nuv::test
