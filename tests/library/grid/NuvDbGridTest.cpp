/*
 * Tests TNuvDbGrid on the fixture's people form. It covers default properties, how many lines
 * titles wrap into and how the title row grows, and title alignment. It also checks the order of
 * the per-cell font, colour and draw events, lookup cells painted as sub-columns with a search
 * mark, and the editor kind chosen per column. The rest covers streaming of lookup definitions and
 * painting that must not fail when widths, sources or fields go away. Most checks paint into a
 * TCanvasRecorder and inspect the text or line records that fall inside one cell.
 */
#include "library/grid/CellTextWriter.h"
#include "platform/core/Filer.h"
#include "platform/ui/Font.h"
#include "tests/library/grid/NuvDbGridFixture.h"

#include <gtest/gtest.h>

namespace nuv::test {
namespace {

// An empty subclass gives the parameterised suite its own name over the fixture.
class NuvDbGridTest : public NuvDbGridForm {};

TEST_P(NuvDbGridTest, StartsAsTheLibraryDefinesIt) {
    EXPECT_TRUE(grid->KeyEnterToTab());
    EXPECT_EQ(grid->Options2(), DefaultGridOptions2);
    EXPECT_EQ(int(grid->Options2()), 15);
    EXPECT_FALSE(grid->Total());
    EXPECT_EQ(grid->TitleAlignment(), taLeftJustify);
    EXPECT_EQ(grid->TitleRows(), 0);
    EXPECT_EQ(grid->TitleLineCount(), 1);
    EXPECT_EQ(grid->TotalFont()->Name(), grid->Font()->Name());
    EXPECT_EQ(grid->TotalFont()->Size(), grid->Font()->Size());
    EXPECT_EQ(grid->Lookups()->Count(), 0);
    EXPECT_FALSE(grid->OnKeyDown());
    EXPECT_EQ(grid->ColWidths(0), 11);

    // Every grid holds the shared text bitmap; the last one gives it back.
    const int before = TCellTextBitmap::RefCount();
    // second gets form as parent but is deleted directly, which must give its reference back at
    // once.
    auto* second = new TNuvDbGrid(nullptr, &form);
    EXPECT_EQ(TCellTextBitmap::RefCount(), before + 1);
    delete second;
    EXPECT_EQ(TCellTextBitmap::RefCount(), before);
}

TEST_P(NuvDbGridTest, TitleLinesFollowTitleRowsAndColumnWidths) {
    people->FieldByName("Name")->SetDisplayLabel("Name of person");
    // h is the one-line title height, read while TitleRows is still 0.
    const int h = grid->RowHeights(0);
    // Widths are measured in the title font, since wrapping depends on it.
    grid->Canvas()->Font()->Assign(grid->Columns()->Items(1)->Title()->Font());
    // width(text) is the narrowest column that holds text on one title line; "Name of p" holds
    // "Name of" but not "Name of person".
    auto width = [&](const char* text) { return grid->Canvas()->TextWidth(text) + 4 + 1; };
    const struct {
        int titleRows;
        int columnWidth;
        int lines;
    } cases[] = {
        {0, width("Name of p"), 1},      // one-line titles whatever the width
        {1, width("Name of p"), 1},      //
        {2, width("Name of p"), 2},      // "Name of" / "person"
        {2, width("Name o"), 2},         // would need three: capped
        {3, width("Name o"), 3},         //
        {2, width("Name of person"), 1}, // wide enough again
    };
    // TitleRows caps the lines: 0 and 1 both give one line, and a title that needs three lines
    // gets only two under a cap of two.
    for (const auto& tc : cases) {
        grid->SetTitleRows(qint16(tc.titleRows));
        grid->Columns()->Items(1)->SetWidth(tc.columnWidth);
        EXPECT_EQ(grid->TitleLineCount(), tc.lines) << tc.titleRows << " " << tc.columnWidth;
        // Each extra line adds h - 3 pixels and the row gains 4; if h were 19, two lines give (19
        // - 3) * 2 + 4 = 36 and three give 52.
        EXPECT_EQ(grid->RowHeights(0), tc.lines == 1 ? h : (h - 3) * tc.lines + 4)
            << tc.titleRows << " " << tc.columnWidth;
    }

    // Two lines cannot hold it: the second ends in "...".
    grid->SetTitleRows(2);
    grid->Columns()->Items(1)->SetWidth(width("Name o"));
    QStringList lines;
    // Grid column 2 of row 0 is the Name title: the indicator, then Id, then Name.
    for (const TCanvasRecord& r : TextsIn(Paint(), grid->CellRect(2, 0)))
        lines << r.text;
    // At "Name o" width, "Name" takes the first line; "of person" does not fit the last allowed
    // line, so it is cut to "of...".
    EXPECT_EQ(lines, QStringList({"Name", "of..."}));
}

TEST_P(NuvDbGridTest, TitlesFollowTitleAlignmentUnlessTheirOwnWasAssigned) {
    // The grid asks for right alignment, but Id's title has its own left alignment, which must
    // win.
    grid->SetTitleAlignment(taRightJustify);
    grid->Columns()->Items(0)->Title()->SetAlignment(taLeftJustify);
    const TCanvasRecorder painted = Paint();
    const QRect idTitle = grid->CellRect(1, 0);
    const QRect nameTitle = grid->CellRect(2, 0);
    const QList<TCanvasRecord> id = TextsIn(painted, idTitle);
    const QList<TCanvasRecord> name = TextsIn(painted, nameTitle);
    ASSERT_EQ(id.size(), 1);
    ASSERT_EQ(name.size(), 1);
    // Titles with both line options lose a pixel each side: frame offset 1.
    EXPECT_EQ(id.first().points.value(0).x(), idTitle.left() + 1 + 1);
    // The title font must be on the canvas for TextWidth to match what the painter measured.
    grid->Canvas()->Font()->Assign(grid->Columns()->Items(1)->Title()->Font());
    const int w = grid->Canvas()->TextWidth("Name");
    // Name follows the grid's right alignment, so its text ends 1 + 3 pixels inside the right
    // edge; QRect::right() is the last pixel inside the rect, hence the + 1.
    EXPECT_EQ(name.first().points.value(0).x(), nameTitle.right() - 1 - w - 3 + 1);
}

TEST_P(NuvDbGridTest, CellEventsRunInOrderAndHighlightSkipsTheColour) {
    QStringList events;
    // Each handler logs its field so the per-cell order can be checked; OnSetFont makes the text
    // bold, which highlighting must keep.
    grid->SetOnSetFont([&](QObject* sender, TField* field, TFont* font) {
        EXPECT_EQ(sender, grid);
        events << "font " + field->FieldName();
        font->SetStyle(TFont::fsBold);
    });
    grid->SetOnSetColor([&](QObject*, TField* field, TColor& color) {
        events << "color " + field->FieldName();
        // The colour offered to the handler starts as the column's own colour.
        EXPECT_EQ(color, grid->Columns()->Items(1)->Color());
        color = TColor(0x00C0FFFF);
    });
    grid->SetOnDrawColumnCell([&](QObject*, const QRect&, int, TColumn* column, TGridDrawState) {
        events << "draw " + column->FieldName();
    });
    // SelectedIndex leaves out the indicator column, so 1 is the Name column.
    grid->SetSelectedIndex(1); // Name
    const TCanvasRecorder painted = Paint();

    // Carl's Name is the selected cell: highlighted, no colour asked, bold kept.
    const QList<TCanvasRecord> selected = TextsIn(painted, Cell("Name", 0));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().brushColor, clHighlight);
    EXPECT_EQ(selected.first().fontColor, clHighlightText);
    EXPECT_TRUE(selected.first().fontStyle.testFlag(TFont::fsBold));
    const QList<TCanvasRecord> other = TextsIn(painted, Cell("Name", 1));
    ASSERT_EQ(other.size(), 1);
    EXPECT_EQ(other.first().text, "Anna");
    // Anna's row is not selected, so the background is the colour OnSetColor returned.
    EXPECT_EQ(other.first().brushColor, TColor(0x00C0FFFF));

    // Carl is data row 0 and is painted first, so the first "font Name" entry is his cell.
    const int carl = int(events.indexOf("font Name"));
    ASSERT_GE(carl, 0);
    // The selected cell gets font then draw, with no colour event in between.
    EXPECT_EQ(events.mid(carl, 2), QStringList({"font Name", "draw Name"}));
    const int anna = int(events.indexOf("font Name", carl + 1));
    // Any other row runs all three events, in the order font, colour, draw.
    EXPECT_EQ(events.mid(anna, 3), QStringList({"font Name", "color Name", "draw Name"}));
}

// LangName is a lookup field; its cell is painted as one part per result field, here the key and
// then the name.
TEST_P(NuvDbGridTest, LookupFieldCellsArePaintedInSubColumns) {
    const QRect cell = Cell("LangName", 0);
    QList<TCanvasRecord> parts = TextsIn(Paint(), cell);
    ASSERT_EQ(parts.size(), 2);
    // The field's display text of each part, fitted to its display width.
    EXPECT_EQ(parts[0].text.trimmed(), "1");
    EXPECT_EQ(parts[1].text.trimmed(), "German");
    grid->Canvas()->Font()->Assign(grid->Font());
    const int w0 = grid->Canvas()->TextWidth("0");
    // The key part is DisplayWidth characters of "0" wide plus 4 pixels; a DisplayWidth of 10 with
    // a 7-pixel "0" gives 74.
    const int idWidth = langs->FieldByName("Id")->DisplayWidth() * w0 + 4;
    EXPECT_EQ(parts[0].rect, QRect(cell.left(), cell.top(), idWidth, cell.height()));
    // One pixel separates the key part from the name part.
    EXPECT_EQ(parts[1].rect.left(), cell.left() + idWidth + 1);
    EXPECT_EQ(parts[1].rect.right(), cell.right()); // the last fills the cell
    EXPECT_EQ(langName->CurrentResultIndex(), -1);

    // With foKeyFieldShow added, the cell holds a single part covering the whole cell.
    langName->SetOptions(langName->Options() | foKeyFieldShow);
    parts = TextsIn(Paint(), cell);
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].rect, cell);
}

TEST_P(NuvDbGridTest, LookupDefinitionsPaintKeysAsTheirListRows) {
    // The definition's list source reads langs, so it is opened here.
    langs->Open();
    TNuvLookupItem* item = DefineLangLookup();
    // The Lang column is selected (minus the indicator) and widened so both parts fit.
    grid->SetSelectedIndex(GridColOf("Lang") - 1);
    grid->Columns()->Items(GridColOf("Lang") - 1)->SetWidth(150);
    auto partsOf = [&](const TCanvasRecorder& painted, int row) {
        QStringList texts;
        for (const TCanvasRecord& r : TextsIn(painted, Cell("Lang", row)))
            texts << r.text;
        return texts;
    };
    TCanvasRecorder painted = Paint();
    EXPECT_EQ(partsOf(painted, 0), QStringList({"1", "German"}));
    EXPECT_EQ(partsOf(painted, 1), QStringList({"2", "English"}));
    // Row 3 has no key and paints two empty parts.
    EXPECT_EQ(partsOf(painted, 2), QStringList({"7", ""})); // not in the list: the key alone
    EXPECT_EQ(partsOf(painted, 3), QStringList({"", ""}));

    // The search mark: under the search column of the selected cell, while
    // the grid has the focus and allows editing.
    auto marks = [&](const TCanvasRecorder& rec) {
        // The mark is a horizontal line, so only LineTo records with equal y values are kept.
        QList<QList<QPoint>> found;
        for (const TCanvasRecord& r : rec.OfKind(TCanvasOperation::LineTo))
            if (r.points.size() == 2 && r.points[0].y() == r.points[1].y()) found << r.points;
        return found;
    };
    const QRect cell = Cell("Lang", 0);
    // The mark lies height - 3 below the cell's top, spanning left + 1 to left + 13 under the key
    // part.
    const int y = cell.top() + cell.height() - 3;
    EXPECT_EQ(marks(painted),
              (QList<QList<QPoint>>{{{cell.left() + 1, y}, {cell.left() + 13, y}}}));
    // Making list field 1 the search field moves the mark right of the key part.
    item->SetListFieldIndex(1);
    const QList<QList<QPoint>> second = marks(Paint());
    ASSERT_EQ(second.size(), 1);
    EXPECT_GT(second[0][0].x(), cell.left() + 13);
    // Without dgEditing no mark is drawn, even while focused.
    grid->SetOptions(grid->Options() & ~dgEditing);
    EXPECT_TRUE(marks(Paint()).isEmpty());

    // A closed list paints the plain key.
    langs->Close();
    // With langs closed the keys cannot be looked up, so the cell shows one part.
    EXPECT_EQ(partsOf(Paint(), 0), QStringList({"1"}));
}

TEST_P(NuvDbGridTest, EditorKindFollowsTheSelectedColumn) {
    langs->Open();
    // Only an editable grid gives a lookup editor: for the LangName lookup field, or for Lang once
    // a definition exists on it.
    const struct {
        QString field;
        bool editing;
        bool definition;
        TNuvEditorKind kind;
    } cases[] = {
        {"Name", true, false, ekPlain},      {"LangName", true, false, ekLookup},
        {"Lang", true, false, ekPlain},      {"Lang", true, true, ekLookup},
        {"LangName", false, false, ekPlain},
    };
    for (const auto& tc : cases) {
        // Each case rebuilds the lookups and options before anything is selected.
        grid->Lookups()->Clear();
        if (tc.definition) DefineLangLookup();
        TDBGridOptions options = grid->Options();
        options.setFlag(dgEditing, tc.editing);
        grid->SetOptions(options);
        // Selecting column 0 and then the field again makes the selection really change after the
        // options are set, even when the previous case left the same column selected.
        grid->SetSelectedIndex(GridColOf(tc.field) - 1);
        grid->SetSelectedIndex(0);
        grid->SetSelectedIndex(GridColOf(tc.field) - 1);
        EXPECT_EQ(grid->EditorKind(), tc.kind) << tc.field.toStdString() << tc.editing;
    }
}

TEST_P(NuvDbGridTest, StreamsItsLookupsAndForgetsSourcesThatGo) {
    // References to sources are the lookups stream's own business; here the
    // grid streams its definitions at all, and only when it has one.
    grid->SetDataSource(nullptr);
    TNuvLookupItem* item = DefineLangLookup();
    item->SetListSource(nullptr);
    // The grid writes its definitions under the "LookupsData" name.
    const QByteArray bytes = WriteComponentToBytes(grid);
    EXPECT_TRUE(bytes.contains("LookupsData"));
    TNuvDbGrid copy(nullptr, &form);
    // Reading into a fresh grid restores one definition with the same data field and result
    // fields.
    ReadComponentFromBytes(bytes, &copy);
    ASSERT_EQ(copy.Lookups()->Count(), 1);
    EXPECT_EQ(copy.Lookups()->Lookup(0)->DataField(), "lang");
    EXPECT_EQ(copy.Lookups()->Lookup(0)->ResultFields(), "Id;Name");
    grid->Lookups()->Clear();
    // An empty Lookups collection writes no "LookupsData" at all.
    EXPECT_FALSE(WriteComponentToBytes(grid).contains("LookupsData"));

    // A data source that goes away leaves its definitions without it.
    grid->SetDataSource(&source);
    item = DefineLangLookup();
    {
        // gone is destroyed at the end of the block, and the item must clear its pointer to it
        // then.
        TDataSource gone;
        item->SetListSource(&gone);
    }
    EXPECT_EQ(item->ListSource(), nullptr);
    // Without a list source, the definition paints the plain key as one part.
    const QList<TCanvasRecord> plain = TextsIn(Paint(), Cell("Lang", 0));
    ASSERT_EQ(plain.size(), 1);
    EXPECT_EQ(plain.first().text.trimmed(), "1");
}

// Widths of zero, minus five and one pixel, a dropped list source, a closed dataset and a deleted
// field are painted in turn; apart from the closed case, the only check is that painting
// completes.
TEST_P(NuvDbGridTest, PaintsWhatItCanWhenFieldsAndWidthsGoAway) {
    langs->Open();
    TNuvLookupItem* item = DefineLangLookup();
    grid->SetTitleRows(2);
    grid->Columns()->Items(0)->SetWidth(0);
    grid->Columns()->Items(1)->SetWidth(-5);
    grid->Columns()->Items(2)->SetWidth(1);
    Paint();
    item->SetListSource(nullptr);
    Paint();
    people->Close();
    const TCanvasRecorder closed = Paint();
    // A closed dataset still paints something, such as titles and background.
    EXPECT_FALSE(closed.Records().isEmpty());
    people->Open();
    // Deleting the field object leaves the Name column without a field.
    delete people->FieldByName("Name");
    Paint();
}

// The suite runs only on the SQLite backend, named by BackendName.
INSTANTIATE_TEST_SUITE_P(SQLite, NuvDbGridTest, ::testing::Values(Backend::SQLite), BackendName);

} // namespace
} // namespace nuv::test
