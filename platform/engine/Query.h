#pragma once

#include "platform/core/Strings.h"
#include "platform/engine/DBDataSet.h"
#include "platform/engine/Params.h"

#include <memory>

namespace nuv {

class TDataSource;
class TQueryDataLink;
enum class TDriverKind;

// An SQL statement of the database. Table names may be written like files
// of the desktop format ("select * from People.db"). ":name" placeholders
// become parameters (Params), bound as values when the statement runs.
//
// With a DataSource, every parameter that has no value of its own takes the
// value of the master dataset's field of the same name, and the query runs
// again whenever the master moves to another record, one of those fields
// changes, or the master opens.
//
// The result is read-only and is read from the engine as records are
// needed (see TQueryCursor).
class TQuery : public TDBDataSet {
    Q_OBJECT
    Q_MOC_INCLUDE("platform/db/DataSource.h")
    Q_PROPERTY(nuv::TStrings* SQL READ SQL WRITE SetSQL)
    Q_PROPERTY(nuv::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ParamCheck READ ParamCheck WRITE SetParamCheck)

public:
    Q_INVOKABLE explicit TQuery(TComponentCore* owner = nullptr);
    ~TQuery() override;

    // The statement's lines. Changing them closes the query and parses the
    // parameters again (values of parameters whose names remain are kept).
    TStrings* SQL() const { return sql_; }
    // Copies the lines.
    void SetSQL(TStrings* lines);

    TDataSource* DataSource() const;
    // Raises "Circular datalinks are not allowed" when source is fed by
    // this query.
    void SetDataSource(TDataSource* source);
    TDataSource* GetDataSource() const override { return DataSource(); }

    // Whether ":name" placeholders are parsed (default true). Without,
    // the text runs as written and the parameters, if any, are bound in
    // list order.
    bool ParamCheck() const { return paramCheck_; }
    void SetParamCheck(bool check);

    TParams* Params() { return &params_; }
    int ParamCount() const { return params_.Count(); }
    // Raises "Parameter '%s' not found".
    TParam* ParamByName(const QString& name) const { return params_.ParamByName(name); }

    // Runs a statement that returns no rows (or ignores them). Raises on an
    // open query.
    void ExecSQL();
    // Rows the last ExecSQL changed; -1 before the first.
    int RowsAffected() const { return rowsAffected_; }

    // The text sent to the engine: "?" for the placeholders, file-like table
    // names rewritten.
    const QString& Text() const { return text_; }
    // Rows read from the engine so far by the open query (0 while closed).
    qint64 FetchedRecords() const;

    bool CanModify() const override { return false; }

protected:
    std::unique_ptr<TDataCursor> CreateCursor() override;

private:
    friend class TQueryDataLink;

    void SQLChanged();
    void CheckText() const;
    QVariantList BoundValues(TDriverKind driver) const;
    // Runs the query again for new master values.
    void MasterChanged();

    TStringList* sql_;
    TParams params_;
    QStringList placeholderNames_; // parameter of each "?", in order
    QString text_;
    bool paramCheck_ = true;
    int rowsAffected_ = -1;
    bool rerunning_ = false;
    std::unique_ptr<TQueryDataLink> dataLink_;
};

} // namespace nuv
