/*
 * Runs one SQL statement through Qt's QSqlQuery and hands out its result rows forward, a batch at
 * a time. The constructor executes the statement at once, prepared and bound when values are
 * given, and raises on failure or when the statement yields no result set. Read then copies rows,
 * one QVariant per column, until the count is met or the result ends, and finishes the query at
 * the end. RunQtQuery is the only way to make one.
 */
#include "platform/engine/QueryRows.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Database.h"
#include "platform/engine/EngineConsts.h"
#include "platform/engine/EngineError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace nuv {

namespace {

class TQtQueryRows : public TQueryRows {
public:
    TQtQueryRows(TDatabase* db, const QString& sql, const QVariantList& values)
        : db_(db->Connection()), query_(db_) {
        // Forward-only mode is set only on SQLite, so the driver need not keep rows already
        // stepped past; other drivers keep Qt's default.
        query_.setForwardOnly(db->Driver() == TDriverKind::SQLite);
        bool ok;
        if (values.isEmpty()) {
            ok = query_.exec(sql);
        } else {
            // A failed prepare leaves ok false, which skips the binding loop and the exec.
            ok = query_.prepare(sql);
            for (qsizetype i = 0; ok && i < values.size(); ++i)
                query_.bindValue(int(i), values[i]);
            ok = ok && query_.exec();
        }
        if (!ok) throw EngineError(db->Connection(), query_.lastError());
        // The statement has already run here, so a change it made without returning rows has taken
        // effect before this error.
        if (!query_.isSelect()) throw EDatabaseError(SNoSQL);
        record_ = query_.record();
    }

    QSqlRecord Record() const override { return record_; }

    bool Read(int count, std::vector<QVariantList>& rows) override {
        // After the end was reached, later calls append nothing and keep returning true.
        if (done_) return true;
        const int columns = record_.count();
        // With count 100 and 30 rows left, 30 rows are appended and the call returns true.
        for (int read = 0; count < 0 || read < count; ++read) {
            if (!query_.next()) {
                // next() returns false both at the end and on error; lastError tells the two
                // apart.
                if (query_.lastError().isValid()) throw EngineError(db_, query_.lastError());
                done_ = true;
                // A finished statement lets go of the engine's resources (and
                // SQLite's read lock).
                query_.finish();
                break;
            }
            QVariantList values;
            values.reserve(columns);
            for (int i = 0; i < columns; ++i)
                values << query_.value(i);
            rows.push_back(std::move(values));
        }
        return done_;
    }

private:
    QSqlDatabase db_;
    QSqlQuery query_;
    QSqlRecord record_;
    bool done_ = false;
};

} // namespace

std::unique_ptr<TQueryRows> RunQtQuery(TDatabase* db, const QString& sql,
                                       const QVariantList& values) {
    return std::make_unique<TQtQueryRows>(db, sql, values);
}

} // namespace nuv
