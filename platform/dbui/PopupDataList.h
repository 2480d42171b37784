#pragma once

#include "platform/dbui/LookupControl.h"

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
// (ListSource none) at close-up. It is shown as a popup window that never
// takes the activation: keys reach it through the combo (SendKeyDown,
// SendKeyPress); the mouse reaches it directly.
//
// Choosing a row (a key, a mouse press or move with the button down) makes
// the record's key the list's KeyValue; without a data source that is all
// SelectKeyValue does, then it repaints and raises OnClick. A release of
// the button raises OnMouseUp, which the combo handles.
class TPopupDataList : public TDBLookupControl {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TPopupDataList(TComponentCore* owner = nullptr,
                                        QWidget* parent = nullptr);
    ~TPopupDataList() override;

    int RowCount() const { return rowCount_; }
    // Sets the rows and the height that shows them (through SetListBounds).
    void SetRowCount(int rows);
    // Height of one row: the text height of the font.
    int ItemHeight() const;
    // Every change of the list's bounds goes through here (the combo's
    // placement, SetRowCount); a subclass may add room (a head area).
    virtual void SetListBounds(int left, int top, int width, int height);

    // The list's row (0 = top) of the record with KeyValue, -1 when it is
    // not shown.
    int KeyRow() const;
    // Rows that hold a record (at most RowCount).
    int ShownRecords() const;
    // Makes the record on row index the list dataset's record that fields
    // read (for painting); RestoreActiveRow sets it back.
    bool SetActiveRow(int row);
    void RestoreActiveRow();

    // Shows the list as a popup window at a screen position (its top-left)
    // without activating it; HidePopup hides it.
    void ShowPopup(QPoint screenTopLeft);
    void HidePopup();
    bool PopupVisible() const;

    // Key handling on behalf of the combo that has the focus.
    void SendKeyDown(quint16& key, TShiftState shift) { KeyDown(key, shift); }
    void SendKeyPress(QChar& key) { KeyPress(key); }

    void SelectKeyValue(const QVariant& value) override;
    void SetKeyValue(const QVariant& value) override;

protected:
    // Rows, the key's highlight and the focus frame; columns as wide as
    // their display widths (the last to the client width).
    void Paint() override;
    // Up, Down, PgUp, PgDn, Home, End move the highlight and choose.
    void KeyDown(quint16& key, TShiftState shift) override;
    // Incremental search in the search column.
    void KeyPress(QChar& key) override;
    // A press or a move with the left button down chooses the row under
    // the mouse; moving above or below the list scrolls it.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void ListLinkDataChanged() override;
    void UpdateListFields() override;

    // Chooses the list dataset's current record (its key becomes KeyValue).
    void SelectCurrent();
    // The row at a y coordinate of the client area (may be < 0 or >= RowCount).
    int RowAt(int y) const;

private:
    int rowCount_ = 7;
    bool tracking_ = false;
    int savedActiveRecord_ = -1;
};

} // namespace nuv
