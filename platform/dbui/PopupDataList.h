#pragma once

#include "platform/dbui/LookupControl.h"
#include "platform/dbui/PopupWindow.h"

#include <QPointer>

namespace nuv {

// The list a lookup combo drops down: RowCount rows of one text line each
// (the row height is the text height of its font), showing the columns of
// the list dataset's records around the record of its own KeyValue, which
// is highlighted. Only the shown rows are read: the list link's
// BufferCount is RowCount, so the dataset's window of buffered records is
// exactly the painted rows, located around the key and moved by the keys.
//
// The combo hands it the list source, key field, columns and search column
// by name (the list builds its own field lists from them), its KeyValue,
// read-only state, colour and font at every drop-down, and detaches it
// (ListSource none) at close-up. It is shown in a popup window
// (PopupWindow(), a one-pixel frame around the list) that never takes the
// activation: keys reach it through the combo (SendKeyDown,
// SendKeyPress); the mouse reaches it directly, or through the combo while
// a press on the combo is dragged over it (SendMouseDown/Move/Up).
//
// Choosing a row (a key, a mouse press or move with the button down) makes
// the record's key the list's KeyValue; without a data source that is all
// SelectKeyValue does, then it repaints and raises OnClick. A release of
// the button raises OnMouseUp, which the combo handles.
class TPopupDataList : public TDBLookupControl {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TPopupDataList(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TPopupDataList() override;

    int RowCount() const { return rowCount_; }
    // Sets the rows (1 to 100) and the height that shows them (through
    // SetListBounds).
    void SetRowCount(int rows);
    // Height of one row: the text height of the font.
    int ItemHeight() const;
    // Every change of the list's bounds goes through here (the combo's
    // placement, SetRowCount): the popup window's bounds on the screen,
    // its frame included, as the classic list's outer bounds; the list
    // fills the window inside the frame. A subclass may add room (a head
    // area) and pass the larger height on.
    virtual void SetListBounds(int left, int top, int width, int height);
    // The height SetRowCount asks for: the rows and the frame.
    int RowsHeight(int rows) const;

    // The list's row (0 = top) of the record with KeyValue, -1 when it is
    // not shown.
    int KeyRow() const;
    // Rows that hold a record (at most RowCount).
    int ShownRecords() const;
    // Makes the record on row index the list dataset's record that fields
    // read (for painting); RestoreActiveRow sets it back. False when the
    // row holds no record.
    bool SetActiveRow(int row);
    void RestoreActiveRow();
    // Moves the shown rows by rows (down when positive) without choosing;
    // the list dataset's current record moves to the edge row.
    void ScrollRows(int rows);

    // The window the list is shown in; SetPopupOwner makes it a window of
    // owner's (the combo).
    TPopupWindow* PopupWindow() const { return popup_; }
    void SetPopupOwner(QWidget* owner);
    // Shows the popup window with its top-left at a screen position without
    // activating it; HidePopup hides it.
    void ShowPopup(QPoint screenTopLeft);
    void HidePopup();
    bool PopupVisible() const;

    // Key handling on behalf of the combo that has the focus.
    void SendKeyDown(quint16& key, TShiftState shift) { KeyDown(key, shift); }
    void SendKeyPress(QChar& key) { KeyPress(key); }
    // Mouse handling on behalf of the combo while a press on it is dragged
    // over the list (list coordinates).
    void SendMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
        MouseDown(button, shift, x, y);
    }
    void SendMouseMove(TShiftState shift, int x, int y) { MouseMove(shift, x, y); }
    void SendMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
        MouseUp(button, shift, x, y);
    }

    void SelectKeyValue(const QVariant& value) override;
    void SetKeyValue(const QVariant& value) override;

    // Raised when the list loses its list (the dataset closed, a field went
    // away) while it is shown; the combo closes it.
    TNotifyEvent OnListLost;

protected:
    // Rows, the key's highlight and the focus frame; columns as wide as
    // their display widths (the last to the client width). A subclass that
    // paints itself overrides it without calling it.
    void Paint() override;
    // Up, Down, PgUp, PgDn, Home, End (Left and Right as Up and Down) move
    // the highlight and choose.
    void KeyDown(quint16& key, TShiftState shift) override;
    // Incremental search in the search column.
    void KeyPress(QChar& key) override;
    // A press or a move with the left button down chooses the row under
    // the mouse; moving above or below the list scrolls it.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void wheelEvent(QWheelEvent* event) override;
    void ListLinkDataChanged() override;
    void UpdateListFields() override;
    void KeyValueChanged() override;

    // Chooses the list dataset's current record (its key becomes KeyValue).
    void SelectCurrent();
    // The row at a y coordinate of the client area (may be < 0 or >= RowCount).
    int RowAt(int y) const;
    // Chooses the record on the row at y (clamped to the rows).
    void SelectRowAt(int y);
    // The key's record is the current one (the key is set, the dataset is
    // on a record whose key equals it).
    bool OnKeyRecord() const;

private:
    // The column's width from the left x: display width × width of "0" + 4,
    // the last one to the client width.
    int ColumnWidth(int column, int left, int charWidth) const;
    void PaintRow(int row, int charWidth, bool focusRow0);

    QPointer<TPopupWindow> popup_;
    int rowCount_ = 7;
    bool tracking_ = false;
    bool lockPosition_ = false; // choosing a shown row: the window stays
    int savedActiveRecord_ = -1;
    int wheelRest_ = 0; // wheel angle not yet turned into rows
};

} // namespace nuv
