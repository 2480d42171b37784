/*
 * Runs SQL text for a dataset and for ExecSQL. Changing the lines closes the query, and SQLChanged
 * then turns them into the engine text and the ordered list of placeholder names. Opening builds a
 * TQueryCursor whose values come, placeholder by placeholder, either from the parameter itself or
 * from the master's field of that name. TQueryDataLink watches the master and calls MasterChanged,
 * which closes and reopens the query so it runs with fresh values. ExecSQL runs the text on a
 * database borrowed from the session and records how many rows changed.
 */
#include "platform/engine/Query.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Variants.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/engine/Database.h"
#include "platform/engine/EngineConsts.h"
#include "platform/engine/EngineError.h"
#include "platform/engine/QueryCursor.h"
#include "platform/engine/Session.h"
#include "platform/engine/SqlNames.h"
#include "platform/engine/SqlValues.h"
#include "platform/engine/SqliteHandle.h"

#include <QSqlError>
#include <QSqlQuery>

namespace nuv {

// The query's link to the master that supplies parameter values.
class TQueryDataLink : public TDataLink {
public:
    // Holds the query without owning it; the query owns this link and clears its data source in
    // its destructor.
    explicit TQueryDataLink(TQuery* query) : query_(query) {}

protected:
    void ActiveChanged() override {
        if (Active()) query_->MasterChanged();
    }
    void RecordChanged(TField* field) override {
        // A null field stands for a change of the whole record, such as a move, and always reaches
        // MasterChanged; a single field change does so only when it feeds a parameter without its
        // own value.
        if (!field || SuppliesParam(field)) query_->MasterChanged();
    }
    void CheckBrowseMode() override {
        if (query_->Active()) query_->CheckBrowseMode();
    }

private:
    bool SuppliesParam(const TField* field) const {
        const TParam* p = query_->params_.FindParam(field->FieldName());
        return p && !p->Bound();
    }

    TQuery* query_;
};

namespace {

// The value to bind for a parameter value of a type (ftUnknown: as it is,
// except that dates, times and Booleans travel as their field types do).
QVariant bindValue(TFieldType type, const QVariant& value, TDriverKind driver) {
    // Example: an untyped parameter holding a QDate is converted as an ftDate field value would
    // be, while an untyped integer is bound unchanged.
    if (type == ftUnknown) {
        switch (value.typeId()) {
        case QMetaType::QDate:
            type = ftDate;
            break;
        case QMetaType::QTime:
            type = ftTime;
            break;
        case QMetaType::QDateTime:
            type = ftDateTime;
            break;
        case QMetaType::Bool:
            type = ftBoolean;
            break;
        default:
            // An untyped Null is bound as a null string variant rather than an invalid one.
            if (VarIsNull(value)) return QVariant(QMetaType(QMetaType::QString));
            return value;
        }
    }
    return VariantToSql(type, value, driver);
}

} // namespace

TQuery::TQuery(TComponentCore* owner)
    : TDBDataSet(owner), sql_(new TStringList(this)),
      dataLink_(std::make_unique<TQueryDataLink>(this)) {
    // Closing before the lines change keeps an open cursor from outliving the text it was built
    // from.
    sql_->SetOnChanging([this](QObject*) {
        if (Active()) Close();
    });
    sql_->SetOnChange([this](QObject*) { SQLChanged(); });
}

TQuery::~TQuery() {
    NotifyDestroying();
    dataLink_->SetDataSource(nullptr);
}

void TQuery::SetSQL(TStrings* lines) {
    sql_->Assign(lines);
}

void TQuery::SQLChanged() {
    const QString sql = sql_->Text();
    if (paramCheck_) {
        TParsedSQL parsed = ParseSQLParams(sql);
        params_.SetNames(parsed.Names);
        placeholderNames_ = parsed.Names;
        text_ = RewriteTableNames(parsed.Text);
    } else {
        // Without parsing, the parameters keep their names and values and BoundValues binds them
        // by position.
        placeholderNames_.clear();
        text_ = RewriteTableNames(sql);
    }
}

void TQuery::SetParamCheck(bool check) {
    if (check == paramCheck_) return;
    paramCheck_ = check;
    SQLChanged();
}

TDataSource* TQuery::DataSource() const {
    return dataLink_->DataSource();
}

void TQuery::SetDataSource(TDataSource* source) {
    // Refused when the source's dataset takes its values from this query,
    // directly or through other masters.
    const TDataSet* upstream = source ? source->DataSet() : nullptr;
    // Walks up the chain of masters; the depth limit ends the walk on a loop of other datasets
    // that does not include this query.
    for (int depth = 0; upstream && depth < 1000; ++depth) {
        if (upstream == this) throw EDatabaseError(SCircularDataLink);
        const TDataSource* next = upstream->GetDataSource();
        upstream = next ? next->DataSet() : nullptr;
    }
    dataLink_->SetDataSource(source);
}

void TQuery::CheckText() const {
    if (text_.trimmed().isEmpty()) Error(SNoSQL);
}

// With ParamCheck on, there is one value for each entry of placeholderNames_, in the order of the
// "?" marks.
QVariantList TQuery::BoundValues(TDriverKind driver) const {
    QVariantList values;
    if (!paramCheck_) {
        for (int i = 0; i < params_.Count(); ++i)
            values << bindValue(params_[i]->DataType(), params_[i]->Value(), driver);
        return values;
    }
    TDataSet* master = DataSource() ? DataSource()->DataSet() : nullptr;
    // An inactive master supplies nothing, so its placeholders bind as untyped Nulls.
    if (master && !master->Active()) master = nullptr;
    for (const QString& name : placeholderNames_) {
        const TParam* p = params_.FindParam(name);
        TFieldType type = p ? p->DataType() : ftUnknown;
        QVariant value;
        if (p && p->Bound()) {
            value = p->Value();
        } else if (TField* field = master ? master->FindField(name) : nullptr) {
            value = field->AsVariant();
            // The parameter's declared type wins; the field's type is used only when the parameter
            // has none.
            if (type == ftUnknown) type = field->DataType();
        }
        values << bindValue(type, value, driver);
    }
    return values;
}

std::unique_ptr<TDataCursor> TQuery::CreateCursor() {
    CheckText();
    TDatabase* db = OpenDatabase();
    // Values are taken once, here: a master change reaches the open cursor only through
    // MasterChanged reopening the query.
    return std::make_unique<TQueryCursor>(db, text_, BoundValues(db->Driver()));
}

qint64 TQuery::FetchedRecords() const {
    auto* cursor = dynamic_cast<TQueryCursor*>(Cursor());
    return cursor ? cursor->FetchedRows() : 0;
}

void TQuery::ExecSQL() {
    CheckInactive();
    CheckText();
    TDatabase* db = Session()->OpenDatabase(DatabaseName());
    struct Release {
        TDatabase* db;
        // Returns the database to the session on every exit from ExecSQL, including the throws
        // below.
        ~Release() { Session()->CloseDatabase(db); }
    } release{db};
    const QVariantList values = BoundValues(db->Driver());
    const bool sqlite = db->Driver() == TDriverKind::SQLite;
    // SQLite's running change counter is read here and compared after execution, so a statement
    // that changed no rows reports 0.
    const qint64 changesBefore = sqlite ? SqliteTotalChanges(db->Connection()) : 0;
    QSqlQuery q(db->Connection());
    q.setForwardOnly(true);
    bool ok;
    if (values.isEmpty()) {
        // Not prepared: PostgreSQL prepares only queries and data changes, not DDL.
        ok = q.exec(text_);
    } else {
        ok = q.prepare(text_);
        for (qsizetype i = 0; ok && i < values.size(); ++i)
            q.bindValue(int(i), values[i]);
        ok = ok && q.exec();
    }
    // PostgreSQL cannot tell later whether the statement changed a table.
    if (!sqlite) db->SchemaChanged();
    if (!ok) throw EngineError(db->Connection(), q.lastError());
    if (q.isSelect() || (sqlite && SqliteTotalChanges(db->Connection()) == changesBefore))
        rowsAffected_ = 0;
    else
        rowsAffected_ = q.numRowsAffected();
}

void TQuery::MasterChanged() {
    // A closed query has nothing to rerun.
    if (rerunning_ || !Active()) return;
    TDataSet* master = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!master || !master->Active() || master->State() == dsSetKey) return;
    // Closing and opening again would reach the master's links; no recursion.
    rerunning_ = true;
    DisableControls();
    // On failure the flag and the control updates are restored before the exception goes on, so a
    // later master change can still rerun the query.
    try {
        Close();
        Open();
    } catch (...) {
        rerunning_ = false;
        EnableControls();
        throw;
    }
    rerunning_ = false;
    EnableControls();
}

} // namespace nuv
