// The data grid's keys: the vertical ones move the dataset, Tab crosses
// records, Insert and Ctrl+Delete insert and delete, Escape drops an edit.
#include "platform/db/DataSet.h"
#include "platform/dbui/DBGrid.h"
#include "platform/ui/ModalService.h"

namespace nuv {

namespace {

constexpr const char* SDeleteRecordQuestion = "Delete record?";

} // namespace

// Returns MoveBy's result, or 0 when there is no dataset; the callers in this file ignore it.
int TDBGrid::MoveRecords(int distance) {
    TDataSet* dataSet = ActiveDataSet();
    return dataSet ? dataSet->MoveBy(distance) : 0;
}

void TDBGrid::NextRecord() {
    TDataSet* dataSet = ActiveDataSet();
    if (!dataSet) return;
    // A new record counts as untouched only if neither the dataset nor the link, which holds the
    // typed editor text, has changes.
    if (dataSet->State() == dsInsert && !dataSet->Modified() && !link_->Modified()) {
        // An empty new record: nothing after an appended one, and an
        // inserted one is dropped.
        if (!dataSet->Eof()) dataSet->Cancel();
        return;
    }
    dataSet->Next();
    // Stepping past the last record appends a new one only if every level allows editing: the
    // dgEditing option, the grid's and the link's read-only flags, and the dataset itself.
    if (dataSet->Eof() && options_.testFlag(dgEditing) && !readOnly_ && !link_->ReadOnly() &&
        dataSet->CanModify())
        dataSet->Append();
}

void TDBGrid::PriorRecord() {
    TDataSet* dataSet = ActiveDataSet();
    if (!dataSet) return;
    // An untouched new record is dropped here only when the dataset is at Eof; in every other case
    // the dataset moves back one record.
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
    // Steps one column at a time and crosses to the next or prior record at either end. For
    // example, with ColCount 4, an indicator offset of 1 and col 3, going forward gives 4, then
    // NextRecord, then col 1. Getting back to the starting column stops the loop, so a row with no
    // tab stops cannot loop forever.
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
    // The question is asked only with dgConfirmDelete set; declining it leaves the record in
    // place.
    if (options_.testFlag(dgConfirmDelete) && !Modal().Confirm(SDeleteRecordQuestion, QString()))
        return;
    dataSet->Delete();
}

// The keys that move between records or change them; the base keeps the
// ones that move within the row.
bool TDBGrid::IsRecordKey(quint16 key, TShiftState shift) const {
    // Alt combinations are never record keys, so the base grid keeps them.
    if (!ActiveDataSet() || shift.testFlag(ssAlt)) return false;
    const bool ctrl = shift.testFlag(ssCtrl);
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_INSERT:
        return true;
    case VK_HOME:
    case VK_END:
    case VK_DELETE:
        // Without Ctrl, Home, End and Delete stay with the base grid.
        return ctrl;
    case VK_TAB:
        return options_.testFlag(dgTabs) && !ctrl;
    default:
        return false;
    }
}

bool TDBGrid::CanGridAcceptKey(quint16 key, TShiftState shift) {
    return !IsRecordKey(key, shift) && TCustomGrid::CanGridAcceptKey(key, shift);
}

void TDBGrid::KeyDown(quint16& key, TShiftState shift) {
    const int oldCol = Col();
    // The key-down event first, then the keys within the row.
    TCustomGrid::KeyDown(key, shift);
    // A nonzero key means the base grid did not consume it.
    if (key && IsRecordKey(key, shift)) RecordKey(key, shift);
    RaiseColEnterIfMoved(oldCol);
}

void TDBGrid::RecordKey(quint16& key, TShiftState shift) {
    TDataSet* dataSet = ActiveDataSet();
    const bool ctrl = shift.testFlag(ssCtrl);
    const bool multi = options_.testFlag(dgMultiSelect);
    const bool select = multi && shift.testFlag(ssShift);
    // Moving without Shift or Ctrl forgets a multi-selection; with Shift it
    // selects the records passed.
    auto move = [&](auto step) {
        if (multi && !select && !ctrl) selectedRows_->Clear();
        // Marking before and after the step selects both the row left and the row reached.
        if (select) selectedRows_->SetCurrentRowSelected(true);
        step();
        if (select) selectedRows_->SetCurrentRowSelected(true);
    };
    switch (key) {
    case VK_UP:
        move([&] { PriorRecord(); });
        break;
    case VK_DOWN:
        move([&] { NextRecord(); });
        break;
    case VK_PRIOR:
        // VisibleRowCount may be zero; qMax keeps a page move to at least one record.
        move([&] { MoveRecords(-qMax(1, VisibleRowCount())); });
        break;
    case VK_NEXT:
        move([&] { MoveRecords(qMax(1, VisibleRowCount())); });
        break;
    case VK_HOME:
        move([&] { dataSet->First(); });
        break;
    case VK_END:
        move([&] { dataSet->Last(); });
        break;
    case VK_INSERT:
        // Shift+Insert and Ctrl+Insert return before key is cleared, so they stay unconsumed.
        if (ctrl || shift.testFlag(ssShift)) return;
        if (options_.testFlag(dgEditing) && !readOnly_ && !link_->ReadOnly() &&
            dataSet->CanModify())
            dataSet->Insert();
        break;
    case VK_DELETE:
        DeleteCurrentRecord();
        break;
    case VK_TAB:
        TabToColumn(!shift.testFlag(ssShift));
        break;
    default:
        return;
    }
    // A zero key marks it handled for the caller.
    key = 0;
}

void TDBGrid::KeyPress(QChar& key) {
    TDataSet* dataSet = ActiveDataSet();
    if (key == QChar(27) && dataSet) {
        // First the typed text goes, then the record's changes.
        if (link_->Modified()) {
            link_->Reset();
            // With dgAlwaysShowEditor set, the editor stays open after Escape.
            if (EditorMode() && !options_.testFlag(dgAlwaysShowEditor)) HideEditor();
        } else if (dataSet->Editing()) {
            dataSet->Cancel();
            if (EditorMode() && !options_.testFlag(dgAlwaysShowEditor)) HideEditor();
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
    // Escape is claimed only when there is something to drop; otherwise the base grid decides.
    if (key == VK_ESCAPE && dataSet && (link_->Modified() || dataSet->Editing() || EditorMode()))
        return true;
    if (key == VK_TAB && options_.testFlag(dgTabs)) return true;
    return TCustomGrid::WantKey(key, shift);
}

} // namespace nuv
