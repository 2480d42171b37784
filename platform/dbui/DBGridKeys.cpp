// The data grid's keys: the vertical ones move the dataset, Tab crosses
// records, Insert and Ctrl+Delete insert and delete, Escape drops an edit.
#include "platform/db/DataSet.h"
#include "platform/dbui/DBGrid.h"
#include "platform/ui/ModalService.h"

namespace nuv {

namespace {

constexpr const char* SDeleteRecordQuestion = "Delete record?";

} // namespace

int TDBGrid::MoveRecords(int distance) {
    TDataSet* dataSet = ActiveDataSet();
    return dataSet ? dataSet->MoveBy(distance) : 0;
}

void TDBGrid::NextRecord() {
    TDataSet* dataSet = ActiveDataSet();
    if (!dataSet) return;
    if (dataSet->State() == dsInsert && !dataSet->Modified() && !link_->Modified()) {
        // An empty new record: nothing after an appended one, and an
        // inserted one is dropped.
        if (!dataSet->Eof()) dataSet->Cancel();
        return;
    }
    dataSet->Next();
    if (dataSet->Eof() && options_.testFlag(dgEditing) && !readOnly_ && !link_->ReadOnly() &&
        dataSet->CanModify())
        dataSet->Append();
}

void TDBGrid::PriorRecord() {
    TDataSet* dataSet = ActiveDataSet();
    if (!dataSet) return;
    if (dataSet->State() == dsInsert && !dataSet->Modified() && !link_->Modified() &&
        dataSet->Eof()) {
        dataSet->Cancel();
        return;
    }
    dataSet->Prior();
}

void TDBGrid::TabToColumn(bool forward) {
    const int original = Col();
    int col = original;
    for (;;) {
        col += forward ? 1 : -1;
        if (col >= ColCount()) {
            NextRecord();
            col = IndicatorOffset();
        } else if (col < IndicatorOffset()) {
            PriorRecord();
            col = ColCount() - 1;
        }
        if (col == original) return;
        if (TabStops(col)) {
            MoveColRow(col, Row(), true, true);
            return;
        }
    }
}

void TDBGrid::DeleteCurrentRecord() {
    TDataSet* dataSet = ActiveDataSet();
    if (!dataSet || dataSet->IsEmpty() || readOnly_ || link_->ReadOnly() || !dataSet->CanModify())
        return;
    if (options_.testFlag(dgConfirmDelete) && !Modal().Confirm(SDeleteRecordQuestion, QString()))
        return;
    dataSet->Delete();
}

void TDBGrid::KeyDown(quint16& key, TShiftState shift) {
    TCustomGrid::TControl::KeyDown(key, shift);
    TDataSet* dataSet = ActiveDataSet();
    if (!key || !dataSet) {
        if (key) TCustomGrid::KeyDown(key, shift);
        return;
    }
    const bool ctrl = shift.testFlag(ssCtrl);
    const bool alt = shift.testFlag(ssAlt);
    const bool multi = options_.testFlag(dgMultiSelect);
    const bool select = multi && shift.testFlag(ssShift);
    const int oldCol = Col();
    // Moving without Shift or Ctrl forgets a multi-selection; with Shift it
    // selects the records passed.
    auto moveRecords = [&](auto move) {
        if (multi && !select && !ctrl) selectedRows_->Clear();
        if (select) selectedRows_->SetCurrentRowSelected(true);
        move();
        if (select) selectedRows_->SetCurrentRowSelected(true);
        key = 0;
    };
    switch (key) {
    case VK_UP:
        if (!alt) moveRecords([&] { PriorRecord(); });
        break;
    case VK_DOWN:
        if (!alt) moveRecords([&] { NextRecord(); });
        break;
    case VK_PRIOR:
        moveRecords([&] { MoveRecords(-VisibleRowCount()); });
        break;
    case VK_NEXT:
        moveRecords([&] { MoveRecords(VisibleRowCount()); });
        break;
    case VK_HOME:
        if (ctrl) moveRecords([&] { dataSet->First(); });
        break;
    case VK_END:
        if (ctrl) moveRecords([&] { dataSet->Last(); });
        break;
    case VK_INSERT:
        if (!ctrl && !shift.testFlag(ssShift) && options_.testFlag(dgEditing) && !readOnly_ &&
            !link_->ReadOnly() && dataSet->CanModify()) {
            dataSet->Insert();
            key = 0;
        }
        break;
    case VK_DELETE:
        if (ctrl) {
            DeleteCurrentRecord();
            key = 0;
        }
        break;
    case VK_TAB:
        if (options_.testFlag(dgTabs) && !alt && !ctrl) {
            TabToColumn(!shift.testFlag(ssShift));
            key = 0;
        }
        break;
    default:
        break;
    }
    if (key) TCustomGrid::KeyDown(key, shift);
    RaiseColEnterIfMoved(oldCol);
}

void TDBGrid::KeyPress(QChar& key) {
    TDataSet* dataSet = ActiveDataSet();
    if (key == QChar(27) && dataSet) {
        // First the typed text goes, then the record's changes.
        if (link_->Modified()) {
            link_->Reset();
            if (EditorMode() && !options_.testFlag(dgAlwaysShowEditor)) HideEditor();
        } else if (dataSet->Editing()) {
            dataSet->Cancel();
        } else if (EditorMode() && !options_.testFlag(dgAlwaysShowEditor)) {
            HideEditor();
        }
        key = QChar();
        return;
    }
    TCustomGrid::KeyPress(key);
}

bool TDBGrid::WantKey(quint16 key, TShiftState shift) {
    TDataSet* dataSet = ActiveDataSet();
    if (key == VK_ESCAPE && dataSet && (link_->Modified() || dataSet->Editing() || EditorMode()))
        return true;
    if (key == VK_TAB && options_.testFlag(dgTabs)) return true;
    return TCustomGrid::WantKey(key, shift);
}

} // namespace nuv
