// A form file holding a data grid with customised columns reads back into
// a grid bound to its fields.
#include "platform/classes/PlatformClasses.h"
#include "platform/core/Filer.h"
#include "platform/db/NumericFields.h"
#include "platform/db/StringField.h"
#include "tests/platform/dbui/DBGridFixture.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

// A form holding a source, a table, two fields and a grid is written to bytes, read into a new
// form and compared, including writing the copy back out.
TEST(DBGridTree, AFormWithAGridAndItsColumnsReadsBack) {
    RegisterPlatformClasses();
    TForm form;
    form.SetName("ItemsForm");
    auto* source = new TDataSource(&form);
    source->SetName("ItemsSource");
    auto* items = new TMemTable(&form);
    items->SetName("Items");
    source->SetDataSet(items);
    auto* id = new TIntegerField(&form);
    id->SetName("ItemsId");
    id->SetFieldName("Id");
    id->SetDataSet(items);
    auto* name = new TStringField(&form);
    name->SetName("ItemsName");
    name->SetFieldName("Name");
    name->SetSize(20);
    name->SetDataSet(items);
    items->Open();
    auto* grid = new TDBGrid(&form, &form);
    grid->SetName("Grid");
    grid->SetDataSource(source);
    // Without the indicator, grid column 0 is the first data column, which the ColWidths(0) check
    // relies on.
    grid->SetOptions(grid->Options() & ~TDBGridOptions(dgIndicator));
    TDBGridColumns* columns = grid->Columns();
    columns->SetState(csCustomized);
    // Moving Name to index 0 swaps the items, so the width and caption below go to Name and the
    // yellow colour goes to Id.
    columns->Items(1)->SetIndex(0);
    columns->Items(0)->SetWidth(80);
    columns->Items(0)->Title()->SetCaption("The name");
    columns->Items(1)->SetColor(clYellow);
    const QByteArray bytes = WriteComponentToBytes(&form);

    TForm copy;
    ASSERT_EQ(ReadComponentFromBytes(bytes, &copy), &copy);
    auto* read = dynamic_cast<TDBGrid*>(copy.FindComponent("Grid"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->DataSource(), copy.FindComponent("ItemsSource"));
    EXPECT_EQ(read->Options(), grid->Options());
    ASSERT_EQ(read->Columns()->State(), csCustomized);
    ASSERT_EQ(read->Columns()->Count(), 2);
    EXPECT_EQ(read->Columns()->Items(0)->Field(), copy.FindComponent("ItemsName"));
    EXPECT_EQ(read->Columns()->Items(0)->Title()->Caption(), "The name");
    EXPECT_EQ(read->Columns()->Items(1)->Color(), clYellow);
    EXPECT_EQ(read->ColWidths(0), 80);
    // Writing the read-back form must give exactly the same bytes, so nothing was lost or added by
    // the round trip.
    EXPECT_EQ(WriteComponentToBytes(&copy), bytes);
}
