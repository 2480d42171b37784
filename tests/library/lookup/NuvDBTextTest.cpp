/*
 * Checks the label's Caption for a people field. The label shows the entries a stored lookup field
 * carries for the record. With a lookup dataset, key field and look field set, it shows a field of
 * the record found by the field's value. The caption follows record moves, setting changes and the
 * lookup dataset opening, closing or being destroyed. The suite runs on the Memory and SQLite
 * backends.
 */
#include "library/lookup/NuvDBText.h"

#include "platform/db/DataSource.h"
#include "tests/library/lookup/LookupFixture.h"

using namespace nuv;
using namespace nuv::test;

namespace {

using NuvDBTextShows = LookupFixture;

TEST_P(NuvDBTextShows, StoredLookupEntriesOfTheRecord) {
    // Font has to be among the lookup field's added fields before the label can show it.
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
    // A semicolon list shows each known field's value joined by a space. The unknown Nope is
    // skipped, giving "Arial German".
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
    // Lang 3 has no record in langs, so nothing is shown.
    EXPECT_EQ(label.Caption(), "");
    // Destroying langs clears the label's pointer to it, and the label falls back to the field's
    // own text.
    langs.reset();
    EXPECT_EQ(label.LookupDataSet(), nullptr);
    GoTo(1);
    EXPECT_EQ(label.Caption(), "1");
}

TEST_P(NuvDBTextShows, NothingWhileTheLookupDataSetCannotAnswerAndFollowsItsOpening) {
    TDataSource source;
    source.SetDataSet(people.get());
    TNuvDBText label;
    label.SetDataSource(&source);
    label.SetDataField("Lang");
    label.SetLookupDataSet(langs.get());
    label.SetLookupKeyField("Id");
    label.SetLookField("Name");
    people->Open(); // opens the lookup field's dataset, Lang
    langs->Close();
    GoTo(2); // the closed lookup dataset does not stop the move
    EXPECT_EQ(label.Caption(), "");
    langs->Open();
    EXPECT_EQ(label.Caption(), "English");
    const struct {
        const char* keyField;
        const char* lookField;
        const char* shown;
    } settings[] = {
        {"Id", "Font", "Times"},
        {"Id", "Nope", ""},
        {"Nope", "Name", ""},
        {"Id", "Name", "English"},
    };
    // Each setting is checked right after it is made and again after moving away and back. This
    // covers a caption recomputed on a setting change and on a scroll.
    for (const auto& s : settings) {
        SCOPED_TRACE(testing::Message() << s.keyField << " " << s.lookField);
        label.SetLookupKeyField(s.keyField);
        label.SetLookField(s.lookField);
        EXPECT_EQ(label.Caption(), s.shown);
        GoTo(1);
        GoTo(2);
        EXPECT_EQ(label.Caption(), s.shown);
    }
    // Closing the lookup dataset blanks the caption at once, without a move.
    langs->Close();
    EXPECT_EQ(label.Caption(), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, NuvDBTextShows,
                         ::testing::Values(Backend::Memory, Backend::SQLite), BackendName);

} // namespace
