#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// One query shared by everything that fetches a single value, and the
// factory that makes queries.
namespace nuv {

class TComponentCore;
class TDataSet;

// result := the first field of the first row of sql run on the database
// databaseName, Null when there is none. The shared query is made on first
// use (CreateOtherQuery); when none can be made, the message
// SNoOtherQueryClass is shown and result stays Null. The query is closed
// again also on error; an error of running it propagates unless
// suppressErrors. Calls must not overlap.
void SelectValue(const QString& databaseName, const QString& sql, bool suppressErrors,
                 QVariant& result);
// A new query owned by owner: QueryFactoryHook's when that is assigned (as
// it is, without copying anything), else an instance of OtherQueryClass,
// else a TQuery. The connection ("DatabaseName", "ConnectionString", else
// the object "Connection" or "Database") is copied from template when given.
TDataSet* CreateOtherQuery(QObject* templ, TComponentCore* owner);

// Frees the shared query.
void FinalizeNuvDBFun();

} // namespace nuv
