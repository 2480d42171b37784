/*
 * Checks how the lookup combo and its drop-down list paint by recording canvas operations and
 * comparing the recorded texts, rectangles, colours, lines and focus frames with values derived
 * from font metrics. The fixture class adds lookup helpers over a TCanvasRecorder: text records
 * are found by their trimmed text, and marks are told apart from other lines by their shape.
 * UnboundCombo builds a combo on the languages with no data field, for cases that set the key
 * value directly. Every test runs once for the Memory and once for the SQLite backend.
 */
#include "LookupComboFixture.h"
#include "platform/core/Strings.h"
#include "platform/ui/Font.h"

#include <QFontMetrics>
#include <optional>

using namespace nuv;
using namespace nuv::test;

namespace {

class LookupComboPaint : public LookupComboForm {
protected:
    // Width of the digit "0" in the control's font as Qt measures it. Tests multiply it by a
    // field's DisplayWidth to predict column widths: DisplayWidth 3 with a 7-pixel "0" gives 21,
    // plus 4 gives a 25-pixel column.
    int CharWidth(TControl* control) const {
        return QFontMetrics(control->Font()->ToQFont()).horizontalAdvance("0");
    }
    // The text records that show text once blanks are trimmed.
    static QList<TCanvasRecord> TextRecords(const TCanvasRecorder& paint, const QString& text) {
        // Compares trimmed text so that padding added around a cell does not matter, and keeps
        // every match in paint order.
        QList<TCanvasRecord> found;
        for (const TCanvasRecord& r : paint.Texts())
            if (r.text.trimmed() == text) found << r;
        return found;
    }
    static std::optional<TCanvasRecord> Text(const TCanvasRecorder& paint, const QString& text) {
        const QList<TCanvasRecord> found = TextRecords(paint, text);
        // Returns no value rather than failing, so a test can assert presence before it
        // dereferences; a text painted twice yields its first record.
        if (found.isEmpty()) return std::nullopt;
        return found.first();
    }
    // Horizontal lines of the search column's mark (12 pixels long).
    static QList<QPair<QPoint, QPoint>> Marks(const TCanvasRecorder& paint) {
        QList<QPair<QPoint, QPoint>> marks;
        // Only LineTo records with both ends on one y and running exactly 12 pixels from left to
        // right count, so vertical lines such as column separators are excluded.
        for (const TCanvasRecord& r : paint.OfKind(TCanvasOperation::LineTo))
            if (r.points[0].y() == r.points[1].y() && r.points[1].x() - r.points[0].x() == 12)
                marks.append({r.points[0], r.points[1]});
        return marks;
    }
    // A combo without data field on the languages, showing Id and Name.
    TNuvDBLookupCombo* UnboundCombo() {
        // The source is a fixture member and outlives the combo; the caller owns the returned
        // combo and must delete it.
        langSource.SetDataSet(langs.get());
        auto* c = new TNuvDBLookupCombo(nullptr, &form);
        c->SetBounds(10, 120, 200, c->Height());
        c->SetListSource(&langSource);
        c->SetKeyField("Id");
        c->SetListField("Id;Name");
        return c;
    }

    TDataSource langSource;
};

// The focus moves to the next control first, so the combo paints unfocused. Expected layout: the
// Id column starts at x=1 and is DisplayWidth*CharWidth+4 wide, a one-pixel separator follows, and
// the Name column runs up to the button's left edge.
TEST_P(LookupComboPaint, TheClosedComboShowsTheLookupColumnsSizedByTheirDisplayWidths) {
    next->SetFocus();
    const TCanvasRecorder paint = PaintOf(combo);
    const std::optional<TCanvasRecord> id = Text(paint, "1");
    const std::optional<TCanvasRecord> name = Text(paint, "German");
    ASSERT_TRUE(id && name) << TextsOf(paint).join('|').toStdString();
    const int idWidth = langs->FieldByName("Id")->DisplayWidth() * CharWidth(combo) + 4;
    EXPECT_EQ(id->rect.left(), 1);
    EXPECT_EQ(id->rect.width(), idWidth);
    EXPECT_EQ(name->rect.left(), 1 + idWidth + 1);
    EXPECT_EQ(name->rect.right() + 1, combo->ClientWidth() - combo->ButtonWidth());
    // The id is a number, right-aligned in its column.
    EXPECT_EQ(id->points[0].x(), 1 + idWidth - combo->Canvas()->TextWidth(id->text) - 3);
    // The separator is a vertical line at x = 1 + idWidth, the first pixel after the Id column.
    bool separator = false;
    for (const TCanvasRecord& r : paint.OfKind(TCanvasOperation::LineTo))
        separator |= r.points[0].x() == 1 + idWidth && r.points[1].x() == 1 + idWidth;
    EXPECT_TRUE(separator);
    EXPECT_TRUE(Marks(paint).isEmpty()); // not focused
    EXPECT_TRUE(paint.OfKind(TCanvasOperation::FocusRect).isEmpty());
}

// The focus is not moved away, so the combo paints focused. Mark positions: for column 1 it sits
// one pixel inside the Name column (Name's left 1+idWidth+1, then +1); for column 0 one pixel
// inside the Id column (1+1=2). In both cases it is three pixels above the client bottom.
TEST_P(LookupComboPaint, TheFocusedComboIsSelectedAndMarksItsSearchColumn) {
    const int idWidth = langs->FieldByName("Id")->DisplayWidth() * CharWidth(combo) + 4;
    const struct { int searchColumn, markLeft; } cases[] = {{1, 1 + idWidth + 1 + 1}, {0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.searchColumn);
        combo->SetSearchColumn(c.searchColumn);
        const TCanvasRecorder paint = PaintOf(combo);
        // Exactly one mark per paint; Marks is called again for the position, which is safe only
        // after this check.
        ASSERT_EQ(Marks(paint).size(), 1);
        EXPECT_EQ(Marks(paint)[0].first, QPoint(c.markLeft, combo->ClientHeight() - 3));
        EXPECT_EQ(Text(paint, "German")->fontColor, clHighlightText);
        EXPECT_EQ(Text(paint, "German")->brushColor, clHighlight);
        EXPECT_EQ(paint.OfKind(TCanvasOperation::FocusRect).size(), 1);
    }
}

// Key 7 has no language record. With default options it is shown red; foValueNotInLookup makes it
// legal and it keeps the font colour; on a red combo it is shown in the font colour black instead
// of red.
TEST_P(LookupComboPaint, AKeyWithoutLookupRecordIsShownInRedUnlessThatIsALegalValue) {
    const struct {
        const char* what;
        TNuvLookFieldOptions options;
        TColor color;
        TColor shown;
    } cases[] = {
        {"default", DefaultLookFieldOptions, clWindow, clRed},
        {"foValueNotInLookup", DefaultLookFieldOptions | foValueNotInLookup, clWindow, clBlack},
        {"red combo", DefaultLookFieldOptions, clRed, clBlack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TNuvDBLookupCombo* unbound = UnboundCombo();
        // A black font makes the non-red cases distinguishable from the red one.
        unbound->Font()->SetColor(clBlack);
        unbound->SetOptions(c.options);
        unbound->SetColor(c.color);
        unbound->SetKeyValue(7);
        const TCanvasRecorder paint = PaintOf(unbound);
        const std::optional<TCanvasRecord> key = Text(paint, "7");
        ASSERT_TRUE(key) << TextsOf(paint).join('|').toStdString();
        EXPECT_EQ(key->fontColor, c.shown);
        EXPECT_EQ(TextsOf(paint), QStringList{"7"}); // the name column stays empty
        delete unbound;
    }
}

// With foKeyFieldShow on the bound field, only the key is painted, in one column spanning from x=1
// to the button.
TEST_P(LookupComboPaint, WithKeyFieldShowOnlyTheKeyIsShownInOneColumn) {
    next->SetFocus();
    langName->SetOptions(DefaultLookFieldOptions | foKeyFieldShow);
    const TCanvasRecorder paint = PaintOf(combo);
    EXPECT_EQ(TextsOf(paint), QStringList{"1"});
    const std::optional<TCanvasRecord> key = Text(paint, "1");
    EXPECT_EQ(key->rect.left(), 1);
    EXPECT_EQ(key->rect.right() + 1, combo->ClientWidth() - combo->ButtonWidth());
}

// Typing opens the list. The typed "en" is painted blue. With foSearchMatchShow, the remainder
// "glish" of "English" is painted highlighted and starts one pixel after the typed text's width;
// without it, no remainder is painted.
TEST_P(LookupComboPaint, TheTypedTextIsBlueAndTheRestOfTheMatchIsHighlightedAfterIt) {
    for (bool matchShow : {true, false}) {
        SCOPED_TRACE(matchShow);
        langName->SetOptions(matchShow ? DefaultLookFieldOptions | foSearchMatchShow
                                       : DefaultLookFieldOptions);
        Type("en");
        const TCanvasRecorder paint = PaintOf(combo);
        const std::optional<TCanvasRecord> typed = Text(paint, "en");
        ASSERT_TRUE(typed) << TextsOf(paint).join('|').toStdString();
        EXPECT_EQ(typed->fontColor, clBlue);
        const std::optional<TCanvasRecord> rest = Text(paint, "glish");
        EXPECT_EQ(rest.has_value(), matchShow);
        if (rest) {
            EXPECT_EQ(rest->rect.left(),
                      typed->points[0].x() + combo->Canvas()->TextWidth("en") + 1);
            EXPECT_EQ(rest->fontColor, clHighlightText);
            EXPECT_EQ(rest->brushColor, clHighlight);
        }
        // The open list's head shows the titles and marks the column there.
        EXPECT_TRUE(Marks(paint).isEmpty());
        // Escape closes the list before the next pass types again.
        Type(Qt::Key_Escape);
    }
}

// Row 0 of the list holds the titles and data rows start at one item height h. The Name title uses
// the head colour 0x00A6CAF0, which is the HeadColor default checked in LookupComboTest. The
// current key's row (German) is at h and English is at 2h.
TEST_P(LookupComboPaint, TheListsHeadShowsTheTitlesAndMarksTheSearchColumn) {
    combo->DropDown();
    const TCanvasRecorder paint = PaintOf(List());
    const int h = List()->ItemHeight();
    const std::optional<TCanvasRecord> id = Text(paint, "Id");
    const std::optional<TCanvasRecord> name = Text(paint, "Name");
    ASSERT_TRUE(id && name) << TextsOf(paint).join('|').toStdString();
    EXPECT_EQ(id->rect.top(), 0);
    EXPECT_EQ(name->brushColor, TColor(0x00A6CAF0));
    const QList<QPair<QPoint, QPoint>> marks = Marks(paint);
    ASSERT_EQ(marks.size(), 1);
    // The mark sits one pixel inside the Name title and three pixels above the head row's bottom.
    EXPECT_EQ(marks[0].first, QPoint(name->rect.left() + 1, h - 3));
    // Rows start below the head; the key's row is highlighted and framed.
    const std::optional<TCanvasRecord> german = Text(paint, "German");
    EXPECT_EQ(german->rect.top(), h);
    EXPECT_EQ(german->brushColor, clHighlight);
    EXPECT_EQ(Text(paint, "English")->rect.top(), 2 * h);
    EXPECT_EQ(Text(paint, "English")->brushColor, clWindow);
    const QList<TCanvasRecord> frames = paint.OfKind(TCanvasOperation::FocusRect);
    ASSERT_EQ(frames.size(), 1);
    // The focus frame spans the list's whole client width on the current row.
    EXPECT_EQ(frames[0].rect, QRect(0, h, List()->ClientWidth(), h));
    // The separator of the first row runs up through the titles.
    bool throughTitles = false;
    for (const TCanvasRecord& r : paint.OfKind(TCanvasOperation::LineTo))
        throughTitles |= r.points[0] == QPoint(name->rect.left() - 1, 0);
    EXPECT_TRUE(throughTitles);
}

// Head lines given by the application replace the titles, so neither titles nor a mark are
// painted. CloseUp empties HeadLines, so a later drop-down starts without them.
TEST_P(LookupComboPaint, TheHeadShowsTheApplicationsTextOrTheHeadLinesInsteadOfTitles) {
    combo->SetHeadLineCount(3);
    combo->SetHeadText("");
    combo->HeadLines()->Add("2:English");
    combo->DropDown();
    TCanvasRecorder paint = PaintOf(List());
    const int h = List()->ItemHeight();
    EXPECT_FALSE(Text(paint, "Name"));
    ASSERT_TRUE(Text(paint, "2:English"));
    EXPECT_EQ(Text(paint, "2:English")->rect.top(), 2 * h); // the last of three lines
    EXPECT_TRUE(Marks(paint).isEmpty());
    combo->CloseUp(false);
    EXPECT_EQ(combo->HeadLines()->Count(), 0);

    // A text wider than the list is wrapped at the list's width in "0"s.
    combo->SetHeadLineCount(2);
    // perLine is how many "0"s fit in the combo, so the text is at least one line plus "tail". The
    // split is then computed from the list's own width: with perList 30, the first 30 characters
    // paint on row 0 and the rest on row h.
    const int perLine = combo->ClientWidth() / CharWidth(combo);
    const QString text = QString("x").repeated(perLine) + "tail";
    combo->SetHeadText(text);
    combo->DropDown();
    paint = PaintOf(List());
    const int perList = List()->ClientWidth() / CharWidth(List());
    ASSERT_TRUE(Text(paint, text.left(perList)));
    EXPECT_EQ(Text(paint, text.left(perList))->rect.top(), 0);
    ASSERT_TRUE(Text(paint, text.mid(perList)));
    EXPECT_EQ(Text(paint, text.mid(perList))->rect.top(), h);
    EXPECT_FALSE(Text(paint, "Name"));
    EXPECT_TRUE(Marks(paint).isEmpty());
}

// The Id title is measured first without levels. Then a level down on "Rate" gives two records
// children, which paint a "+" at x=1 on rows h and 2h. The Id title widens by the "+" width plus
// 1, and French, which has no children, stays aligned with German.
TEST_P(LookupComboPaint, TreeRecordsWithChildrenShowAPlusAndTheFirstTitleIsWider) {
    combo->DropDown();
    const int plainIdWidth = Text(PaintOf(List()), "Id")->rect.width();
    combo->CloseUp(false);
    langName->SetLookupLevelDown("Rate"); // 1.5, 2.25 and none
    combo->DropDown();
    const TCanvasRecorder paint = PaintOf(List());
    const QList<TCanvasRecord> plus = TextRecords(paint, "+");
    ASSERT_EQ(plus.size(), 2);
    const int h = List()->ItemHeight();
    EXPECT_EQ(plus[0].rect.top(), h);
    EXPECT_EQ(plus[1].rect.top(), 2 * h);
    EXPECT_EQ(plus[0].points[0].x(), 1);
    const int markerWidth = List()->Canvas()->TextWidth("+") + 1;
    EXPECT_EQ(Text(paint, "Id")->rect.width(), plainIdWidth + markerWidth);
    EXPECT_EQ(Text(paint, "French")->rect.left(), Text(paint, "German")->rect.left());
}

// The handler runs once per painted record with the list as sender; field->DataSet() is positioned
// on that record, so only English turns bold. Three list calls match the three records, and
// painting the closed combo calls it once with the combo as sender.
TEST_P(LookupComboPaint, OnSetFontChoosesTheFontPerRecord) {
    QList<QObject*> senders;
    combo->SetOnSetFont([&](QObject* sender, TField* field, TFont* font) {
        senders << sender;
        if (field->DataSet()->FieldByName("Name")->AsString() == "English")
            font->SetStyle(TFont::TFontStyles(TFont::fsBold));
    });
    combo->DropDown();
    const TCanvasRecorder paint = PaintOf(List());
    EXPECT_TRUE(Text(paint, "English")->fontStyle.testFlag(TFont::fsBold));
    EXPECT_FALSE(Text(paint, "German")->fontStyle.testFlag(TFont::fsBold));
    EXPECT_EQ(senders.count(List()), 3);
    senders.clear();
    combo->CloseUp(false);
    PaintOf(combo);
    EXPECT_EQ(senders, QList<QObject*>{combo});
}

} // namespace

// Runs every test of the suite once per backend, named by BackendName.
INSTANTIATE_TEST_SUITE_P(Backends, LookupComboPaint,
                         ::testing::Values(Backend::Memory, Backend::SQLite), BackendName);
