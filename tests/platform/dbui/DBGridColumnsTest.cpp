// The data grid's columns: made from the fields or by the user, values
// that follow their defaults until assigned, and their stream.
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/Stream.h"
#include "platform/core/Strings.h"
#include "platform/db/FieldFactory.h"
#include "platform/ui/Font.h"
#include "tests/platform/dbui/DBGridFixture.h"

#include <QFontMetrics>
#include <functional>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// Lists the field names of the grid's columns in column order.
QStringList ColumnNames(TDBGrid* grid) {
    QStringList names;
    for (int i = 0; i < grid->Columns()->Count(); ++i)
        names << grid->Columns()->Items(i)->FieldName();
    return names;
}

// Gives the pixel width of text in the font, the same measure the column widths are compared
// against.
int TextWidth(TFont* font, const QString& text) {
    return QFontMetrics(font->ToQFont()).horizontalAdvance(text);
}

// The grid's "Columns" property as the grid writes it.
QByteArray ColumnsStream(TDBGrid* grid) {
    TMemoryStream stream;
    TWriter writer(&stream);
    // Only the grid's defined properties go to the writer, so the bytes hold the Columns property
    // alone, and nothing when it is not stored.
    grid->DefineProperties(&writer);
    return stream.Bytes();
}

// Reads one property stream (as ColumnsStream wrote it) into grid.
void ReadColumnsStream(TDBGrid* grid, const QByteArray& bytes) {
    TMemoryStream stream(bytes);
    TReader reader(&stream);
    // Reads a single property from the stream and applies it to the grid; a damaged stream raises
    // EReadError (see the damaged-stream test).
    reader.ReadProperty(grid);
}

} // namespace

TEST(DBGridColumns, DefaultColumnsFollowTheVisibleFieldsInTheirOrder) {
    DBGridForm f(3);
    TDBGrid* grid = f.grid;
    EXPECT_EQ(grid->Columns()->State(), csDefault);
    EXPECT_EQ(ColumnNames(grid), QStringList({"Id", "Name", "Price"}));
    EXPECT_EQ(grid->Columns()->Items(1)->Field(), f.Field("Name"));
    // Grid column 0 is the indicator, so each data column sits one grid column to the right of its
    // column index.
    EXPECT_EQ(grid->ColCount(), 4); // the indicator and three columns

    // A width set on a default column stays while its field is shown.
    grid->Columns()->Items(1)->SetWidth(99);
    f.Field("Price")->SetVisible(false);
    EXPECT_EQ(ColumnNames(grid), QStringList({"Id", "Name"}));
    // With Price hidden, moving Name to index 0 reorders the default columns, and the width of 99
    // moves with the column.
    f.Field("Name")->SetIndex(0);
    EXPECT_EQ(ColumnNames(grid), QStringList({"Name", "Id"}));
    EXPECT_EQ(grid->Columns()->Items(0)->Width(), 99);
    EXPECT_EQ(grid->ColWidths(1), 99);

    // Closing frees the default fields: no columns, one empty column shown.
    f.table.Close();
    EXPECT_EQ(grid->Columns()->Count(), 0);
    // Two grid columns: the indicator and one empty column shown when there are no columns.
    EXPECT_EQ(grid->ColCount(), 2);
    // Painting a grid with no columns must not fail.
    f.Paint();
    f.table.Open();
    EXPECT_EQ(ColumnNames(grid), QStringList({"Id", "Name", "Price"}));
}

TEST(DBGridColumns, UnassignedValuesFollowFieldAndGridUntilSet) {
    DBGridForm f(3);
    TDBGrid* grid = f.grid;
    TField* name = f.Field("Name");
    TColumn* column = grid->Columns()->Items(1);
    TFont bigFont;
    bigFont.SetName("Serif");
    bigFont.SetHeight(-20);

    struct Case {
        const char* value;
        TColumnValue flag;
        std::function<QVariant()> get;
        std::function<void()> assign;           // sets a value of its own
        QVariant assigned;                      // which get then returns
        std::function<void()> changeDefault;    // changes what the default comes from
        std::function<QVariant()> defaultValue; // what get returns unassigned
    };
    // The cases run in order on the same column, and each changed default stays for the later
    // cases. The Width default is DisplayWidth times the width of "0" plus 4; with a "0" 7 pixels
    // wide, 30 gives 214. The ReadOnly case assigns false over a read-only field, so an assigned
    // value overrides the default even when it is the plain value. Title.Alignment has no source
    // to change, and its default is always left-justify.
    const Case cases[] = {
        {"Width", cvWidth, [&] { return QVariant(column->Width()); }, [&] { column->SetWidth(33); },
         33, [&] { name->SetDisplayWidth(30); },
         [&] { return QVariant(name->DisplayWidth() * TextWidth(column->Font(), "0") + 4); }},
        {"Color", cvColor, [&] { return QVariant(column->Color()); },
         [&] { column->SetColor(clYellow); }, clYellow, [&] { grid->SetColor(clAqua); },
         [&] { return QVariant(grid->Color()); }},
        {"Font", cvFont, [&] { return QVariant(column->Font()->Name()); },
         [&] { column->SetFont(&bigFont); }, "Serif", [&] { grid->Font()->SetName("Monospace"); },
         [&] { return QVariant(grid->Font()->Name()); }},
        {"Alignment", cvAlignment, [&] { return QVariant(int(column->Alignment())); },
         [&] { column->SetAlignment(taCenter); }, int(taCenter),
         [&] { name->SetAlignment(taRightJustify); },
         [&] { return QVariant(int(name->Alignment())); }},
        {"ReadOnly", cvReadOnly, [&] { return QVariant(column->ReadOnly()); },
         [&] { column->SetReadOnly(false); }, false, [&] { name->SetReadOnly(true); },
         [&] { return QVariant(name->ReadOnly()); }},
        {"Title.Caption", cvTitleCaption, [&] { return QVariant(column->Title()->Caption()); },
         [&] { column->Title()->SetCaption("Label"); }, "Label",
         [&] { name->SetDisplayLabel("Item name"); },
         [&] { return QVariant(name->DisplayLabel()); }},
        {"Title.Color", cvTitleColor, [&] { return QVariant(column->Title()->Color()); },
         [&] { column->Title()->SetColor(clLime); }, clLime, [&] { grid->SetFixedColor(clSilver); },
         [&] { return QVariant(grid->FixedColor()); }},
        {"Title.Font", cvTitleFont, [&] { return QVariant(column->Title()->Font()->Height()); },
         [&] { column->Title()->SetFont(&bigFont); }, -20,
         [&] { grid->TitleFont()->SetHeight(-15); },
         [&] { return QVariant(grid->TitleFont()->Height()); }},
        {"Title.Alignment", cvTitleAlignment,
         [&] { return QVariant(int(column->Title()->Alignment())); },
         [&] { column->Title()->SetAlignment(taRightJustify); }, int(taRightJustify), [] {},
         [] { return QVariant(int(taLeftJustify)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Each case starts unassigned only because the previous case ended with RestoreDefaults.
        EXPECT_FALSE(column->AssignedValues().testFlag(c.flag));
        c.changeDefault();
        EXPECT_EQ(c.get(), c.defaultValue());
        c.assign();
        EXPECT_TRUE(column->AssignedValues().testFlag(c.flag));
        EXPECT_EQ(c.get(), c.assigned);
        column->RestoreDefaults();
        // RestoreDefaults clears every assigned flag, not just the one this case set.
        EXPECT_FALSE(column->AssignedValues());
        EXPECT_EQ(c.get(), c.defaultValue());
    }
}

TEST(DBGridColumns, TheDefaultWidthMakesRoomForTheTitle) {
    DBGridForm f(3);
    TField* id = f.Field("Id");
    // A display width of 1 is narrower than the title, so the title's width plus 4 decides the
    // default.
    id->SetDisplayWidth(1);
    id->SetDisplayLabel("A rather long title");
    TColumn* column = f.grid->Columns()->Items(0);
    const int titleWidth = TextWidth(column->Title()->Font(), "A rather long title") + 4;
    EXPECT_EQ(column->Width(), titleWidth);
    EXPECT_EQ(f.grid->ColWidths(1), titleWidth);
    // Without titles the field's width alone counts.
    f.grid->SetOptions(f.grid->Options() & ~TDBGridOptions(dgTitles));
    EXPECT_EQ(column->Width(), TextWidth(column->Font(), "0") + 4);
}

TEST(DBGridColumns, CustomisedColumnsFindTheirFieldsByNameOrNone) {
    DBGridForm f(3);
    TDBGrid* grid = f.grid;
    grid->Columns()->SetState(csCustomized);
    grid->Columns()->Clear();
    // "price" still finds the Price field, so names are matched without regard to case; "Missing"
    // matches none.
    for (const char* name : {"price", "Missing", "Name"})
        grid->Columns()->Add()->SetFieldName(name);
    EXPECT_EQ(grid->Columns()->State(), csCustomized);
    TDBGridColumns* columns = grid->Columns();
    EXPECT_EQ(columns->Items(0)->Field(), f.Field("Price"));
    EXPECT_EQ(columns->Items(1)->Field(), nullptr);
    EXPECT_EQ(columns->Items(2)->Field(), f.Field("Name"));
    // A column without a field shows its name as title and nothing below.
    EXPECT_EQ(columns->Items(1)->Title()->Caption(), "Missing");
    const QList<TCanvasRecord> drawn = f.Paint();
    // With the indicator at grid column 0 and the title at row 0, cell (2,0) is the title of the
    // unbound column and row 1 is the first record; cell (3,1) is Name of that record.
    EXPECT_EQ(TextsIn(drawn, grid->CellRect(2, 0)), QStringList({"Missing"}));
    EXPECT_EQ(TextsIn(drawn, grid->CellRect(2, 1)).join(""), "");
    EXPECT_EQ(TextsIn(drawn, grid->CellRect(3, 1)), QStringList({"Item01"}));

    // Closing leaves them without fields; opening binds them again. Field
    // changes keep customised columns as they are.
    f.table.Close();
    EXPECT_EQ(columns->Items(0)->Field(), nullptr);
    f.Paint();
    f.table.Open();
    EXPECT_EQ(columns->Items(0)->Field(), f.Field("Price"));
    // Customised columns are not rebuilt, so hiding Price still leaves three of them.
    f.Field("Price")->SetVisible(false);
    EXPECT_EQ(columns->Count(), 3);

    // Back to default columns: made from the fields again.
    columns->SetState(csDefault);
    // Price is still hidden, so the rebuilt default columns are only Id and Name.
    EXPECT_EQ(ColumnNames(grid), QStringList({"Id", "Name"}));
}

TEST(DBGridColumns, AColumnWhoseFieldIsFreedPaintsEmpty) {
    TMemTable table;
    // The fields are made by hand before opening, so they are not freed when the table closes and
    // deleting one is the only way it goes away.
    TField* id = CreateFieldForType(ftInteger, &table);
    id->SetFieldName("Id");
    id->SetDataSet(&table);
    TField* name = CreateFieldForType(ftString, &table);
    name->SetFieldName("Name");
    name->SetSize(10);
    name->SetDataSet(&table);
    table.FieldDefs()->Add("Id", ftInteger);
    table.FieldDefs()->Add("Name", ftString, 10);
    table.Open();
    table.AppendRecord({1, "One"});
    TDataSource source;
    source.SetDataSet(&table);
    TForm form;
    form.resize(300, 200);
    auto* grid = new TestDBGrid(nullptr, &form);
    grid->SetBounds(0, 0, 280, 150);
    grid->SetDataSource(&source);
    grid->Columns()->SetState(csCustomized);
    form.Show();
    ASSERT_EQ(grid->Columns()->Items(1)->Field(), name);

    table.Close();
    // Deleting the field while the table is closed must unbind the column that pointed to it;
    // after reopening no field named Name exists.
    delete name;
    table.Open();
    EXPECT_EQ(grid->Columns()->Items(1)->Field(), nullptr);
    TCanvasRecorder recorder;
    grid->Canvas()->SetRecorder(&recorder);
    grid->grab();
    grid->Canvas()->SetRecorder(nullptr);
    // The Id column still paints "1", while the Name column paints nothing rather than reading the
    // freed field.
    EXPECT_TRUE(recorder.FindText("1"));
    EXPECT_FALSE(recorder.FindText("One"));
}

TEST(DBGridColumns, BadSizesAndNarrowCaptionsPaintWhatFits) {
    DBGridForm f(3);
    TDBGridColumns* columns = f.grid->Columns();
    columns->Items(0)->SetWidth(-5);
    columns->Items(1)->SetWidth(0);
    columns->Items(2)->SetWidth(2);
    // A negative width is shown as 0, the same as an explicit 0.
    EXPECT_EQ(f.grid->ColWidths(1), 0);
    EXPECT_EQ(f.grid->ColWidths(2), 0);
    EXPECT_EQ(f.grid->ColWidths(3), 2);
    const QList<TCanvasRecord> drawn = f.Paint();
    // The narrow column's texts are clipped to its two pixels.
    for (const TCanvasRecord& r : drawn) {
        // Texts in the two-pixel Price column, its title and the first value, are clipped to that
        // width.
        if (r.text == "Price" || r.text == "1.5") {
            EXPECT_LE(r.rect.width(), 2);
        }
    }
}

TEST(DBGridColumns, CustomisedColumnsStreamOnlyWhatWasAssignedAndRoundTrip) {
    DBGridForm f(3);
    TDBGrid* grid = f.grid;
    // Default columns are not written.
    EXPECT_TRUE(ColumnsStream(grid).isEmpty());

    TDBGridColumns* columns = grid->Columns();
    columns->SetState(csCustomized);
    TFont font;
    font.SetName("Serif");
    font.SetHeight(-14);
    font.SetStyle(fsBold);
    columns->Items(0)->SetWidth(40);
    columns->Items(0)->Title()->SetCaption("No.");
    columns->Items(1)->SetColor(clYellow);
    columns->Items(1)->SetFont(&font);
    columns->Items(1)->SetButtonStyle(cbsEllipsis);
    columns->Items(1)->PickList()->Add("Item01");
    columns->Items(1)->PickList()->Add("Item02");
    columns->Items(2)->SetAlignment(taCenter);
    columns->Items(2)->SetReadOnly(true);
    columns->Items(2)->SetDropDownRows(3);
    // Setting a font equal to the default still marks it assigned, which the flag comparison after
    // reading checks.
    columns->Items(2)->Title()->SetFont(grid->TitleFont()); // equal to its default
    columns->Items(2)->Title()->SetAlignment(taRightJustify);
    columns->Items(2)->Title()->SetColor(clLime);
    const QByteArray bytes = ColumnsStream(grid);
    EXPECT_TRUE(bytes.contains("Title.Caption"));
    EXPECT_TRUE(bytes.contains("PickList.Strings"));
    EXPECT_FALSE(bytes.contains("DropDownRows\x02\x07")); // the default 7 is left out

    // A second, untouched form reads the bytes, so everything it ends with comes from the stream.
    DBGridForm g(3);
    ReadColumnsStream(g.grid, bytes);
    TDBGridColumns* read = g.grid->Columns();
    EXPECT_EQ(read->State(), csCustomized);
    ASSERT_EQ(read->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read->Items(i)->AssignedValues(), columns->Items(i)->AssignedValues()) << i;
    EXPECT_EQ(read->Items(0)->Width(), 40);
    EXPECT_EQ(read->Items(0)->Title()->Caption(), "No.");
    EXPECT_EQ(read->Items(1)->Font()->Name(), "Serif");
    EXPECT_EQ(read->Items(1)->Font()->Style(), TFontStyles(fsBold));
    EXPECT_EQ(read->Items(1)->PickList()->Count(), 2);
    // The column is bound by its field name once read, to the reading form's own Price field.
    EXPECT_EQ(read->Items(2)->Field(), g.Field("Price"));
    EXPECT_EQ(read->Items(2)->DropDownRows(), 3);
    EXPECT_EQ(g.grid->ColWidths(1), 40);
    // Written again, the same bytes.
    EXPECT_EQ(ColumnsStream(g.grid), bytes);
}

TEST(DBGridColumns, ADamagedStreamRaisesAndLeavesTheColumnsAsTheyWere) {
    DBGridForm f(3);
    f.grid->Columns()->SetState(csCustomized);
    f.grid->Columns()->Items(0)->SetWidth(40);
    f.grid->Columns()->Items(1)->Title()->SetCaption("Name of item");
    const QByteArray bytes = ColumnsStream(f.grid);

    DBGridForm g(3);
    g.grid->Columns()->SetState(csCustomized);
    g.grid->Columns()->Items(2)->SetWidth(77);
    const QByteArray before = ColumnsStream(g.grid);
    // Cut short anywhere after the property's name, or a value type broken.
    const int nameEnd = 1 + int(QByteArray("Columns").size());
    QList<QByteArray> damaged;
    for (int length = nameEnd; length < bytes.size(); ++length)
        damaged << bytes.left(length);
    QByteArray wrongType = bytes;
    // The byte just after the first "Width" becomes vaString, so the width value no longer has the
    // type it was written with.
    wrongType[bytes.indexOf("Width") + 5] = char(vaString);
    damaged << wrongType;
    for (const QByteArray& d : damaged) {
        SCOPED_TRACE(d.size());
        // Every damaged read goes into the same grid, so each failure must leave its columns and
        // their stream exactly as they were before.
        EXPECT_THROW(ReadColumnsStream(g.grid, d), EReadError);
        EXPECT_EQ(ColumnsStream(g.grid), before);
        EXPECT_EQ(g.grid->ColWidths(3), 77);
    }
}

TEST(DBGridColumns, TheAncestorRuleComparesStateAndColumns) {
    DBGridForm f(2), ancestor(2);
    // Default columns are never stored, whether or not there is an ancestor.
    EXPECT_FALSE(f.grid->ColumnsStoredAgainst(nullptr));
    EXPECT_FALSE(f.grid->ColumnsStoredAgainst(ancestor.grid));
    f.grid->Columns()->SetState(csCustomized);
    EXPECT_TRUE(f.grid->ColumnsStoredAgainst(nullptr));
    EXPECT_TRUE(f.grid->ColumnsStoredAgainst(ancestor.grid));
    ancestor.grid->Columns()->SetState(csCustomized);
    // Two customised grids with equal columns need nothing stored against each other; a changed
    // width makes them differ again.
    EXPECT_FALSE(f.grid->ColumnsStoredAgainst(ancestor.grid));
    f.grid->Columns()->Items(0)->SetWidth(12);
    EXPECT_TRUE(f.grid->ColumnsStoredAgainst(ancestor.grid));
}
