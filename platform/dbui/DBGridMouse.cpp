// The data grid's mouse: a press on another record's row moves the
// dataset there; clicks on cells and titles raise their events; the wheel
// moves the dataset.
#include "platform/db/DataSet.h"
#include "platform/dbui/DBGrid.h"
#include "platform/ui/Application.h"

#include <QWheelEvent>

namespace nuv {

void TDBGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    pressedCol_ = pressedRow_ = -1;
    TDataSet* dataSet = ActiveDataSet();
    if (button != mbLeft || shift.testFlag(ssDouble) || !dataSet) {
        TCustomGrid::MouseDown(button, shift, x, y);
        return;
    }
    const TGridCoord cell = MouseCoord(x, y);
    pressedCol_ = cell.X;
    pressedRow_ = cell.Y;
    const int dataRow = cell.Y - TitleOffset();
    if (cell.Y >= TitleOffset() && RowHasRecord(dataRow)) {
        const bool multi = options_.testFlag(dgMultiSelect);
        if (multi && !shift.testFlag(ssCtrl) && !shift.testFlag(ssShift)) selectedRows_->Clear();
        if (cell.Y != Row()) MoveRecords(cell.Y - Row());
        if (multi && shift.testFlag(ssCtrl))
            selectedRows_->SetCurrentRowSelected(!selectedRows_->CurrentRowSelected());
        else if (multi && shift.testFlag(ssShift))
            selectedRows_->SetCurrentRowSelected(true);
    }
    const int oldCol = Col();
    TCustomGrid::MouseDown(button, shift, x, y);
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
    if (cell.Y < TitleOffset()) {
        // A sized or moved column is no click on its title.
        if (state == gsNormal || (state == gsColMoving && Col() == pressedCol))
            TitleClick(column);
    } else {
        CellClick(column);
    }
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
