#pragma once

#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/engine/Database.h"
#include "platform/engine/Table.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace bench {

// The generated database, made on first use in a temporary folder, with an
// alias and a connected TDatabase; removed at exit. Three tables:
//   people  the typed table: id, name (indexed without case as people_name),
//           city, age, salary, born, active, lang, updated and a free-text
//           note; People() rows.
//   lang    id and name, Langs() rows.
//   notes   the text-heavy table: id, customer, street, city, subject,
//           remark, reply (VARCHAR text of 20 to 60 characters but for name
//           and city), created and a memo-length body; Notes() rows.
class EngineData {
public:
    static constexpr const char* kDatabaseName = "BenchEngineDb";

    EngineData();
    ~EngineData();

    static int People();
    static int Langs();
    static int Notes();
    // The name of person id, as generated.
    static QString NameOf(int id);

    QString File() const;
    std::string FileName() const { return File().toStdString(); }
    // A connection of Qt SQL's own, for the anchors that use it.
    QSqlDatabase QtConnection();

    static EngineData& Get();
    static void Release();

private:
    QTemporaryDir folder_;
    nuv::TDatabase database_;
    static inline std::unique_ptr<EngineData> instance_;
};

// A table of the generated database with a data link of bufferCount rows
// (a grid's window), closed when it goes.
struct LinkedTable {
    nuv::TTable table;
    nuv::TDataSource source;
    nuv::TDataLink link;

    explicit LinkedTable(const QString& name, int bufferCount = 1);
    ~LinkedTable();
};

} // namespace bench
