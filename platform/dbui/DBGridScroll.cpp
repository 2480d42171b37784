// The data grid's vertical scroll bar: it shows the record position and
// its actions move the dataset.
#include "platform/db/DataSet.h"
#include "platform/dbui/DBGrid.h"

#include <QScrollBar>
#include <QSignalBlocker>

namespace nuv {

bool TDBGrid::NeedsScrollBar(Qt::Orientation orientation) const {
    if (orientation == Qt::Horizontal) return TCustomGrid::NeedsScrollBar(orientation);
    TDataSet* dataSet = ActiveDataSet();
    if (!dataSet || dataSet->IsEmpty()) return false;
    // A window that is not full holds every record.
    if (link_->RecordCount() < link_->BufferCount()) return false;
    // When the position is sequenced and the count is known, the bar is needed only if the records
    // outnumber the window.
    if (position_.Sequenced() && position_.Count() >= 0)
        return position_.Count() > link_->RecordCount();
    return true;
}

void TDBGrid::UpdateScrollBars() {
    TCustomGrid::UpdateScrollBars();
    QScrollBar* bar = VertScrollBar();
    if (!bar || !ActiveDataSet()) return;
    const TGridRecordPosition::TScrollRange range = position_.Range(link_->RecordCount());
    // Blocking signals keeps these settings from being sent back as scroll actions that would move
    // the dataset.
    const QSignalBlocker blocker(bar);
    bar->setRange(range.Min, range.Max);
    bar->setPageStep(range.Page);
    bar->setSingleStep(1);
    // A thumb being dragged is not moved from under the user.
    if (!bar->isSliderDown()) bar->setValue(range.Pos);
}

void TDBGrid::VerticalScroll(TScrollCode code, int pos) {
    TDataSet* dataSet = ActiveDataSet();
    if (!dataSet) return;
    // The page is at least one record.
    const int page = qMax(1, VisibleRowCount());
    switch (code) {
    case scLineUp:
        MoveRecords(-1);
        break;
    case scLineDown:
        MoveRecords(1);
        break;
    case scPageUp:
        MoveRecords(-page);
        break;
    case scPageDown:
        MoveRecords(page);
        break;
    case scTop:
        dataSet->First();
        break;
    case scBottom:
        dataSet->Last();
        break;
    case scPosition:
        // When sequenced, pos is a record number, clamped to First and Last at its ends. Otherwise
        // pos is treated as one of five spots: 0 top, 1 and 3 a page up or down, 4 bottom, and 2
        // does nothing.
        if (position_.Sequenced()) {
            if (pos <= 1)
                dataSet->First();
            else if (pos >= position_.Count())
                dataSet->Last();
            else
                dataSet->SetRecNo(pos);
        } else if (pos <= 0) {
            dataSet->First();
        } else if (pos >= 4) {
            dataSet->Last();
        } else if (pos == 1) {
            MoveRecords(-page);
        } else if (pos == 3) {
            MoveRecords(page);
        }
        break;
    case scTrack:
    case scEndScroll:
        // A held thumb stays where the user holds it.
        return;
    }
    // After the dataset moves, the bar is set again from the new position.
    UpdateScrollBars();
}

} // namespace nuv
