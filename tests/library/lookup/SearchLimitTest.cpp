/*
 * Checks a lookup combo's search limit on a table of names that would trip up filter texts and
 * SQL. The names are held in both an engine table and an in-memory table. With slUseFilter,
 * slUseFilterRange or slUseOnFilter, typing narrows the list dataset to the records that begin
 * with the text, ignoring case. During the search the application's own filter text, options,
 * Filtered flag and record handler are set aside, and they are back in force when the search ends.
 * The tests also cover moving with Down, emptying with Backspace, the 32-character cap, and a row
 * count that stays unchanged.
 */
#include "LookupComboFixture.h"
#include "platform/engine/Table.h"
#include "tests/library/support/LibraryDatabase.h"
#include "tests/support/ModalAnswerer.h"

#include <memory>

using namespace nuv;
using namespace nuv::test;

namespace {

// Names that filter texts and SQL could take for something else. Records
// that only a wildcard would match come before the ones that begin with the
// typed text, so a wildcard shows as a wrong highlight.
const QStringList kNames{
    "axb",
    "ab",
    "a_b",
    "a*b",
    "a*bc",
    "Anna",
    "Anne",
    "Ann'e",
    "O'Neil",
    "O'Brien",
    "50 cents",
    "50% off",
    "backup",
    "back\\slash",
    "Ärmel",
    "Ärger",
    "Ωmega",
    "Ωmikron",
    "日本語",
    "'; DELETE FROM Names; --",
    "x' OR 'a'='a",
    "日！",
    "abcdefghijklmnopqrstuvwxyz01234567",
};

// Ids are the 1-based positions in kNames, so "axb" is 1 and "Anne" is 7. A name not in the list
// gives 0.
int IdOf(const QString& name) {
    return int(kNames.indexOf(name)) + 1;
}

// The application's own record filter.
struct WithoutONeil {
    // The handler compares the Id, not the name, so O'Neil (Id 9) is left out whatever text a
    // search uses.
    void operator()(TDataSet* d, bool& accept) const {
        accept = d->FieldByName("Id")->AsInteger() != IdOf("O'Neil");
    }
};

// The names above (Id 1, 2, ... in that order) in a table of the engine and
// in memory, each shown by a lookup combo of its own (no data field, key
// Id, column Name) on a shown form. The application filters both: its text
// leaves out Anne, its record handler O'Neil.
struct SearchLimit : LibraryEngineFixture {
    TTable table;
    TMemTable memory;
    TDataSource tableSource, memorySource;
    TForm form;
    ScopedModalAnswerer dialogs;

    // Both datasets get the same rows, filter text, foNoPartialCompare and record handler. Every
    // search therefore starts from the same application filter.
    void SetUp() override {
        LibraryEngineFixture::SetUp();
        // A fatal failure in the base setup stops here, before any SQL is run.
        if (HasFatalFailure()) return;
        Exec("CREATE TABLE Names (Id INTEGER PRIMARY KEY, Name VARCHAR(40))");
        // Each quote is doubled for the SQL literal, so O'Neil is inserted as 'O''Neil'.
        for (const QString& name : kNames)
            Exec(QString("INSERT INTO Names (Id, Name) VALUES (%1, '%2')")
                     .arg(IdOf(name))
                     .arg(QString(name).replace("'", "''")));
        table.SetName("Names");
        table.SetDatabaseName(AliasName);
        table.SetTableName("Names");
        table.SetIndexFieldNames("Id");
        memory.SetName("Names");
        memory.FieldDefs()->Add("Id", ftInteger);
        memory.FieldDefs()->Add("Name", ftString, 40);
        memory.Open();
        for (const QString& name : kNames)
            memory.AppendRecord({IdOf(name), name});
        for (TDataSet* names : DataSets()) {
            names->SetActive(true);
            // "Id <> 7" leaves out Anne, and the record handler leaves out O'Neil.
            names->SetFilter("Id <> 7");
            // Partial comparison is off for the application's own filter.
            names->SetFilterOptions(foNoPartialCompare);
            names->SetFiltered(true);
            names->SetOnFilterRecord(WithoutONeil());
        }
        tableSource.SetDataSet(&table);
        memorySource.SetDataSet(&memory);
        form.resize(320, 240);
        form.Show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The combo is deleted before the table is closed and the base fixture is torn down.
        delete combo;
        table.Close();
        LibraryEngineFixture::TearDown();
    }

    QList<TDataSet*> DataSets() { return {&table, &memory}; }

    // A new focused combo on the dataset, limiting its list as asked.
    TNuvDBLookupCombo* ComboOn(TDataSet* names, TNuvSearchLimitList limit) {
        delete combo;
        combo = new TNuvDBLookupCombo(nullptr, &form);
        combo->SetName("Combo");
        combo->SetBounds(10, 10, 200, combo->Height());
        combo->SetListSource(names == &table ? &tableSource : &memorySource);
        combo->SetKeyField("Id");
        combo->SetListField("Name");
        combo->SetSearchLimitList(limit);
        combo->SetFocus();
        return combo;
    }
    // Listed walks the dataset from First to Eof, so it moves the cursor and reports only the
    // records the current filtering lets through.
    QStringList Listed(TDataSet* names) {
        QStringList listed;
        for (names->First(); !names->Eof(); names->Next())
            listed << names->FieldByName("Name")->AsString();
        return listed;
    }
    // The application's filter is in force again.
    void ExpectApplicationFilter(TDataSet* names) {
        EXPECT_EQ(names->Filter(), "Id <> 7");
        EXPECT_EQ(names->FilterOptions(), TFilterOptions(foNoPartialCompare));
        EXPECT_TRUE(names->Filtered());
        EXPECT_TRUE(names->OnFilterRecord().target<WithoutONeil>());
        QStringList all = kNames;
        all.removeAll("Anne");
        all.removeAll("O'Neil");
        EXPECT_EQ(Listed(names), all);
    }

    TNuvDBLookupCombo* combo = nullptr;
};

// kLimits leaves out slNone; LimitName's default branch names it "none".
const TNuvSearchLimitList kLimits[] = {slUseFilter, slUseFilterRange, slUseOnFilter};

const char* LimitName(TNuvSearchLimitList limit) {
    switch (limit) {
    case slUseFilter:
        return "filter";
    case slUseFilterRange:
        return "range";
    case slUseOnFilter:
        return "record handler";
    default:
        return "none";
    }
}

// "Ann" and "ann" both give Anna and Ann'e but not Anne, which the application's filter still
// keeps out. "a_" matches only a_b and "a*" only a*b and a*bc, so neither character acts as a
// wildcard. Since wildcard-only matches come first in the table, a wildcard would show as a wrong
// highlight.
TEST_P(SearchLimit, TheListShowsExactlyTheRecordsThatBeginWithTheTypedText) {
    const struct {
        QString typed;
        QStringList listed;
        QString highlighted;
    } cases[] = {
        {"Ann", {"Anna", "Ann'e"}, "Anna"},
        {"ann", {"Anna", "Ann'e"}, "Anna"},
        {"Ann'", {"Ann'e"}, "Ann'e"},
        {"O'", {"O'Brien"}, "O'Brien"},
        {"50%", {"50% off"}, "50% off"},
        {"a_", {"a_b"}, "a_b"},
        {"a*", {"a*b", "a*bc"}, "a*b"},
        {"a*b", {"a*b", "a*bc"}, "a*b"},
        {"back\\", {"back\\slash"}, "back\\slash"},
        {"Är", {"Ärmel", "Ärger"}, "Ärmel"},
        {"Ωmi", {"Ωmikron"}, "Ωmikron"},
        {"日本", {"日本語"}, "日本語"},
        // A character above the surrogates after the typed text.
        {"日", {"日本語", "日！"}, "日本語"},
        {"';", {"'; DELETE FROM Names; --"}, "'; DELETE FROM Names; --"},
        {"x' OR 'a'", {"x' OR 'a'='a"}, "x' OR 'a'='a"},
    };
    // Two datasets, three limits and fifteen cases: each case gets a fresh combo.
    for (TDataSet* names : DataSets())
        for (TNuvSearchLimitList limit : kLimits)
            for (const auto& c : cases) {
                SCOPED_TRACE(
                    QString("%1, %2, typed %3")
                        .arg(names == &table ? "engine" : "memory", LimitName(limit), c.typed)
                        .toStdString());
                ComboOn(names, limit);
                TypeText(combo, c.typed);
                ASSERT_TRUE(combo->ListVisible());
                EXPECT_EQ(combo->NuvDataList()->SearchText(), c.typed);
                EXPECT_EQ(combo->NuvDataList()->KeyValue(), IdOf(c.highlighted));
                EXPECT_EQ(Listed(names), c.listed);
                QTest::keyClick(combo, Qt::Key_Escape);
                EXPECT_FALSE(combo->ListVisible());
                ExpectApplicationFilter(names);
            }
    // The table still holds all 23 rows after every search, including those typed from the
    // SQL-looking names.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Names").toInt(), kNames.size());
    EXPECT_TRUE(dialogs->AskedDialogs().isEmpty());
}

TEST_P(SearchLimit, BackspaceDownToNothingGivesTheApplicationsFilterBack) {
    for (TDataSet* names : DataSets())
        for (TNuvSearchLimitList limit : kLimits) {
            SCOPED_TRACE(LimitName(limit));
            ComboOn(names, limit);
            TypeText(combo, "a*b");
            EXPECT_EQ(Listed(names), (QStringList{"a*b", "a*bc"}));
            QTest::keyClick(combo, Qt::Key_Backspace);
            EXPECT_EQ(combo->NuvDataList()->SearchText(), "a*");
            EXPECT_EQ(Listed(names), (QStringList{"a*b", "a*bc"}));
            QTest::keyClick(combo, Qt::Key_Backspace);
            // axb, ab, a_b, a*b, a*bc, Anna, Ann'e, abc...
            EXPECT_EQ(Listed(names).size(), 8);
            QTest::keyClick(combo, Qt::Key_Backspace);
            EXPECT_EQ(combo->NuvDataList()->SearchText(), "");
            EXPECT_TRUE(combo->ListVisible());
            ExpectApplicationFilter(names);
            // The application's switched-off filter stays off afterwards.
            QTest::keyClick(combo, Qt::Key_Escape);
            // With the application's filter switched off, a search switches Filtered on for
            // itself. Esc restores it to off and leaves the filter text as it was.
            names->SetFiltered(false);
            TypeText(combo, "Ann");
            EXPECT_TRUE(names->Filtered());
            QTest::keyClick(combo, Qt::Key_Escape);
            EXPECT_FALSE(names->Filtered());
            EXPECT_EQ(names->Filter(), "Id <> 7");
            names->SetFiltered(true);
        }
}

// With no limit, Down drops the search and moves through the whole filtered table, so a second
// Down goes from a*bc (5) to Anna (6). A limited list holds only a*b and a*bc, keeps "a*", and the
// second Down stays on a*bc.
TEST_P(SearchLimit, ALimitedListKeepsTheSearchWhileMovingAndAnUnlimitedOneDropsIt) {
    const struct {
        TNuvSearchLimitList limit;
        QString searchAfterDown;
        QString secondDown; // where a second Down goes
    } cases[] = {
        {slNone, "", "Anna"},
        {slUseFilter, "a*", "a*bc"},
        {slUseFilterRange, "a*", "a*bc"},
        {slUseOnFilter, "a*", "a*bc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(LimitName(c.limit));
        ComboOn(&table, c.limit);
        TypeText(combo, "a*");
        EXPECT_EQ(combo->NuvDataList()->KeyValue(), IdOf("a*b"));
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(combo->NuvDataList()->SearchText(), c.searchAfterDown);
        EXPECT_EQ(combo->NuvDataList()->KeyValue(), IdOf("a*bc"));
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(combo->NuvDataList()->KeyValue(), IdOf(c.secondDown));
        QTest::keyClick(combo, Qt::Key_Escape);
    }
}

// The last name is 34 characters long. Only 32 are kept as the search, yet that prefix still finds
// the record alone.
TEST_P(SearchLimit, ATypedTextTakesAtMost32Characters) {
    const QString longName = kNames.last();
    for (TNuvSearchLimitList limit : {slNone, slUseFilter}) {
        SCOPED_TRACE(LimitName(limit));
        ComboOn(&table, limit);
        TypeText(combo, longName);
        EXPECT_EQ(combo->NuvDataList()->SearchText(), longName.left(32));
        EXPECT_EQ(combo->NuvDataList()->KeyValue(), IdOf(longName));
        QTest::keyClick(combo, Qt::Key_Escape);
    }
}

} // namespace

NUV_INSTANTIATE_ENGINE_SUITE(SearchLimit);
