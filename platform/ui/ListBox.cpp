/*
 * Wraps a QListWidget as the inner widget of a control, with a TItemModelStrings over the widget's
 * model serving as Items, so the list text lives only in that model. The settingSelection_ counter
 * marks selection changes made in code. While it is above zero, or while the items are being
 * modified, the widget's itemSelectionChanged signal raises no Click. SetStyle swaps between the
 * widget's own delegate and an owner-draw delegate that calls DrawItem and MeasureItem.
 * eventFilter on the viewport keeps a press from shrinking a multiple selection before an
 * automatic drag.
 */
#include "platform/ui/ListBox.h"

#include "platform/core/Consts.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ItemModelStrings.h"

#include <QListWidget>
#include <QMouseEvent>

namespace nuv {

namespace {

// Code that changes the selection, which is not the user clicking.
struct Counting {
    // This is a counter rather than a flag. Nested scopes, such as SetSelected calling
    // SetItemIndex, take it to 2 and back, and the outer scope still covers the steps after the
    // inner one ends.
    int& depth;
    explicit Counting(int& d) : depth(d) { ++depth; }
    ~Counting() { --depth; }
};

} // namespace

// standardDelegate_ is captured before any delegate replaces it, so SetStyle can put it back.
TCustomListBox::TCustomListBox(TComponentCore* owner, QWidget* parent)
    : TControl(owner, parent), list_(new QListWidget(this)),
      items_(new TItemModelStrings(list_->model(), this)), canvas_(new TCanvas(this)),
      standardDelegate_(list_->itemDelegate()) {
    SetColor(clWindow);
    // A mouse release is no click here; a selection the user changes is.
    SetClicksOnRelease(false);
    // Dragging is the control's own protocol, never Qt's.
    list_->setDragEnabled(false);
    list_->setDragDropMode(QAbstractItemView::NoDragDrop);
    // The paint callback draws through canvas_ with DrawItem as the body. The size callback starts
    // from ItemHeight and lets MeasureItem change it only in the variable style, so rows in the
    // fixed style all share one height.
    ownerDrawDelegate_ = new TOwnerDrawDelegate(
        [this](QPainter* painter, int row, QRect rect, TOwnerDrawState state) {
            PaintOwnerDrawnItem(canvas_, painter, list_->font(), Color(), rect, state,
                                [&] { DrawItem(row, rect, state); });
        },
        [this](int row) {
            int height = ItemHeight();
            if (style_ == lbOwnerDrawVariable) MeasureItem(row, height);
            return height;
        },
        this);
    ApplySelectionMode();
    SetInnerWidget(list_);

    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { SelectionChangedByWidget(); });
    // newRowOf maps each old row to its new row. The selection model still holds the old rows
    // here. For example, sorting "b","a" gives [1,0], so a selection on old row 0 moves to row 1.
    // The whole rebuild runs under Counting, so it raises no Click.
    connect(items_, &TItemModelStrings::Reordered, this, [this](const QList<int>& newRowOf) {
        Counting scope(settingSelection_);
        const int current = list_->currentRow();
        QList<int> selected;
        for (const QModelIndex& index : list_->selectionModel()->selectedRows())
            selected.append(newRowOf[index.row()]);
        list_->selectionModel()->clear();
        if (current >= 0)
            list_->selectionModel()->setCurrentIndex(list_->model()->index(newRowOf[current], 0),
                                                     QItemSelectionModel::NoUpdate);
        for (int row : selected)
            list_->item(row)->setSelected(true);
    });
}

TCustomListBox::~TCustomListBox() {
    // The widget outlives this part of the control (children go last).
    list_->disconnect(this);
}

void TCustomListBox::SetStyle(TListBoxStyle style) {
    if (style == style_) return;
    style_ = style;
    // doItemsLayout makes the view ask the new delegate for row sizes at once.
    list_->setItemDelegate(IsOwnerDrawn() ? static_cast<QAbstractItemDelegate*>(ownerDrawDelegate_)
                                          : standardDelegate_);
    list_->doItemsLayout();
}

TStrings* TCustomListBox::Items() const {
    return items_;
}

void TCustomListBox::SetItems(TStrings* items) {
    items_->Assign(items);
}

void TCustomListBox::Clear() {
    items_->Clear();
}

void TCustomListBox::CheckIndex(int index) const {
    if (index < 0 || index >= items_->Count()) throw EListError(SListIndexError, index);
}

int TCustomListBox::ItemIndex() const {
    // In multiple selection the focus row answers, whether it is selected or not.
    if (multiSelect_) return list_->currentRow();
    const QModelIndexList selected = list_->selectionModel()->selectedRows();
    // In single selection selectedRows holds at most one row; when it is empty the answer is -1.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TCustomListBox::SetItemIndex(int index) {
    if (index != -1) CheckIndex(index);
    Counting scope(settingSelection_);
    QItemSelectionModel* selection = list_->selectionModel();
    // With multiple selection, an index of -1 gives an invalid index, so only the current item is
    // cleared and the selection stays as it is.
    const QModelIndex row = list_->model()->index(index, 0); // invalid for -1
    if (multiSelect_)
        selection->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    else if (index < 0)
        selection->clear();
    else
        selection->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
}

void TCustomListBox::ApplySelectionMode() {
    Counting scope(settingSelection_);
    list_->setSelectionMode(!multiSelect_     ? QAbstractItemView::SingleSelection
                            : extendedSelect_ ? QAbstractItemView::ExtendedSelection
                                              : QAbstractItemView::MultiSelection);
    // Leaving multiple selection keeps just one selected item. multiSelect_ is already false here,
    // so ItemIndex gives the first row the selection model reports, and every other row is
    // dropped.
    if (!multiSelect_ && SelCount() > 1) {
        const int first = ItemIndex();
        list_->selectionModel()->clearSelection();
        list_->item(first)->setSelected(true);
    }
}

void TCustomListBox::SetMultiSelect(bool on) {
    if (on == multiSelect_) return;
    multiSelect_ = on;
    ApplySelectionMode();
}

void TCustomListBox::SetExtendedSelect(bool on) {
    if (on == extendedSelect_) return;
    extendedSelect_ = on;
    ApplySelectionMode();
}

bool TCustomListBox::Selected(int index) const {
    CheckIndex(index);
    return list_->item(index)->isSelected();
}

void TCustomListBox::SetSelected(int index, bool on) {
    CheckIndex(index);
    Counting scope(settingSelection_);
    // Single selection cannot hold an arbitrary set. Selecting goes through SetItemIndex.
    // Deselecting clears only when this item is the selected one, so deselecting any other item
    // does nothing.
    if (multiSelect_)
        list_->item(index)->setSelected(on);
    else if (on)
        SetItemIndex(index);
    else if (Selected(index))
        list_->selectionModel()->clear();
}

int TCustomListBox::SelCount() const {
    return int(list_->selectionModel()->selectedRows().size());
}

bool TCustomListBox::Sorted() const {
    return items_->Sorted();
}

void TCustomListBox::SetSorted(bool on) {
    items_->SetSorted(on);
}

int TCustomListBox::TopIndex() const {
    // indexAt takes viewport coordinates, so (0,0) is the row at the top edge. An empty list
    // answers 0, not -1.
    const QModelIndex top = list_->indexAt(QPoint(0, 0));
    return top.isValid() ? top.row() : 0;
}

void TCustomListBox::SetTopIndex(int index) {
    CheckIndex(index);
    list_->scrollToItem(list_->item(index), QAbstractItemView::PositionAtTop);
}

int TCustomListBox::ItemHeight() const {
    // Owner-drawn rows use the set height, or the font height plus 2 when none is set. Standard
    // rows ask the view for row 0's size hint and fall back to the same font formula on an empty
    // list.
    if (IsOwnerDrawn())
        return itemHeight_ > 0 ? itemHeight_ : QFontMetrics(list_->font()).height() + 2;
    return items_->Count() > 0 ? list_->sizeHintForRow(0)
                               : QFontMetrics(list_->font()).height() + 2;
}

void TCustomListBox::SetItemHeight(int height) {
    // The standard style ignores itemHeight_, so only owner-drawn lists are laid out again.
    if (height < 1) throw Exception("Invalid item height %d", height);
    itemHeight_ = height;
    if (IsOwnerDrawn()) list_->doItemsLayout();
}

int TCustomListBox::ItemAtPos(QPoint pos, bool existing) const {
    QWidget* viewport = list_->viewport();
    // pos is mapped from the control into the viewport first, so the frame and scroll bars fall
    // outside. With 3 items, a point in the viewport below the last row gives 3, or -1 when
    // existing is true.
    const QPoint local = viewport->mapFrom(this, pos);
    if (!viewport->rect().contains(local)) return -1;
    const QModelIndex index = list_->indexAt(local);
    if (index.isValid()) return index.row();
    return existing ? -1 : items_->Count();
}

QRect TCustomListBox::ItemRect(int index) const {
    CheckIndex(index);
    // visualItemRect is in viewport coordinates and follows scrolling, so an item scrolled out of
    // sight gets a rect outside the viewport. The translation adds the viewport's offset within
    // the control.
    return list_->visualItemRect(list_->item(index))
        .translated(list_->viewport()->mapTo(this, QPoint(0, 0)));
}

void TCustomListBox::DrawItem(int index, QRect rect, TOwnerDrawState state) {
    if (onDrawItem_) {
        onDrawItem_(this, index, rect, state);
        return;
    }
    // Default drawing fills rect with the canvas brush and writes the text 2 pixels in from the
    // left edge.
    canvas_->FillRect(rect);
    canvas_->TextOut(rect.left() + 2, rect.top(), items_->Strings(index));
}

void TCustomListBox::MeasureItem(int index, int& height) {
    if (onMeasureItem_) onMeasureItem_(this, index, height);
}

void TCustomListBox::SelectionChangedByWidget() {
    // Code changes run under Counting and item edits report Modifying, so only selection changes
    // the user makes reach Click.
    if (settingSelection_ > 0 || items_->Modifying()) return;
    Click();
}

bool TCustomListBox::eventFilter(QObject* watched, QEvent* event) {
    // The base filter gets the first chance at the event. Returning true here swallows the event
    // before the list sees it.
    if (TControl::eventFilter(watched, event)) return true;
    if (watched != list_->viewport()) return false;
    // A plain press on a selected item of a multiple selection that drags
    // by itself drags the whole selection: the list must not reduce it to
    // the item pressed. A double click counts as a press: Qt turns one that
    // does not follow its own last press into a press, and a toggling
    // selection toggles on the press (an extended one waits for the
    // release, which the drag eats).
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press && DragMode() == dmAutomatic && multiSelect_) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Presses with Shift or Ctrl, and presses of other buttons, still reach the list, so those
        // selection gestures keep working.
        if (mouse->button() != Qt::LeftButton ||
            (mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
            return false;
        const QModelIndex index = list_->indexAt(mouse->position().toPoint());
        // Only a press on a row that is already selected is eaten. A press on empty space or on an
        // unselected row selects as usual.
        return index.isValid() && list_->selectionModel()->isSelected(index);
    }
    // Once a drag is under way, moving selects nothing more.
    return event->type() == QEvent::MouseMove && Dragging();
}

} // namespace nuv
