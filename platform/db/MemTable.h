#pragma once

#include "platform/db/DataSet.h"

#include <memory>

namespace nuv {

class TMemStore;

// A dataset whose records are held in memory: define the columns with
// FieldDefs() (or persistent fields) in code, open it, and insert records.
// The records stay while the table is closed and reopened; EmptyDataSet or
// changed definitions discard them.
class TMemTable : public TDataSet {
    Q_OBJECT
    Q_PROPERTY(QString IndexFieldNames READ IndexFieldNames WRITE SetIndexFieldNames)
    Q_PROPERTY(bool IndexCaseInsensitive READ IndexCaseInsensitive WRITE SetIndexCaseInsensitive)

public:
    Q_INVOKABLE explicit TMemTable(TComponentCore* owner = nullptr);
    ~TMemTable() override;

    // Opens the table with its definitions (alias of Open, for readability).
    void CreateDataSet() { Open(); }
    // Deletes every record.
    void EmptyDataSet();
    // Appends a record with these values in column order (Null for the rest)
    // and posts it; the dataset must be in browse state.
    void AppendRecord(const QVariantList& values);

    // ";"-list of fields the records are sorted by; empty: insertion order.
    const QString& IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const QString& names);
    bool IndexCaseInsensitive() const { return indexCaseInsensitive_; }
    void SetIndexCaseInsensitive(bool on);

protected:
    std::unique_ptr<TDataCursor> CreateCursor() override;
    const std::shared_ptr<TMemStore>& Store() const { return store_; }
    void InternalOpen() override;

private:
    void ApplyIndex();

    std::shared_ptr<TMemStore> store_;
    QString indexFieldNames_;
    bool indexCaseInsensitive_ = false;
};

} // namespace nuv
