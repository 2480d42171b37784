#include "platform/db/Field.h"
#include "platform/engine/EngineConsts.h"
#include "platform/engine/Session.h"
#include "platform/engine/Table.h"
#include "tests/faults/HelperPath.h"
#include "tests/platform/engine/EngineFixture.h"
#include "tests/support/ErrorOf.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// A record's values as another program stores them, written as SQL
// (f float, m currency, ts date-time, tm time, s text); nullptr: no such
// case on that engine.
struct ValueRow {
    const char* name;
    const char* sqlite;
    const char* postgres;
};

const ValueRow kRows[] = {
    {"plain", "1.5, 2.25, '2024-05-06 07:08:09.123', '07:08:09.123', 'plain'",
     "1.5, 2.25, '2024-05-06 07:08:09.123', '07:08:09.123', 'plain'"},
    {"float of 17 digits, smallest currency unit",
     "0.1 + 0.2, 0.0001, '2024-05-06 07:08:09', '07:08:09', 'x'",
     "0.1::float8 + 0.2::float8, 0.0001, '2024-05-06 07:08:09', '07:08:09', 'x'"},
    {"extreme floats, large currency",
     "1.7976931348623157e308, 123456789012.3456, '1900-01-01 00:00:00', '00:00:00', 'y'",
     "5e-324, -922337203685477.5808, '1900-01-01 00:00:00', '00:00:00', 'y'"},
    {"microsecond times", "-0.0, -1, '2024-05-06 07:08:09.123456', '23:59:59.999999', 'z'",
     "-0.0, -1, '2024-05-06 07:08:09.123456', '23:59:59.999999', 'z'"},
    {"non-ASCII texts", "1, 1, NULL, NULL, 'Ελληνικά 日本語 😀'",
     "1, 1, NULL, NULL, 'Ελληνικά 日本語 😀'"},
    {"decomposed accent, trailing blanks", "1, 1, NULL, NULL, 'e\xcc\x81te  '",
     "1, 1, NULL, NULL, 'e\xcc\x81te  '"},
    {"nulls and empty text", "NULL, NULL, NULL, NULL, ''", "NULL, NULL, NULL, NULL, ''"},
    {"spellings of another program", "'1.50', 7, '2024-05-06T07:08:09', '07:08', 'w'",
     "'1.50', 7, '2024-05-06T07:08:09', '07:08', 'w'"},
    {"a blob in a text column", "1, 1, NULL, NULL, X'41424300'", nullptr},
    {"infinities", nullptr, "'-Infinity', 'NaN', 'infinity', '24:00:00', 'v'"},
};

// Restate: an edit that types the value the record had when read, which
// is still the user's word on the record.
enum class Op { Edit, Delete, Restate };

const char* OpName(Op op) {
    return op == Op::Edit ? "edit" : op == Op::Delete ? "delete" : "restate";
}

struct Order {
    Op first, second;
};
const Order kOrders[] = {{Op::Edit, Op::Edit},     {Op::Edit, Op::Delete},
                         {Op::Edit, Op::Restate},  {Op::Delete, Op::Edit},
                         {Op::Delete, Op::Delete}, {Op::Delete, Op::Restate}};

// What the second writer is told: the first one's change is never
// overwritten or undone silently.
QString ConflictMessage(Op first) {
    return first == Op::Delete ? SRecordDeleted : SRecordChanged;
}

// Two users of one table c: the datasets of this process, and for some
// cases a second process (nuv_fault_editor) with its own connection.
class ConflictTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (HasFatalFailure()) return;
        const bool sqlite = Driver() == TDriverKind::SQLite;
        Exec(QString("CREATE TABLE c (id INTEGER PRIMARY KEY, f %1, m %2, ts TIMESTAMP, "
                     "tm TIME, s VARCHAR(20), note VARCHAR(20))")
                 .arg(sqlite ? "FLOAT" : "DOUBLE PRECISION", sqlite ? "MONEY" : "NUMERIC(19,4)"));
    }

    void Insert(int id, const char* values) {
        Exec(QString("INSERT INTO c (id, f, m, ts, tm, s, note) VALUES (%1, %2, 'start')")
                 .arg(id)
                 .arg(QString::fromUtf8(values)));
    }
    // The untouched columns exactly as stored; empty when the record is gone.
    QString Stored(int id) {
        const char* columns[] = {"f", "m", "ts", "tm", "s"};
        QStringList parts;
        for (const char* c : columns)
            parts << (Driver() == TDriverKind::SQLite
                          ? QString("quote(%1)").arg(c)
                          : QString("coalesce(%1::text || '', 'null')").arg(c));
        return Scalar(QString("SELECT coalesce((SELECT %1 FROM c WHERE id = %2), '')")
                          .arg(parts.join(" || '|' || "))
                          .arg(id))
            .toString();
    }
    QString Note(int id) {
        return Scalar(
                   QString("SELECT coalesce((SELECT note FROM c WHERE id = %1), 'gone')").arg(id))
            .toString();
    }
    std::unique_ptr<TTable> OpenAt(int id) {
        auto table = std::make_unique<TTable>();
        table->SetDatabaseName(AliasName);
        table->SetTableName("c");
        table->Open();
        EXPECT_TRUE(table->Locate("id", id));
        return table;
    }
    static QString Write(TTable& table, Op op, const QString& note) {
        return ErrorOf([&] {
            if (op == Op::Delete) {
                table.Delete();
                return;
            }
            table.Edit();
            table.FieldByName("note")->SetAsString(op == Op::Restate ? "start" : note);
            table.Post();
        });
    }
    // The other process, having read record id; Go() makes it write.
    struct Editor {
        QProcess process;
        QString Go() {
            process.write("go\n");
            process.closeWriteChannel();
            if (!process.waitForFinished(30000)) return "editor hangs";
            return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        }
    };
    void StartEditor(Editor& editor, int id, Op op) {
        TStringList params;
        Session()->GetAliasParams(AliasName, &params);
        QStringList lines;
        for (int i = 0; i < params.Count(); ++i)
            lines << params.Strings(i);
        QStringList args{Session()->AliasDriver(AliasName), lines.join(';'),
                         Temp().filePath("editor-config"), "c", QString::number(id)};
        args << (op == Op::Edit ? QStringList{"edit", "note", "other process"}
                                : QStringList{"delete"});
        editor.process.start(HelperPath("nuv_fault_editor"), args);
        ASSERT_TRUE(editor.process.waitForStarted(10000));
        ASSERT_TRUE(editor.process.waitForReadyRead(30000));
        ASSERT_EQ(editor.process.readLine().trimmed(), "read")
            << editor.process.readAllStandardError().toStdString();
    }
    // After the conflict: what the first writer left, and the second user
    // can take it up and write again.
    void ExpectFirstWriterKept(int id, Op first, const QString& firstNote, const QString& stored) {
        if (first == Op::Edit) {
            EXPECT_EQ(Note(id), firstNote);
            EXPECT_EQ(Stored(id), stored) << "untouched columns rewritten";
        } else {
            EXPECT_EQ(Note(id), "gone");
        }
    }
};

} // namespace

// Two datasets of one program read the same record; the first writes, then
// the second. Every value kind is compared as the engine stored it: the
// first writer, on a record nobody else touched, is never refused; the
// second always is, with the engine's message, keeps its edit, and after a
// refresh writes on top of the first writer's change.
TEST_P(ConflictTest, SecondDatasetIsRefusedInEveryOrderForEveryValueKind) {
    int id = 0;
    for (const ValueRow& row : kRows) {
        const char* values = Driver() == TDriverKind::SQLite ? row.sqlite : row.postgres;
        if (!values) continue;
        for (const Order& order : kOrders) {
            SCOPED_TRACE(std::string(row.name) + ": " + OpName(order.first) + " then " +
                         OpName(order.second));
            Insert(++id, values);
            const QString stored = Stored(id);
            std::unique_ptr<TTable> a = OpenAt(id), b = OpenAt(id);

            ASSERT_EQ(Write(*a, order.first, "first"), "no error") << "an untouched record refused";
            EXPECT_EQ(Write(*b, order.second, "second"), ConflictMessage(order.first));
            ExpectFirstWriterKept(id, order.first, "first", stored);
            if (order.second != Op::Delete) {
                EXPECT_EQ(b->State(), dsEdit) << "the refused edit was dropped";
                EXPECT_EQ(b->FieldByName("note")->AsString(),
                          QString(order.second == Op::Edit ? "second" : "start"));
                b->Cancel();
            }
            if (order.first == Op::Delete) continue;
            b->Refresh();
            ASSERT_TRUE(b->Locate("id", id));
            EXPECT_EQ(Write(*b, order.second, "second"), "no error");
            EXPECT_EQ(Note(id), QString(order.second == Op::Edit      ? "second"
                                        : order.second == Op::Restate ? "start"
                                                                      : "gone"));
            // The first writer's dataset still holds the record as it wrote
            // it: it too is refused now rather than undoing the second's change.
            EXPECT_EQ(Write(*a, Op::Edit, "again"), ConflictMessage(order.second));
        }
    }
}

// The same with the other writer in a process of its own, first and second.
TEST_P(ConflictTest, OtherProcessIsRefusedOrRefusesInEveryOrder) {
    const ValueRow& row = kRows[3]; // microseconds, the least forgiving to compare
    int id = 0;
    for (const bool processFirst : {true, false}) {
        for (const Order& order : kOrders) {
            if (order.second == Op::Restate) continue;
            SCOPED_TRACE(std::string(processFirst ? "process" : "dataset") +
                         " first: " + OpName(order.first) + " then " + OpName(order.second));
            Insert(++id, Driver() == TDriverKind::SQLite ? row.sqlite : row.postgres);
            const QString stored = Stored(id);
            Editor editor;
            StartEditor(editor, id, processFirst ? order.first : order.second);
            if (HasFatalFailure()) return;
            std::unique_ptr<TTable> mine = OpenAt(id);
            if (processFirst) {
                ASSERT_EQ(editor.Go(), "done");
                EXPECT_EQ(Write(*mine, order.second, "mine"), ConflictMessage(order.first));
                ExpectFirstWriterKept(id, order.first, "other process", stored);
            } else {
                ASSERT_EQ(Write(*mine, order.first, "mine"), "no error");
                EXPECT_EQ(editor.Go(), "error: " + ConflictMessage(order.first));
                ExpectFirstWriterKept(id, order.first, "mine", stored);
            }
        }
    }
}

NUV_INSTANTIATE_ENGINE_SUITE(ConflictTest);
