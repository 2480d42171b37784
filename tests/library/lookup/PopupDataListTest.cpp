/*
 * Checks the popup list of a lookup combo on Lang, which starts on record 1. Typed text is matched
 * as a case-insensitive prefix of the list field. The first match is highlighted, the rest of its
 * name is exposed, and a character that no name continues with is not added to the search. Esc
 * clears the search without touching the field. Further tests cover a numeric code column,
 * Backspace, and where rows are hit.
 */
#include "LookupComboFixture.h"

using namespace nuv;
using namespace nuv::test;

namespace {

using PopupDataList = LookupComboForm;

TEST_P(PopupDataList, TypingHighlightsTheFirstNameThatBeginsWithTheTextWhateverItsCase) {
    // The search keeps the case as typed. In "fx" the x is dropped because no name goes on from
    // "f" with x, so "f" still highlights French.
    const struct {
        QString typed, search;
        int key;
        QString rest;
    } cases[] = {
        {"en", "en", 2, "glish"},
        {"EN", "EN", 2, "glish"},
        {"fx", "f", 3, "rench"}, // no name continues with x
        {"Ger", "Ger", 1, "man"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Type(c.typed);
        ASSERT_TRUE(combo->ListVisible());
        EXPECT_EQ(List()->SearchText(), c.search);
        EXPECT_EQ(List()->KeyValue().toInt(), c.key);
        EXPECT_EQ(List()->MatchRest(), c.rest);
        Type(Qt::Key_Escape);
        EXPECT_EQ(List()->SearchText(), "");
        // After Esc, Lang is still 1 in every case, so searching never wrote the field.
        EXPECT_EQ(people->FieldByName("Lang")->AsInteger(), 1);
    }
}

// With column 0 as search column, only digits are added, up to eight. A ninth digit or a letter is
// ignored. A number with no matching Id leaves the highlight on key 1.
TEST_P(PopupDataList, DigitsInACodeColumnStayUpToEightEvenWithoutARecord) {
    combo->SetSearchColumn(0);
    EXPECT_EQ(langName->ListFieldIndex(), 0);
    const struct {
        QString typed, search;
        int key;
    } cases[] = {
        {"2", "2", 2},
        {"2a", "2", 2}, // a letter is no digit
        {"12345678", "12345678", 1},
        {"123456789", "12345678", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Type(c.typed);
        EXPECT_EQ(List()->SearchText(), c.search);
        EXPECT_EQ(List()->KeyValue().toInt(), c.key);
        Type(Qt::Key_Escape);
    }
}

// Backspace drops the last search character and matches again; "en" still finds English. An empty
// search returns the highlight to the field's value 1.
TEST_P(PopupDataList, BackspaceShortensTheSearchAndAnEmptyOneGoesBackToTheKey) {
    Type("eng");
    EXPECT_EQ(List()->KeyValue().toInt(), 2);
    Type(Qt::Key_Backspace);
    EXPECT_EQ(List()->SearchText(), "en");
    EXPECT_EQ(List()->MatchRest(), "glish");
    EXPECT_EQ(List()->KeyValue().toInt(), 2);
    Type(Qt::Key_Backspace);
    Type(Qt::Key_Backspace);
    EXPECT_EQ(List()->SearchText(), "");
    EXPECT_EQ(List()->KeyValue().toInt(), 1);
    EXPECT_TRUE(combo->ListVisible());
    // The field is not touched while the list is open.
    EXPECT_EQ(people->State(), dsBrowse);
}

TEST_P(PopupDataList, RowsAreHitWhereTheyAreDrawnBelowTheHeadArea) {
    for (bool headLine : {true, false}) {
        SCOPED_TRACE(headLine);
        langName->SetHeadLine(headLine);
        // Cancel and GoTo(1) reset the record, so each pass starts with Lang 1 and a successful
        // click shows as 2.
        people->Cancel();
        GoTo(1);
        combo->DropDown();
        ASSERT_TRUE(combo->ListVisible());
        EXPECT_EQ(List()->HeadArea(), headLine);
        const int h = List()->ItemHeight();
        // The client area holds DropDownRows rows plus one more for the head line when it is
        // shown.
        EXPECT_EQ(List()->ClientHeight(), (combo->DropDownRows() + (headLine ? 1 : 0)) * h);
        // The second row (English), below the head when there is one.
        const QPoint row1(List()->width() / 2, (headLine ? h : 0) + h + h / 2);
        QTest::mouseClick(List(), Qt::LeftButton, Qt::NoModifier, row1);
        EXPECT_FALSE(combo->ListVisible());
        EXPECT_EQ(people->FieldByName("Lang")->AsInteger(), 2);
    }
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, PopupDataList,
                         ::testing::Values(Backend::Memory, Backend::SQLite), BackendName);
