#pragma once

#include "platform/ui/DragDrop.h"
#include "platform/ui/Form.h"
#include "platform/ui/Keys.h"

namespace nuv {

class TBitBtn;
class TCustomListBox;
class TLabel;
class TListBox;
class TSpeedButton;
class TStrings;

// A modal dialog with two lists of entries, the source on the left and the
// target on the right. The user moves entries between them (the arrow
// buttons, a double click, dragging) and reorders single entries within a
// list (Ctrl+Up, Ctrl+Down, dragging). An entry is a text with an optional
// object, which travels with it; the dialog neither owns nor looks at the
// objects.
//
// The caller sets the captions, fills SrcList and DstList, shows the dialog
// modally and, after OK, reads both lists; after Cancel their contents mean
// nothing. ExecuteDualList (DiDual.h) does all of that on the caller's own
// lists.
class TNuvDualListDlg : public TForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TNuvDualListDlg(TComponentCore* owner = nullptr);

    TLabel* SrcLabel;
    TLabel* DstLabel;
    TListBox* SrcList;
    TListBox* DstList;
    TSpeedButton* IncludeBtn;
    TSpeedButton* IncAllBtn;
    TSpeedButton* ExcludeBtn;
    TSpeedButton* ExAllBtn;
    TBitBtn* OkBtn;
    TBitBtn* CancelBtn;

    // The handlers the form binds to its controls.
    // ">" and a double click in the source list: the selected source
    // entries go to the end of the target list.
    void IncludeBtnClick(QObject* Sender);
    // "<" and a double click in the target list: the other way round.
    void ExcludeBtnClick(QObject* Sender);
    // ">>", "<<": every entry, in its order.
    void IncAllBtnClick(QObject* Sender);
    void ExcAllBtnClick(QObject* Sender);
    void ListDragOver(QObject* Sender, QObject* Source, int X, int Y, TDragState State,
                      bool& Accept);
    void ListDragDrop(QObject* Sender, QObject* Source, int X, int Y);
    void ListKeyDown(QObject* Sender, quint16& Key, TShiftState Shift);
    void FormActivate(QObject* Sender);

    // Appends the selected entries of List to Items, last first, and deletes
    // them from List.
    void MoveSelected(TCustomListBox* List, TStrings* Items);
    // Focuses List and selects the entry at Index (clamped to the entries;
    // an empty list selects nothing), keeping any other selection; then
    // SetButtons.
    void SetItem(TListBox* List, int Index);
    // The first selected entry of List, -1 for none.
    int GetFirstSelection(TCustomListBox* List) const;
    // The buttons that move entries out of a list are enabled exactly when
    // it has entries.
    void SetButtons();

private:
    void CreateControls();
    TListBox* MakeList(const QString& name, QRect bounds);
    TSpeedButton* MakeArrowButton(const QString& name, const QString& caption, int top,
                                  void (TNuvDualListDlg::*click)(QObject*));
    // One of the two lists, or nullptr for any other object.
    TListBox* OwnList(QObject* object) const;
    // Include and Exclude: the selected entries of from to the end of to.
    void MoveSelection(TListBox* from, TListBox* to);
    // Include all and Exclude all.
    void MoveAll(TListBox* from, TListBox* to);
    // Moves the one selected entry of List to Index, wrapping around at the
    // ends; nothing unless exactly one entry is selected.
    void MoveItem(TListBox* List, int Index);
};

} // namespace nuv
