#pragma once

#include "platform/dbui/LookupControl.h"

namespace nuv {

class TOutsideClickWatcher;
class TPopupDataList;

// A data-aware lookup combo box: shows the search column's text of the
// record of its KeyValue, with a button that drops the list down.
//
// Drop-down (only while closed and active): InternalDropDown is raised
// first, then the list gets the combo's colour and font, the width
// DropDownWidth (the combo's width when 0 or less), read-only when the
// combo cannot modify, DropDownRows rows, the key field, columns, search
// column and list dataset, and KeyValue; it is placed under the combo
// (above it when it would leave the screen), aligned by DropDownAlign, and
// shown without taking the activation.
//
// Close-up (CloseUp): hides the list, detaches it from the list dataset,
// clears the search text, selects the list's key value when accepting and
// the combo can modify, and raises OnCloseUp. Everything that closes the
// list calls the virtual CloseUp, so a subclass sees every close.
//
// Keys: Alt+Up/Down open or close (accepting) the list; Up/Down while
// closed choose the record before or after the key (the first one when the
// key is not found); while open, keys go to the list, Enter and Escape
// close it accepting or not. Characters while closed search the search
// column (TDBLookupControl::ProcessSearchKey). A left press focuses the
// combo and opens the list, or closes it without accepting.
class TDBLookupComboBox : public TDBLookupControl {
    Q_OBJECT

public:
    enum TDropDownAlign { daLeft, daRight, daCenter };
    Q_ENUM(TDropDownAlign)

private:
    Q_PROPERTY(TDropDownAlign DropDownAlign READ DropDownAlign WRITE SetDropDownAlign)
    Q_PROPERTY(int DropDownRows READ DropDownRows WRITE SetDropDownRows)
    Q_PROPERTY(int DropDownWidth READ DropDownWidth WRITE SetDropDownWidth)
    Q_PROPERTY(nuv::TNotifyEvent OnCloseUp READ OnCloseUp WRITE SetOnCloseUp)

public:
    Q_INVOKABLE explicit TDBLookupComboBox(TComponentCore* owner = nullptr,
                                           QWidget* parent = nullptr);
    ~TDBLookupComboBox() override;

    TDropDownAlign DropDownAlign() const { return dropDownAlign_; }
    void SetDropDownAlign(TDropDownAlign align) { dropDownAlign_ = align; }
    int DropDownRows() const { return dropDownRows_; }
    void SetDropDownRows(int rows) { dropDownRows_ = rows; }
    int DropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(int width) { dropDownWidth_ = width; }

    TPopupDataList* DataList() const { return dataList_; }
    // Replaces the drop-down list (the combo owns it and frees the old one);
    // its OnMouseUp is set to the combo's list mouse-up handling.
    void SetDataList(TPopupDataList* list);
    bool ListVisible() const { return listVisible_; }

    virtual void DropDown();
    virtual void CloseUp(bool accept);

    // Width of the drop-down button: the system's vertical scroll bar width.
    int ButtonWidth() const;
    // The height the font asks for: its text height and room for the text
    // at y = 2 with the search column's mark (3 pixels above the bottom)
    // below it.
    int HeightForFont() const;
    static constexpr int kTextMargins = 6;
    // The button, in client coordinates.
    QRect ButtonRect() const;

    // Raised at the start of every drop-down, before the list is set up.
    TNotifyEvent InternalDropDown;
    TNotifyEvent OnCloseUp() const { return onCloseUp_; }
    void SetOnCloseUp(const TNotifyEvent& h) { onCloseUp_ = h; }

    void SetKeyValue(const QVariant& value) override;

protected:
    // The search column's text and the button (PaintButton).
    void Paint() override;
    // Draws the button: inactive when the list is not active or the combo is
    // disabled, pushed and flat while pressed, normal otherwise.
    void PaintButton();
    void KeyDown(quint16& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;
    bool WantKey(quint16 key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void CancelMode(TControl* sender) override;
    void DoExit() override;
    void FontChanged() override;
    // Paint, then a one-pixel frame over the outermost pixels.
    void paintEvent(QPaintEvent* event) override;
    // Scrolls the open list.
    void wheelEvent(QWheelEvent* event) override;
    // A hidden combo closes its list.
    void hideEvent(QHideEvent* event) override;
    // Presses end here: passed on to the parent they would count as
    // presses outside the combo and close the list they opened.
    void mousePressEvent(QMouseEvent* event) override;
    // The list's OnMouseUp: a left release closes the list, accepting when
    // the release point lies inside the list.
    virtual void ListMouseUp(TMouseButton button, TShiftState shift, int x, int y);

private:
    // The button shows pressed while a press on the combo is over it.
    void TrackButton(int x, int y);
    void StopTracking();
    QPoint DropDownPosition(int listWidth, int listHeight) const;

    TPopupDataList* dataList_ = nullptr;
    TOutsideClickWatcher* outsideClicks_;
    TDropDownAlign dropDownAlign_ = daLeft;
    int dropDownRows_ = 7;
    int dropDownWidth_ = 0;
    bool listVisible_ = false;
    bool pressed_ = false;  // the button is down
    bool tracking_ = false; // the mouse went down on the combo and is held
    bool overList_ = false; // ... and has been moved into the open list
    TNotifyEvent onCloseUp_;
};

using TDropDownAlign = TDBLookupComboBox::TDropDownAlign;
inline constexpr TDropDownAlign daLeft = TDBLookupComboBox::daLeft;
inline constexpr TDropDownAlign daRight = TDBLookupComboBox::daRight;
inline constexpr TDropDownAlign daCenter = TDBLookupComboBox::daCenter;

} // namespace nuv
