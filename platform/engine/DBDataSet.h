#pragma once

#include "platform/db/DataSet.h"

namespace nuv {

class TDatabase;

// A dataset of the database engine: it finds its database by name (an alias
// or a TDatabase's DatabaseName) through the session when it opens.
class TDBDataSet : public TDataSet {
    Q_OBJECT
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE SetDatabaseName)

public:
    explicit TDBDataSet(TComponentCore* owner = nullptr);
    ~TDBDataSet() override;

    const QString& DatabaseName() const { return databaseName_; }
    // Raises when the dataset is open.
    void SetDatabaseName(const QString& name);
    // The open database; nullptr while the dataset is closed.
    TDatabase* Database() const { return database_; }

protected:
    // Opens the database (raising when the alias is unknown or the database
    // cannot be opened) and attaches this dataset to it.
    TDatabase* OpenDatabase();
    void InternalClose() override;

private:
    QString databaseName_;
    TDatabase* database_ = nullptr;
};

} // namespace nuv
