/*
 * Implements a lookup combo box: it draws the selected record's text beside a drop-down button and
 * shows a TPopupDataList in a popup window. DropDown copies the combo's appearance, columns, list
 * source and key value into the list, places it on screen and starts the outside-click watcher.
 * CloseUp undoes this and may select the list's key value. While the list is open, keys, wheel
 * events and a press dragged from the combo into the list are forwarded to it. The tracking_,
 * overList_ and pressed_ flags follow that drag until the release.
 */
#include "platform/dbui/DBLookupComboBox.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBControlLink.h"
#include "platform/dbui/PopupDataList.h"
#include "platform/dbui/PopupWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/SystemMetrics.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

namespace nuv {

namespace {

// Width in pixels of a new combo; its height follows the font.
constexpr int kDefaultWidth = 145;

} // namespace

TDBLookupComboBox::TDBLookupComboBox(TComponentCore* owner, QWidget* parent)
    : TDBLookupControl(owner, parent), outsideClicks_(new TOutsideClickWatcher(this)) {
    SetColor(clWindow);
    // A press outside both the combo and its popup closes the list without accepting.
    outsideClicks_->OnPress = [this] { RunGuarded(this, [this] { CloseUp(false); }); };
    SetDataList(new TPopupDataList(this, this));
    SetBounds(Left(), Top(), kDefaultWidth, HeightForFont());
}

TDBLookupComboBox::~TDBLookupComboBox() {
    // The watcher is stopped first so it cannot call CloseUp on a combo that is being destroyed.
    outsideClicks_->Stop();
    NotifyDestroying();
}

int TDBLookupComboBox::HeightForFont() const {
    return QFontMetrics(Font()->ToQFont()).height() + kTextMargins;
}

int TDBLookupComboBox::ButtonWidth() const {
    return VerticalScrollBarWidth();
}

QRect TDBLookupComboBox::ButtonRect() const {
    const int w = ButtonWidth();
    // The button fills the right edge at full height. For example, a scroll bar width of 17 and a
    // 100x21 client area give QRect(83, 0, 17, 21).
    return QRect(ClientWidth() - w, 0, w, ClientHeight());
}

void TDBLookupComboBox::SetDataList(TPopupDataList* list) {
    if (list == dataList_) return;
    // An open list is closed first, while dataList_ still points to it.
    if (listVisible_) CloseUp(false);
    TPopupDataList* old = dataList_;
    dataList_ = list;
    if (list) {
        // Taking ownership moves the list out of its previous owner's components.
        if (list->Owner() != this) {
            if (list->Owner()) list->Owner()->RemoveComponent(list);
            InsertComponent(list);
        }
        list->SetPopupOwner(this);
        list->SetOnMouseUp([this](QObject*, TMouseButton button, TShiftState shift, int x, int y) {
            ListMouseUp(button, shift, x, y);
        });
        list->OnListLost = [this](QObject*) { CloseUp(false); };
    }
    // The old list is freed only after dataList_ already points to the new one.
    if (old) old->Free();
}

void TDBLookupComboBox::SetKeyValue(const QVariant& value) {
    TDBLookupControl::SetKeyValue(value);
}

// Dropping down and closing

void TDBLookupComboBox::DropDown() {
    if (listVisible_ || !ListActive() || !dataList_) return;
    if (InternalDropDown) InternalDropDown(this);
    // The handler may have closed the list dataset.
    if (listVisible_ || !ListActive()) return;
    TPopupDataList* list = dataList_;
    list->SetColor(Color());
    list->Font()->Assign(Font());
    list->SetReadOnly(!CanModify());
    list->SetRowCount(dropDownRows_);
    // Always the rows' height: a subclass adds its own room to it.
    const int width = dropDownWidth_ > 0 ? dropDownWidth_ : Width();
    const int height = list->RowsHeight(list->RowCount());
    // The list is first sized at the origin, so that the popup's size read below is this list's
    // size; it is placed afterwards.
    list->SetListBounds(0, 0, width, height);
    list->SetKeyField(KeyField());
    QStringList names;
    for (TField* field : ListFields())
        names << field->FieldName();
    // The column names are joined with ';', for example "Name;City". The search field's position
    // in ListFields picks the search column, or -1 when the search field is not among them.
    list->SetListField(names.join(';'));
    list->SetListFieldIndex(int(ListFields().indexOf(SearchField())));
    list->SetListSource(ListLink()->DataSource());
    list->SetKeyValue(KeyValue());

    TPopupWindow* popup = list->PopupWindow();
    const QPoint where = DropDownPosition(popup->width(), popup->height());
    list->SetListBounds(where.x(), where.y(), width, height);
    list->ShowPopup(where);
    listVisible_ = true;
    // Watching starts only after the popup is shown and listVisible_ is set, so an outside press
    // finds the list open.
    outsideClicks_->Start({this, popup});
    Repaint();
}

QPoint TDBLookupComboBox::DropDownPosition(int listWidth, int listHeight) const {
    QPoint p = mapToGlobal(QPoint(0, 0));
    int y = p.y() + Height();
    const QScreen* screen = this->screen();
    // Without a screen, a 65536-pixel area means the list practically never flips.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1 << 16, 1 << 16);
    // The list flips above the combo when it would pass the screen bottom. For example, with the
    // combo at y=700, a height of 21, a list 120 high and a screen 768 high: 721+120=841 exceeds
    // 768, so y becomes 700-120=580.
    if (y + listHeight > area.bottom() + 1) y = p.y() - listHeight;
    switch (dropDownAlign_) {
    case daRight:
        // A 200-wide list under a 145-wide combo moves 55 pixels left for daRight and 27 for
        // daCenter.
        p.rx() -= listWidth - Width();
        break;
    case daCenter:
        p.rx() -= (listWidth - Width()) / 2;
        break;
    default:
        break;
    }
    return {p.x(), y};
}

void TDBLookupComboBox::CloseUp(bool accept) {
    if (!listVisible_) return;
    StopTracking();
    outsideClicks_->Stop();
    // The key value is taken before the popup hides and the list is detached from its dataset.
    const QVariant listValue = dataList_->KeyValue();
    dataList_->HidePopup();
    listVisible_ = false;
    dataList_->SetListSource(nullptr);
    Invalidate();
    ClearIncrementalText();
    // Selection runs only after the list is fully closed. OnCloseUp runs whether or not the
    // selection succeeded.
    if (accept && CanModify()) {
        try {
            SelectKeyValue(listValue);
        } catch (...) {
            ReportError(this, std::current_exception());
        }
    }
    if (onCloseUp_) onCloseUp_(this);
}

void TDBLookupComboBox::ListMouseUp(TMouseButton button, TShiftState, int x, int y) {
    // A left release outside the list's client area closes without accepting.
    if (button == mbLeft) CloseUp(dataList_->ClientRect().contains(x, y));
}

// Painting

void TDBLookupComboBox::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetColor(Color());
    // The text shows highlighted with a focus rectangle only while the combo is focused and the
    // list is closed.
    const bool selected = hasFocus() && !listVisible_;
    if (selected) {
        canvas->Font()->SetColor(clHighlightText);
        canvas->Brush()->SetColor(clHighlight);
    } else if (!Enabled()) {
        canvas->Font()->SetColor(clGrayText);
    }
    const int w = ClientWidth() - ButtonWidth();
    const QString& text = Text();
    // Left-aligned text starts at x=2, and right-aligned text ends 3 pixels before the button.
    // With w=128 and text 40 wide, right alignment gives x=85 and centring gives x=44.
    int x = 2;
    if (TextAlignment() == taRightJustify)
        x = w - canvas->TextWidth(text) - 3;
    else if (TextAlignment() == taCenter)
        x = (w - canvas->TextWidth(text)) / 2;
    // The text is clipped one pixel inside the frame drawn by paintEvent, and it stops before the
    // button.
    const QRect textRect(1, 1, w - 2, ClientHeight() - 2);
    canvas->TextRect(textRect, x, 2, text);
    if (selected) canvas->DrawFocusRect(textRect);
    PaintButton();
}

void TDBLookupComboBox::PaintButton() {
    TFrameControlState state = fcsNormal;
    if (!ListActive() || !Enabled())
        state = fcsInactive;
    else if (pressed_)
        state = TFrameControlState(fcsPushed) | fcsFlat;
    Canvas()->DrawFrameControl(ButtonRect(), fcComboButton, state);
}

// The frame is drawn over the client area's outermost pixels after Paint,
// so subclasses paint the whole client area without knowing of it.
void TDBLookupComboBox::paintEvent(QPaintEvent* event) {
    TDBLookupControl::paintEvent(event);
    QPainter painter(this);
    painter.setPen(ColorToQColor(clBtnShadow));
    // The adjusted rectangle keeps the one-pixel outline on the widget's last row and column
    // instead of just past them.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TDBLookupComboBox::FontChanged() {
    TDBLookupControl::FontChanged();
    // While loading, the stored height is kept; later, a font change resizes the combo to fit.
    if (!IsLoading()) SetHeight(HeightForFont());
}

// Keys

bool TDBLookupComboBox::WantKey(quint16 key, TShiftState shift) {
    // Enter and Escape are claimed only while the list is open; otherwise the inherited answer
    // decides.
    if (listVisible_ && (key == VK_RETURN || key == VK_ESCAPE)) return true;
    return TDBLookupControl::WantKey(key, shift);
}

void TDBLookupComboBox::KeyDown(quint16& key, TShiftState shift) {
    TDBLookupControl::KeyDown(key, shift);
    // The inherited handler may already have consumed the key (key is 0).
    if (key && ListActive() && (key == VK_UP || key == VK_DOWN)) {
        if (shift.testFlag(ssAlt)) {
            if (listVisible_)
                CloseUp(true);
            else
                DropDown();
            key = 0;
        } else if (!listVisible_) {
            if (CanModify()) {
                TDataSet* dataSet = ListDataSet();
                if (!LocateKey(KeyValue()))
                    dataSet->First();
                else
                    dataSet->MoveBy(key == VK_UP ? -1 : 1);
                if (!dataSet->IsEmpty()) SelectKeyValue(KeyFieldObject()->Value());
            }
            // The arrow is consumed even when the combo cannot modify, so it reaches no other
            // handling.
            key = 0;
        }
    }
    // Any key still left over goes to the open list.
    if (key && listVisible_) dataList_->SendKeyDown(key, shift);
}

void TDBLookupComboBox::KeyPress(QChar& key) {
    TDBLookupControl::KeyPress(key);
    // A character that the inherited handler consumed is not handled again.
    if (key.isNull()) return;
    if (listVisible_) {
        if (key == QChar('\r') || key == QChar(27)) {
            CloseUp(key == QChar('\r'));
            key = QChar();
        } else {
            dataList_->SendKeyPress(key);
        }
    } else {
        ProcessSearchKey(key);
    }
}

// Mouse

void TDBLookupComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        // The press first takes the focus. The list opens or closes only when the combo really
        // holds the focus.
        if (CanFocus() && !hasFocus()) SetFocus();
        if (hasFocus()) {
            if (listVisible_) {
                CloseUp(false);
            } else if (ListActive()) {
                // Tracking starts so that MouseMove can hand the held press to the list once it is
                // open.
                tracking_ = true;
                TrackButton(x, y);
                DropDown();
            }
        }
    }
    TDBLookupControl::MouseDown(button, shift, x, y);
}

void TDBLookupComboBox::MouseMove(TShiftState shift, int x, int y) {
    if (tracking_) {
        TrackButton(x, y);
        if (listVisible_) {
            // Coordinates pass from the combo to the list through global space, because the list
            // lives in its own popup window.
            const QPoint inList = dataList_->mapFromGlobal(mapToGlobal(QPoint(x, y)));
            if (overList_) {
                dataList_->SendMouseMove(shift, inList.x(), inList.y());
                return;
            }
            if (dataList_->ClientRect().contains(inList)) {
                // The press on the combo goes on as a press in the list.
                TrackButton(-1, -1);
                overList_ = true;
                dataList_->SendMouseDown(mbLeft, shift, inList.x(), inList.y());
                return;
            }
        }
    }
    TDBLookupControl::MouseMove(shift, x, y);
}

void TDBLookupComboBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // This is read before StopTracking, which clears overList_.
    const bool overList = overList_ && button == mbLeft && listVisible_;
    if (button == mbLeft) StopTracking();
    if (overList) {
        const QPoint inList = dataList_->mapFromGlobal(mapToGlobal(QPoint(x, y)));
        // The release goes to the list, whose OnMouseUp (ListMouseUp) decides whether to accept.
        dataList_->SendMouseUp(button, shift, inList.x(), inList.y());
        return;
    }
    TDBLookupControl::MouseUp(button, shift, x, y);
}

void TDBLookupComboBox::wheelEvent(QWheelEvent* event) {
    // While the list is open, the wheel scrolls the list instead of the combo.
    if (listVisible_)
        QCoreApplication::sendEvent(dataList_, event);
    else
        TDBLookupControl::wheelEvent(event);
}

void TDBLookupComboBox::hideEvent(QHideEvent* event) {
    RunGuarded(this, [this] { CloseUp(false); });
    TDBLookupControl::hideEvent(event);
}

void TDBLookupComboBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void TDBLookupComboBox::TrackButton(int x, int y) {
    const bool pressed = ButtonRect().contains(x, y);
    // Only the button is repainted, and only when its pressed state changes.
    if (pressed == pressed_) return;
    pressed_ = pressed;
    update(ButtonRect());
}

void TDBLookupComboBox::StopTracking() {
    if (!tracking_) return;
    // The point (-1, -1) lies outside the button, so the button shows released.
    TrackButton(-1, -1);
    tracking_ = false;
    overList_ = false;
}

void TDBLookupComboBox::CancelMode(TControl* sender) {
    // A cancel from another control closes the list; a cancel from the combo itself or its list
    // only stops tracking.
    if (sender != this && sender != dataList_) CloseUp(false);
    StopTracking();
    TDBLookupControl::CancelMode(sender);
}

void TDBLookupComboBox::DoExit() {
    // Leaving the combo closes the list without accepting before the inherited exit runs.
    CloseUp(false);
    TDBLookupControl::DoExit();
}

} // namespace nuv
