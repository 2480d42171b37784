/*
 * Tests how TSession keeps aliases: depending on the config mode, an alias lives only in its
 * session or is also written to aliases.ini in the config folder, where a later TSession reads it
 * back. SetUp points the static config folder at a fresh temporary directory and TearDown clears
 * it, so no test sees another test's file. Add sets the mode and then adds an alias from a
 * parameter list. Lines turns either the alias names or one alias's NAME=VALUE parameters into a
 * QStringList for comparison. Refused input is expected as EDatabaseError with an exact message.
 */
#include "platform/engine/Session.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Strings.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace nuv {
namespace {

using test::TempDir;

// Sessions of their own beside the default one; a second TSession on the
// same configuration folder stands in for the program's next run.
class SessionTest : public ::testing::Test {
protected:
    // SetConfigFolder is static, so it affects every TSession in the process; each test starts
    // with an empty folder of its own.
    void SetUp() override { TSession::SetConfigFolder(temp_.filePath("config")); }
    // Resetting to an empty path stops later tests from using a folder that is deleted with temp_.
    void TearDown() override { TSession::SetConfigFolder({}); }

    QString IniFile() const { return temp_.filePath("config/aliases.ini"); }
    // Returns an empty array when the file was never written, so the contains() checks below pass
    // when nothing was saved.
    QByteArray IniBytes() const {
        QFile file(IniFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // When params is false, GetAliasNames is used and alias is ignored.
    static QStringList Lines(TSession& session, bool params, const QString& alias = {}) {
        TStringList list;
        if (params)
            session.GetAliasParams(alias, &list);
        else
            session.GetAliasNames(&list);
        QStringList lines;
        for (int i = 0; i < list.Count(); ++i)
            lines << list[i];
        return lines;
    }
    static void Add(TSession& session, TConfigMode mode, const QString& name, const QString& driver,
                    const QStringList& params) {
        TStringList list;
        for (const QString& p : params)
            list.Add(p);
        // The mode stays set on the session after this call, so later calls on the same session
        // keep using it.
        session.SetConfigMode(mode);
        session.AddAlias(name, driver, &list);
    }

    TempDir temp_;
};

TEST_F(SessionTest, AliasIsKeptWhereTheConfigModeSays) {
    struct Case {
        int mode;
        bool persistent;
    } const cases[] = {{cmVirtual, false},
                       {cmSession, false},
                       {cmVirtual | cmSession, false},
                       {cmPersistent, true},
                       {cmAll, true}};
    // The alias name comes from the mode's integer value, so cases do not collide in the shared
    // ini file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const QString name = QStringLiteral("Mode%1").arg(c.mode);
        TSession first;
        first.SetConfigMode(TConfigMode(c.mode));
        first.AddStandardAlias(name, "/data/" + name, "PARADOX");
        EXPECT_TRUE(first.IsAlias(name));
        EXPECT_EQ(first.AliasDriver(name), "PARADOX");

        TSession next;
        // A fresh session stands in for the next run. It can only see aliases that reached the
        // file.
        EXPECT_EQ(next.IsAlias(name), c.persistent);
        if (c.persistent) {
            // AddStandardAlias keeps the path as the single PATH parameter.
            EXPECT_EQ(Lines(next, true, name), QStringList{"PATH=/data/" + name});
        }
    }
}

TEST_F(SessionTest, PersistentAliasKeepsDriverAndParametersExactly) {
    TSession first;
    // The path mixes spaces, a comma, an equals sign, a semicolon, UTF-8 bytes, a percent escape
    // and double quotes, all of which must come back unchanged from the ini file.
    const QString path = QString::fromUtf8("/srv/a b,c=d;e/\xC3\xA9t\xC3\xA9 %20 \"q\"");
    // The default mode of a fresh session is expected to persist this alias. The empty driver
    // reads back as "STANDARD".
    first.AddStandardAlias("My Files", path, "");
    Add(first, cmPersistent, "Server", "postgres",
        {"SERVER NAME=db.example", "port=5433", "DATABASE NAME=shop", "USER NAME=clerk"});

    TSession next;
    // Names without regard to case.
    const TAliasDef files = next.Alias("MY FILES");
    EXPECT_EQ(files.Name, "My Files");
    EXPECT_EQ(files.Driver, "STANDARD");
    EXPECT_EQ(files.Params, (QMap<QString, QString>{{"PATH", path}}));
    // Parameter keys come back uppercased and ordered by key: "port=5433" reads as "PORT=5433" and
    // sits between DATABASE NAME and SERVER NAME.
    EXPECT_EQ(Lines(next, true, "server"),
              (QStringList{"DATABASE NAME=shop", "PORT=5433", "SERVER NAME=db.example",
                           "USER NAME=clerk"}));
    EXPECT_EQ(next.AliasDriver("Server"), "POSTGRES");

    // Adding again under another case replaces, it does not duplicate.
    next.AddStandardAlias("MY FILES", "/other", "PARADOX");
    // first reads the change that next made through the shared file. The list holds one entry,
    // spelled as it was last added.
    EXPECT_EQ(Lines(first, false), (QStringList{"MY FILES", "Server"}));
    EXPECT_EQ(first.Alias("my files").Params.value("PATH"), "/other");
}

TEST_F(SessionTest, PasswordsAreRefusedAndNeverRead) {
    // Passwords are refused both in session-only and in persistent mode.
    for (TConfigMode mode : {cmSession, cmPersistent}) {
        SCOPED_TRACE(mode);
        TSession session;
        try {
            Add(session, mode, "Secret", "POSTGRES", {"USER NAME=clerk", "password=hunter2"});
            ADD_FAILURE() << "a password was accepted";
        } catch (const EDatabaseError& e) {
            // The message points to the environment and must not echo the refused value.
            EXPECT_TRUE(e.Message().contains("environment")) << e.what();
            EXPECT_FALSE(e.Message().contains("hunter2")) << e.what();
        }
        EXPECT_FALSE(session.IsAlias("Secret"));
    }
    // The refused parameter never reached the file, in either mode.
    EXPECT_FALSE(IniBytes().contains("hunter2"));

    // One written into the file by hand is not handed out; an unquoted
    // comma there is part of the value.
    ASSERT_TRUE(QDir().mkpath(temp_.filePath("config")));
    // The file is written before the TSession below is constructed, so the session reads it from
    // disk.
    temp_.writeFile("config/aliases.ini",
                    "[Hand]\nDriver=PARADOX\nPASSWORD=hunter2\nPATH=/data/a,b\n");
    TSession session;
    // The PASSWORD key is dropped. The unquoted comma stays inside the PATH value instead of
    // splitting it.
    EXPECT_EQ(session.Alias("Hand").Params, (QMap<QString, QString>{{"PATH", "/data/a,b"}}));
}

TEST_F(SessionTest, UnknownAliasIsNamedInTheError) {
    TSession session;
    session.AddStandardAlias("Known", "/data", "PARADOX");
    TStringList list;
    // Every use of an unknown name is expected to fail with the same message, including
    // OpenDatabase and DeleteAlias.
    const std::function<void()> uses[] = {
        [&] { session.GetAliasParams("NoSuch", &list); }, [&] { session.Alias("NoSuch"); },
        [&] { session.AliasDriver("NoSuch"); },           [&] { session.OpenDatabase("NoSuch"); },
        [&] { session.DeleteAlias("NoSuch"); },
    };
    for (const auto& use : uses) {
        try {
            use();
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), "Unknown alias: 'NoSuch'");
        }
    }
    // The failed calls created nothing.
    EXPECT_FALSE(session.IsAlias("NoSuch"));
}

TEST_F(SessionTest, BadAliasesAreRefusedWithNothingAdded) {
    struct Case {
        QString name, driver;
        QStringList params;
        QString message;
    } const cases[] = {
        {"", "PARADOX", {}, "'' is not a valid alias name"},
        {" Padded", "PARADOX", {}, "' Padded' is not a valid alias name"},
        {"a/b", "PARADOX", {}, "'a/b' is not a valid alias name"},
        {"Other", "DBASE", {}, "Unknown driver 'DBASE' for alias 'Other'"},
        {"Other", "PARADOX", {"PATH /x"}, "Invalid parameter 'PATH /x' for alias 'Other'"},
        {"Other", "PARADOX", {"=x"}, "Invalid parameter '=x' for alias 'Other'"},
    };
    // Each case uses a fresh session in cmAll, so a wrongly accepted alias would show both in the
    // names and in the file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        TSession session;
        try {
            Add(session, cmAll, c.name, c.driver, c.params);
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_TRUE(Lines(session, false).isEmpty());
    }
    // No case created the ini file at all.
    EXPECT_FALSE(QFile::exists(IniFile()));
}

TEST_F(SessionTest, NamesListSessionAliasesFirstAndEachNameOnce) {
    TSession session;
    Add(session, cmPersistent, "Beta", "PARADOX", {"PATH=/persistent/beta"});
    Add(session, cmPersistent, "Alpha", "PARADOX", {"PATH=/persistent/alpha"});
    Add(session, cmSession, "Zeta", "PARADOX", {"PATH=/session/zeta"});
    Add(session, cmSession, "BETA", "PARADOX", {"PATH=/session/beta"});
    // Session aliases come first in the order they were added, then persistent ones. Persistent
    // "Beta" is left out because "BETA" matches it when case is ignored.
    EXPECT_EQ(Lines(session, false), (QStringList{"BETA", "Zeta", "Alpha"}));
    // The session alias hides the persistent one of the same name...
    EXPECT_EQ(Lines(session, true, "beta"), QStringList{"PATH=/session/beta"});
    // ...until it is deleted.
    session.SetConfigMode(cmSession);
    // In cmSession only the session alias is deleted, which uncovers the persistent one.
    session.DeleteAlias("Beta");
    EXPECT_EQ(Lines(session, true, "beta"), QStringList{"PATH=/persistent/beta"});
    // A persistent alias is not deleted by a session that keeps to itself.
    EXPECT_THROW(session.DeleteAlias("Beta"), EDatabaseError);
    session.SetConfigMode(cmAll);
    // cmAll reaches the persistent store.
    session.DeleteAlias("Beta");
    EXPECT_EQ(Lines(session, false), (QStringList{"Zeta", "Alpha"}));
    TSession next;
    // Only Alpha reached the file: Zeta was session-only and Beta was deleted from the file.
    EXPECT_EQ(Lines(next, false), QStringList{"Alpha"});
}

// Each thread owns its own TSession, but all of them write the same file. 3 writers × 15 aliases =
// 45 names are expected.
TEST_F(SessionTest, WritersAtTheSameTimeLoseNoAlias) {
    constexpr int kWriters = 3;
    constexpr int kEach = 15;
    std::atomic<int> errors{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([w, &errors] {
            TSession session;
            for (int i = 0; i < kEach; ++i) {
                try {
                    session.AddStandardAlias(QStringLiteral("W%1_%2").arg(w).arg(i),
                                             QStringLiteral("/data/%1/%2").arg(w).arg(i),
                                             "PARADOX");
                } catch (const std::exception&) {
                    // Exceptions are counted inside the thread because one escaping a std::thread
                    // calls std::terminate.
                    ++errors;
                }
            }
        });
    }
    for (auto& writer : writers)
        writer.join();
    EXPECT_EQ(errors, 0);
    TSession next;
    EXPECT_EQ(Lines(next, false).size(), kWriters * kEach);
    // Spot-checks the last alias of the last writer, so a later write overwriting an earlier one
    // would show.
    EXPECT_EQ(next.Alias("W2_14").Params.value("PATH"), "/data/2/14");
}

} // namespace
} // namespace nuv
