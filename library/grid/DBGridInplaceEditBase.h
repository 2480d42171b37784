#pragma once

#include "platform/ui/InplaceEdit.h"

#include <QEvent>
#include <QVariant>

class QKeyEvent;
class QMouseEvent;

namespace nuv {

class TColumn;
class TDataSource;
class TDBGrid;
class TField;
class TOutsideClickWatcher;
class TPopupDataList;
class TPopupListbox;

// The library grid's text editor: the platform's in-place edit with, by
// the selected column, a button at its right edge and a list dropped down
// under it. Exists so that the grid's editor can be subclassed.
//
// Styles, chosen for the selected column at every UpdateContents:
// ellipsis for a column with an ellipsis button (the button raises the
// grid's edit-button click); pick list for an automatic button on a field
// that is no lookup field, with a non-empty PickList, on a column that is
// not read-only; data list for an automatic button on a lookup field
// (not the library's own lookup field, whose cells the grid's lookup
// editors take) whose key field can be modified, unless the column was
// made read-only explicitly or the grid or its link is read-only or
// inactive; simple otherwise.
//
// The lists are top-level windows that never take the activation, so the
// editor keeps the focus: keys reach an open list through the editor.
// Everything that ends editing (focus loss, cancel mode, hiding, a press
// outside the editor and its list) closes the list without accepting.
class TDBGridInplaceEditBase : public TInplaceEdit {
    Q_OBJECT

public:
    enum TEditStyle { esSimple, esEllipsis, esPickList, esDataList };

    explicit TDBGridInplaceEditBase(TDBGrid* grid);
    ~TDBGridInplaceEditBase() override;

    TDBGrid* DBGrid() const;
    TEditStyle EditStyle() const { return editStyle_; }
    bool ListVisible() const { return listVisible_; }

    // Shows the active list under the editor (above it when it would leave
    // the screen) without taking the focus from the editor. Nothing without
    // an active list or while it is shown.
    virtual void DropDown();
    // Hides the list and, when accept, writes the chosen value: the pick
    // list's item as the field's text (not when none is chosen or the grid
    // refuses the edit), the data list's key into the lookup field's key
    // field (when that can be modified, after putting its dataset into edit
    // state). A value the field refuses raises, the field keeping its
    // value; the list is closed either way. Nothing while no list is shown.
    virtual void CloseUp(bool accept);
    // Chooses the style for the selected column, then loads the cell.
    void UpdateContents() override;

    // The system's vertical scroll bar width, read at construction.
    int ButtonWidth() const { return buttonWidth_; }
    // The button's area in the editor's coordinates (empty in the simple
    // style).
    QRect ButtonRect() const;
    // The button is drawn pressed.
    bool Pressed() const { return pressed_; }
    // The list of the current style (nullptr in the others); the lists are
    // made on first need and kept.
    TControl* ActiveList() const { return activeList_; }
    TPopupListbox* PickList() const { return pickList_; }
    TPopupDataList* DataList() const { return dataList_; }

protected:
    void BoundsChanged() override;
    void KeyDown(quint16& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void CancelMode(TControl* sender) override;
    void DoExit() override;
    void hideEvent(QHideEvent* event) override;
    // Keys for an open list, the button's double clicks and the button's
    // painting, before the line edit sees them.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Draws the button on Canvas(), which is open on the line edit after it
    // has painted itself.
    virtual void PaintButton();

private:
    friend class TPopupListbox;

    // The column of the selected cell, or nullptr.
    TColumn* SelectedColumn() const;
    TEditStyle StyleFor(TColumn* column) const;
    void SetEditStyle(TEditStyle style);
    // The key field of the selected lookup field (nullptr when none).
    TField* MasterField() const;
    void DropDownDataList(TColumn* column);
    void DropDownPickList(TColumn* column);
    QPoint DropDownPosition(int listHeight) const;
    QVariant TakeListValue() const;
    void WriteListValue(const QVariant& value);
    // The chosen value replaces what was typed: the editor shows the field.
    void ShowFieldText();

    // Keys: Enter, Escape and Alt+Up/Down for the lists, other keys to the
    // open list; true when the key was handled here.
    bool ListKey(QKeyEvent* event);
    // Whether a press on the button is the second of a double click (Qt
    // sends it before the double click itself).
    bool SecondPressOfDouble(const QMouseEvent* press);
    void PaintOverLineEdit(QEvent* event);
    void TrackButton(int x, int y);
    void StopTracking();
    // A press that began on the button, moved into the list, goes on there.
    void SendMouseToList(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, int x,
                         int y);
    QWidget* ListMouseTarget() const;
    void ListMouseUp(TMouseButton button, int x, int y);
    void UpdateButtonCursor(int x, int y);

    TEditStyle editStyle_ = esSimple;
    bool listVisible_ = false;
    int buttonWidth_;
    TPopupDataList* dataList_ = nullptr;
    TPopupListbox* pickList_ = nullptr;
    TControl* activeList_ = nullptr;
    TDataSource* lookupSource_;
    TOutsideClickWatcher* outsideClicks_;
    bool tracking_ = false;
    bool pressed_ = false;
    bool overList_ = false;       // a press on the button was dragged into the list
    qint64 lastButtonPress_ = -1; // time of the last press on the button
    QPoint lastButtonPressPos_;
};

} // namespace nuv
