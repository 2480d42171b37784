// The data grid's keys move the dataset, insert, append and delete
// records, and Tab crosses columns and records.
#include "tests/platform/dbui/DBGridFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <functional>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// One keystroke for DBGridForm::Key, which sends it to the focused widget, so a key can reach the
// grid's in-place editor rather than the grid.
struct Press {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

} // namespace

// Every case builds its own 30-record form below, so no case sees the dataset state, answered
// dialogs or selection left by another.
TEST(DBGridKeys, RecordKeysMoveInsertAppendAndDelete) {
    struct Case {
        const char* name;
        std::function<void(DBGridForm&)> start;
        QList<Press> keys;
        int confirm; // -1: no question; else the answer
        TDataSetState state;
        // The marker "page+1" stands for the record one window below the first; it is resolved
        // after the form exists, because the window height is only known then.
        QString current; // Name of the current record (empty while inserting)
        int records;
        int dataRow; // -1: the last row of the window
    };
    auto first = [](DBGridForm& f) { f.table.First(); };
    auto last = [](DBGridForm& f) { f.table.Last(); };
    // MoveBy(1) from the first record makes Item02 current in data row 1, the start for the Insert
    // and Delete cases.
    auto second = [](DBGridForm& f) { f.table.MoveBy(1); };
    const Case cases[] = {
        {"Down", first, {{Qt::Key_Down}}, -1, dsBrowse, "Item02", 30, 1},
        {"Up at the first record", first, {{Qt::Key_Up}}, -1, dsBrowse, "Item01", 30, 0},
        {"Down at the last record appends", last, {{Qt::Key_Down}}, -1, dsInsert, "", 30, -1},
        {"Down on an empty appended record stays",
         last,
         {{Qt::Key_Down}, {Qt::Key_Down}},
         -1,
         dsInsert,
         "",
         30,
         -1},
        {"Up from an empty appended record cancels it",
         last,
         {{Qt::Key_Down}, {Qt::Key_Up}},
         -1,
         dsBrowse,
         "Item30",
         30,
         -1},
        {"Insert", second, {{Qt::Key_Insert}}, -1, dsInsert, "", 30, 1},
        {"Down drops an empty inserted record",
         second,
         {{Qt::Key_Insert}, {Qt::Key_Down}},
         -1,
         dsBrowse,
         "Item02",
         30,
         1},
        {"Ctrl+Delete asked and confirmed",
         second,
         {{Qt::Key_Delete, Qt::ControlModifier}},
         1,
         dsBrowse,
         "Item03",
         29,
         1},
        {"Ctrl+Delete asked and refused",
         second,
         {{Qt::Key_Delete, Qt::ControlModifier}},
         0,
         dsBrowse,
         "Item02",
         30,
         1},
        {"Delete alone", second, {{Qt::Key_Delete}}, -1, dsBrowse, "Item02", 30, 1},
        {"PgDn", first, {{Qt::Key_PageDown}}, -1, dsBrowse, "page+1", 30, -1},
        {"PgDn PgUp", first, {{Qt::Key_PageDown}, {Qt::Key_PageUp}}, -1, dsBrowse, "Item01", 30, 0},
        {"Ctrl+End", first, {{Qt::Key_End, Qt::ControlModifier}}, -1, dsBrowse, "Item30", 30, -1},
        {"Ctrl+Home", last, {{Qt::Key_Home, Qt::ControlModifier}}, -1, dsBrowse, "Item01", 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DBGridForm f(30);
        // ExpectConfirm queues the yes or no answer for the one delete question; with no answer
        // queued, any dialog would show up in AskedDialogs and fail the check below.
        ScopedModalAnswerer modal;
        if (c.confirm >= 0) modal->ExpectConfirm(c.confirm == 1);
        c.start(f);
        // Taken after the start move but before the keys, so it is the window height the
        // expectations use: with 6 visible rows, PgDn from Item01 lands on Item07 in data row 5,
        // the window's last.
        const int rows = f.grid->VisibleRowCount();
        for (const Press& p : c.keys)
            f.Key(p.key, p.modifiers);
        EXPECT_TRUE(modal->AllAnswered());
        if (c.confirm >= 0) {
            ASSERT_EQ(modal->AskedDialogs().size(), 1);
            EXPECT_EQ(modal->AskedDialogs()[0].text, "Delete record?");
        }
        // An empty appended or inserted record has no Name, so the empty expected name and
        // dsInsert go together.
        EXPECT_EQ(f.table.State(), c.state);
        const QString current =
            QString(c.current) == "page+1" ? DBGridForm::ItemName(1 + rows) : c.current;
        EXPECT_EQ(f.Name(), current);
        EXPECT_EQ(f.table.RecordCount(), c.records);
        // A dataRow of -1 becomes rows - 1, the last row of the window, whatever its height.
        EXPECT_EQ(f.DataRow(), c.dataRow < 0 ? rows - 1 : c.dataRow);
        // The row shown as current is the dataset's.
        EXPECT_EQ(f.DataRow(), f.grid->DataLink()->ActiveRecord());
    }
}

TEST(DBGridKeys, WithoutConfirmDeleteCtrlDeleteDeletesAtOnce) {
    DBGridForm f(3);
    ScopedModalAnswerer modal;
    // Clears only dgConfirmDelete and keeps the other options, so Ctrl+Delete deletes Item01 at
    // once and the following record, Item02, becomes current.
    f.grid->SetOptions(f.grid->Options() & ~TDBGridOptions(dgConfirmDelete));
    f.Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(modal->AskedDialogs().isEmpty());
    EXPECT_EQ(f.table.RecordCount(), 2);
    EXPECT_EQ(f.Name(), "Item02");
}

TEST(DBGridKeys, AReadOnlyGridOrDatasetNeitherInsertsNorDeletes) {
    for (bool gridReadOnly : {true, false}) {
        SCOPED_TRACE(gridReadOnly ? "grid" : "dataset");
        DBGridForm f(3);
        ScopedModalAnswerer modal;
        // Both routes must block the same three edits: Insert, Ctrl+Delete, and Down past the last
        // record, which appends on a writable grid.
        if (gridReadOnly) {
            f.grid->SetReadOnly(true);
        } else {
            // The dataset's read-only flag is set between Close and Open, and the grid stays bound
            // to the same source throughout.
            f.table.Close();
            f.table.SetReadOnly(true);
            f.table.Open();
        }
        f.Key(Qt::Key_Insert);
        f.Key(Qt::Key_Delete, Qt::ControlModifier);
        f.table.Last();
        f.Key(Qt::Key_Down);
        EXPECT_EQ(f.table.State(), dsBrowse);
        EXPECT_EQ(f.table.RecordCount(), 3);
        EXPECT_TRUE(modal->AskedDialogs().isEmpty());
    }
}

TEST(DBGridKeys, TabCrossesColumnsThenRecords) {
    DBGridForm f(3);
    TestDBGrid* grid = f.grid;
    QStringList entered, left;
    grid->SetOnColEnter([&](QObject*) { entered << grid->SelectedField()->FieldName(); });
    grid->SetOnColExit([&](QObject*) { left << grid->SelectedField()->FieldName(); });
    // Column 0 is the indicator, so the first data column, Id, is grid column 1.
    EXPECT_EQ(grid->Col(), 1);
    struct Step {
        Press press;
        int col;
        QString current;
    };
    const Step steps[] = {
        {{Qt::Key_Tab}, 2, "Item01"},   {{Qt::Key_Tab}, 3, "Item01"},
        {{Qt::Key_Tab}, 1, "Item02"},   {{Qt::Key_Backtab, Qt::ShiftModifier}, 3, "Item01"},
        {{Qt::Key_Right}, 3, "Item01"}, {{Qt::Key_Left}, 2, "Item01"},
    };
    for (const Step& s : steps) {
        f.Key(s.press.key, s.press.modifiers);
        EXPECT_EQ(grid->Col(), s.col);
        EXPECT_EQ(f.Name(), s.current);
    }
    // Six steps raise five events on each side: Right on the last column, Price, moves nowhere and
    // raises none, while Tab from Price and Backtab from Id cross to the next and previous record.
    EXPECT_EQ(entered, QStringList({"Name", "Price", "Id", "Price", "Name"}));
    EXPECT_EQ(left, QStringList({"Id", "Name", "Price", "Id", "Price"}));

    // A read-only column is passed over; past the last record Tab appends.
    grid->Columns()->Items(2)->SetReadOnly(true);
    f.table.Last();
    grid->SetSelectedIndex(1);
    f.Key(Qt::Key_Tab);
    EXPECT_EQ(grid->SelectedIndex(), 0);
    EXPECT_EQ(f.table.State(), dsInsert);
    EXPECT_TRUE(grid->Focused());
}

TEST(DBGridKeys, WithoutTabsTabLeavesTheGrid) {
    DBGridForm f(3);
    f.grid->SetOptions(f.grid->Options() & ~TDBGridOptions(dgTabs));
    // Without dgTabs, Tab moves focus to the After edit, next in the form's Tab order, and the
    // current record stays Item01.
    f.Key(Qt::Key_Tab);
    EXPECT_TRUE(f.after->Focused());
    EXPECT_EQ(f.Name(), "Item01");
}

TEST(DBGridKeys, ShiftWithMultiSelectSelectsTheRecordsPassed) {
    DBGridForm f(6);
    f.grid->SetOptions(f.grid->Options() | dgMultiSelect);
    // Each Shift+Down selects the record it leaves, and the current one is selected too, so two
    // presses from Item01 give three rows; a plain Down then clears them all.
    f.Key(Qt::Key_Down, Qt::ShiftModifier);
    f.Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(f.grid->SelectedRows()->Count(), 3);
    EXPECT_TRUE(f.grid->SelectedRows()->CurrentRowSelected());
    f.Key(Qt::Key_Down);
    EXPECT_EQ(f.grid->SelectedRows()->Count(), 0);
}
