#include "platform/engine/Database.h"
#include "platform/engine/Table.h"
#include "tests/faults/FaultRecords.h"
#include "tests/faults/HelperPath.h"
#include "tests/platform/engine/EngineFixture.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>

using namespace nuv;
using namespace nuv::test;

namespace {

constexpr int kKills = 10;

// What the writer acknowledged before it was killed.
struct Acknowledged {
    QSet<int> posted;               // single records
    QList<QPair<int, int>> commits; // first id, count
};

// Complete lines only: a line cut by the kill acknowledged nothing.
void ReadAcknowledgements(const QByteArray& output, Acknowledged& acks) {
    const QList<QByteArray> lines = output.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> words = lines[i].split(' ');
        if (words.size() == 2 && words[0] == "post")
            acks.posted.insert(words[1].toInt());
        else if (words.size() == 3 && words[0] == "commit")
            acks.commits.append({words[1].toInt(), words[2].toInt()});
        else
            ADD_FAILURE() << "unexpected line from the writer: " << lines[i].toStdString();
    }
}

// The file as another program sees it, through SQLite's own API.
class RawFile {
public:
    explicit RawFile(const QString& path) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path.toStdString();
    }
    ~RawFile() { sqlite3_close(db_); }
    // Every row of a statement, its columns as text joined by "|".
    QStringList Rows(const char* sql) const {
        QStringList rows;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return rows;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList columns;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                columns << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
            rows << columns.join('|');
        }
        sqlite3_finalize(stmt);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

class CrashTest : public EngineFixture {};

} // namespace

// The writer is killed at moments drawn from a fixed seed, after 1 to 250
// ms of writing. Whatever moment the kill hits, the file stays sound,
// every record the engine acknowledged is there with its label, and a
// transaction is there whole or not at all.
TEST_P(CrashTest, KilledWriterLosesNoAcknowledgedRecordAndLeavesNoHalfTransaction) {
    Exec("CREATE TABLE rec (id INTEGER PRIMARY KEY, batch INTEGER, size INTEGER, "
         "label VARCHAR(40))");
    std::mt19937 random(20240506);
    std::uniform_int_distribution<int> delayMs(1, 250);
    Acknowledged acks;
    int survived = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        QProcess writer;
        writer.setProcessChannelMode(QProcess::SeparateChannels);
        writer.start(HelperPath("nuv_fault_writer"),
                     {AliasFolder(), Temp().filePath("writer-config")});
        ASSERT_TRUE(writer.waitForStarted(10000));
        // Kill only once the writer writes: its start-up is no moment of interest.
        QDeadlineTimer started(20000);
        while (!writer.canReadLine() && writer.state() == QProcess::Running &&
               !started.hasExpired())
            writer.waitForReadyRead(100);
        ASSERT_TRUE(writer.canReadLine()) << writer.readAllStandardError().toStdString();
        writer.waitForFinished(delayMs(random));
        ASSERT_EQ(writer.state(), QProcess::Running) << writer.readAllStandardError().toStdString();
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(10000));
        ReadAcknowledgements(writer.readAllStandardOutput(), acks);

        RawFile file(TDatabase::SqliteFileName(AliasFolder()));
        EXPECT_EQ(file.Rows("PRAGMA integrity_check"), QStringList{"ok"});
        EXPECT_EQ(file.Rows("SELECT batch, size, count(*) FROM rec WHERE batch > 0 "
                            "GROUP BY batch, size HAVING count(*) <> size"),
                  QStringList{})
            << "half a transaction";
        const QStringList labels = file.Rows("SELECT id, label FROM rec ORDER BY id");
        QHash<int, QString> present;
        for (const QString& row : labels)
            present.insert(row.section('|', 0, 0).toInt(), row.section('|', 1));
        QList<int> acknowledged(acks.posted.begin(), acks.posted.end());
        for (const auto& [first, count] : acks.commits)
            for (int id = first; id < first + count; ++id)
                acknowledged << id;
        int missing = 0;
        for (int id : acknowledged)
            if (present.value(id) != FaultRecordLabel(id)) ++missing;
        EXPECT_EQ(missing, 0) << "of " << acknowledged.size() << " acknowledged records";
        if (!HasFailure()) ++survived;
    }
    EXPECT_GT(acks.commits.size(), 0) << "no kill came after a transaction";
    // The engine opens what the kills left and reads it whole.
    TTable table;
    table.SetDatabaseName(AliasName);
    table.SetTableName("rec");
    ASSERT_NO_THROW(table.Open());
    EXPECT_EQ(table.RecordCount(), Scalar("SELECT count(*) FROM rec").toInt());
    std::printf("crash test: %d kills, %d survived, %d single posts and %d transactions "
                "acknowledged\n",
                kKills, survived, int(acks.posted.size()), int(acks.commits.size()));
}

INSTANTIATE_TEST_SUITE_P(Drivers, CrashTest, ::testing::Values(TDriverKind::SQLite),
                         DriverParamName());
