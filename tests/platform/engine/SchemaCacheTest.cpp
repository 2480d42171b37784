#include "platform/core/Exceptions.h"
#include "platform/db/Field.h"
#include "platform/engine/Database.h"
#include "platform/engine/Query.h"
#include "platform/engine/Session.h"
#include "platform/engine/Table.h"
#include "tests/platform/engine/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace nuv;
using namespace nuv::test;

namespace {

// A table "items" (id, name) and the alias's database held open, so that
// what it keeps of the catalogue lives from one table open to the next.
class SchemaCacheTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Exec("CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(20))");
        Exec("INSERT INTO items (id, name) VALUES (1, 'one')");
        database_ = std::make_unique<TDatabase>();
        database_->SetAliasName(AliasName);
        database_->SetDatabaseName(kDatabase);
        database_->Open();
        db_ = database_.get();
    }
    void TearDown() override {
        database_.reset();
        EngineFixture::TearDown();
    }

    // Opens the table, returns its field names and closes it again.
    QStringList OpenedFields() {
        TTable t;
        t.SetDatabaseName(kDatabase);
        t.SetTableName("Items.db");
        t.Open();
        QStringList names;
        for (TField* f : t.Fields()->List())
            names << f->FieldName();
        return names;
    }
    qint64 Reads() const { return db_->SchemaCache().Reads(); }

    void ExecSQL(const QString& sql) {
        TQuery q;
        q.SetDatabaseName(kDatabase);
        q.SQL()->SetText(sql);
        q.ExecSQL();
    }

    static constexpr const char* kDatabase = "CacheDb";
    std::unique_ptr<TDatabase> database_;
    TDatabase* db_ = nullptr;
};

} // namespace

TEST_P(SchemaCacheTest, ReopeningReadsTheCatalogueOnceUntilTheSchemaChanges) {
    const QStringList two{"id", "name"};
    EXPECT_EQ(OpenedFields(), two);
    const qint64 afterFirst = Reads();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(OpenedFields(), two);
    EXPECT_EQ(Reads(), afterFirst) << "reopening reads nothing of the catalogue";

    // Every way the engine changes a table is seen at the next open.
    struct Case {
        const char* what;
        std::function<void()> change;
        QStringList fields;
    };
    const Case cases[] = {
        {"ExecSQL",
         [&] { ExecSQL("ALTER TABLE items ADD COLUMN extra INTEGER"); },
         {"id", "name", "extra"}},
        {"DeleteTable and CreateTable",
         [&] {
             TTable t;
             t.SetDatabaseName(kDatabase);
             t.SetTableName("items");
             t.DeleteTable();
             t.FieldDefs()->Add("code", ftInteger);
             t.FieldDefs()->Add("label", ftString, 10);
             t.IndexDefs()->Add("", "code", ixPrimary | ixUnique);
             t.CreateTable();
         },
         {"code", "label"}},
        {"a rolled back table",
         [&] {
             db_->StartTransaction();
             db_->Execute("DROP TABLE items");
             db_->Execute("CREATE TABLE items (other INTEGER PRIMARY KEY)");
             EXPECT_EQ(OpenedFields(), QStringList{"other"});
             db_->Rollback();
         },
         {"code", "label"}},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(OpenedFields(), c.fields) << c.what;
    }
}

TEST_P(SchemaCacheTest, IndexDefsUpdateAndOtherConnectionsAreSeen) {
    EXPECT_EQ(OpenedFields(), QStringList({"id", "name"}));
    Exec("CREATE INDEX items_name ON items (name)");
    TTable t;
    t.SetDatabaseName(kDatabase);
    t.SetTableName("items");
    t.IndexDefs()->Update();
    EXPECT_NE(t.IndexDefs()->Find("items_name"), nullptr) << "an explicit update reads afresh";

    Exec("ALTER TABLE items ADD COLUMN extra INTEGER");
    if (Driver() == TDriverKind::SQLite) {
        // The schema version tells of another connection's change.
        EXPECT_EQ(OpenedFields(), QStringList({"id", "name", "extra"}));
    } else {
        // PostgreSQL has no such counter: a reconnect reads afresh.
        db_->Close();
        db_->Open();
        EXPECT_EQ(OpenedFields(), QStringList({"id", "name", "extra"}));
    }
    // A table dropped elsewhere fails to open, whatever is kept of it.
    Exec("DROP TABLE items");
    EXPECT_THROW(OpenedFields(), EDatabaseError);
}

NUV_INSTANTIATE_ENGINE_SUITE(SchemaCacheTest);
