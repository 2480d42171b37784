/*
 * Tests RefreshDataOnForm, which goes through the data-aware controls of a form and opens or
 * refreshes the datasets behind them. The fixture builds one form with a people table that looks
 * up language names in a query, and a continent table that feeds a list control. Each dataset's
 * after-open handler appends its name to opened, so every test compares that log with an expected
 * order or count. The tests cover the order in which datasets open, how tags and the force flag
 * choose what opens or reopens, an edit in progress, master and detail refreshing together, and a
 * dataset that fails to open.
 */
#include "library/data/FormRefresh.h"

#include "library/data/NuvQuery.h"
#include "library/data/NuvTable.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Form.h"
#include "tests/library/support/Fields.h"
#include "tests/library/support/LibraryDatabase.h"
#include "tests/library/support/SourceControl.h"

#include <functional>

using namespace nuv;
using namespace nuv::test;

namespace {

// A form whose controls show people (with a language lookup into a query)
// and list continents; every dataset logs its openings.
struct FormRefreshTest : LibraryDatabase {
    TForm form;
    TNuvTable* people = new TNuvTable(&form);
    TNuvQuery* langs = new TNuvQuery(&form);
    TNuvTable* cont = new TNuvTable(&form);
    TDataSource* peopleSource = new TDataSource(&form);
    TDataSource* contSource = new TDataSource(&form);
    // Names in after-open order; a test clears it before the call whose openings it compares.
    QStringList opened;

    void SetUp() override {
        LibraryDatabase::SetUp();
        // All three datasets share the alias and the logging handler, so any open of any of them
        // shows up in opened.
        for (TDBDataSet* d : std::initializer_list<TDBDataSet*>{people, langs, cont}) {
            d->SetDatabaseName(Alias);
            d->SetAfterOpen([this](TDataSet* ds) { opened << ds->Name(); });
        }
        people->SetName("People");
        people->SetTableName("People.db");
        langs->SetName("Langs");
        langs->SQL()->SetText("select * from Lang.db");
        cont->SetName("Cont");
        cont->SetTableName("Cont.db");
        // Persistent fields come first, then the LangName lookup, which matches people's Lang
        // against the query's Id and shows its Name.
        AddFieldsFromDefs(*people);
        AddLookupField(*people, "LangName", "Lang", langs, "Id", "Name");
        peopleSource->SetDataSet(people);
        contSource->SetDataSet(cont);
        (new SourceControl(&form, &form))->SetDataSource(peopleSource);
        // This control reads people but takes its list from cont, which makes cont a list dataset
        // that serves people.
        auto* combo = new ListSourceControl(&form, &form);
        combo->SetDataSource(peopleSource);
        combo->SetListSource(contSource);
    }
};

} // namespace

// Everything starts closed: the list source opens first, the lookup query second, and people, the
// dataset they serve, last.
TEST_F(FormRefreshTest, ListAndLookupDatasetsOpenBeforeTheDatasetsTheyServe) {
    RefreshDataOnForm(&form, false);
    EXPECT_EQ(opened, QStringList({"Cont", "Langs", "People"}));
}

// Datasets are not closed between cases, so each case starts from the state the previous one left.
// Case one leaves People closed, case two opens it, and later cases find everything already open.
// Cont keeps its default tag throughout.
TEST_F(FormRefreshTest, TagsDecideWhatOpensAndWhatIsRefreshed) {
    struct Case {
        const char* what;
        int peopleTag, langsTag;
        bool force, editing;
        QStringList opened; // by this call (tables refresh without reopening)
    };
    const Case cases[] = {
        {"closed, tens digit 8: left closed", 80, 0, false, false, {"Cont", "Langs"}},
        {"forced: opened all the same, the query reopened",
         80,
         0,
         true,
         false,
         {"Langs", "People"}},
        {"open, tens digit 0: not refreshed", 0, 0, false, false, {}},
        {"open, tens digit 9: a query reopens", 0, 90, false, false, {"Langs"}},
        {"forced: everything refreshed", 0, 0, true, false, {"Langs"}},
        {"negative tags never match", -90, -90, false, false, {}},
    };
    for (const Case& c : cases) {
        people->SetTag(c.peopleTag);
        langs->SetTag(c.langsTag);
        // Cleared for each case so the expectation covers only this call's openings.
        opened.clear();
        RefreshDataOnForm(&form, c.force);
        EXPECT_EQ(opened, c.opened) << c.what;
    }
}

// The first call opens everything. People then goes into edit with an unposted Name and gets tag
// 90, a tag that selects it for refresh, and the second call must keep both the edit state and the
// typed value.
TEST_F(FormRefreshTest, AnEditedRecordIsNotRefreshedAway) {
    RefreshDataOnForm(&form, false);
    people->SetTag(90);
    people->Edit();
    people->FieldByName("Name")->SetAsString("Carla");
    RefreshDataOnForm(&form, false);
    EXPECT_EQ(people->State(), dsEdit);
    EXPECT_EQ(people->FieldByName("Name")->AsString(), "Carla");
}

// The detail query takes its :Id parameter from langs through langSource. With both tagged 90,
// Detail must open exactly as often as Langs: refreshing the master carries the detail with it,
// and the detail is not reopened a second time on its own.
TEST_F(FormRefreshTest, ADetailOfAQueryOnTheFormIsCarriedByItsMaster) {
    auto* detail = new TNuvQuery(&form);
    detail->SetName("Detail");
    detail->SetDatabaseName(Alias);
    detail->SQL()->SetText("select * from People.db where Lang = :Id");
    auto* langSource = new TDataSource(&form);
    langSource->SetDataSet(langs);
    detail->SetDataSource(langSource);
    detail->SetAfterOpen([this](TDataSet* ds) { opened << ds->Name(); });
    auto* detailSource = new TDataSource(&form);
    detailSource->SetDataSet(detail);
    (new SourceControl(&form, &form))->SetDataSource(detailSource);
    RefreshDataOnForm(&form, false);
    langs->SetTag(90);
    detail->SetTag(90);
    opened.clear();
    RefreshDataOnForm(&form, false);
    EXPECT_EQ(opened.count("Detail"), opened.count("Langs")) << qPrintable(opened.join(","));
}

// Cont points at a table that is not there, so its open fails. Langs and People must still open in
// their usual order, and cont stays closed.
TEST_F(FormRefreshTest, AFailingDatasetDoesNotKeepTheOthersClosed) {
    cont->SetTableName("Missing.db");
    RefreshDataOnForm(&form, false);
    EXPECT_FALSE(cont->Active());
    EXPECT_EQ(opened, QStringList({"Langs", "People"}));
}

namespace {

// People chosen by a language that another dataset on the form supplies as
// the query's parameter.
struct ParameterSourceOnTheForm : LibraryEngineFixture {};

} // namespace

// Builds the same parameter link twice, once with a table and once with a query as the source, on
// each engine the suite is instantiated for. The form, the datasets and the log are rebuilt for
// each case.
TEST_P(ParameterSourceOnTheForm, CarriesTheQueryWhateverItsClass) {
    struct Case {
        const char* what;
        std::function<TDBDataSet*(TForm*)> makeSource;
    };
    const Case cases[] = {
        {"table",
         [](TForm* form) {
             auto* table = new TNuvTable(form);
             table->SetTableName("Lang.db");
             return table;
         }},
        {"query",
         [](TForm* form) {
             auto* query = new TNuvQuery(form);
             query->SQL()->SetText("select * from Lang.db");
             return query;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList opened;
        TForm form;
        TDBDataSet* langs = c.makeSource(&form);
        auto* people = new TNuvQuery(&form);
        for (TDBDataSet* d : std::initializer_list<TDBDataSet*>{langs, people}) {
            d->SetDatabaseName(AliasName);
            d->SetAfterOpen([&opened](TDataSet* ds) { opened << ds->Name(); });
        }
        langs->SetName("Langs");
        people->SetName("People");
        people->SQL()->SetText("select * from People.db where Lang = :Id");
        auto* langSource = new TDataSource(&form);
        langSource->SetDataSet(langs);
        people->SetDataSource(langSource);
        auto* peopleSource = new TDataSource(&form);
        peopleSource->SetDataSet(people);
        (new SourceControl(&form, &form))->SetDataSource(langSource);
        (new SourceControl(&form, &form))->SetDataSource(peopleSource);
        RefreshDataOnForm(&form, false);
        ASSERT_TRUE(people->Active());
        // The detail already holds two rows after the first refresh, so its parameter was taken
        // from the open source.
        EXPECT_EQ(people->RecordCount(), 2);

        // Unforced, tag 90 selects the source. Forced, its tag is 0 and force alone selects it. In
        // both runs the query must open once and keep its two rows.
        for (bool force : {false, true}) {
            langs->SetTag(force ? 0 : 90);
            people->SetTag(90);
            opened.clear();
            RefreshDataOnForm(&form, force);
            // The source's refresh reopens the query once; no second reopen of its own.
            EXPECT_EQ(opened.count("People"), 1) << force << ": " << qPrintable(opened.join(","));
            EXPECT_EQ(people->RecordCount(), 2);
        }
    }
}

NUV_INSTANTIATE_ENGINE_SUITE(ParameterSourceOnTheForm);
