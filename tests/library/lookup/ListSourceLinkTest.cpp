/*
 * Tests how a TNuvDBLookupCombo links to its list source, on each engine through
 * NUV_INSTANTIATE_ENGINE_SUITE. The fixture opens Lang indexed by Id and binds the sources, and
 * each test opens People as it needs. The tests check that a circular link is refused when People
 * is a detail of Lang. They also check the list columns and search column built from the key, list
 * and index settings, the errors that name missing fields, and the column order used for a lookup
 * field.
 */
#include "library/lookup/NuvDBLookupCombo.h"
#include "platform/db/DataSource.h"
#include "platform/engine/Table.h"
#include "tests/library/support/Fields.h"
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
        // If the engine setup failed, the tables are left unset and the test stops on that
        // failure.
        if (HasFatalFailure()) return;
        // Both tables are opened through the same database alias.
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
        // As a detail, People is indexed on Lang so that its rows follow the master's Id.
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
        // When People follows langSource, taking langSource as the combo's list source would link
        // it back to itself. That link is refused, and the list stays inactive with no columns and
        // empty text.
        EXPECT_EQ(ErrorOf([&] { combo.SetListSource(&langSource); }),
                  detail ? "Circular datalinks are not allowed" : "no error");
        EXPECT_EQ(combo.ListActive(), !detail);
        EXPECT_EQ(combo.ListFields().size(), detail ? 0 : 2);
        // Once linked, the text "1" is the Id column's value for Carl's language.
        EXPECT_EQ(combo.Text(), detail ? "" : "1");
    }
}

// Names of fields, joined by ";".
QString NamesOf(const QList<TField*>& fields) {
    QStringList names;
    for (const TField* f : fields)
        names << f->FieldName();
    return names.join(';');
}

// A search index beyond the last column falls back to the first column, and an empty list field
// uses the key alone. A missing list field is reported with the whole list text. A missing level
// field has no "Combo:" prefix, which is why the check uses endsWith.
TEST_P(ListSourceLink, BuildsTheColumnsOrNamesTheMissingField) {
    people.Open();
    const struct {
        const char* what;
        const char* keyField;
        const char* listField;
        int index;
        const char* levelUp;
        const char* error;
        const char* columns;
        const char* search;
    } cases[] = {
        {"columns and search column", "Id", "Id;Name", 1, "", nullptr, "id;name", "name"},
        {"search column beyond the last", "Id", "Id;Name", 5, "", nullptr, "id;name", "id"},
        {"no list fields: the key", "Id", "", 0, "", nullptr, "id", "id"},
        {"missing key field", "Nope", "Id;Name", 0, "", "Combo: Field 'Nope' not found", "", ""},
        {"missing list field", "Id", "Id;Nope", 0, "", "Combo: Field 'Id;Nope' not found", "", ""},
        {"missing level field", "Id", "Id;Name", 0, "Nope", "Field 'Nope' not found", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TNuvDBLookupCombo combo;
        combo.SetName("Combo");
        combo.SetDataSource(&peopleSource);
        combo.SetDataField("Lang");
        combo.SetKeyField(c.keyField);
        combo.SetListField(c.listField);
        combo.SetListFieldIndex(c.index);
        combo.SetLookupLevelUp(c.levelUp);
        const QString error = ErrorOf([&] { combo.SetListSource(&langSource); });
        if (c.error)
            EXPECT_TRUE(error.endsWith(c.error)) << error.toStdString();
        else
            EXPECT_EQ(error, "no error");
        EXPECT_EQ(combo.ListActive(), !c.error);
        EXPECT_EQ(NamesOf(combo.ListFields()).toLower(), c.columns);
        EXPECT_EQ(combo.SearchField() ? combo.SearchField()->FieldName().toLower() : "", c.search);
        // When linked, the text is the search column's value. After an error it is "".
        EXPECT_EQ(combo.Text(), c.error ? "" : combo.SearchField()->AsString());
    }
}

// For a lookup field, the combo works in lookup mode and puts the field's result column Name first
// without repeating it. So "Id" gives name;id, "Id;Name" keeps its order, and "" gives name alone.
// The search always uses Name, and Carl's text is German.
TEST_P(ListSourceLink, APlainLookupFieldPutsItsResultFieldFirstAndSearchesThere) {
    AddFieldsFromDefs(people);
    AddLookupField(people, "LangText", "Lang", &langs, "Id", "Name");
    people.Open();
    for (const char* listField : {"Id", "Id;Name", ""}) {
        SCOPED_TRACE(listField);
        TNuvDBLookupCombo combo;
        combo.SetName("Combo");
        combo.SetListField(listField);
        combo.SetDataSource(&peopleSource);
        combo.SetDataField("LangText");
        EXPECT_TRUE(combo.LookupMode());
        EXPECT_EQ(NamesOf(combo.ListFields()).toLower(), QString(listField) == "Id" ? "name;id"
                                                         : QString(listField).toLower().isEmpty()
                                                             ? "name"
                                                             : "id;name");
        EXPECT_EQ(combo.SearchField()->FieldName().toLower(), "name");
        EXPECT_EQ(combo.Text(), "German");
    }
}

} // namespace

// Creates the suite once for each engine.
NUV_INSTANTIATE_ENGINE_SUITE(ListSourceLink);
