#pragma once

#include "platform/db/DataLink.h"
#include "platform/db/FieldDefs.h"
#include "platform/engine/DBDataSet.h"
#include "platform/engine/SchemaCache.h"

#include <memory>

namespace nuv {

class TDataSource;

// A table of the database. TableName may be written like a file of the
// desktop format ("People.db"); the extension is dropped and the name is
// matched without regard to case.
class TTable : public TDBDataSet {
    Q_OBJECT
    Q_MOC_INCLUDE("platform/db/DataSource.h")
    Q_PROPERTY(QString TableName READ TableName WRITE SetTableName)
    Q_PROPERTY(QString IndexFieldNames READ IndexFieldNames WRITE SetIndexFieldNames)
    Q_PROPERTY(QString IndexName READ IndexName WRITE SetIndexName)
    Q_PROPERTY(nuv::TDataSource* MasterSource READ MasterSource WRITE SetMasterSource)
    Q_PROPERTY(QString MasterFields READ MasterFields WRITE SetMasterFields)

public:
    Q_INVOKABLE explicit TTable(TComponentCore* owner = nullptr);
    ~TTable() override;

    const QString& TableName() const { return tableName_; }
    void SetTableName(const QString& name);
    // The table's name in the database ("People" for "People.db").
    QString PhysicalTableName() const;

    // ";"-list of fields to sort by; setting it clears IndexName.
    const QString& IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const QString& names);
    // An index of IndexDefs to sort by; setting it clears IndexFieldNames.
    const QString& IndexName() const { return indexName_; }
    void SetIndexName(const QString& name);
    // The table's indexes; IndexDefs()->Update() reads them from the
    // database without opening the table.
    TIndexDefs* IndexDefs() { return &indexDefs_; }

    TDataSource* MasterSource() const;
    void SetMasterSource(TDataSource* source);
    const QString& MasterFields() const { return masterFields_; }
    void SetMasterFields(const QString& names);
    TDataSource* GetDataSource() const override { return MasterSource(); }

    bool Exists();
    // Creates the table from FieldDefs and IndexDefs; raises when it exists.
    void CreateTable();
    // Deletes every record.
    void EmptyTable();
    void DeleteTable();

protected:
    std::unique_ptr<TDataCursor> CreateCursor() override;
    void InternalOpen() override;
    void InternalClose() override;

private:
    void ReadIndexDefs(TIndexDefs& defs);
    // The table's name as the database keeps it (PostgreSQL folds case).
    QString StoredName(TDatabase* db) const;
    void ApplyOrder();
    void ChangeOrder(const QString& fieldNames, const QString& indexName);
    QList<int> ColumnsOf(const QString& names) const;
    void MasterChanged();
    // Runs work on the database, opening it for the time when the table is closed.
    template <typename Work> auto WithDatabase(Work work);

    QString tableName_;
    std::shared_ptr<const TTableSchema> schema_; // while open
    QString indexFieldNames_;
    QString indexName_;
    TIndexDefs indexDefs_;
    QString masterFields_;
    TMasterDataLink masterLink_;
};

} // namespace nuv
