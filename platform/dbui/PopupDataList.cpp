/*
 * The popup list of a lookup control. The list is hosted inside a TPopupWindow and shows up to
 * rowCount_ records of the list dataset, which the list link buffers. Painting, key moves, mouse
 * drags and the wheel all work by moving the link's active record or the dataset. Choosing goes
 * through SelectCurrent, with lockPosition_ keeping the visible window in place.
 * savedActiveRecord_ keeps the dataset's active record from before painting, so Paint can put it
 * back.
 */
#include "platform/dbui/PopupDataList.h"

#include "platform/core/Variants.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/dbui/PopupWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWheelEvent>

namespace nuv {

namespace {

// The row count is kept within 1 to 100.
constexpr int kMaxRows = 100;
constexpr int kFrame = TPopupWindow::BorderWidth;

} // namespace

TPopupDataList::TPopupDataList(TComponentCore* owner, QWidget* parent)
    : TDBLookupControl(owner, nullptr), popup_(new TPopupWindow(parent)) {
    setParent(popup_);
    setFocusPolicy(Qt::NoFocus);
    SetColor(clWindow);
    // The link must buffer as many records as there are rows to paint.
    ListLink()->SetBufferCount(rowCount_);
    SetRowCount(rowCount_);
}

TPopupDataList::~TPopupDataList() {
    NotifyDestroying();
    // The popup window goes with the list, unless it is the one taking the
    // list with it.
    if (popup_ && !popup_->Dying()) {
        // The list is detached first, so that deleting the popup, which deletes its Qt children,
        // does not delete the list a second time.
        TPopupWindow* popup = popup_;
        setParent(nullptr);
        delete popup;
    }
}

void TPopupDataList::SetRowCount(int rows) {
    // 0 becomes 1 and 250 becomes 100.
    rows = qBound(1, rows, kMaxRows);
    rowCount_ = rows;
    ListLink()->SetBufferCount(rows);
    // Position and width are kept; only the height follows the rows.
    SetListBounds(popup_->x(), popup_->y(), popup_->width(), RowsHeight(rows));
}

int TPopupDataList::RowsHeight(int rows) const {
    // For example, 8 rows of 16 pixels give 128 plus the frame on both sides.
    return rows * ItemHeight() + 2 * kFrame;
}

int TPopupDataList::ItemHeight() const {
    return QFontMetrics(Font()->ToQFont()).height();
}

void TPopupDataList::SetListBounds(int left, int top, int width, int height) {
    // The popup always keeps a client area of at least one pixel inside its frame.
    width = qMax(width, 2 * kFrame + 1);
    height = qMax(height, 2 * kFrame + 1);
    popup_->setGeometry(left, top, width, height);
    SetBounds(kFrame, kFrame, width - 2 * kFrame, height - 2 * kFrame);
}

void TPopupDataList::SetPopupOwner(QWidget* owner) {
    popup_->SetOwnerWidget(owner);
}

void TPopupDataList::ShowPopup(QPoint screenTopLeft) {
    popup_->move(screenTopLeft);
    popup_->show();
}

void TPopupDataList::HidePopup() {
    // Hiding also ends a mouse drag, so a later move cannot keep choosing rows.
    tracking_ = false;
    popup_->hide();
}

bool TPopupDataList::PopupVisible() const {
    return popup_->isVisible();
}

// Rows and records

int TPopupDataList::ShownRecords() const {
    return ListActive() ? ListLink()->RecordCount() : 0;
}

bool TPopupDataList::SetActiveRow(int row) {
    TDataSet* dataSet = ListDataSet();
    if (!dataSet || row < 0 || row >= ShownRecords()) return false;
    // Only the first move is saved (-1 means none), so RestoreActiveRow goes back to the record
    // before painting began.
    if (savedActiveRecord_ < 0) savedActiveRecord_ = dataSet->ActiveRecord();
    ListLink()->SetActiveRecord(row);
    return true;
}

void TPopupDataList::RestoreActiveRow() {
    if (savedActiveRecord_ < 0) return;
    if (TDataSet* dataSet = ListDataSet()) dataSet->SetActiveRecord(savedActiveRecord_);
    savedActiveRecord_ = -1;
}

bool TPopupDataList::OnKeyRecord() const {
    TField* key = KeyFieldObject();
    // Compares the key field of the link's current buffered record, not a located record.
    return ListActive() && key && !KeyValue().isNull() && ShownRecords() > 0 &&
           VarEquals(key->Value(), KeyValue());
}

int TPopupDataList::KeyRow() const {
    TDataSet* dataSet = ListDataSet();
    if (!ListActive() || !dataSet || KeyValue().isNull()) return -1;
    // Leaves the record fields read as it was, also inside SetActiveRow.
    const int active = dataSet->ActiveRecord();
    int found = -1;
    // Stops at the first matching row and returns -1 when none of the buffered rows holds the key.
    for (int row = 0; row < ShownRecords() && found < 0; ++row) {
        ListLink()->SetActiveRecord(row);
        if (OnKeyRecord()) found = row;
    }
    dataSet->SetActiveRecord(active);
    return found;
}

int TPopupDataList::RowAt(int y) const {
    const int h = ItemHeight();
    // Rounds down for negative y: with h=16, y=-1 gives -1 and y=-17 gives -2.
    return y >= 0 ? y / h : (y - h + 1) / h;
}

void TPopupDataList::ScrollRows(int rows) {
    TDataSet* dataSet = ListDataSet();
    if (!ListActive() || !dataSet || rows == 0 || ShownRecords() == 0) return;
    // The current record goes just past the edge row, which moves the
    // window by rows; it is then on the edge row.
    const int active = ListLink()->ActiveRecord();
    // With 10 rows shown, the active row at 3 and rows=1, MoveBy(7) lands on row 10, which scrolls
    // the window by one.
    if (rows > 0)
        dataSet->MoveBy(ShownRecords() - 1 - active + rows);
    else
        dataSet->MoveBy(-active + rows);
    Invalidate();
}

// Choosing

void TPopupDataList::SelectCurrent() {
    if (!ListActive() || !KeyFieldObject() || ShownRecords() == 0) return;
    // Keeps KeyValueChanged from relocating the key, so the window does not jump. The flag is
    // cleared again even when choosing fails.
    lockPosition_ = true;
    try {
        SelectKeyValue(KeyFieldObject()->Value());
    } catch (...) {
        lockPosition_ = false;
        throw;
    }
    lockPosition_ = false;
}

void TPopupDataList::SelectRowAt(int y) {
    TDataSet* dataSet = ListDataSet();
    if (!ListActive() || !dataSet || ShownRecords() == 0) return;
    // Pointer positions above or below the list pick the first or last row. With y=50 and h=16,
    // row 3 is chosen; from active row 1 that is MoveBy(2).
    const int row = qBound(0, RowAt(y), ShownRecords() - 1);
    dataSet->MoveBy(row - ListLink()->ActiveRecord());
    SelectCurrent();
}

void TPopupDataList::SelectKeyValue(const QVariant& value) {
    TDBLookupControl::SelectKeyValue(value);
}

void TPopupDataList::SetKeyValue(const QVariant& value) {
    TDBLookupControl::SetKeyValue(value);
}

void TPopupDataList::KeyValueChanged() {
    // The current record is the chosen row, so its text is taken without locating the key again.
    if (lockPosition_) {
        // The chosen row is the current record: the window stays.
        TakeText(true);
        Invalidate();
        return;
    }
    TDBLookupControl::KeyValueChanged();
    // A key that is not in the list shows the list from its start.
    TDataSet* dataSet = ListDataSet();
    // A key missing from the list shows the list from its start.
    if (ListActive() && dataSet && !OnKeyRecord()) dataSet->First();
}

void TPopupDataList::ListLinkDataChanged() {
    Invalidate();
}

void TPopupDataList::UpdateListFields() {
    // Restored before the rebuild, because SetListLink resets the buffer to one record.
    ListLink()->SetBufferCount(rowCount_);
    TDBLookupControl::UpdateListFields();
    // Tells the owner when the list stops being active while it is shown.
    if (!ListActive() && PopupVisible() && OnListLost) OnListLost(this);
}

// Keys

void TPopupDataList::KeyDown(quint16& key, TShiftState shift) {
    TDBLookupControl::KeyDown(key, shift);
    // The base class may consume the key by setting it to 0.
    if (!key || !CanModify()) return;
    TDataSet* dataSet = ListDataSet();
    // A page moves one row less than the list shows, and at least one: 8 rows move 7.
    const int pageRows = rowCount_ - 1;
    int delta = 0;
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        delta = -1;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        delta = 1;
        break;
    case VK_PRIOR:
        delta = -qMax(1, pageRows);
        break;
    case VK_NEXT:
        delta = qMax(1, pageRows);
        break;
    case VK_HOME:
        dataSet->First();
        break;
    case VK_END:
        dataSet->Last();
        break;
    default:
        return;
    }
    ClearIncrementalText();
    if (delta != 0) {
        // Moves go from the key's record; without one the first row is
        // chosen.
        const int keyRow = KeyRow();
        // Moves count from the key's row. If that row is not shown, the key is located; if the key
        // is not found, the first record is chosen instead of moving.
        if (keyRow >= 0)
            dataSet->MoveBy(keyRow - ListLink()->ActiveRecord());
        else if (!LocateKey(KeyValue())) {
            dataSet->First();
            delta = 0;
        }
        if (delta != 0) dataSet->MoveBy(delta);
    }
    SelectCurrent();
    // The key is consumed so nothing else handles it.
    key = 0;
}

void TPopupDataList::KeyPress(QChar& key) {
    TDBLookupControl::KeyPress(key);
    if (!key.isNull()) ProcessSearchKey(key);
}

// Mouse

void TPopupDataList::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // A double click is left to the base, so it does not start a drag.
    if (button == mbLeft && !shift.testFlag(ssDouble)) {
        ClearIncrementalText();
        if (CanModify()) {
            tracking_ = true;
            SelectRowAt(y);
        }
    }
    TDBLookupControl::MouseDown(button, shift, x, y);
}

void TPopupDataList::MouseMove(TShiftState shift, int x, int y) {
    if (tracking_) {
        // Dragging past an edge scrolls one row per move event, then chooses the edge row.
        if (y < 0)
            ScrollRows(-1);
        else if (y >= ClientHeight())
            ScrollRows(1);
        SelectRowAt(qBound(0, y, ClientHeight() - 1));
    }
    TDBLookupControl::MouseMove(shift, x, y);
}

void TPopupDataList::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && tracking_) {
        tracking_ = false;
        // Releasing outside the list only ends the drag.
        if (rect().contains(x, y)) SelectRowAt(y);
    }
    TDBLookupControl::MouseUp(button, shift, x, y);
}

void TPopupDataList::wheelEvent(QWheelEvent* event) {
    RunGuarded(this, [&] {
        // Partial deltas accumulate: three 40-unit events with the usual 120-unit step make one
        // notch. Scrolling up gives negative rows.
        wheelRest_ += event->angleDelta().y();
        const int notches = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
        wheelRest_ -= notches * QWheelEvent::DefaultDeltasPerStep;
        if (notches) ScrollRows(-notches * QApplication::wheelScrollLines());
    });
    // Accepted, so the wheel event does not reach the parent.
    event->accept();
}

// Painting

int TPopupDataList::ColumnWidth(int column, int left, int charWidth) const {
    // The last column takes whatever width is left. With DisplayWidth 10 and charWidth 7, another
    // column is 74 pixels.
    if (column == ListFields().size() - 1) return ClientWidth() - left;
    return ListFields()[column]->DisplayWidth() * charWidth + 4;
}

void TPopupDataList::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    const int charWidth = canvas->TextWidth("0");
    // The first row has the focus frame until a key is chosen.
    TDataSet* dataSet = ListDataSet();
    // With no key, row 0 carries the frame while the dataset is at its start.
    const bool focusRow0 = KeyValue().isNull() && (!dataSet || dataSet->Bof());
    for (int row = 0; row < rowCount_; ++row)
        PaintRow(row, charWidth, focusRow0);
    // PaintRow moved the active record through SetActiveRow, so it is put back here.
    RestoreActiveRow();
}

void TPopupDataList::PaintRow(int row, int charWidth, bool focusRow0) {
    TCanvas* canvas = Canvas();
    const int h = ItemHeight();
    const QRect rowRect(0, row * h, ClientWidth(), h);
    canvas->Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
    canvas->Brush()->SetColor(Color());
    bool focused = focusRow0 && row == 0;
    // Rows with no record are filled with the background colour.
    if (!SetActiveRow(row)) {
        canvas->FillRect(rowRect);
    } else {
        if (OnKeyRecord()) {
            canvas->Font()->SetColor(clHighlightText);
            canvas->Brush()->SetColor(clHighlight);
            focused = true;
        }
        // The separator colour is chosen to contrast with the background.
        const TColor lineColor = Color() == clBtnFace ? clBtnShadow : clBtnFace;
        int x = 0;
        for (int i = 0; i < ListFields().size() && x < ClientWidth(); ++i) {
            TField* field = ListFields()[i];
            const int w = ColumnWidth(i, x, charWidth);
            const QString text = field->DisplayText();
            int offset = 2;
            // Right alignment leaves 3 pixels at the right edge; centring splits the spare width.
            if (field->Alignment() == taRightJustify)
                offset = w - canvas->TextWidth(text) - 3;
            else if (field->Alignment() == taCenter)
                offset = (w - canvas->TextWidth(text)) / 2;
            canvas->TextRect(QRect(x, rowRect.top(), w, h), x + offset, rowRect.top(), text);
            if (i < ListFields().size() - 1) {
                const TColor penColor = canvas->Pen()->Color();
                canvas->Pen()->SetColor(lineColor);
                canvas->MoveTo(x + w, rowRect.top());
                canvas->LineTo(x + w, rowRect.bottom() + 1);
                canvas->Pen()->SetColor(penColor);
                // The separator line takes one pixel between columns.
                x += w + 1;
            } else {
                x += w;
            }
        }
        // The space to the right of the last column is painted so no old pixels remain.
        if (x < ClientWidth()) canvas->FillRect(QRect(x, rowRect.top(), ClientWidth() - x, h));
    }
    // The list is a popup: its chosen row shows the frame without the focus.
    if (focused) canvas->DrawFocusRect(rowRect);
}

} // namespace nuv
