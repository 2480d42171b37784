/*
 * Pins down the defaults of a fresh TNuvPrintSet and the rule by which AssignTitle replaces the
 * title. The defaults describe a portrait A4 page in millimetres, printed in graphics mode, with
 * three fonts of its own. The title steps run in order on one settings object, and each step's
 * before value overrides the title the previous step left.
 */
#include "library/print/NuvPrintSet.h"
#include "platform/db/MemTable.h"
#include "platform/ui/Font.h"

#include <gtest/gtest.h>
#include <memory>

using namespace nuv;

TEST(NuvPrintSet, DefaultsDescribeA4InGraphicsMode) {
    TNuvPrintSet s;
    EXPECT_EQ(s.TitleDataSet, nullptr);
    EXPECT_EQ(s.PrintMode, pmGraphics);
    EXPECT_EQ(s.Copies, 1);
    EXPECT_EQ(s.PrintRange, 0);
    EXPECT_EQ(s.Pages, "");
    EXPECT_EQ(s.Title, "");
    EXPECT_EQ(s.FileName, "");
    EXPECT_EQ(s.PageHeight, 297);
    EXPECT_EQ(s.PageWidth, 210);
    EXPECT_TRUE(s.Portrait);
    EXPECT_EQ(s.MarginTop, 20);
    EXPECT_EQ(s.MarginLeft, 20);
    EXPECT_EQ(s.MarginRight, 15);
    EXPECT_EQ(s.MarginBottom, 20);
    EXPECT_FALSE(s.WithoutPages);
    EXPECT_TRUE(s.Numbering);
    EXPECT_FALSE(s.NumberOnFirstPage);
    EXPECT_TRUE(s.NumberAtTop);
    EXPECT_EQ(s.NumberAlignment, 2);
    EXPECT_EQ(s.FirstPageNumber, 1);
    EXPECT_EQ(s.NumberFormat, "- # -");
    EXPECT_EQ(s.TextMode, 1);
    EXPECT_TRUE(s.WordWrap);
    EXPECT_EQ(s.Interval, 1.0);
    struct FontCase {
        TFont* font;
        const char* name;
        int size;
        TFont::TFontStyles style;
    };
    // Each font is checked by name, size and style, so a change to any one of the three fonts
    // shows here.
    for (const FontCase& f : {FontCase{s.NumberFont, "Arial", 10, {}},
                              FontCase{s.TitleFont, "Arial", 14, TFont::fsBold | TFont::fsItalic},
                              FontCase{s.TextFont, "Courier New", 12, {}}}) {
        EXPECT_EQ(f.font->Name(), f.name);
        EXPECT_EQ(f.font->Size(), f.size);
        EXPECT_EQ(f.font->Style(), f.style);
    }
    // Three fonts of its own.
    EXPECT_NE(s.NumberFont, s.TitleFont);
    EXPECT_NE(s.TitleFont, s.TextFont);
}

// A title the user edited survives printing the same dataset again.
TEST(NuvPrintSet, AssignTitleKeepsTheTitleOfTheSameDataset) {
    TMemTable people, countries;
    struct Step {
        const char* title;
        TDataSet* dataSet;
        const char* before;
        const char* after;
    };
    // Traced: a new dataset takes the title; the same dataset keeps an edited one; with a dataset,
    // an empty title keeps the old one ("Countries"), yet TitleDataSet still moves to people; with
    // no dataset the given title always replaces, even when it is empty.
    const Step steps[] = {
        {"People", &people, "", "People"},
        {"People", &people, "Edited", "Edited"},
        {"Countries", &countries, "Edited", "Countries"},
        {"", &people, "Countries", "Countries"},
        {"Loose", nullptr, "Countries", "Loose"},
        {"", nullptr, "Loose", ""},
    };
    TNuvPrintSet s;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.title);
        s.Title = step.before;
        s.AssignTitle(step.title, step.dataSet);
        EXPECT_EQ(s.Title, step.after);
        EXPECT_EQ(s.TitleDataSet, step.dataSet);
    }
    // A freed dataset is no longer remembered.
    auto gone = std::make_unique<TMemTable>();
    s.AssignTitle("Gone", gone.get());
    gone.reset();
    // The settings notice the dataset's destruction and drop the pointer rather than keep a
    // dangling one.
    EXPECT_EQ(s.TitleDataSet, nullptr);
}
