// The data grid's link: a subclass grid's own link takes over, the rows
// follow the dataset wherever it is moved from, and a freed data source
// unbinds the grid.
#include "tests/platform/dbui/DBGridFixture.h"

#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// Counts DataSetScrolled calls, then passes each one to the base link so the grid's window still
// follows the dataset.
class CountingLink : public TGridDataLink {
public:
    using TGridDataLink::TGridDataLink;
    int scrolls = 0;

protected:
    void DataSetScrolled(int distance) override {
        ++scrolls;
        TGridDataLink::DataSetScrolled(distance);
    }
};

} // namespace

TEST(DBGridLink, AReplacingLinkTakesOverTheSourceAndTheWindow) {
    DBGridForm f(20);
    const int rows = f.grid->VisibleRowCount();
    auto* link = new CountingLink(f.grid);
    // The new link must take over the grid's data source and its buffer count of one record per
    // visible row, with no further setup.
    f.grid->SetDataLink(link);
    EXPECT_EQ(f.grid->DataLink(), link);
    EXPECT_EQ(link->DataSource(), &f.source);
    EXPECT_EQ(link->BufferCount(), rows);
    // Next from the first record is a single scroll. The window does not move, so data row 1
    // becomes current and the first data row's Name cell, column 2, still shows Item01.
    f.table.Next();
    EXPECT_EQ(link->scrolls, 1);
    EXPECT_EQ(f.DataRow(), 1);
    const QList<TCanvasRecord> drawn = f.Paint();
    EXPECT_EQ(TextsIn(drawn, f.grid->CellRect(2, 1)).value(0), "Item01");
}

TEST(DBGridLink, TheCurrentRowFollowsTheDatasetMovedFromAnywhere) {
    DBGridForm f(40);
    const int rows = f.grid->VisibleRowCount();
    struct Step {
        const char* what;
        std::function<void()> move;
        int id;
    };
    // The steps run in order on one form, and each expected id follows from the one before:
    // MoveBy(2) from 2 gives 4, then MoveBy(rows) gives 4 + rows.
    const Step steps[] = {
        {"Next", [&] { f.table.Next(); }, 2},
        {"MoveBy within the window", [&] { f.table.MoveBy(2); }, 4},
        {"MoveBy beyond it", [&] { f.table.MoveBy(rows); }, 4 + rows},
        {"Locate", [&] { f.table.Locate("Id", 30); }, 30},
        {"Last", [&] { f.table.Last(); }, 40},
        {"First", [&] { f.table.First(); }, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.move();
        EXPECT_EQ(f.Field("Id")->AsInteger(), s.id);
        EXPECT_EQ(f.DataRow(), f.grid->DataLink()->ActiveRecord());
        // The row painted as current shows the current record.
        const QList<TCanvasRecord> drawn = f.Paint();
        // Column 2 is the Name column, and Row() is the grid row of the current record, title row
        // included.
        EXPECT_EQ(TextsIn(drawn, f.grid->CellRect(2, f.grid->Row())).value(0), f.Name());
    }
}

TEST(DBGridLink, AFreedDataSourceUnbindsTheGrid) {
    DBGridForm f(5);
    auto* source = new TDataSource;
    source->SetDataSet(&f.table);
    f.grid->SetDataSource(source);
    EXPECT_EQ(f.grid->Columns()->Count(), 3);
    // Freeing the source must clear the grid's pointer and its default columns; the final Paint
    // runs with no source bound.
    source->Free();
    EXPECT_EQ(f.grid->DataSource(), nullptr);
    EXPECT_EQ(f.grid->Columns()->Count(), 0);
    f.Paint();
}
