// The grid text editor's styles: which one a column gets, the room the
// button takes, and the line edit's events the styles look at first.
#include "library/grid/DBGridInplaceEditBase.h"

#include "library/grid/PopupListbox.h"
#include "library/lookup/NuvLookField.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/PopupDataList.h"
#include "platform/dbui/PopupWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/SystemMetrics.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleHints>

namespace nuv {

TDBGridInplaceEditBase::TDBGridInplaceEditBase(TDBGrid* grid)
    : TInplaceEdit(grid), buttonWidth_(VerticalScrollBarWidth()),
      lookupSource_(new TDataSource(this)), outsideClicks_(new TOutsideClickWatcher(this)) {
    outsideClicks_->OnPress = [this] { RunGuarded(this, [this] { CloseUp(false); }); };
}

TDBGridInplaceEditBase::~TDBGridInplaceEditBase() {
    outsideClicks_->Stop();
    NotifyDestroying();
}

TDBGrid* TDBGridInplaceEditBase::DBGrid() const {
    return static_cast<TDBGrid*>(Grid());
}

TColumn* TDBGridInplaceEditBase::SelectedColumn() const {
    TDBGrid* grid = DBGrid();
    const int index = grid->SelectedIndex();
    if (index < 0 || index >= grid->Columns()->Count()) return nullptr;
    return grid->Columns()->Items(index);
}

TField* TDBGridInplaceEditBase::MasterField() const {
    TColumn* column = SelectedColumn();
    TField* field = column ? column->Field() : nullptr;
    if (!field || !field->DataSet()) return nullptr;
    return field->DataSet()->FindField(field->KeyFields());
}

TDBGridInplaceEditBase::TEditStyle TDBGridInplaceEditBase::StyleFor(TColumn* column) const {
    if (!column) return esSimple;
    if (column->ButtonStyle() == cbsEllipsis) return esEllipsis;
    TField* field = column->Field();
    if (column->ButtonStyle() != cbsAuto || !field) return esSimple;
    if (!field->Lookup())
        return column->PickList()->Count() > 0 && !column->ReadOnly() ? esPickList : esSimple;
    // The library's lookup fields have editors of their own in the grid.
    if (qobject_cast<TNuvLookField*>(field)) return esSimple;
    TField* master = MasterField();
    // A lookup column counts as read-only by default; only a ReadOnly set
    // on the column itself keeps the list away.
    const bool madeReadOnly = column->AssignedValues().testFlag(cvReadOnly) && column->ReadOnly();
    const TDBGrid* grid = DBGrid();
    const TGridDataLink* link = grid->DataLink();
    if (!master || !master->CanModify() || madeReadOnly || grid->ReadOnly() || !link->Active() ||
        link->ReadOnly())
        return esSimple;
    return esDataList;
}

void TDBGridInplaceEditBase::SetEditStyle(TEditStyle style) {
    if (style == editStyle_) return;
    CloseUp(false);
    editStyle_ = style;
    switch (style) {
    case esPickList:
        if (!pickList_) pickList_ = new TPopupListbox(this);
        activeList_ = pickList_;
        break;
    case esDataList:
        if (!dataList_) {
            dataList_ = new TPopupDataList(this, this);
            dataList_->SetOnMouseUp([this](QObject*, TMouseButton button, TShiftState, int x,
                                           int y) { ListMouseUp(button, x, y); });
            dataList_->OnListLost = [this](QObject*) { CloseUp(false); };
        }
        activeList_ = dataList_;
        break;
    default:
        activeList_ = nullptr;
        break;
    }
    // The text area makes room for the button, or takes it back.
    BoundsChanged();
    Invalidate();
}

void TDBGridInplaceEditBase::UpdateContents() {
    TColumn* column = SelectedColumn();
    SetEditStyle(StyleFor(column));
    // Every cell: an editor left read-only by the last column would refuse
    // what this one takes.
    if (column) SetReadOnly(column->ReadOnly());
    TInplaceEdit::UpdateContents();
}

QRect TDBGridInplaceEditBase::ButtonRect() const {
    if (editStyle_ == esSimple) return {};
    return QRect(width() - buttonWidth_, 0, buttonWidth_, height());
}

void TDBGridInplaceEditBase::BoundsChanged() {
    TInplaceEdit::BoundsChanged();
    if (editStyle_ != esSimple) {
        const QRect text = GetTextRect();
        SetTextRect(QRect(text.left(), text.top(), std::max(0, text.width() - buttonWidth_),
                          text.height()));
    }
    ScrollCaretIntoView();
}

bool TDBGridInplaceEditBase::SecondPressOfDouble(const QMouseEvent* press) {
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPoint pos = press->globalPosition().toPoint();
    const bool second =
        lastButtonPress_ >= 0 &&
        press->timestamp() - quint64(lastButtonPress_) <=
            quint64(hints->mouseDoubleClickInterval()) &&
        (pos - lastButtonPressPos_).manhattanLength() <= hints->mouseDoubleClickDistance();
    // A third press starts counting again.
    lastButtonPress_ = second ? -1 : qint64(press->timestamp());
    lastButtonPressPos_ = pos;
    return second;
}

bool TDBGridInplaceEditBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched != InnerWidget()) return TInplaceEdit::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        bool handled = false;
        if (!RunGuarded(this, [&] { handled = ListKey(static_cast<QKeyEvent*>(event)); }) ||
            handled)
            return true;
        break;
    }
    case QEvent::Paint:
        PaintOverLineEdit(event);
        return true;
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = LineEdit()->mapTo(this, mouse->position().toPoint());
        const bool onButton = ButtonRect().contains(pos);
        // A double click on the button is no click at all: neither the
        // double click nor the press Qt sends before it.
        if (event->type() == QEvent::MouseButtonDblClick && onButton) return true;
        if (event->type() == QEvent::MouseButtonPress && onButton && SecondPressOfDouble(mouse))
            return true;
        // The button's presses and what follows them are not the text's: the
        // line edit would move its caret and select.
        const bool buttons =
            tracking_ || overList_ || (event->type() == QEvent::MouseButtonPress && onButton);
        if (TInplaceEdit::eventFilter(watched, event)) return true;
        return buttons;
    }
    default:
        break;
    }
    return TInplaceEdit::eventFilter(watched, event);
}

} // namespace nuv
