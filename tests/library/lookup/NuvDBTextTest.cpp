#include "library/lookup/NuvDBText.h"

#include "platform/db/DataSource.h"
#include "tests/library/lookup/LookupFixture.h"

using namespace nuv;
using namespace nuv::test;

namespace {

using NuvDBTextShows = LookupFixture;

TEST_P(NuvDBTextShows, StoredLookupEntriesOfTheRecord) {
    langName->SetLookupAddFields("Font");
    TDataSource source;
    source.SetDataSet(people.get());
    TNuvDBText label;
    label.SetDataSource(&source);
    label.SetDataField("LangName");
    label.SetLookField("Font");
    people->Open();
    GoTo(2);
    EXPECT_EQ(label.Caption(), "Times");
    GoTo(1);
    EXPECT_EQ(label.Caption(), "Arial");
    label.SetLookField("Font;Nope;Name");
    EXPECT_EQ(label.Caption(), "Arial German");
    label.SetLookField("Nope");
    EXPECT_EQ(label.Caption(), "");
}

TEST_P(NuvDBTextShows, AFieldOfAnyDataSetLocatedByTheValue) {
    TDataSource source;
    source.SetDataSet(people.get());
    TNuvDBText label;
    label.SetDataSource(&source);
    label.SetDataField("Lang");
    people->Open();
    langs->Open();
    GoTo(2);
    EXPECT_EQ(label.Caption(), "2"); // not set up: the field's own text
    label.SetLookupDataSet(langs.get());
    label.SetLookupKeyField("Id");
    label.SetLookField("Name");
    EXPECT_EQ(label.Caption(), "English");
    GoTo(3);
    EXPECT_EQ(label.Caption(), "");
    langs.reset();
    EXPECT_EQ(label.LookupDataSet(), nullptr);
    GoTo(1);
    EXPECT_EQ(label.Caption(), "1");
}

INSTANTIATE_TEST_SUITE_P(Backends, NuvDBTextShows,
                         ::testing::Values(Backend::Memory, Backend::SQLite), BackendName);

} // namespace
