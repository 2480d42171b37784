// The data grid's mouse: a press on another record's row moves the
// dataset there; clicks on cells and titles raise their events; the wheel
// moves the dataset.
#include "platform/db/DataSet.h"
#include "platform/dbui/DBGrid.h"
#include "platform/ui/Application.h"

#include <QWheelEvent>

namespace nuv {

void TDBGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    const TGridCoord cell = MouseCoord(x, y);
    const bool press = button == mbLeft && !shift.testFlag(ssDouble);
    pressedCol_ = press ? cell.X : -1;
    pressedRow_ = press ? cell.Y : -1;
    columnMovedInPress_ = false;
    const int oldCol = Col();
    // The base sizes, moves columns and selects a cell of the current row
    // (it refuses other rows, which follow the dataset).
    TCustomGrid::MouseDown(button, shift, x, y);
    const int dataRow = cell.Y - TitleOffset();
    if (press && GridState() == gsNormal && cell.Y >= TitleOffset() && RowHasRecord(dataRow)) {
        const bool multi = options_.testFlag(dgMultiSelect);
        if (multi && !shift.testFlag(ssCtrl) && !shift.testFlag(ssShift)) selectedRows_->Clear();
        if (cell.Y != Row()) {
            MoveRecords(cell.Y - Row());
            if (cell.X >= IndicatorOffset() && cell.X != Col() && cell.Y == Row())
                MoveColRow(cell.X, Row(), true, true);
        }
        if (multi && shift.testFlag(ssCtrl))
            selectedRows_->SetCurrentRowSelected(!selectedRows_->CurrentRowSelected());
        else if (multi && shift.testFlag(ssShift))
            selectedRows_->SetCurrentRowSelected(true);
    }
    RaiseColEnterIfMoved(oldCol);
}

void TDBGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    const TGridState state = GridState();
    TCustomGrid::MouseUp(button, shift, x, y);
    const int pressedCol = pressedCol_, pressedRow = pressedRow_;
    pressedCol_ = pressedRow_ = -1;
    if (button != mbLeft || !ActiveDataSet()) return;
    const TGridCoord cell = MouseCoord(x, y);
    if (cell.X != pressedCol || cell.Y != pressedRow || cell.X < IndicatorOffset()) return;
    const int dataCol = cell.X - IndicatorOffset();
    TColumn* column = dataCol < columns_->Count() ? columns_->Items(dataCol) : nullptr;
    if (!column) return;
    if (cell.Y >= TitleOffset())
        CellClick(column);
    else if (state != gsColSizing && !columnMovedInPress_)
        // A sized or moved column is no click on its title.
        TitleClick(column);
}

void TDBGrid::wheelEvent(QWheelEvent* event) {
    RunGuarded(this, [&] {
        if (!ActiveDataSet()) return;
        wheelRest_ += event->angleDelta().y();
        const int notches = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
        wheelRest_ -= notches * QWheelEvent::DefaultDeltasPerStep;
        if (notches) MoveRecords(-notches);
    });
    event->accept();
}

} // namespace nuv
