/*
 * Builds the lookup test data on either backend, chosen by the test parameter. For Backend::SQLite
 * it creates and fills two tables through SQL and reaches them as TNuvTable objects. For
 * Backend::Memory it builds two HookedMemTable objects with the same columns and rows. Either way
 * both tables are then named, given persistent fields from their definitions, and People gets the
 * lookup field langName, which is created but not opened. TearDown destroys People before
 * Languages, so the lookup dataset outlives the field that points at it.
 */
#pragma once

#include "library/core/NuvDB.h"
#include "library/data/NuvTable.h"
#include "library/lookup/NuvLookField.h"
#include "platform/db/MemTable.h"
#include "tests/library/support/Fields.h"
#include "tests/library/support/LibraryDatabase.h"

#include <memory>

namespace nuv::test {

// An in-memory table that prepares its fields after opening as the
// library's datasets do.
class HookedMemTable : public TMemTable {
public:
    using TMemTable::TMemTable;

protected:
    // Runs the base open first, then DataSetOpenHook with this table if a hook is assigned; with
    // no hook it behaves as a plain TMemTable.
    void InternalOpen() override {
        TMemTable::InternalOpen();
        if (DataSetOpenHook) DataSetOpenHook(this);
    }
};

// The test parameter; BackendName turns it into the test-name suffix.
enum class Backend { Memory, SQLite };

// Languages and people, in memory or in a real SQLite file:
//   LkLang (Id, Name 20, Font 20, Born date, Rate float):
//     1 German Arial 2001-02-03 1.5, 2 English Times 1999-12-31 2.25,
//     3 French (nulls)
//   LkPeople (Id, Name 20, Lang): 1 Carl 1, 2 Anna 2, 3 Eve 7 (no such
//     language), 4 Bob Null
// with a lookup field "LangName" of People (result "id;Name", key "Lang")
// made but not opened.
class LookupFixture : public LibraryDatabase, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        // The base SetUp has to run first, because Exec and Table below work on the database it
        // provides.
        LibraryDatabase::SetUp();
        if (GetParam() == Backend::SQLite) {
            Exec({"CREATE TABLE LkLang (Id SMALLINT PRIMARY KEY, Name VARCHAR(20), "
                  "Font VARCHAR(20), Born DATE, Rate FLOAT)",
                  "INSERT INTO LkLang VALUES (1, 'German', 'Arial', '2001-02-03', 1.5), "
                  "(2, 'English', 'Times', '1999-12-31', 2.25), (3, 'French', NULL, NULL, NULL)",
                  "CREATE TABLE LkPeople (Id INTEGER PRIMARY KEY, Name VARCHAR(20), Lang "
                  "SMALLINT)",
                  "INSERT INTO LkPeople VALUES (1, 'Carl', 1), (2, 'Anna', 2), (3, 'Eve', 7), "
                  "(4, 'Bob', NULL)"});
            langs = Table("LkLang");
            people = Table("LkPeople");
        } else {
            // Field definitions have to be added before Open, and each table is closed again after
            // filling, so every test opens the tables itself.
            auto* l = new HookedMemTable;
            l->FieldDefs()->Add("Id", ftSmallint);
            l->FieldDefs()->Add("Name", ftString, 20);
            l->FieldDefs()->Add("Font", ftString, 20);
            l->FieldDefs()->Add("Born", ftDate);
            l->FieldDefs()->Add("Rate", ftFloat);
            auto* p = new HookedMemTable;
            p->FieldDefs()->Add("Id", ftInteger);
            p->FieldDefs()->Add("Name", ftString, 20);
            p->FieldDefs()->Add("Lang", ftSmallint);
            l->Open();
            l->AppendRecord({1, "German", "Arial", QDate(2001, 2, 3), 1.5});
            l->AppendRecord({2, "English", "Times", QDate(1999, 12, 31), 2.25});
            // Null QVariants store French's Font, Born and Rate as nulls, matching the NULLs in
            // the SQLite branch.
            l->AppendRecord({3, "French", QVariant(), QVariant(), QVariant()});
            l->Close();
            p->Open();
            p->AppendRecord({1, "Carl", 1});
            p->AppendRecord({2, "Anna", 2});
            // Eve's Lang 7 matches no language Id, so her lookup finds nothing.
            p->AppendRecord({3, "Eve", 7});
            p->AppendRecord({4, "Bob", QVariant()});
            p->Close();
            // The raw tables pass to the unique_ptr members here and are deleted in TearDown.
            langs.reset(l);
            people.reset(p);
        }
        langs->SetName("LkLang");
        people->SetName("LkPeople");
        // Persistent fields are made from the definitions before langName is created, so langName
        // joins People's field list after Id, Name and Lang.
        AddFieldsFromDefs(*langs);
        AddFieldsFromDefs(*people);
        langName = new TNuvLookField(people.get());
        langName->SetFieldName("LangName");
        langName->SetFieldKind(fkLookup);
        langName->SetSize(25);
        // The key field Lang of People is matched against LookupKeyFields Id of Languages.
        langName->SetKeyFields("Lang");
        langName->SetLookupDataSet(langs.get());
        langName->SetLookupKeyFields("Id");
        langName->SetLookupResultField("id;Name");
        langName->SetDataSet(people.get());
    }
    void TearDown() override {
        // People goes first because langName refers to Languages as its lookup dataset.
        people.reset();
        langs.reset();
        LibraryDatabase::TearDown();
    }

    // Returns an unopened TNuvTable on the fixture's Alias with no fields yet; SetUp adds them
    // after naming.
    std::unique_ptr<TDataSet> Table(const QString& name) {
        auto table = std::make_unique<TNuvTable>();
        table->SetDatabaseName(Alias);
        table->SetTableName(name);
        return table;
    }
    // Moves People to the record with this Id.
    void GoTo(int id) { ASSERT_TRUE(people->Locate("Id", id)) << id; }

    std::unique_ptr<TDataSet> langs;
    std::unique_ptr<TDataSet> people;
    TNuvLookField* langName = nullptr;
};

// Maps each parameter to a readable suffix, so the instantiation names the tests by backend.
inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::SQLite ? "SQLite" : "Memory";
}

} // namespace nuv::test
