/*
 * Runs single-value SQL lookups through one query kept in a self-clearing QPointer, and builds new
 * queries through a hook, a registered class or a TQuery. SelectValue makes the shared query on
 * first use through CreateOtherQuery, points it at the database, sets its text, opens it, reads
 * one value and closes it again. FinalizeNuvDBFun frees that query and clears the pointer, so a
 * later SelectValue makes a new one.
 */
#include "library/data/SharedQuery.h"

#include "library/core/NuvApp.h"
#include "library/core/NuvConst.h"
#include "library/core/NuvOther.h"
#include "library/core/NuvUtils.h"
#include "library/data/SqlText.h"
#include "platform/core/PropertyAccess.h"
#include "platform/db/Field.h"
#include "platform/engine/Query.h"

#include <QPointer>

namespace nuv {

namespace {

// Guarded: a query made by a factory hook may belong to an owner that frees it.
QPointer<TDataSet> sharedQuery;

} // namespace

void SelectValue(const QString& databaseName, const QString& sql, bool suppressErrors,
                 QVariant& result) {
    result = QVariant();
    if (!sharedQuery) {
        // No template and no owner are passed, so nothing is copied into it; should the query be
        // destroyed elsewhere, the QPointer turns null and the next call makes another.
        sharedQuery = CreateOtherQuery(nullptr, nullptr);
        if (!sharedQuery) {
            NuvApp()->ShowMessage(QString::fromUtf8(SNoOtherQueryClass));
            return;
        }
    }
    TDataSet* query = sharedQuery;
    // A dataset that publishes DatabaseName takes the name there; any other gets the same text as
    // its ConnectionString.
    if (IsPublishedProp(query, QStringLiteral("DatabaseName")))
        SetStrPropByName(query, QStringLiteral("DatabaseName"), databaseName);
    else
        SetStrPropByName(query, QStringLiteral("ConnectionString"), databaseName);
    // SetSQLText reports a dataset without SQL or CommandText itself; result then stays Null and
    // nothing is thrown.
    if (!SetSQLText(query, sql)) return;
    result = QVariant();
    try {
        // Closes the query on every way out of the try block, including when Open throws; an error
        // from Close is swallowed because a destructor that throws while unwinding would end the
        // program.
        struct Closer {
            TDataSet* query;
            ~Closer() {
                try {
                    query->Close();
                } catch (const std::exception&) {
                }
            }
        } closer{query};
        query->Open();
        // Only the first field of the current row after Open is read: "select count(*) from t"
        // gives the count, and an empty result leaves Null.
        if (query->FieldCount() > 0 && !query->IsEmpty())
            result = query->Fields()->Fields(0)->AsVariant();
    } catch (const std::exception&) {
        // Only std::exception is caught; with suppressErrors it is dropped and result stays Null.
        if (!suppressErrors) throw;
    }
}

TDataSet* CreateOtherQuery(QObject* templ, TComponentCore* owner) {
    // The hook's query is returned as it is, without copying the template's connection.
    if (QueryFactoryHook) return QueryFactoryHook(templ, owner);
    TDataSet* query = OtherQueryClass ? OtherQueryClass.Create(owner) : new TQuery(owner);
    if (!query || !templ) return query;
    try {
        const QString databaseName = GetStrProp(templ, QStringLiteral("DatabaseName"));
        if (!databaseName.isEmpty())
            SetStrPropByName(query, QStringLiteral("DatabaseName"), databaseName);
        const QString connectionString = GetStrProp(templ, QStringLiteral("ConnectionString"));
        if (!connectionString.isEmpty())
            SetStrPropByName(query, QStringLiteral("ConnectionString"), connectionString);
        else if (!CopyObjectPropByName(templ, query, QStringLiteral("Connection")))
            CopyObjectPropByName(templ, query, QStringLiteral("Database"));
    } catch (...) {
        // A query that failed while taking the template's connection is freed before the error
        // goes on, so the caller never gets it half set up.
        query->Free();
        throw;
    }
    return query;
}

void FinalizeNuvDBFun() {
    TDataSet* query = sharedQuery;
    // Cleared before freeing, so no lookup can reach the query while it is being destroyed.
    sharedQuery = nullptr;
    if (query) query->Free();
}

} // namespace nuv
