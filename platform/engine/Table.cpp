/*
 * Presents one database table as a dataset, with ordering by fields or index, master-detail
 * ranges, and creating, emptying and dropping the table. Opening builds a TTableCursor over the
 * schema the database keeps for the table. The order and any master range are then applied to that
 * cursor and reapplied when the index or master values change. Operations that need a database
 * while the dataset has none use WithDatabase, which opens one from the session for that call
 * only.
 */
#include "platform/engine/Table.h"

#include "platform/core/Exceptions.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/engine/Database.h"
#include "platform/engine/EngineConsts.h"
#include "platform/engine/Session.h"
#include "platform/engine/SqlDialect.h"
#include "platform/engine/SqlNames.h"
#include "platform/engine/TableCursor.h"

namespace nuv {

TTable::TTable(TComponentCore* owner) : TDBDataSet(owner), masterLink_(this) {
    indexDefs_.Updater = [this](TIndexDefs& defs) { ReadIndexDefs(defs); };
    masterLink_.OnMasterChange = [this] { MasterChanged(); };
}

TTable::~TTable() {
    NotifyDestroying();
    masterLink_.SetDataSource(nullptr);
}

void TTable::SetTableName(const QString& name) {
    if (name == tableName_) return;
    CheckInactive();
    tableName_ = name;
    // The old name's index definitions are cleared and marked not updated, so the next open copies
    // them from the new table's schema.
    indexDefs_.Clear();
    indexDefs_.Updated = false;
}

QString TTable::PhysicalTableName() const {
    return TableNameOf(tableName_.trimmed());
}

template <typename Work> auto TTable::WithDatabase(Work work) {
    // An attached database is used as it is. Otherwise one is opened from the session, and Release
    // closes it when work returns or throws.
    if (Database()) return work(Database());
    TDatabase* db = Session()->OpenDatabase(DatabaseName());
    struct Release {
        TDatabase* db;
        ~Release() { Session()->CloseDatabase(db); }
    } release{db};
    return work(db);
}

QString TTable::StoredName(TDatabase* db) const {
    QString stored = db->Dialect().StoredTableName(db->Connection(), PhysicalTableName());
    // An empty stored name from the dialect falls back to the physical name.
    return stored.isEmpty() ? PhysicalTableName() : stored;
}

std::unique_ptr<TDataCursor> TTable::CreateCursor() {
    if (PhysicalTableName().isEmpty()) Error(SNoTableName);
    TDatabase* db = OpenDatabase();
    // schema_ lasts while the dataset is open: InternalOpen reads its indexes and InternalClose
    // drops it.
    schema_ = db->TableSchema(PhysicalTableName());
    return std::make_unique<TTableCursor>(db, schema_, ReadOnly());
}

void TTable::InternalClose() {
    TDBDataSet::InternalClose();
    schema_.reset();
}

void TTable::InternalOpen() {
    TDBDataSet::InternalOpen();
    // Only definitions not updated explicitly are taken from the schema, so a ReadIndexDefs result
    // survives opening.
    if (!indexDefs_.Updated) indexDefs_.Assign(const_cast<TIndexDefs*>(&schema_->Indexes));
    ApplyOrder();
    if (masterLink_.Active() && !masterLink_.Fields().isEmpty()) {
        QList<TField*> detail = GetFieldList(masterFields_);
        QList<int> columns = ColumnsOf(indexFieldNames_);
        QVariantList values;
        QList<int> rangeColumns;
        for (qsizetype i = 0; i < masterLink_.Fields().size(); ++i) {
            values << masterLink_.Fields()[i]->AsVariant();
            // Each master field pairs with the i-th index field when one is set, and otherwise
            // with the i-th master field. FieldNo counts from 1, while columns count from 0.
            rangeColumns << (i < columns.size() ? columns[i] : detail.value(i)->FieldNo() - 1);
        }
        Cursor()->SetRange(rangeColumns, values);
    }
}

void TTable::ReadIndexDefs(TIndexDefs& defs) {
    WithDatabase([&](TDatabase* db) {
        // An explicit update also tells the database that what it keeps of
        // the table may be old (PostgreSQL cannot tell it otherwise).
        const QString stored = StoredName(db);
        db->ForgetTableSchema(stored);
        db->Dialect().ReadIndexes(db->Connection(), stored, defs);
        return 0;
    });
    defs.Updated = true;
}

QList<int> TTable::ColumnsOf(const QString& names) const {
    QList<int> columns;
    for (const QString& name : SplitFieldNames(names)) {
        TField* f = FieldByName(name);
        // A field with no column (FieldNo 0 or less) cannot order or bound a range, so it raises.
        if (f->FieldNo() <= 0) Error(FormatArgs(SFieldNotFound, name));
        columns << f->FieldNo() - 1;
    }
    return columns;
}

void TTable::ApplyOrder() {
    QString fields = indexFieldNames_;
    bool caseInsensitive = false, descending = false;
    // Field names take precedence. The index name is used only when no field names are set, and it
    // then also supplies the case and direction options.
    if (fields.isEmpty() && !indexName_.isEmpty()) {
        const TIndexDef* def = indexDefs_.Find(indexName_);
        if (!def) Error(QString("Index '%1' not found").arg(indexName_));
        fields = def->Fields;
        caseInsensitive = def->Options.testFlag(ixCaseInsensitive);
        descending = def->Options.testFlag(ixDescending);
    }
    Cursor()->SetOrder(ColumnsOf(fields), caseInsensitive, descending);
}

void TTable::SetIndexFieldNames(const QString& names) {
    // Setting field names clears the index name, and the reverse holds too, so only one of them
    // selects the order.
    if (names == indexFieldNames_ && indexName_.isEmpty()) return;
    ChangeOrder(names, QString());
}

void TTable::SetIndexName(const QString& name) {
    if (name == indexName_ && indexFieldNames_.isEmpty()) return;
    ChangeOrder(QString(), name);
}

// Sorts by other fields or another index, staying on the current record; a
// wrong name raises and keeps the old order.
void TTable::ChangeOrder(const QString& fieldNames, const QString& indexName) {
    QString oldNames = indexFieldNames_, oldIndex = indexName_;
    indexFieldNames_ = fieldNames;
    indexName_ = indexName;
    // While the table is closed only the names change; InternalOpen applies them.
    if (!Active()) return;
    CheckBrowseMode();
    TBookmark current = GetBookmark();
    try {
        ApplyOrder();
    } catch (...) {
        indexFieldNames_ = oldNames;
        indexName_ = oldIndex;
        // The old names are restored and applied again, so the cursor is ordered by them before
        // the error propagates.
        ApplyOrder();
        throw;
    }
    if (BookmarkValid(current))
        GotoBookmark(current);
    else
        First();
}

TDataSource* TTable::MasterSource() const {
    return masterLink_.DataSource();
}

void TTable::SetMasterSource(TDataSource* source) {
    // Both checks reject a source that would make this table its own master.
    if (source && IsLinkedTo(source)) throw EDatabaseError(SCircularDataLink);
    if (source && source->DataSet() == this) throw EDatabaseError(SCircularDataLink);
    masterLink_.SetDataSource(source);
}

void TTable::SetMasterFields(const QString& names) {
    masterFields_ = names;
    masterLink_.SetFieldNames(names);
}

void TTable::MasterChanged() {
    if (!Active() || masterLink_.Fields().isEmpty()) return;
    QList<TField*> detail;
    QList<TField*> ordered = GetFieldList(indexFieldNames_);
    QList<TField*> named = GetFieldList(masterFields_);
    QVariantList values;
    for (qsizetype i = 0; i < masterLink_.Fields().size(); ++i) {
        // This uses the same pairing as InternalOpen: the i-th index field if there is one,
        // otherwise the i-th master field.
        detail << (i < ordered.size() ? ordered[i] : named.value(i));
        values << masterLink_.Fields()[i]->AsVariant();
    }
    ApplyRange(detail, values);
}

bool TTable::Exists() {
    return WithDatabase([&](TDatabase* db) {
        return db->Dialect().TableExists(db->Connection(), PhysicalTableName());
    });
}

void TTable::CreateTable() {
    CheckInactive();
    if (PhysicalTableName().isEmpty()) Error(SNoTableName);
    WithDatabase([&](TDatabase* db) {
        if (db->Dialect().TableExists(db->Connection(), PhysicalTableName()))
            Error(QString("Table '%1' already exists").arg(PhysicalTableName()));
        QStringList statements =
            db->Dialect().CreateTableStatements(PhysicalTableName(), *FieldDefs(), indexDefs_);
        // The table opens its own transaction only when none is running, so a caller's transaction
        // is neither committed nor rolled back here.
        bool own = !db->InTransaction();
        if (own) db->StartTransaction();
        try {
            db->SchemaChanged();
            for (const QString& sql : statements)
                db->Execute(sql);
            if (own) db->Commit();
        } catch (...) {
            // Unless the engine ended it already (a failed commit).
            if (own && db->InTransaction()) db->Rollback();
            throw;
        }
        return 0;
    });
    // Marking the definitions not updated makes the next open copy them from the database's
    // schema.
    indexDefs_.Updated = false;
}

void TTable::EmptyTable() {
    if (Active()) CheckBrowseMode();
    WithDatabase([&](TDatabase* db) {
        db->SchemaChanged();
        return db->Execute("DELETE FROM " + db->Dialect().QuoteIdentifier(StoredName(db)));
    });
    if (Active()) Refresh();
}

void TTable::DeleteTable() {
    CheckInactive();
    WithDatabase([&](TDatabase* db) {
        db->SchemaChanged();
        return db->Execute("DROP TABLE " + db->Dialect().QuoteIdentifier(StoredName(db)));
    });
    indexDefs_.Clear();
    indexDefs_.Updated = false;
}

} // namespace nuv
