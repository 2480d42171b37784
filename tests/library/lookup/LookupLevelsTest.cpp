/*
 * Tests a lookup combo with upper lookup levels. Choosing a continent filters the countries by its
 * key, and only the country key is written to the record. Most tests repeat under three
 * application filters of a lookup dataset and check that the filter text and the Filtered flag
 * come back unchanged after close-up, Esc or a failure. One plain test checks the condition texts
 * that ValueCondition, FieldCondition and NullAwareCondition build. The others drive the combo
 * through the helpers of LookupLevelsForm: ComboOn, DropDown, Type, Listed and Value.
 */
#include "LookupLevelsFixture.h"
#include "library/data/FieldHelpers.h"
#include "library/lookup/LookupFilterText.h"
#include "platform/db/DataSource.h"

#include <functional>

using namespace nuv;
using namespace nuv::test;

namespace {

using LookupLevels = LookupLevelsForm;

// The application's own filter of a lookup dataset, and whether it is on.
struct ApplicationFilter {
    // Applied as the dataset's Filter text; the empty text stands for no condition of the
    // application's own.
    const char* text;
    bool on;
};
// No filter, the condition on, and the same condition off; the last shows that a text left
// unfiltered never joins a level's condition.
const ApplicationFilter kApplicationFilters[] = {
    {"", false}, {"Id <> 4", true}, {"Id <> 4", false}};

// Labels the traces, for example "application filter 'Id <> 4' on".
QString Describe(const ApplicationFilter& filter) {
    return QString("application filter '%1' %2").arg(filter.text, filter.on ? "on" : "off");
}

// Filtering goes off before the text changes, and only then is the flag set as asked.
void SetFilter(TDataSet* dataSet, const ApplicationFilter& filter) {
    dataSet->SetFiltered(false);
    dataSet->SetFilter(filter.text);
    dataSet->SetFiltered(filter.on);
}

// Both the text and the flag must come back, since a level condition changes both while a list is
// shown.
void ExpectFilter(TDataSet* dataSet, const ApplicationFilter& filter) {
    EXPECT_EQ(dataSet->Filter(), filter.text);
    EXPECT_EQ(dataSet->Filtered(), filter.on);
}

// Numbers become "=n", including 1<<40 = 1099511627776. A null variant gives "=null" unless isNull
// asks for " is null". Text fields and string values are quoted with inner quotes doubled, so "1
// or 1=1" stays one literal. Dates take the form yyyy-MM-dd.
TEST(LookupFilterText, ValuesBecomeNumbersOrQuotedLiteralsAndNullsFollowTheOption) {
    const struct {
        QVariant value;
        bool textField, isNull;
        QString condition;
    } cases[] = {
        {2, false, false, "=2"},
        {qlonglong(1) << 40, false, false, "=1099511627776"},
        {1.5, false, false, "=1.5"},
        {QVariant(), false, false, "=null"},
        {QVariant(), false, true, " is null"},
        {QString(), true, true, " is null"},
        {2, true, false, "='2'"},
        {QString("007"), false, false, "='007'"},
        {QString("null"), false, true, "='null'"},
        {QString("O'Neil"), true, false, "='O''Neil'"},
        {QString("Name"), false, false, "='Name'"},
        {QString("1 or 1=1"), false, false, "='1 or 1=1'"},
        {QDate(2001, 2, 3), false, false, "='2001-02-03'"},
    };
    for (const auto& c : cases) {
        // The variant's text names the failing case.
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(ValueCondition(c.value, c.textField, c.isNull), c.condition);
    }
    // The field name is bracketed, so a name with a space still works.
    EXPECT_EQ(FieldCondition("Home town", 3, false, false), "[Home town]=3");
    // NullAwareCondition reads "NULL" as null and the empty text as null; a text that holds a
    // value, such as "2", gives "=2" whatever the option.
    EXPECT_EQ(NullAwareCondition("NULL", false), "=null");
    EXPECT_EQ(NullAwareCondition("", true), " is null");
    EXPECT_EQ(NullAwareCondition("2", true), "=2");
}

TEST_P(LookupLevels, AContinentChosenAboveShowsItsCountriesAndOnlyTheCountryIsWritten) {
    for (const ApplicationFilter& filter : kApplicationFilters) {
        SCOPED_TRACE(Describe(filter).toStdString());
        // Drops any edit left by the previous round, so each round starts in browse state.
        people->Cancel();
        SetFilter(countries.get(), filter);
        ComboOn("CountryName1");
        DropDown();
        ASSERT_TRUE(combo->ListVisible());
        // Level 0 is the continents. The combo is unbound there, so moving through them writes
        // nothing.
        EXPECT_EQ(combo->LevelIndex(), 0);
        EXPECT_EQ(combo->DataSource(), nullptr);
        EXPECT_EQ(combo->ListDataSet(), conts.get());
        EXPECT_EQ(Listed(), (QStringList{"Europe", "Asia", "Africa"}));
        // The list opens on the continents' current record.
        EXPECT_EQ(List()->KeyValue(), conts->FieldByName("Id")->Value());

        // Home, then Down, picks the second continent, Asia, with key 2.
        Type(Qt::Key_Home);
        Type(Qt::Key_Down);
        Type(Qt::Key_Return);
        ASSERT_TRUE(combo->ListVisible());
        EXPECT_EQ(combo->LevelIndex(), 1);
        EXPECT_EQ(combo->DataSource(), &source);
        EXPECT_TRUE(combo->LookupMode());
        EXPECT_EQ(combo->ListDataSet(), countries.get());
        // The level condition Continent=2 is joined with AND to the application's filter only when
        // that filter is on.
        EXPECT_EQ(countries->Filter(), AndFilter(filter.on ? filter.text : "", "Continent=2"));
        EXPECT_TRUE(countries->Filtered());
        // With "Id <> 4" on, China is hidden and only Japan is left.
        EXPECT_EQ(Listed(), (filter.on ? QStringList{"Japan"} : QStringList{"Japan", "China"}));
        // An application filter that is off stays out of the condition.
        EXPECT_EQ(combo->HeadLines()->Count(), 1);
        // The head line shows the chosen upper record as key:name.
        EXPECT_EQ(combo->HeadLines()->Strings(0), "2:Asia");
        EXPECT_EQ(people->State(), dsBrowse);
        // Choosing a continent writes nothing; the country is still 1.
        EXPECT_EQ(Value("Country"), 1);

        Type(Qt::Key_Down);
        Type(Qt::Key_Return);
        EXPECT_FALSE(combo->ListVisible());
        EXPECT_EQ(combo->LevelIndex(), -1);
        // The country key is written, while Continent keeps the person's 1 even though Asia was
        // chosen above.
        EXPECT_EQ(Value("Country"), 3);
        EXPECT_EQ(Value("Continent"), 1);
        EXPECT_EQ(combo->HeadLines()->Count(), 0);
        // At close-up the countries get the application's filter back, and the continents are left
        // unfiltered.
        ExpectFilter(countries.get(), filter);
        EXPECT_TRUE(conts->Filter().isEmpty());
        EXPECT_FALSE(conts->Filtered());
    }
    // No round shows a dialog.
    EXPECT_TRUE(dialogs->AskedDialogs().isEmpty());
}

// Two upper levels: the second one filtered by the first's key. Unbound
// on the way, the combo still takes its settings from the field.
TEST_P(LookupLevels, EveryUpperLevelFiltersTheNextAndFollowsTheField) {
    // Adds a second upper level over the continents, filtered by Id. The chain becomes continents,
    // then the chosen continent, then countries.
    auto* second = static_cast<TNuvLookupLevelItem*>(countryName1->LookupLevels()->Add());
    second->SetDataSet(conts.get());
    second->SetFilterField("Id");
    second->SetKeyField("Id");
    second->SetResultFields("Id;Name");
    // With the head line off, no level shows a head area.
    countryName1->SetHeadLine(false);
    ComboOn("CountryName1");
    DropDown();
    EXPECT_FALSE(List()->HeadArea());
    Type(Qt::Key_Home);
    Type(Qt::Key_Down);
    Type(Qt::Key_Return);
    EXPECT_EQ(combo->LevelIndex(), 1);
    // The combo is still unbound at the second level.
    EXPECT_EQ(combo->DataSource(), nullptr);
    EXPECT_FALSE(List()->HeadArea());
    // The second level filters the continents by the first level's key: Asia gives Id=2.
    EXPECT_EQ(conts->Filter(), "Id=2");
    EXPECT_EQ(Listed(), QStringList{"Asia"});
    // Return moves to the countries. The intermediate filter on the continents comes off, and the
    // countries get Continent=2.
    Type(Qt::Key_Return);
    EXPECT_EQ(combo->LevelIndex(), 2);
    EXPECT_EQ(conts->Filter(), "");
    EXPECT_FALSE(conts->Filtered());
    EXPECT_EQ(countries->Filter(), "Continent=2");
    // There is one head line for each upper level passed.
    EXPECT_EQ(combo->HeadLines()->Count(), 2);
    Type(Qt::Key_Down);
    Type(Qt::Key_Return);
    EXPECT_EQ(Value("Country"), 3);
    // Close-up takes the level filter off the countries again.
    EXPECT_FALSE(countries->Filtered());
}

// Esc is pressed at level 0 and at level 1. Each time, the bottom binding, key field, key and text
// come back, and the record stays in browse state with country 1.
TEST_P(LookupLevels, EscAtAnyLevelGivesTheBottomSettingsBackAndWritesNothing) {
    const struct {
        const char* what;
        QList<Qt::Key> keys;
    } cases[] = {
        {"Esc at the continents", {Qt::Key_Down, Qt::Key_Escape}},
        {"Esc at the countries", {Qt::Key_Down, Qt::Key_Return, Qt::Key_Down, Qt::Key_Escape}},
    };
    for (const ApplicationFilter& filter : kApplicationFilters)
        for (const auto& c : cases) {
            SCOPED_TRACE((Describe(filter) + ", " + c.what).toStdString());
            SetFilter(countries.get(), filter);
            ComboOn("CountryName1");
            DropDown();
            for (Qt::Key key : c.keys)
                Type(key);
            EXPECT_FALSE(combo->ListVisible());
            EXPECT_EQ(combo->LevelIndex(), -1);
            EXPECT_EQ(combo->DataSource(), &source);
            EXPECT_EQ(combo->DataField(), "CountryName1");
            EXPECT_TRUE(combo->LookupMode());
            EXPECT_EQ(combo->ListDataSet(), countries.get());
            EXPECT_EQ(combo->KeyField(), "Id");
            EXPECT_EQ(combo->KeyValue(), 1);
            EXPECT_EQ(combo->Text(), "Germany");
            EXPECT_EQ(people->State(), dsBrowse);
            EXPECT_EQ(Value("Country"), 1);
            ExpectFilter(countries.get(), filter);
            EXPECT_FALSE(conts->Filtered());
        }
}

// The record's own Continent limits the list right at drop-down, with no level chosen. The
// optional OnFilter text is joined in parentheses, and close-up or Esc removes it all.
TEST_P(LookupLevels, TheFilterKeyLimitsTheListToTheRecordsContinentAndIsTakenOffAgain) {
    // Japan is the country with Id 3, so this handler hides it.
    const auto withoutJapan = [](QObject*) { return QString("Id <> 3"); };
    const struct {
        const char* what;
        int person;
        TNuvLookFieldOptions options;
        TOnFieldFilterEvent onFilter;
        QString condition;
        QStringList listed; // without the application's filter
    } cases[] = {
        {"Asia", 2, DefaultLookFieldOptions, {}, "Continent=2", {"Japan", "China"}},
        {"no continent", 3, DefaultLookFieldOptions, {}, "Continent=null", {"Atlantis"}},
        {"no continent, is null",
         3,
         DefaultLookFieldOptions | foIsNullInFilter,
         {},
         "Continent is null",
         {"Atlantis"}},
        {"with OnFilter",
         2,
         DefaultLookFieldOptions,
         withoutJapan,
         "(Continent=2) and (Id <> 3)",
         {"China"}},
        {"with an empty OnFilter",
         2,
         DefaultLookFieldOptions,
         [](QObject*) { return QString(); },
         "Continent=2",
         {"Japan", "China"}},
    };
    for (const ApplicationFilter& filter : kApplicationFilters)
        for (const auto& c : cases) {
            SCOPED_TRACE((Describe(filter) + ", " + c.what).toStdString());
            people->Cancel();
            // Person 2 lives in Asia; person 3 has no continent.
            GoTo(c.person);
            // foIsNullInFilter turns "=null" into " is null".
            countryName2->SetOptions(c.options);
            countryName2->SetOnFilter(c.onFilter);
            SetFilter(countries.get(), filter);
            ComboOn("CountryName2");
            DropDown();
            ASSERT_TRUE(combo->ListVisible());
            EXPECT_EQ(countries->Filter(), AndFilter(filter.on ? filter.text : "", c.condition));
            QStringList listed = c.listed;
            // The application's "Id <> 4" hides China.
            if (filter.on) listed.removeAll("China");
            EXPECT_EQ(Listed(), listed);
            Type(Qt::Key_Escape);
            ExpectFilter(countries.get(), filter);
            EXPECT_EQ(people->State(), dsBrowse);
            // With both the application's filter and the OnFilter on, nothing is listed, so there
            // is nothing to choose.
            if (listed.isEmpty()) continue;
            DropDown();
            Type(Qt::Key_Home);
            // Home, then Return, chooses the first listed country.
            Type(Qt::Key_Return);
            EXPECT_FALSE(combo->ListVisible());
            EXPECT_EQ(combo->Text(), listed.first());
            ExpectFilter(countries.get(), filter);
        }
}

// Regions keyed by texts above towns. Unquoted, each code would select
// other towns: "Name" compares two fields, "007" is the number 7, the
// quotes would end the literal.
TEST_P(LookupLevels, ATextKeyChosenAboveIsQuotedWhateverItHolds) {
    // Each region code would break an unquoted condition. Town 7's region '7' would match '007' as
    // a number, and Zed's region matches no listed code.
    for (const char* sql :
         {"CREATE TABLE LvRegion (Code VARCHAR(20) PRIMARY KEY, Name VARCHAR(20))",
          "INSERT INTO LvRegion VALUES ('007', 'Bond'), ('A B', 'Space'), ('Name', 'Field'), "
          "('O''Neil', 'Quote'), ('x'' or ''a''=''a', 'Trick')",
          "CREATE TABLE LvTown (Id INTEGER PRIMARY KEY, Name VARCHAR(20), Region VARCHAR(20))",
          "INSERT INTO LvTown VALUES (1, 'Bond town', '007'), (2, 'Space town', 'A B'), "
          "(3, 'Field town', 'Name'), (4, 'Quote town', 'O''Neil'), "
          "(5, 'Trick town', 'x'' or ''a''=''a'), (6, 'Zed', 'Zed'), (7, 'Seven', '7')"})
        Exec(sql);
    auto regions = Table("LvRegion");
    // Ordering by Code lists the regions in the same order as townOfRegion and as town Ids 1 to 5.
    regions->SetIndexFieldNames("Code");
    auto towns = Table("LvTown");
    regions->Open();
    towns->Open();
    // The filter text is set but not on; it must survive every close-up in that form.
    towns->SetFilter("Id <> 99");
    TDataSource townSource;
    townSource.SetDataSet(towns.get());
    // A combo of its own, bound to nothing.
    delete combo;
    combo = new TNuvDBLookupCombo(nullptr, &form);
    combo->SetBounds(10, 10, 200, combo->Height());
    combo->SetListSource(&townSource);
    combo->SetKeyField("Id");
    combo->SetListField("Name");
    // The chosen region's Code filters the towns by their Region field.
    combo->SetLookupFilterField("Region");
    auto* level = static_cast<TNuvLookupLevelItem*>(combo->LookupLevels()->Add());
    level->SetDataSet(regions.get());
    level->SetKeyField("Code");
    level->SetResultFields("Code;Name");
    // Starts on Zed, town 6, whose region is not among the listed ones.
    combo->SetKeyValue(6);
    combo->SetFocus();
    const QStringList townOfRegion{"Bond town", "Space town", "Field town", "Quote town",
                                   "Trick town"};
    for (int i = 0; i < townOfRegion.size(); ++i) {
        SCOPED_TRACE(townOfRegion[i].toStdString());
        DropDown();
        ASSERT_EQ(combo->ListDataSet(), regions.get());
        Type(Qt::Key_Home);
        // After Home, i presses of Down select the i-th region in code order.
        for (int down = 0; down < i; ++down)
            Type(Qt::Key_Down);
        Type(Qt::Key_Return);
        ASSERT_TRUE(combo->ListVisible());
        EXPECT_EQ(combo->ListDataSet(), towns.get());
        // Exactly one town is listed. Had the quoting failed, extra towns would show, or none.
        EXPECT_EQ(Listed(), QStringList{townOfRegion[i]});
        Type(Qt::Key_Down);
        Type(Qt::Key_Return);
        // Town i+1 belongs to region i, so the key written follows the region chosen.
        EXPECT_EQ(combo->KeyValue(), i + 1);
        EXPECT_EQ(combo->ListSource(), &townSource);
        EXPECT_EQ(combo->ListField(), "Name");
        EXPECT_EQ(towns->Filter(), "Id <> 99");
        EXPECT_FALSE(towns->Filtered());
    }
    // Esc gives the key of the drop-down back.
    DropDown();
    Type(Qt::Key_Escape);
    // The last town chosen, 5, is what Esc returns to.
    EXPECT_EQ(combo->KeyValue(), 5);
    EXPECT_EQ(combo->Text(), "Trick town");
    delete combo;
    combo = nullptr;
    EXPECT_TRUE(dialogs->AskedDialogs().isEmpty());
}

// A failure inside a drop-down or a close-up gives back what the drop-down
// changed: the application's filter and its state, the binding, the key.
TEST_P(LookupLevels, AFailingStepLeavesFiltersBindingAndRecordAsTheyWere) {
    const struct {
        const char* what;
        const char* field;
        std::function<void(LookupLevelsForm&)> arrange;
        std::function<void(LookupLevelsForm&)> act;
        bool reported; // the error reaches the user
    } cases[] = {
        {"a filter the dataset refuses at the drop-down", "CountryName2",
         [](LookupLevelsForm& t) {
             // A filter text with an unclosed parenthesis, which the dataset refuses at drop-down.
             t.countryName2->SetOnFilter([](QObject*) { return QString("(Name = 'x'"); });
         },
         [](LookupLevelsForm& t) { t.DropDown(); }, true},
        {"a filter field the countries lack, after a continent was chosen", "CountryName1",
         [](LookupLevelsForm& t) { t.countryName1->SetLookupFilterField("Nope"); },
         [](LookupLevelsForm& t) {
             t.DropDown();
             t.Type(Qt::Key_Return);
         },
         true},
        {"the countries closing at the bottom level",
         "CountryName1",
         {},
         [](LookupLevelsForm& t) {
             t.DropDown();
             t.Type(Qt::Key_Return);
             ASSERT_TRUE(t.combo->ListVisible());
             // Reopening the countries while they are shown closes the list, and no message is
             // expected.
             t.countries->Close();
             t.countries->Open();
         },
         false},
        {"the countries closed while the continents are shown",
         "CountryName1",
         {},
         [](LookupLevelsForm& t) {
             t.DropDown();
             // Closing the countries before Return sends the step into a dataset that is closed.
             t.countries->Close();
             t.Type(Qt::Key_Return);
             t.countries->Open();
         },
         false},
        {"the continents closing at the upper level",
         "CountryName1",
         {},
         [](LookupLevelsForm& t) {
             t.DropDown();
             ASSERT_TRUE(t.combo->ListVisible());
             // Reopening the continents while they are shown at level 0.
             t.conts->Close();
             t.conts->Open();
         },
         false},
    };
    for (const ApplicationFilter& filter : kApplicationFilters)
        for (const auto& c : cases) {
            SCOPED_TRACE((Describe(filter) + ", " + c.what).toStdString());
            // Resets what an earlier case's arrange changed.
            countryName1->SetLookupFilterField("Continent");
            countryName2->SetOnFilter({});
            SetFilter(countries.get(), filter);
            // Both datasets carry the application's filter, so the check covers restoring each
            // one.
            SetFilter(conts.get(), filter);
            if (c.arrange) c.arrange(*this);
            ComboOn(c.field);
            // One message is expected only for the errors that reach the user.
            if (c.reported) dialogs->ExpectMessage();
            c.act(*this);
            EXPECT_TRUE(dialogs->AllAnswered());
            EXPECT_FALSE(combo->ListVisible());
            EXPECT_EQ(combo->LevelIndex(), -1);
            // After any failure, no level filter is left active.
            EXPECT_FALSE(combo->LevelFilterActive());
            EXPECT_EQ(combo->DataSource(), &source);
            EXPECT_TRUE(combo->LookupMode());
            EXPECT_EQ(combo->ListDataSet(), countries.get());
            EXPECT_EQ(combo->KeyValue(), 1);
            EXPECT_EQ(combo->Text(), "Germany");
            EXPECT_EQ(combo->HeadLines()->Count(), 0);
            EXPECT_EQ(people->State(), dsBrowse);
            EXPECT_EQ(Value("Country"), 1);
            ExpectFilter(countries.get(), filter);
            ExpectFilter(conts.get(), filter);
        }
}

} // namespace

// Instantiates the suite for the engine parameters.
NUV_INSTANTIATE_ENGINE_SUITE(LookupLevels);
