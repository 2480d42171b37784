// The grid text editor's lists: dropping them down under the editor and
// taking the chosen value back.
#include "library/grid/DBGridInplaceEditBase.h"
#include "library/grid/PopupListbox.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/PopupDataList.h"
#include "platform/dbui/PopupWindow.h"
#include "platform/ui/Font.h"

#include <QScreen>

namespace nuv {

// Returns at once when a list is already open, no list is active, or the selected column has no
// field. Otherwise it fills the list from the column and places it under the editor. It then marks
// the list open and watches clicks outside the editor and the list window. It repaints so the
// button shows the new state.
void TDBGridInplaceEditBase::DropDown() {
    TColumn* column = SelectedColumn();
    if (listVisible_ || !activeList_ || !column || !column->Field()) return;
    QWidget* window = nullptr;
    if (activeList_ == dataList_) {
        DropDownDataList(column);
        // The window's height is read only after DropDownDataList has set the list's bounds from
        // its row count.
        window = dataList_->PopupWindow();
        const QPoint where = DropDownPosition(window->height());
        dataList_->SetListBounds(where.x(), where.y(), window->width(), window->height());
        dataList_->ShowPopup(where);
    } else {
        DropDownPickList(column);
        window = pickList_;
        pickList_->move(DropDownPosition(pickList_->height()));
        pickList_->show();
    }
    listVisible_ = true;
    outsideClicks_->Start({this, window});
    Invalidate();
    // The list never takes the focus, so the editor must hold it for ListKey to forward keys to
    // the list.
    if (!Focused() && CanFocus()) SetFocus();
}

void TDBGridInplaceEditBase::DropDownDataList(TColumn* column) {
    TField* field = column->Field();
    dataList_->SetColor(Color());
    dataList_->Font()->Assign(Font());
    dataList_->SetRowCount(column->DropDownRows());
    lookupSource_->SetDataSet(field->LookupDataSet());
    dataList_->SetKeyField(field->LookupKeyFields());
    dataList_->SetListField(field->LookupResultField());
    dataList_->SetListSource(lookupSource_);
    TField* master = MasterField();
    // With no master field the list starts with a null key, so no row is chosen.
    dataList_->SetKeyValue(master ? master->Value() : QVariant());
    dataList_->SetListBounds(0, 0, Width(), dataList_->RowsHeight(dataList_->RowCount()));
}

void TDBGridInplaceEditBase::DropDownPickList(TColumn* column) {
    TField* field = column->Field();
    pickList_->SetColor(Color());
    pickList_->Font()->Assign(Font());
    pickList_->Items()->Assign(column->PickList());
    // For example, 3 items and DropDownRows 8 give 3 rows, so the height is 3 item heights plus
    // both frame edges.
    const int rows = std::min(pickList_->Items()->Count(), column->DropDownRows());
    pickList_->SetBounds(0, 0, Width(),
                         rows * pickList_->ItemHeight() + 2 * pickList_->FrameWidth());
    // A null field selects nothing (-1); otherwise the field's text is looked up among the items.
    pickList_->SetItemIndex(field->IsNull() ? -1 : pickList_->Items()->IndexOf(field->AsString()));
    // The list widens to its widest item when that item is wider than the editor's width allows.
    pickList_->SetClientWidthFor(
        rows, std::max(pickList_->ClientWidthFor(rows), pickList_->WidestItem()));
}

QPoint TDBGridInplaceEditBase::DropDownPosition(int listHeight) const {
    const QPoint p = mapToGlobal(QPoint(0, 0));
    int y = p.y() + Height();
    const QScreen* screen = this->screen();
    // For example, take an editor at global y 500, 20 high, a list 200 high and a screen whose
    // bottom row is 599. Then 520 + 200 > 600, so y becomes 300 and the list opens above the
    // editor.
    if (screen && y + listHeight > screen->geometry().bottom() + 1) y = p.y() - listHeight;
    return {p.x(), y};
}

void TDBGridInplaceEditBase::CloseUp(bool accept) {
    if (!listVisible_) return;
    StopTracking();
    outsideClicks_->Stop();
    // The value is read while the list is still filled and linked. It is written only after the
    // list is hidden and listVisible_ is cleared.
    const QVariant value = TakeListValue();
    if (activeList_ == dataList_) {
        dataList_->HidePopup();
        dataList_->SetListSource(nullptr);
        // DropDownDataList links the source and dataset again on the next drop.
        lookupSource_->SetDataSet(nullptr);
    } else {
        pickList_->hide();
    }
    listVisible_ = false;
    Invalidate();
    if (accept) WriteListValue(value);
}

QVariant TDBGridInplaceEditBase::TakeListValue() const {
    if (activeList_ == dataList_) return dataList_->KeyValue();
    const int index = pickList_->ItemIndex();
    return index < 0 ? QVariant() : QVariant(pickList_->Items()->Strings(index));
}

// The data list writes its key into the master field, putting its dataset into edit first. The
// pick list writes text through SetText and ignores a null value, meaning no item was chosen. Both
// paths end in ShowFieldText.
void TDBGridInplaceEditBase::WriteListValue(const QVariant& value) {
    TColumn* column = SelectedColumn();
    TField* field = column ? column->Field() : nullptr;
    if (!field) return;
    if (activeList_ == dataList_) {
        TField* master = MasterField();
        if (!master || !master->CanModify()) return;
        master->DataSet()->Edit();
        master->SetValue(value);
    } else {
        if (value.isNull() || !EditCanModify()) return;
        field->SetText(value.toString());
    }
    ShowFieldText();
}

void TDBGridInplaceEditBase::ShowFieldText() {
    // Clearing the modified flag and repainting makes the editor show the field's new text, not
    // its old edit.
    DBGrid()->DataLink()->ClearModified();
    DBGrid()->InvalidateEditor();
}

} // namespace nuv
