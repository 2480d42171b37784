// The vertical scroll bar shows the current record's number among the
// dataset's records, kept by the grid as the dataset moves and changes.
#include "platform/db/Field.h"
#include "tests/platform/dbui/DBGridFixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

// After each step the grid's RecordPosition and its vertical bar must agree with the table's RecNo
// and RecordCount, and the page step must equal the visible rows.
TEST(DBGridRecordPosition, FollowsEveryKindOfMoveAndChange) {
    DBGridForm f(50);
    // Delete confirmation is turned off so that the Ctrl+Delete step runs without a dialog.
    f.grid->SetOptions(f.grid->Options() & ~TDBGridOptions(dgConfirmDelete));
    TMemTable& t = f.table;
    // Read once, because the page step must stay the same through every step.
    const int rows = f.grid->VisibleRowCount();
    TBookmark tenth;
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // The steps run in order on one table, each starting from the record the previous step left
    // current; for example Next three times gives 4, then MoveBy 10 gives 14.
    const Step steps[] = {
        {"opened", [] {}},
        {"Next three times", [&] { t.Next(), t.Next(), t.Next(); }},
        {"MoveBy 10", [&] { t.MoveBy(10); }},
        {"PgDn", [&] { f.Key(Qt::Key_PageDown); }},
        {"Down", [&] { f.Key(Qt::Key_Down); }},
        {"Last", [&] { t.Last(); }},
        {"Prior", [&] { t.Prior(); }},
        {"MoveBy past the start", [&] { t.MoveBy(-100); }},
        {"Locate", [&] { t.Locate("Id", 30); }},
        {"bookmark",
         [&] {
             // Bookmark the record with Id 10, leave it for the first record, then return through
             // the bookmark.
             t.Locate("Id", 10);
             tenth = t.GetBookmark();
             t.First();
             t.GotoBookmark(tenth);
         }},
        {"insert posted",
         [&] {
             t.Insert();
             t.FieldByName("Id")->SetAsInteger(100);
             t.Post();
         }},
        {"deleted", [&] { t.Delete(); }},
        {"deleted by Ctrl+Delete", [&] { f.Key(Qt::Key_Delete, Qt::ControlModifier); }},
        {"append cancelled",
         [&] {
             t.Append();
             t.Cancel();
         }},
        {"append posted",
         [&] {
             t.Append();
             t.FieldByName("Id")->SetAsInteger(101);
             t.Post();
         }},
        {"edit posted",
         [&] {
             t.Prior();
             t.Edit();
             t.FieldByName("Name")->SetAsString("Edited");
             t.Post();
         }},
        {"ordered by name", [&] { t.SetIndexFieldNames("Name"); }},
        {"Ctrl+End", [&] { f.Key(Qt::Key_End, Qt::ControlModifier); }},
        {"PgUp", [&] { f.Key(Qt::Key_PageUp); }},
        {"Ctrl+Home", [&] { f.Key(Qt::Key_Home, Qt::ControlModifier); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        const TGridRecordPosition& position = f.grid->RecordPosition();
        EXPECT_TRUE(position.Sequenced());
        EXPECT_EQ(position.RecNo(), t.RecNo());
        EXPECT_EQ(position.Count(), t.RecordCount());
        // The bar's value is the 1-based record number and its maximum is the record count.
        EXPECT_EQ(f.grid->VertScrollBar()->value(), t.RecNo());
        EXPECT_EQ(f.grid->VertScrollBar()->maximum(), t.RecordCount());
        EXPECT_EQ(f.grid->VertScrollBar()->pageStep(), rows);
    }
}

TEST(DBGridRecordPosition, WithoutRecordNumbersTheBarHasThreePlaces) {
    DBGridForm f(50);
    // The in-memory table evaluates a filter itself: no cheap numbers.
    f.table.SetFilter("Id > 0");
    f.table.SetFiltered(true);
    QScrollBar* bar = f.grid->VertScrollBar();
    struct Step {
        const char* what;
        std::function<void()> act;
        int place;
    };
    const Step steps[] = {
        {"filtered", [] {}, 0},
        {"PgDn", [&] { f.Key(Qt::Key_PageDown); }, 2},
        {"Ctrl+End", [&] { f.Key(Qt::Key_End, Qt::ControlModifier); }, 4},
        {"Up", [&] { f.Key(Qt::Key_Up); }, 2},
        {"Ctrl+Home", [&] { f.Key(Qt::Key_Home, Qt::ControlModifier); }, 0},
        {"the bottom place", [&] { bar->triggerAction(QAbstractSlider::SliderToMaximum); }, 4},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_FALSE(f.grid->RecordPosition().Sequenced());
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 4);
        EXPECT_EQ(bar->value(), s.place);
    }
    EXPECT_EQ(f.Name(), "Item50");
    // Numbered again once the filter is off.
    f.table.SetFiltered(false);
    EXPECT_TRUE(f.grid->RecordPosition().Sequenced());
    EXPECT_EQ(bar->maximum(), 50);
    EXPECT_EQ(bar->value(), 1);
}

TEST(DBGridRecordPosition, AWindowHoldingEveryRecordNeedsNoBar) {
    // Three records fit in the window, so no bar; fifty do not, but once a filter leaves only two
    // the bar is hidden again.
    DBGridForm f(3, {300, 200});
    EXPECT_FALSE(f.grid->VertScrollBar()->isVisible());
    DBGridForm g(50, {300, 200});
    EXPECT_TRUE(g.grid->VertScrollBar()->isVisible());
    g.table.SetFilter("Id < 3");
    g.table.SetFiltered(true);
    EXPECT_FALSE(g.grid->VertScrollBar()->isVisible());
}
