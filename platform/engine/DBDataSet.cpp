/*
 * Connects an engine dataset to a database it looks up by name through the session, and gives the
 * database back to the session when the dataset closes or is destroyed, detaching itself first.
 */
#include "platform/engine/DBDataSet.h"

#include "platform/engine/Database.h"
#include "platform/engine/Session.h"

namespace nuv {

TDBDataSet::TDBDataSet(TComponentCore* owner) : TDataSet(owner) {}

TDBDataSet::~TDBDataSet() {
    // The cursor goes before the database it reads.
    CloseForDestruction();
    NotifyDestroying();
    if (database_) {
        database_->DetachDataSet(this);
        Session()->CloseDatabase(database_);
        database_ = nullptr;
    }
}

void TDBDataSet::SetDatabaseName(const QString& name) {
    if (name == databaseName_) return;
    // The name changes only while the dataset is closed.
    CheckInactive();
    databaseName_ = name;
}

TDatabase* TDBDataSet::OpenDatabase() {
    if (!database_) {
        // Opened once; later calls while database_ is set return the same database.
        database_ = Session()->OpenDatabase(databaseName_);
        database_->AttachDataSet(this);
    }
    return database_;
}

void TDBDataSet::InternalClose() {
    TDataSet::InternalClose();
    if (database_) {
        TDatabase* db = database_;
        // Cleared before detaching, so Database() already reads nullptr while the session closes
        // the database.
        database_ = nullptr;
        db->DetachDataSet(this);
        Session()->CloseDatabase(db);
    }
}

} // namespace nuv
