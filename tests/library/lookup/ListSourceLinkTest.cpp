#include "library/lookup/NuvDBLookupCombo.h"
#include "platform/db/DataSource.h"
#include "platform/engine/Table.h"
#include "tests/library/support/LibraryDatabase.h"
#include "tests/support/ErrorOf.h"

using namespace nuv;
using namespace nuv::test;

namespace {

// The library's People and Lang tables on each engine.
struct ListSourceLink : LibraryEngineFixture {
    TTable langs, people;
    TDataSource langSource, peopleSource;

    void SetUp() override {
        LibraryEngineFixture::SetUp();
        if (HasFatalFailure()) return;
        for (auto [table, name] : {std::pair{&langs, "Lang"}, std::pair{&people, "People"}}) {
            table->SetDatabaseName(AliasName);
            table->SetTableName(name);
        }
        langs.SetIndexFieldNames("Id");
        langs.Open();
        langSource.SetDataSet(&langs);
        peopleSource.SetDataSet(&people);
    }
    void TearDown() override {
        people.Close();
        langs.Close();
        LibraryEngineFixture::TearDown();
    }
};

TEST_P(ListSourceLink, AComboMayNotEditARecordThatTakesItsValuesFromTheList) {
    for (bool detail : {false, true}) {
        SCOPED_TRACE(detail);
        people.Close();
        people.SetIndexFieldNames(detail ? "Lang" : "Id");
        people.SetMasterFields(detail ? "Id" : "");
        people.SetMasterSource(detail ? &langSource : nullptr);
        people.Open();
        TNuvDBLookupCombo combo;
        combo.SetName("Combo");
        combo.SetDataSource(&peopleSource);
        combo.SetDataField("Lang");
        combo.SetKeyField("Id");
        combo.SetListField("Id;Name");
        EXPECT_EQ(ErrorOf([&] { combo.SetListSource(&langSource); }),
                  detail ? "Circular datalinks are not allowed" : "no error");
        EXPECT_EQ(combo.ListActive(), !detail);
        EXPECT_EQ(combo.ListFields().size(), detail ? 0 : 2);
        EXPECT_EQ(combo.Text(), detail ? "" : "1");
    }
}

} // namespace

NUV_INSTANTIATE_ENGINE_SUITE(ListSourceLink);
