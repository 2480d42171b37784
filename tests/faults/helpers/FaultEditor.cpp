// The other user of the conflict tests: reads one record of a table, says
// "read", waits for a line on stdin, then edits one column of the record or
// deletes it and says "done" or "error: MESSAGE" (the engine's message).
//   usage: nuv_fault_editor DRIVER PARAMS CONFIG_FOLDER TABLE ID edit COLUMN TEXT
//          nuv_fault_editor DRIVER PARAMS CONFIG_FOLDER TABLE ID delete
// PARAMS are the alias's "KEY=value" lines joined by ";".
#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/engine/Table.h"
#include "tests/faults/helpers/HelperAlias.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

using namespace nuv;

namespace {

void Say(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool edit = args.size() == 9 && args[6] == "edit";
    if (!edit && !(args.size() == 7 && args[6] == "delete")) {
        std::fputs("usage: nuv_fault_editor DRIVER PARAMS CONFIG_FOLDER TABLE ID "
                   "(edit COLUMN TEXT | delete)\n",
                   stderr);
        return 2;
    }
    TTable table;
    try {
        test::RegisterHelperAlias(args[1], args[2], args[3]);
        table.SetDatabaseName("Test");
        table.SetTableName(args[4]);
        table.Open();
        if (!table.Locate("id", args[5].toInt())) {
            Say("error: no record " + args[5]);
            return 1;
        }
    } catch (const Exception& e) {
        Say(QString("error: ") + e.what());
        return 1;
    }
    Say("read");
    std::string go;
    std::getline(std::cin, go);
    try {
        if (edit) {
            table.Edit();
            table.FieldByName(args[7])->SetAsString(args[8]);
            table.Post();
        } else {
            table.Delete();
        }
        Say("done");
    } catch (const Exception& e) {
        Say(QString("error: ") + e.what());
    }
    return 0;
}
