// Posts numbered records into the table "rec" of an SQLite alias folder
// until it is killed (or has written kMaxRecords), alternating single posts
// with transactions of 2 to 6 records. A line on stdout acknowledges what
// the engine reported written, printed only after the call returned:
//   post ID                 a record posted on its own
//   commit FIRST COUNT      a transaction of the records FIRST.. committed
// Each record holds its batch (0 for a single post, else FIRST), the
// batch's size and a label derived from its id.
//   usage: nuv_fault_writer ALIAS_FOLDER CONFIG_FOLDER
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/engine/Database.h"
#include "platform/engine/Table.h"
#include "tests/faults/FaultRecords.h"
#include "tests/faults/helpers/HelperAlias.h"

#include <QCoreApplication>
#include <cstdio>

using namespace nuv;

namespace {

constexpr int kMaxRecords = 20000;

void Append(TTable& table, int id, int batch, int size) {
    table.Append();
    table.FieldByName("id")->SetAsInteger(id);
    table.FieldByName("batch")->SetAsInteger(batch);
    table.FieldByName("size")->SetAsInteger(size);
    table.FieldByName("label")->SetAsString(test::FaultRecordLabel(id));
    table.Post();
}

void Acknowledge(const QByteArray& line) {
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: nuv_fault_writer ALIAS_FOLDER CONFIG_FOLDER\n", stderr);
        return 2;
    }
    try {
        test::RegisterHelperAlias("STANDARD", "PATH=" + QString::fromLocal8Bit(argv[1]),
                                  QString::fromLocal8Bit(argv[2]));
        TDatabase db;
        db.SetDatabaseName("Writer");
        db.SetAliasName("Test");
        db.Open();
        TTable table;
        table.SetDatabaseName("Writer");
        table.SetTableName("rec");
        table.SetIndexFieldNames("id");
        table.Open();
        table.Last();
        int next = table.IsEmpty() ? 1 : table.FieldByName("id")->AsInteger() + 1;
        const int last = next + kMaxRecords;
        for (int round = 0; next < last; ++round) {
            if (round % 2 == 0) {
                Append(table, next, 0, 1);
                Acknowledge("post " + QByteArray::number(next));
                ++next;
                continue;
            }
            const int size = 2 + round % 5;
            db.StartTransaction();
            for (int i = 0; i < size; ++i)
                Append(table, next + i, next, size);
            db.Commit();
            Acknowledge("commit " + QByteArray::number(next) + ' ' + QByteArray::number(size));
            next += size;
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "nuv_fault_writer: %s\n", e.what());
        return 1;
    }
    return 0;
}
