/*
 * Tests the configuration of the lookup field LangName from LookupFixture, on both the memory and
 * SQLite backends. A bad field name, level or key count must stop People from opening with an
 * error, and the dataset must open again once the definition is mended. The tests also check that
 * stored-column settings are locked while open and that stored data over the limit is refused
 * through a message. Further tests cover level datasets being forgotten when they are destroyed
 * and the field defaults hook choosing the search column.
 */
#include "library/core/NuvOther.h"
#include "library/lookup/LookupLevels.h"
#include "library/lookup/NuvLook.h"
#include "tests/library/lookup/LookupFixture.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ModalAnswerer.h"

using namespace nuv;
using namespace nuv::test;

namespace {

using LookFieldConfig = LookupFixture;

// A closed dataset of continents (Id, Name) for a lookup level.
std::unique_ptr<TMemTable> Continents() {
    auto cont = std::make_unique<TMemTable>();
    // The name QCont is what errors about a level's fields are prefixed with.
    cont->SetName("QCont");
    cont->FieldDefs()->Add("Id", ftSmallint);
    cont->FieldDefs()->Add("Name", ftString, 20);
    return cont;
}

// A definition the dataset cannot work with stops the opening with an error
// naming what is wrong, and leaves the dataset closed and able to open once
// the definition is mended.
TEST_P(LookFieldConfig, ABrokenDefinitionStopsTheOpening) {
    auto cont = Continents();
    struct Case {
        const char* what;
        std::function<void()> breakIt, mendIt;
        QString error;
    };
    const Case cases[] = {
        {"result name", [&] { langName->SetLookupResultField("id;Nope"); },
         [&] { langName->SetLookupResultField("id;Name"); }, "LkLang: Field 'Nope' not found"},
        {"add name", [&] { langName->SetLookupAddFields("Font;Colour"); },
         [&] { langName->SetLookupAddFields("Font"); }, "LkLang: Field 'Colour' not found"},
        {"grid name", [&] { langName->SetLookupGridFields("Width"); },
         [&] { langName->SetLookupGridFields(""); }, "LkLang: Field 'Width' not found"},
        {"level up", [&] { langName->SetLookupLevelUp("IdUp"); },
         [&] { langName->SetLookupLevelUp(""); }, "LkLang: Field 'IdUp' not found"},
        {"level down", [&] { langName->SetLookupLevelDown("AmountDown"); },
         [&] { langName->SetLookupLevelDown(""); }, "LkLang: Field 'AmountDown' not found"},
        {"level without key",
         [&] {
             // The level has a dataset and result fields but no key field, so the definition is
             // incomplete.
             auto* level = static_cast<TNuvLookupLevelItem*>(langName->LookupLevels()->Add());
             level->SetDataSet(cont.get());
             level->SetResultFields("Id;Name");
         },
         [&] { langName->LookupLevels()->Clear(); },
         "Lookup information for field 'LangName' is incomplete"},
        {"level result name",
         [&] {
             auto* level = static_cast<TNuvLookupLevelItem*>(langName->LookupLevels()->Add());
             level->SetDataSet(cont.get());
             level->SetKeyField("Id");
             level->SetResultFields("Id;Title");
         },
         [&] { langName->LookupLevels()->Clear(); }, "QCont: Field 'Title' not found"},
        {"key count", [&] { langName->SetKeyFields("Lang;Id"); },
         [&] { langName->SetKeyFields("Lang"); },
         "Lookup information for field 'LangName' is incomplete"},
    };
    // Each case breaks the definition, checks that opening fails and leaves People closed, mends
    // it, and then opens and reads person 2. People is closed again at the end, because the next
    // break may change stored columns, which is refused while open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        EXPECT_EQ(ErrorOf([&] { people->Open(); }), c.error);
        EXPECT_FALSE(people->Active());
        c.mendIt();
        people->Open();
        GoTo(2);
        EXPECT_EQ(langName->AsString(), "2 English");
        people->Close();
    }
}

TEST_P(LookFieldConfig, StoredColumnsCannotChangeWhileOpen) {
    people->Open();
    const QString refused = "LkPeople: Cannot perform this operation on an open dataset";
    // Each refused setter leaves its old value, as the checks below confirm.
    EXPECT_EQ(ErrorOf([&] { langName->SetStoreLookupData(false); }), refused);
    EXPECT_EQ(ErrorOf([&] { langName->SetLookupAddFields("Font"); }), refused);
    EXPECT_EQ(ErrorOf([&] { langName->SetLookupGridFields("Font"); }), refused);
    EXPECT_TRUE(langName->StoreLookupData());
    EXPECT_EQ(langName->LookupAddFields(), "");
    EXPECT_EQ(langName->LookupGridFields(), "");
}

TEST_P(LookFieldConfig, StoredDataBeyondTheLimitIsRefusedWithAMessage) {
    // Each text of 1000 characters takes 4001 bytes.
    TField* longText = CreateFieldForType(ftString, langs.get());
    longText->SetFieldName("Long");
    longText->SetFieldKind(fkCalculated);
    longText->SetSize(1000);
    longText->SetDataSet(langs.get());
    langName->SetLookupAddFields("Long;Long;Long");
    // Answers the expected message dialog, so opening does not wait for a user.
    ScopedModalAnswerer answers;
    answers->ExpectMessage();
    // The message is the report; the opening stops silently.
    EXPECT_THROW(people->Open(), EAbort);
    EXPECT_FALSE(people->Active());
    ASSERT_EQ(answers->AskedDialogs().size(), 1);
    EXPECT_EQ(answers->AskedDialogs()[0].text, "Out Limit");
    people->Close();
    langName->SetLookupAddFields("Long");
    people->Open();
    EXPECT_TRUE(people->Active());
}

TEST_P(LookFieldConfig, RemovedLevelDataSetsAndEntriesAreForgotten) {
    auto cont = Continents();
    auto* level = static_cast<TNuvLookupLevelItem*>(langName->LookupLevels()->Add());
    level->SetDataSet(cont.get());
    // Levels past the last one give nullptr or "" rather than failing.
    EXPECT_EQ(langName->LookupLevels()->DataSet(0), cont.get());
    EXPECT_EQ(langName->LookupLevels()->DataSet(1), nullptr);
    EXPECT_EQ(langName->LookupLevels()->KeyField(5), "");
    cont.reset();
    // Destroying the level's dataset clears the level's reference to it.
    EXPECT_EQ(langName->LookupLevels()->DataSet(0), nullptr);

    ASSERT_EQ(langName->LookupFieldList().size(), 2);
    langs->FieldByName("Name")->Free();
    // After Name is freed from Lang, LookupFieldList fails with the not-found error instead of
    // giving two entries.
    EXPECT_EQ(ErrorOf([&] { langName->LookupFieldList(); }), "LkLang: Field 'Name' not found");
}

TEST_P(LookFieldConfig, FieldDefaultsSearchByNameAfterTheRoutineBefore) {
    QStringList calls;
    FieldDefaultsHook = [&](TField* field, qint32 a, qint32 b) {
        calls << QString("%1 %2 %3").arg(field->FieldName()).arg(a).arg(b);
    };
    // The hook is chained in front of the recorder, so the recorder still runs with the same
    // arguments.
    InitializeNuvLook();
    FieldDefaultsHook(langName, 4, 5);
    EXPECT_EQ(calls, QStringList{"LangName 4 5"});
    // For the two columns id;Name, the search moves to column 1, Name.
    EXPECT_EQ(langName->ListFieldIndex(), 1);
    EXPECT_EQ(langName->LookupFieldList().size(), 2);
    // A one-column lookup keeps its search column.
    langName->SetLookupResultField("Name");
    langName->SetListFieldIndex(0);
    FieldDefaultsHook(langName, 0, 0);
    EXPECT_EQ(langName->ListFieldIndex(), 0);
}

// Runs every test on both backends, with the names given by BackendName.
INSTANTIATE_TEST_SUITE_P(Backends, LookFieldConfig,
                         ::testing::Values(Backend::Memory, Backend::SQLite), BackendName);

} // namespace
