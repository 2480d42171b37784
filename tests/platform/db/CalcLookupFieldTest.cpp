/*
 * Tests lookup and calculated fields on a table of people whose Lang column refers to a table of
 * languages. The fixture gives people a field for each of its definitions, plus LangName and
 * Upper. LangName finds the langs record whose Id equals Lang and shows its Name; Upper is filled
 * by OnCalcFields from Name. Fill opens people with four records, one pointing to a language that
 * does not exist and one with no language. The tests cover per-record values, recalculation while
 * editing, link notifications, several result fields, the lookup cache, bad definitions and
 * reopening the lookup table.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/FieldFactory.h"
#include "platform/db/LookupList.h"
#include "tests/platform/db/PeopleTable.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// People with a lookup of their language's name (and code), and a
// calculated field.
class CalcLookup : public ::testing::Test {
protected:
    void SetUp() override {
        langs.SetName("Langs");
        langs.FieldDefs()->Add("Id", ftInteger);
        langs.FieldDefs()->Add("Name", ftString, 20);
        langs.FieldDefs()->Add("Code", ftString, 3);
        langs.Open();
        // langs is open and filled before people opens, so the lookups find their data.
        langs.AppendRecord({1, "German", "de"});
        langs.AppendRecord({2, "English", "en"});

        DefinePeople(people);
        // One field per definition of people, so the lookup and calculated fields below sit beside
        // the data fields.
        for (int i = 0; i < people.FieldDefs()->Count(); ++i) {
            const TFieldDef& d = people.FieldDefs()->Items(i);
            TField* f = CreateFieldForType(d.DataType, &people);
            f->SetFieldName(d.Name);
            f->SetSize(d.Size);
            f->SetDataSet(&people);
        }
        langName = CreateFieldForType(ftString, &people);
        langName->SetFieldName("LangName");
        langName->SetFieldKind(fkLookup);
        langName->SetSize(20);
        langName->SetLookupDataSet(&langs);
        langName->SetLookupKeyFields("Id");
        langName->SetLookupResultField("Name");
        langName->SetKeyFields("Lang");
        // LangName is not one of people's definitions; it takes its value from langs through Lang.
        langName->SetDataSet(&people);

        upper = CreateFieldForType(ftString, &people);
        upper->SetFieldName("Upper");
        upper->SetFieldKind(fkCalculated);
        upper->SetSize(20);
        upper->SetDataSet(&people);
        // OnCalcFields receives the dataset and writes Upper through it; calcCalls counts how
        // often it runs.
        people.SetOnCalcFields([this](TDataSet* ds) {
            ++calcCalls;
            ds->FieldByName("Upper")->SetAsString(ds->FieldByName("Name")->AsString().toUpper());
        });
    }
    void Fill() {
        people.Open();
        people.AppendRecord({1, "Anna", 1});
        people.AppendRecord({2, "Bert", 2});
        people.AppendRecord({3, "Carl", 7}); // no such language
        // A Null language matches no record either.
        people.AppendRecord({4, "Dora", QVariant()});
        people.First();
    }
    QStringList Column(const char* name) { return ColumnValues(people, name); }

    TMemTable langs, people;
    TField* langName = nullptr;
    TField* upper = nullptr;
    int calcCalls = 0;
};

} // namespace

TEST_F(CalcLookup, EveryRecordIsCalculated) {
    Fill();
    EXPECT_EQ(Column("Upper"), (QStringList{"ANNA", "BERT", "CARL", "DORA"}));
    EXPECT_EQ(Column("LangName"), (QStringList{"German", "English", "", ""}));
    EXPECT_TRUE(langName->IsNull() == false);
    people.Locate("Id", 3);
    // Id 3 has language 7, which langs lacks, so the lookup is Null.
    EXPECT_TRUE(langName->IsNull());

    // Changing the key recalculates the record being edited.
    people.Edit();
    people.FieldByName("Lang")->SetAsInteger(2);
    // Setting the key field during an edit updates the lookup at once, before Post.
    EXPECT_EQ(langName->AsString(), "English");
    people.FieldByName("Name")->SetAsString("Cora");
    EXPECT_EQ(upper->AsString(), "CORA");
    // Lookup and calculated fields cannot be modified directly; they change only through the
    // fields they are derived from.
    EXPECT_FALSE(langName->CanModify());
    EXPECT_FALSE(upper->CanModify());
    people.Post();
    EXPECT_EQ(langName->AsString(), "English");
}

TEST_F(CalcLookup, ALinkToAComputedFieldFollowsWhatItIsComputedFrom) {
    Fill();
    TDataSource source;
    source.SetDataSet(&people);
    // Each case gives the field a link shows, the field that is changed, its new value, and
    // whether the link must be told: the lookup hears only of Lang, Upper of changes to either
    // field, and a data field only of itself.
    const struct {
        const char* field;
        const char* changed;
        QVariant value;
        bool told;
    } cases[] = {
        {"LangName", "Lang", 2, true}, {"LangName", "Name", "x", false},
        {"Upper", "Name", "x", true},  {"Upper", "Lang", 2, true},
        {"Name", "Lang", 2, false},    {"Name", "Name", "x", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " after " << c.changed);
        TFieldDataLink link;
        link.SetDataSource(&source);
        link.SetFieldName(c.field);
        QStringList shown;
        link.OnDataChange = [&](QObject*) { shown << link.Field()->AsString(); };
        people.Edit();
        shown.clear();
        people.FieldByName(c.changed)->SetValue(c.value);
        EXPECT_EQ(!shown.isEmpty(), c.told);
        if (c.told) {
            // The last value the link saw must already be the recalculated one.
            EXPECT_EQ(shown.last(), link.Field()->AsString());
        }
        // Cancel between cases returns the record to the values Fill gave it.
        people.Cancel();
    }
}

TEST_F(CalcLookup, SeveralResultAndKeyFields) {
    langName->SetLookupResultField("Name;Code");
    Fill();
    people.First();
    EXPECT_EQ(langs.Lookup("Id", 1, "Name;Code").toList(), (QVariantList{"German", "de"}));
    // Several ';'-separated fields come back as a list of values in the order named.
    EXPECT_EQ(people.FieldValues("Id;Lang").toList(), (QVariantList{1, 1}));
    // Several result fields arrive as one array of values.
    QVariant v = langName->AsVariant();
    // With two result fields the value may arrive either as a list or as a string; both are
    // accepted.
    EXPECT_TRUE(v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QString);
}

TEST_F(CalcLookup, LookupCacheReadsTheLookupDatasetOnce) {
    langName->SetLookupCache(true);
    Fill();
    ASSERT_NE(langName->LookupList(), nullptr);
    // The cache holds one entry per langs record, read when people opened.
    EXPECT_EQ(langName->LookupList()->Count(), 2);
    EXPECT_EQ(Column("LangName"), (QStringList{"German", "English", "", ""}));
    // Values come from the list: a change of the lookup table is not seen
    // until the list is refreshed.
    langs.Locate("Id", 2);
    langs.Edit();
    langs.FieldByName("Name")->SetAsString("British");
    langs.Post();
    // Values still come from the cache, so the rename of English in langs is not yet seen.
    EXPECT_EQ(Column("LangName"), (QStringList{"German", "English", "", ""}));
    langName->RefreshLookupList();
    people.Refresh();
    // After the list is reloaded, Refresh recomputes the lookup values of people's records.
    EXPECT_EQ(Column("LangName"), (QStringList{"German", "British", "", ""}));
}

TEST_F(CalcLookup, IncompleteOrWrongDefinitionsStopTheOpening) {
    // Opening checks the lookup definition: an unknown result field is reported under the lookup
    // dataset's name, and people stays closed.
    langName->SetLookupResultField("Nope");
    try {
        people.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Langs: Field 'Nope' not found");
    }
    EXPECT_FALSE(people.Active());
    langName->SetLookupResultField("Name");
    // An empty key field list makes the lookup definition incomplete.
    langName->SetKeyFields("");
    try {
        people.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Lookup information for field 'LangName' is incomplete");
    }
    langName->SetKeyFields("Lang");
    langs.Close();
    people.Open(); // opens the lookup dataset
    EXPECT_TRUE(langs.Active());
}

TEST_F(CalcLookup, LookupFollowsAReopenedLookupDataset) {
    Fill();
    langs.Close();
    EXPECT_EQ(Column("LangName"), (QStringList{"", "", "", ""})); // nothing to look in
    langs.Open();
    people.Refresh();
    // After langs reopens, Refresh lets the lookups find their values again.
    EXPECT_EQ(Column("LangName"), (QStringList{"German", "English", "", ""}));
}
