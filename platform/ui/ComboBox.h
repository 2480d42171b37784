#pragma once

#include "platform/core/Strings.h"
#include "platform/ui/Control.h"
#include "platform/ui/OwnerDraw.h"

class QComboBox;
class QListView;

namespace nuv {

class TCanvas;
class TItemModelStrings;

// A combo box: a QComboBox as the inner widget, so keys reach KeyDown and
// KeyPress before the combo sees them. The edit styles (csDropDown,
// csSimple) type free text; the list styles (csDropDownList and the two
// owner-drawn ones) only choose items. Owner-drawn styles paint the edit
// part and every list item through DrawItem on Canvas().
//
// csSimple shows no drop-down button and never drops down: its list is
// always shown below the edit and takes the rest of the control's height;
// typing selects the first item that starts with the text (ignoring case).
//
// OnClick and OnChange follow the user: choosing an item (by mouse or key)
// clicks and then changes, typing changes; setting properties in code
// raises neither.
class TCustomComboBox : public TControl {
    Q_OBJECT
public:
    enum TComboBoxStyle {
        csDropDown,
        csSimple,
        csDropDownList,
        csOwnerDrawFixed,
        csOwnerDrawVariable
    };
    Q_ENUM(TComboBoxStyle)

private:
    Q_PROPERTY(TComboBoxStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(nuv::TStrings* Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex STORED false)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int DropDownCount READ DropDownCount WRITE SetDropDownCount)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(nuv::TNotifyEvent OnChange READ OnChange WRITE SetOnChange)
    Q_PROPERTY(nuv::TNotifyEvent OnDropDown READ OnDropDown WRITE SetOnDropDown)
    Q_PROPERTY(nuv::TNotifyEvent OnCloseUp READ OnCloseUp WRITE SetOnCloseUp)
    Q_PROPERTY(nuv::TDrawItemEvent OnDrawItem READ OnDrawItem WRITE SetOnDrawItem)
    Q_PROPERTY(nuv::TMeasureItemEvent OnMeasureItem READ OnMeasureItem WRITE SetOnMeasureItem)

public:
    explicit TCustomComboBox(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TCustomComboBox() override;

    TComboBoxStyle Style() const { return style_; }
    virtual void SetStyle(TComboBoxStyle style);
    bool IsEditStyle() const { return style_ == csDropDown || style_ == csSimple; }
    bool IsOwnerDrawn() const {
        return style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable;
    }

    TStrings* Items() const;
    void SetItems(TStrings* items);
    // -1 for none; anything outside -1..Count-1 raises EListError.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The edit text in edit styles; the chosen item's text (or "") in list
    // styles, where setting a text chooses the item of that text (ignoring
    // case) or none.
    QString Text() const;
    void SetText(const QString& text);

    // Always false for csSimple, whose list is no popup.
    bool DroppedDown() const;
    void SetDroppedDown(bool on);
    // Rows the open list shows before it scrolls; at least 1.
    int DropDownCount() const;
    void SetDropDownCount(int count);
    // Row height of the owner-drawn styles (variable: the default before
    // OnMeasureItem); at least 1.
    int ItemHeight() const;
    void SetItemHeight(int height);
    bool Sorted() const;
    void SetSorted(bool on);
    // Characters the edit takes; 0 for no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);

    // Paints the owner-drawn items; open only while DrawItem runs.
    TCanvas* Canvas() const { return canvas_; }
    QComboBox* ComboWidget() const;
    // The list shown below the edit in csSimple (hidden otherwise).
    QListView* SimpleList() const { return simpleList_; }

    TNotifyEvent OnChange() const { return onChange_; }
    void SetOnChange(const TNotifyEvent& h) { onChange_ = h; }
    TNotifyEvent OnDropDown() const { return onDropDown_; }
    void SetOnDropDown(const TNotifyEvent& h) { onDropDown_ = h; }
    TNotifyEvent OnCloseUp() const { return onCloseUp_; }
    void SetOnCloseUp(const TNotifyEvent& h) { onCloseUp_ = h; }
    TDrawItemEvent OnDrawItem() const { return onDrawItem_; }
    void SetOnDrawItem(const TDrawItemEvent& h) { onDrawItem_ = h; }
    TMeasureItemEvent OnMeasureItem() const { return onMeasureItem_; }
    void SetOnMeasureItem(const TMeasureItemEvent& h) { onMeasureItem_ = h; }

protected:
    // Draws item index (-1: none chosen, for the edit part) in rect of
    // Canvas(): OnDrawItem, or the item's text on the state's background.
    virtual void DrawItem(int index, QRect rect, TOwnerDrawState state);
    // Row height of an item in csOwnerDrawVariable: OnMeasureItem.
    virtual void MeasureItem(int index, int& height);
    // Before the list opens (items may still change here) and after it closed.
    virtual void DropDown();
    virtual void CloseUp();
    virtual void Change();
    // Closes the list.
    void CancelMode(TControl* sender) override;
    void BoundsChanged() override;

private:
    class InnerCombo;
    friend class InnerCombo;

    void PaintItem(QPainter* painter, int index, QRect rect, TOwnerDrawState state);
    int RowHeight(int row);
    void UserChoseItem();
    void ApplyEditor();
    void ApplySimpleList();
    void PlaceSimpleParts();
    void SelectItemStartingWith(const QString& text);
    void SimpleListRowChosen(int row);

    InnerCombo* combo_;
    QListView* simpleList_;
    TItemModelStrings* items_;
    TCanvas* canvas_;
    TOwnerDrawDelegate* ownerDrawDelegate_;
    QAbstractItemDelegate* standardDelegate_;
    TComboBoxStyle style_ = csDropDown;
    int itemHeight_ = 0; // 0: from the font
    int maxLength_ = 0;
    bool removingCurrent_ = false;
    bool syncingSimpleList_ = false; // the list follows the combo's choice
    TNotifyEvent onChange_, onDropDown_, onCloseUp_;
    TDrawItemEvent onDrawItem_;
    TMeasureItemEvent onMeasureItem_;
};

class TComboBox : public TCustomComboBox {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TComboBox(TComponentCore* owner = nullptr, QWidget* parent = nullptr)
        : TCustomComboBox(owner, parent) {}
};

using TComboBoxStyle = TCustomComboBox::TComboBoxStyle;
inline constexpr TComboBoxStyle csDropDown = TCustomComboBox::csDropDown;
inline constexpr TComboBoxStyle csSimple = TCustomComboBox::csSimple;
inline constexpr TComboBoxStyle csDropDownList = TCustomComboBox::csDropDownList;
inline constexpr TComboBoxStyle csOwnerDrawFixed = TCustomComboBox::csOwnerDrawFixed;
inline constexpr TComboBoxStyle csOwnerDrawVariable = TCustomComboBox::csOwnerDrawVariable;

// "Posts the show-drop-down message": once the current handler has returned,
// the combo's list opens (show) or closes, as SetDroppedDown does. Dropped
// when the combo is gone by then.
void PostShowDropDown(TCustomComboBox* combo, bool show);

} // namespace nuv
