// The data grid's mouse and scroll bar: clicks move the dataset and raise
// the click events, titles move and size columns, the wheel and the bar
// move the dataset.
#include "tests/platform/dbui/DBGridFixture.h"

#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// A press, moves through the points, and a release at the last one.
void Drag(TDBGrid* grid, QPoint from, QList<QPoint> through) {
    QTest::mousePress(grid, Qt::LeftButton, {}, from);
    for (const QPoint& p : through)
        QTest::mouseMove(grid, p);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, through.last());
}

void Wheel(QWidget* widget, int notches) {
    const QPointF pos(widget->width() / 2, widget->height() / 2);
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, notches * 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

TEST(DBGridMouse, AClickMovesToItsRecordAndColumnAndRaisesCellClick) {
    DBGridForm f(10);
    QStringList clicked;
    f.grid->SetOnCellClick([&](TColumn* column) { clicked << column->FieldName(); });
    f.Click(f.CellCenter(2, 3));
    EXPECT_EQ(f.Name(), "Item03");
    EXPECT_EQ(f.grid->SelectedIndex(), 1);
    EXPECT_EQ(f.DataRow(), 2);
    EXPECT_FALSE(f.EditorShown());
    // A second click on the current cell edits it.
    f.Click(f.CellCenter(2, 3));
    EXPECT_TRUE(f.EditorShown());
    // The indicator moves the record, no column.
    f.Click(f.CellCenter(0, 5));
    EXPECT_EQ(f.Name(), "Item05");
    EXPECT_EQ(f.grid->SelectedIndex(), 1);
    EXPECT_EQ(clicked, QStringList({"Name", "Name"}));

    // Rows below the last record hold nothing to go to.
    DBGridForm few(2, {300, 200});
    few.Click(QPoint(few.CellCenter(1, 1).x(), few.grid->CellRect(1, 2).bottom() + 30));
    EXPECT_EQ(few.Name(), "Item01");
}

TEST(DBGridMouse, CtrlClickTogglesMultiSelectedRecords) {
    DBGridForm f(6);
    f.grid->SetOptions(f.grid->Options() | dgMultiSelect);
    f.Click(f.CellCenter(1, 2), Qt::ControlModifier);
    f.Click(f.CellCenter(1, 4), Qt::ControlModifier);
    EXPECT_EQ(f.grid->SelectedRows()->Count(), 2);
    f.Click(f.CellCenter(1, 2), Qt::ControlModifier);
    EXPECT_EQ(f.grid->SelectedRows()->Count(), 1);
    f.Click(f.CellCenter(1, 5));
    EXPECT_EQ(f.grid->SelectedRows()->Count(), 0);
}

TEST(DBGridMouse, TitlesClickMoveAndSizeColumns) {
    for (TDBGridColumnsState state : {csDefault, csCustomized}) {
        SCOPED_TRACE(state == csDefault ? "default" : "customised");
        DBGridForm f(3);
        TestDBGrid* grid = f.grid;
        grid->Columns()->SetState(state);
        QStringList titles;
        QList<QPair<int, int>> moves;
        grid->SetOnTitleClick([&](TColumn* column) { titles << column->FieldName(); });
        grid->SetOnColumnMoved([&](QObject*, int from, int to) { moves << qMakePair(from, to); });

        f.Click(f.CellCenter(2, 0));
        EXPECT_EQ(titles, QStringList({"Name"}));

        // Price dragged onto Id: the column goes first, and so does the
        // field of a default column; no title click.
        Drag(grid, f.CellCenter(3, 0), {f.CellCenter(2, 0), f.CellCenter(1, 0)});
        EXPECT_EQ(moves, (QList<QPair<int, int>>{{2, 0}}));
        EXPECT_EQ(titles.size(), 1);
        EXPECT_EQ(grid->Columns()->Items(0)->FieldName(), "Price");
        EXPECT_EQ(f.Field("Price")->Index(), state == csDefault ? 0 : 2);
        const QList<TCanvasRecord> drawn = f.Paint();
        EXPECT_EQ(TextsIn(drawn, grid->CellRect(1, 0)), QStringList({"Price"}));
        EXPECT_EQ(TextsIn(drawn, grid->CellRect(1, 1)), QStringList({"1.5"}));

        // Nothing goes before the indicator column.
        Drag(grid, f.CellCenter(1, 0), {f.CellCenter(0, 0)});
        EXPECT_EQ(grid->Columns()->Items(0)->FieldName(), "Price");
        EXPECT_EQ(moves.size(), 1);

        // Sizing the first column by its title's right border writes its width.
        const QRect title = grid->CellRect(1, 0);
        const QPoint border(title.right() + 1, title.center().y());
        Drag(grid, border, {border + QPoint(15, 0)});
        EXPECT_EQ(grid->Columns()->Items(0)->Width(), title.width() + 15);
        EXPECT_TRUE(grid->Columns()->Items(0)->AssignedValues().testFlag(cvWidth));
        EXPECT_EQ(grid->ColWidths(1), title.width() + 15);
        EXPECT_EQ(titles.size(), 1);
    }
}

TEST(DBGridMouse, WheelAndScrollBarMoveTheDataset) {
    DBGridForm f(40);
    TestDBGrid* grid = f.grid;
    QScrollBar* bar = grid->VertScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const int rows = grid->VisibleRowCount();
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 40);
    EXPECT_EQ(bar->pageStep(), rows);
    EXPECT_EQ(bar->value(), 1);

    Wheel(grid, -2);
    EXPECT_EQ(f.Name(), "Item03");
    Wheel(grid, 1);
    EXPECT_EQ(f.Name(), "Item02");
    EXPECT_EQ(bar->value(), 2);

    struct Step {
        QAbstractSlider::SliderAction action;
        int recNo;
    };
    const Step steps[] = {
        {QAbstractSlider::SliderSingleStepAdd, 3},  {QAbstractSlider::SliderPageStepAdd, 3 + rows},
        {QAbstractSlider::SliderPageStepSub, 3},    {QAbstractSlider::SliderToMaximum, 40},
        {QAbstractSlider::SliderSingleStepSub, 39}, {QAbstractSlider::SliderToMinimum, 1},
    };
    for (const Step& s : steps) {
        bar->triggerAction(s.action);
        EXPECT_EQ(f.table.RecNo(), s.recNo) << s.action;
        EXPECT_EQ(bar->value(), s.recNo) << s.action;
        EXPECT_EQ(grid->DataLink()->ActiveRecord(), f.DataRow());
    }
    // A thumb let go somewhere goes to that record.
    bar->setSliderDown(true);
    bar->setSliderPosition(25);
    EXPECT_EQ(f.table.RecNo(), 1);
    bar->setSliderDown(false);
    EXPECT_EQ(f.table.RecNo(), 25);
    EXPECT_EQ(bar->value(), 25);
}
