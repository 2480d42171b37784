#pragma once

#include "platform/core/Strings.h"
#include "platform/ui/Control.h"
#include "platform/ui/OwnerDraw.h"

class QListWidget;

namespace nuv {

class TCanvas;
class TItemModelStrings;

// A list box: a QListWidget as the inner widget. Items lives in the
// widget's model, objects included, so both always agree; the selection
// follows the items when lines are added, removed or sorted.
//
// Positions (ItemAtPos, ItemRect) are in the control's coordinates, as its
// mouse and drag events are. OnClick follows the selection the user
// changes, by mouse or key; changes made in code raise nothing.
class TCustomListBox : public TControl {
    Q_OBJECT
public:
    enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
    Q_ENUM(TListBoxStyle)

private:
    Q_PROPERTY(TListBoxStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(nuv::TStrings* Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex STORED false)
    Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE SetMultiSelect)
    Q_PROPERTY(bool ExtendedSelect READ ExtendedSelect WRITE SetExtendedSelect)
    Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(nuv::TDrawItemEvent OnDrawItem READ OnDrawItem WRITE SetOnDrawItem)
    Q_PROPERTY(nuv::TMeasureItemEvent OnMeasureItem READ OnMeasureItem WRITE SetOnMeasureItem)

public:
    explicit TCustomListBox(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TCustomListBox() override;

    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle style);
    bool IsOwnerDrawn() const { return style_ != lbStandard; }

    TStrings* Items() const;
    void SetItems(TStrings* items);
    void Clear();

    // Single selection: the selected item, -1 for none. Multiple selection:
    // the item with the focus (setting it selects nothing). Outside
    // -1..Count-1 raises EListError.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // Several items may be selected; with ExtendedSelect, by Shift and Ctrl
    // clicks (a plain click selects one), without it every click toggles.
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool on);
    bool ExtendedSelect() const { return extendedSelect_; }
    void SetExtendedSelect(bool on);
    bool Selected(int index) const;
    void SetSelected(int index, bool on);
    // Number of selected items (0 or 1 without MultiSelect).
    int SelCount() const;

    bool Sorted() const;
    void SetSorted(bool on);
    // The first item shown.
    int TopIndex() const;
    void SetTopIndex(int index);
    // Row height: the owner-drawn styles' setting (variable: the default
    // before OnMeasureItem), the font's in the standard style; at least 1.
    int ItemHeight() const;
    void SetItemHeight(int height);

    // The item under pos: -1 outside the items' area; on that area but
    // below the last item, -1 when existing, else Count.
    int ItemAtPos(QPoint pos, bool existing) const;
    // Where item index lies, also when scrolled out of sight.
    QRect ItemRect(int index) const;

    TCanvas* Canvas() const { return canvas_; }
    QListWidget* ListWidget() const { return list_; }

    TDrawItemEvent OnDrawItem() const { return onDrawItem_; }
    void SetOnDrawItem(const TDrawItemEvent& h) { onDrawItem_ = h; }
    TMeasureItemEvent OnMeasureItem() const { return onMeasureItem_; }
    void SetOnMeasureItem(const TMeasureItemEvent& h) { onMeasureItem_ = h; }

protected:
    // Draws item index in rect of Canvas(): OnDrawItem, or the item's text
    // on the state's background.
    virtual void DrawItem(int index, QRect rect, TOwnerDrawState state);
    virtual void MeasureItem(int index, int& height);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplySelectionMode();
    void SelectionChangedByWidget();
    void CheckIndex(int index) const;

    QListWidget* list_;
    TItemModelStrings* items_;
    TCanvas* canvas_;
    TOwnerDrawDelegate* ownerDrawDelegate_;
    QAbstractItemDelegate* standardDelegate_;
    TListBoxStyle style_ = lbStandard;
    bool multiSelect_ = false;
    bool extendedSelect_ = true;
    int itemHeight_ = 0; // 0: from the font
    int settingSelection_ = 0;
    TDrawItemEvent onDrawItem_;
    TMeasureItemEvent onMeasureItem_;
};

class TListBox : public TCustomListBox {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TListBox(TComponentCore* owner = nullptr, QWidget* parent = nullptr)
        : TCustomListBox(owner, parent) {}
};

using TListBoxStyle = TCustomListBox::TListBoxStyle;
inline constexpr TListBoxStyle lbStandard = TCustomListBox::lbStandard;
inline constexpr TListBoxStyle lbOwnerDrawFixed = TCustomListBox::lbOwnerDrawFixed;
inline constexpr TListBoxStyle lbOwnerDrawVariable = TCustomListBox::lbOwnerDrawVariable;

} // namespace nuv
