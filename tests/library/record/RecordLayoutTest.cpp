// Where a record form puts its labels and editors: one column or flowing
// rows, label widths, spacings, scrolling, fields left out.
#include "platform/ui/Font.h"
#include "platform/ui/TextFace.h"
#include "tests/library/record/RecordFixture.h"

#include <QFontMetrics>
#include <QStyle>

namespace nuv::test {
namespace {

using RecordLayout = RecordFixture;

// As a label measures its text.
int TextWidth(TNuvRecordScrollBox* box, const QString& text) {
    // Measured the way a label measures itself, so expected widths match exactly.
    return TTextFace::For(*box->LabelFont())->Width(text);
}

// Labels start at x 5, each 3 below its row, all as wide as the widest. Editors start at 5 +
// column + 5, with the first row at y 3 and each next row at the previous editor's bottom + 5. For
// example, a 21-high Id editor puts Name's row at 29 and its label at 32.
TEST_P(RecordLayout, OneColumnPutsRightAlignedLabelsInAColumnAsWideAsTheWidest) {
    F("Born")->SetDisplayLabel("Date of birth");
    box->SetFieldList("Id;Name;Born");
    Bind();
    ASSERT_EQ(EntryNames(), QStringList({"Id", "Name", "Date of birth"}));
    const int column = TextWidth(box, "Date of birth");
    int y = 3;
    for (const char* name : {"Id", "Name", "Born"}) {
        SCOPED_TRACE(name);
        TLabel* label = LabelOf(name);
        TControl* editor = EditorOf(name);
        EXPECT_EQ(label->Alignment(), taRightJustify);
        EXPECT_EQ(label->BoundsRect().topLeft(), QPoint(5, y + 3));
        EXPECT_EQ(label->Width(), column);
        EXPECT_EQ(editor->BoundsRect().topLeft(), QPoint(5 + column + 5, y));
        y += editor->Height() + 5;
    }
    // Spacings and alignment lay the same editors out again.
    TControl* name = EditorOf("Name");
    // HorzInSpacing replaces the 5 between label and editor, and VertSpacing the 5 between rows;
    // the editors are moved, not rebuilt.
    box->SetHorzInSpacing(9);
    box->SetVertSpacing(10);
    box->SetLabelAlignment(taLeftJustify);
    EXPECT_EQ(EditorOf("Name"), name);
    EXPECT_EQ(name->Left(), 5 + column + 9);
    EXPECT_EQ(name->Top(), 3 + EditorOf("Id")->Height() + 10);
    EXPECT_EQ(LabelOf("Name")->Alignment(), taLeftJustify);
}

// In one column the maximum narrows every label, the short ones too, to 60, and editors then start
// at 70. In flowing rows each label keeps its own text width, capped at 60.
TEST_P(RecordLayout, LabelMaxWidthNarrowsTheColumnAndEveryLabel) {
    F("Name")->SetDisplayLabel("A rather long label for a name");
    box->SetFieldList("Id;Name");
    Bind();
    ASSERT_GT(LabelOf("Name")->Width(), 60);
    box->SetLabelMaxWidth(60);
    EXPECT_EQ(LabelOf("Name")->Width(), 60);
    EXPECT_EQ(LabelOf("Id")->Width(), 60);
    EXPECT_EQ(EditorOf("Id")->Left(), 5 + 60 + 5);
    // Flowing rows keep each label to its text, at most the maximum.
    box->SetOptions(rsDBControls | rsResize);
    EXPECT_EQ(LabelOf("Name")->Width(), 60);
    EXPECT_EQ(LabelOf("Id")->Width(), TextWidth(box, "Id"));
}

// At 1200 wide all three pairs share one row: labels at y 6, editors at y 3, and each pair starts
// 12 past the previous editor's right edge.
TEST_P(RecordLayout, FlowingRowsWrapWhenTheBoxNarrowsWithoutNewEditors) {
    box->SetFieldList("Id;Name;Born");
    box->SetOptions(rsDBControls | rsResize);
    box->SetWidth(1200);
    Bind();
    const QList<TControl*> editors{EditorOf("Id"), EditorOf("Name"), EditorOf("Born")};
    // One row: each pair after the previous editor and HorzOutSpacing.
    int x = 5;
    for (const char* name : {"Id", "Name", "Born"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LabelOf(name)->BoundsRect().topLeft(), QPoint(x, 6));
        EXPECT_EQ(EditorOf(name)->Left(), x + LabelOf(name)->Width() + 5);
        EXPECT_EQ(EditorOf(name)->Top(), 3);
        x = EditorOf(name)->Left() + EditorOf(name)->Width() + 12;
    }
    // Narrower than the second pair's end: it moves to a second row.
    const int secondEnd = EditorOf("Name")->Left() + EditorOf("Name")->Width();
    // At this width Name starts a second row with its label back at x 5, and the same editor
    // objects are kept.
    box->SetWidth(secondEnd + 2);
    QCoreApplication::processEvents();
    EXPECT_EQ((QList<TControl*>{EditorOf("Id"), EditorOf("Name"), EditorOf("Born")}), editors);
    EXPECT_EQ(EditorOf("Name")->Top(), 3 + EditorOf("Id")->Height() + 5);
    EXPECT_EQ(LabelOf("Name")->Left(), 5);
    // Narrower than one editor: it is cut to the box.
    box->SetWidth(EditorOf("Born")->Tag() / 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(EditorOf("Born")->Left() + EditorOf("Born")->Width(), box->ClientWidth());
    // Without rsResize the size is left alone.
    box->SetOptions(rsDBControls);
    const QRect before = EditorOf("Born")->BoundsRect();
    box->SetWidth(1200);
    QCoreApplication::processEvents();
    EXPECT_EQ(EditorOf("Born")->BoundsRect(), before);
}

// 900 high fits all nine rows with no bar. At 120 a vertical bar appears but no horizontal one,
// and every editor stays within full + bar - 20, full being the client width measured with no bar.
TEST_P(RecordLayout, RowsTallerThanTheBoxScrollAndLeaveRoomForTheBar) {
    box->SetHeight(900);
    Bind();
    ASSERT_EQ(box->EntryCount(), 9);
    EXPECT_FALSE(box->VertScrollBar()->IsScrollBarVisible());
    const int full = box->ClientWidth();
    int widest = 0;
    for (int i = 0; i < box->EntryCount(); ++i)
        widest = std::max(widest, box->EntryEditor(i)->Left() + box->EntryEditor(i)->Width());
    EXPECT_LE(widest, full);
    box->SetHeight(120);
    QCoreApplication::processEvents();
    EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
    EXPECT_FALSE(box->HorzScrollBar()->IsScrollBarVisible());
    const int bar = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int i = 0; i < box->EntryCount(); ++i) {
        TControl* editor = box->EntryEditor(i);
        EXPECT_LE(editor->Left() + editor->Width(), full + bar - 20) << i;
    }
    // The last row can be scrolled to.
    TControl* last = box->EntryEditor(box->EntryCount() - 1);
    // Scrolling the last editor into view moves the bar; growing back hides it and resets it to 0.
    box->ScrollInView(last);
    EXPECT_GT(box->VertScrollBar()->Position(), 0);
    box->SetHeight(900);
    QCoreApplication::processEvents();
    EXPECT_FALSE(box->VertScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(box->VertScrollBar()->Position(), 0);
}

// From these cases: tags 18 and 8 keep Born out, while -8 and 9 let it in. An invisible field
// stays in unless rsOnlyVisible is set.
TEST_P(RecordLayout, TechnicalFieldsStayOutAndInvisibleOnesOnlyWithOnlyVisible) {
    struct Case {
        qint32 tag;
        bool visible;
        TNuvRecordScrollBoxOptions options;
        bool shown;
    };
    const Case cases[] = {
        {18, true, DefaultRecordScrollBoxOptions, false},
        {8, true, DefaultRecordScrollBoxOptions, false},
        {-8, true, DefaultRecordScrollBoxOptions, true},
        {9, true, DefaultRecordScrollBoxOptions, true},
        {0, false, DefaultRecordScrollBoxOptions, true},
        {0, false, DefaultRecordScrollBoxOptions | rsOnlyVisible, false},
        {0, false, TNuvRecordScrollBoxOptions(rsOneColumn | rsOnlyVisible), false},
    };
    Bind();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " " << c.visible << " " << c.options);
        F("Born")->SetTag(c.tag);
        F("Born")->SetVisible(c.visible);
        box->SetOptions(c.options);
        box->Relayout(true);
        EXPECT_EQ(EntryIndex("Born") >= 0, c.shown);
        EXPECT_EQ(EntryIndex("Name") >= 0, true);
    }
    // A technical field does not widen the label column either.
    F("Born")->SetTag(8);
    F("Born")->SetVisible(true);
    F("Born")->SetDisplayLabel("A label much wider than any other");
    box->SetOptions(DefaultRecordScrollBoxOptions);
    box->SetFieldList("Born;Name");
    // Born, left out by its tag of 8, does not widen the label column with its long label.
    EXPECT_LT(LabelOf("Name")->Width(), TextWidth(box, "A label much wider than any other"));
}

// In plain one-column mode, a repeated field's editor sits beside the first, with a "-" label
// between them. With x = first's right edge + 12, the second starts at x + 5, and the dash at x -
// (5 + charWidth) / 2. For example, charWidth 7 puts the dash at x - 6.
TEST_P(RecordLayout, PlainOneColumnPutsARepeatedFieldBesideItself) {
    box->SetOptions(rsOneColumn);
    box->SetFieldList("Name;Born;Born");
    Bind();
    ASSERT_EQ(box->EntryCount(), 3);
    TControl* from = box->EntryEditor(1);
    TControl* to = box->EntryEditor(2);
    TLabel* dash = box->EntryLabel(2);
    EXPECT_EQ(box->EntryLabel(1)->Caption(), "Born");
    EXPECT_EQ(dash->Caption(), "-");
    EXPECT_EQ(from->Top(), to->Top());
    const int x = from->Left() + from->Width() + 12;
    const int charWidth = QFontMetrics(box->Font()->ToQFont()).horizontalAdvance('0');
    EXPECT_EQ(to->Left(), x + 5);
    EXPECT_EQ(dash->Left(), x - (5 + charWidth) / 2);
    EXPECT_EQ(dash->Top(), from->Top() + 3);
    // Data-aware, each entry is a row of its own.
    box->SetOptions(DefaultRecordScrollBoxOptions);
    ASSERT_EQ(box->EntryCount(), 3);
    EXPECT_GT(box->EntryEditor(2)->Top(), box->EntryEditor(1)->Top());
    EXPECT_EQ(box->EntryLabel(2)->Caption(), "Born");
}

TEST_P(RecordLayout, LabelFontChangesRelayTheLabelsOut) {
    box->SetFieldList("Id;Name");
    Bind();
    TControl* name = EditorOf("Name");
    TFont bigger;
    bigger.Assign(box->LabelFont());
    bigger.SetSize(box->LabelFont()->Size() * 2);
    // A bigger label font relays the labels out around the same editors.
    box->SetLabelFont(&bigger);
    EXPECT_EQ(EditorOf("Name"), name);
    EXPECT_EQ(LabelOf("Name")->Font()->Size(), bigger.Size());
    // The column is as wide as the widest label of all the fields shown
    // without FieldList.
    int column = 0;
    // The fields include Initial and LangName, so their display names count too.
    for (TField* field : rec->Fields()->List())
        column = std::max(column, TextWidth(box, field->DisplayName()));
    EXPECT_EQ(LabelOf("Name")->Width(), column);
    EXPECT_EQ(name->Left(), 5 + column + 5);
}

// Each suite runs once per database driver.
NUV_INSTANTIATE_ENGINE_SUITE(RecordLayout);

} // namespace
} // namespace nuv::test
