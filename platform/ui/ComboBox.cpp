/*
 * Builds a combo box control from a QComboBox subclass that routes popup opening and closing, and
 * the painting of the owner-drawn edit part, back to the control. A separate list view is used
 * only by the simple style. The items live in the combo's model behind a strings adapter. Signals
 * from the combo, its model, its line edit and the list keep the current item, the list selection
 * and the edit text in step. Owner drawing goes through a delegate that calls PaintItem and
 * RowHeight, which raise DrawItem and MeasureItem on a canvas. A style change rebuilds the editor
 * and lays out the simple parts again.
 */
#include "platform/ui/ComboBox.h"

#include "platform/core/Consts.h"
#include "platform/core/DeferredCall.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ItemModelStrings.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <algorithm>

namespace nuv {

// The QComboBox of the control: the popup opening and closing and the
// owner-drawn edit part pass through the control.
class TCustomComboBox::InnerCombo : public QComboBox {
public:
    explicit InnerCombo(TCustomComboBox* owner) : QComboBox(owner), owner_(owner) {
        // A combo whose first item arrives chooses it by itself unless it has
        // a placeholder; a choice is the user's or the code's, never automatic.
        setPlaceholderText(" ");
        setInsertPolicy(QComboBox::NoInsert);
    }

    bool PopupVisible() const { return view()->isVisible(); }

    // Returns early when the popup is already open or the style is simple. DropDown therefore
    // fires once per opening and never for a simple combo.
    void showPopup() override {
        if (PopupVisible() || Simple()) return;
        owner_->DropDown();
        QComboBox::showPopup();
    }

    // CloseUp fires only when a visible popup really closes, so hiding a popup that is already
    // closed raises no event.
    void hidePopup() override {
        const bool wasVisible = PopupVisible();
        QComboBox::hidePopup();
        if (wasVisible) owner_->CloseUp();
    }

    // A simple combo's edit is a plain edit: it takes the place of the
    // drop-down button too.
    void PlaceSimpleEdit() {
        // Insets the edit by the style's frame width, so the sunken frame that paintEvent draws
        // stays visible around it.
        if (!Simple() || !lineEdit()) return;
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        lineEdit()->setGeometry(rect().adjusted(frame, frame, -frame, -frame));
    }

protected:
    // Runs after the base handler, so the simple style's edit placement is applied last.
    void resizeEvent(QResizeEvent* event) override {
        QComboBox::resizeEvent(event);
        PlaceSimpleEdit();
    }

    void changeEvent(QEvent* event) override {
        QComboBox::changeEvent(event);
        PlaceSimpleEdit();
    }

    void paintEvent(QPaintEvent* event) override {
        // A simple combo has no button or popup, so only a sunken edit frame is painted; the line
        // edit draws its own text.
        if (Simple()) {
            QStylePainter painter(this);
            QStyleOptionFrame option;
            option.initFrom(this);
            option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
            option.state |= QStyle::State_Sunken;
            painter.drawPrimitive(QStyle::PE_PanelLineEdit, option);
            return;
        }
        if (!owner_->IsOwnerDrawn()) {
            QComboBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // Text and icon are cleared so the style paints only the frame and button. The current
        // item is then drawn by PaintItem into the edit field rectangle.
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect edit = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                   QStyle::SC_ComboBoxEditField, this);
        TOwnerDrawState state = odComboBoxEdit;
        // The edit part shows as selected and focused only while the combo has focus and the popup
        // is closed.
        if (hasFocus() && !PopupVisible()) state |= odSelected | odFocused;
        if (!isEnabled()) state |= odDisabled;
        owner_->PaintItem(&painter, currentIndex(), edit, state);
    }

private:
    bool Simple() const { return owner_->style_ == csSimple; }

    TCustomComboBox* owner_;
};

TCustomComboBox::TCustomComboBox(TComponentCore* owner, QWidget* parent)
    : TControl(owner, parent), combo_(new InnerCombo(this)), simpleList_(new QListView(this)),
      items_(new TItemModelStrings(combo_->model(), this)), canvas_(new TCanvas(this)),
      standardDelegate_(combo_->itemDelegate()) {
    SetColor(clWindow);
    // A mouse release is no click here; choosing an item is.
    SetClicksOnRelease(false);
    // The delegate asks the control both to paint and to measure each row, so DrawItem and
    // MeasureItem serve the popup as well as the edit part.
    ownerDrawDelegate_ = new TOwnerDrawDelegate(
        [this](QPainter* painter, int row, QRect rect, TOwnerDrawState state) {
            PaintItem(painter, row, rect, state);
        },
        [this](int row) { return RowHeight(row); }, this);
    SetInnerWidget(combo_);

    // activated fires only on a user choice, so setting ItemIndex from code raises neither Click
    // nor Change.
    connect(combo_, &QComboBox::activated, this, [this] { UserChoseItem(); });
    // Removing the chosen item leaves none chosen, as a classic combo does,
    // rather than choosing a neighbour.
    connect(combo_->model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                // Notes whether the current row is among the rows going, before Qt moves the
                // index. For example, with current row 2 and rows 1..3 removed, the flag is set
                // and rowsRemoved then sets the index to -1.
                const int current = combo_->currentIndex();
                removingCurrent_ = current >= first && current <= last;
            });
    connect(combo_->model(), &QAbstractItemModel::rowsRemoved, this, [this] {
        if (removingCurrent_) combo_->setCurrentIndex(-1);
        removingCurrent_ = false;
    });
    // newRowOf maps each old row to its row after the reorder, and the current item follows it.
    // For example, with items [b, a] and current row 0, sorting gives newRowOf[0] = 1. In an edit
    // style the edit text is put back, because changing the index would overwrite it.
    connect(items_, &TItemModelStrings::Reordered, this, [this](const QList<int>& newRowOf) {
        const int current = combo_->currentIndex();
        if (current < 0) return;
        const QString text = combo_->currentText();
        combo_->setCurrentIndex(newRowOf[current]);
        if (IsEditStyle()) combo_->setEditText(text);
    });
    // The simple style's list shows the combo's own items; it never takes
    // the focus from the edit.
    simpleList_->setModel(combo_->model());
    simpleList_->setFocusPolicy(Qt::NoFocus);
    simpleList_->hide();
    connect(combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The flag makes SimpleListRowChosen ignore this selection change, which mirrors the combo
        // rather than coming from the user.
        syncingSimpleList_ = true;
        QItemSelectionModel* selection = simpleList_->selectionModel();
        if (index < 0) {
            selection->clear();
        } else {
            const QModelIndex row = combo_->model()->index(index, 0);
            selection->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
            simpleList_->scrollTo(row);
        }
        syncingSimpleList_ = false;
    });
    connect(simpleList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { SimpleListRowChosen(current.row()); });
    combo_->setEditable(IsEditStyle());
    ApplyEditor();
    // The classic width, as tall as one line of the Qt combo: controls made
    // in code and placed by others (a generated form) start from this size.
    resize(145, combo_->sizeHint().height());
}

TCustomComboBox::~TCustomComboBox() {
    // The widgets outlive this part of the control (children go last).
    combo_->disconnect(this);
    // The combo, its model and the list's selection model are each cut off, so none of their
    // signals reaches this object once it is gone.
    combo_->model()->disconnect(this);
    simpleList_->selectionModel()->disconnect(this);
}

void TCustomComboBox::ApplyEditor() {
    combo_->setItemDelegate(IsOwnerDrawn() ? static_cast<QAbstractItemDelegate*>(ownerDrawDelegate_)
                                           : standardDelegate_);
    QLineEdit* edit = combo_->lineEdit();
    if (!edit) return;
    // A MaxLength of 0 means no limit, given to the edit as 32767 characters.
    edit->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
    // The completer is removed; in the simple style, prefix matching is done by
    // SelectItemStartingWith instead.
    combo_->setCompleter(nullptr);
    edit->installEventFilter(this); // its mouse events are the combo's
    // A style change between the edit styles keeps the edit: connect once.
    disconnect(edit, &QLineEdit::textEdited, this, nullptr);
    // textEdited fires only on typing, not on setEditText, so text set by code raises no Change.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (style_ == csSimple) SelectItemStartingWith(text);
        Change();
    });
}

void TCustomComboBox::ApplySimpleList() {
    auto* box = static_cast<QBoxLayout*>(layout());
    const bool simple = style_ == csSimple;
    // The layout would give the edit the whole control again.
    if (simple)
        box->removeWidget(combo_);
    else if (box->indexOf(combo_) < 0)
        box->addWidget(combo_);
    // The list is shown only in the simple style. Otherwise the combo is given the whole control
    // again.
    simpleList_->setVisible(simple);
    if (simple)
        PlaceSimpleParts();
    else
        combo_->setGeometry(rect());
    combo_->PlaceSimpleEdit();
}

void TCustomComboBox::PlaceSimpleParts() {
    // The edit gets its natural height, or the whole control if the control is shorter, and the
    // list takes the rest. For example, with height 100 and a hint of 22, the edit spans 0..22 and
    // the list has height 78.
    const int editHeight = std::min(height(), combo_->sizeHint().height());
    combo_->setGeometry(0, 0, width(), editHeight);
    simpleList_->setGeometry(0, editHeight, width(), height() - editHeight);
}

void TCustomComboBox::BoundsChanged() {
    TControl::BoundsChanged();
    // The base has just made the edit fill the control.
    if (style_ == csSimple) PlaceSimpleParts();
}

void TCustomComboBox::SelectItemStartingWith(const QString& text) {
    int match = -1;
    // A case-insensitive prefix search in which the first match wins. Empty text matches nothing,
    // so clearing the edit sets the index to -1.
    for (int i = 0; !text.isEmpty() && i < items_->Count() && match < 0; ++i)
        if (items_->Strings(i).startsWith(text, Qt::CaseInsensitive)) match = i;
    if (match == combo_->currentIndex()) return;
    // Choosing puts the item's text in the edit; the typed text stays.
    QLineEdit* edit = combo_->lineEdit();
    // Changing the index replaces the edit text, so the typed text and the cursor position are
    // restored afterwards.
    const int cursor = edit->cursorPosition();
    combo_->setCurrentIndex(match);
    combo_->setEditText(text);
    edit->setCursorPosition(cursor);
}

void TCustomComboBox::SimpleListRowChosen(int row) {
    // Ignores changes caused by syncing from the combo or by the items being modified. It also
    // ignores a cleared row and the row that is already current.
    if (syncingSimpleList_ || items_->Modifying() || row < 0 || row == combo_->currentIndex())
        return;
    combo_->setCurrentIndex(row);
    UserChoseItem();
}

void TCustomComboBox::SetStyle(TComboBoxStyle style) {
    if (style == style_) return;
    // The text is kept so that it survives the switch in edit styles.
    const QString text = Text();
    // The popup is closed first, raising CloseUp, because showPopup refuses to open anything once
    // the style is simple.
    if (style == csSimple) SetDroppedDown(false);
    // A new edit takes the place Qt gives it, beside the drop-down button.
    if (style_ == csSimple) combo_->setEditable(false);
    style_ = style;
    combo_->setEditable(IsEditStyle());
    combo_->setInsertPolicy(QComboBox::NoInsert);
    // ApplyEditor configures whatever line edit setEditable has left, and reinstalls the delegate.
    ApplyEditor();
    if (IsEditStyle()) combo_->setEditText(text);
    ApplySimpleList();
    combo_->update();
}

QComboBox* TCustomComboBox::ComboWidget() const {
    return combo_;
}

TStrings* TCustomComboBox::Items() const {
    return items_;
}

void TCustomComboBox::SetItems(TStrings* items) {
    items_->Assign(items);
}

int TCustomComboBox::ItemIndex() const {
    return combo_->currentIndex();
}

void TCustomComboBox::SetItemIndex(int index) {
    // -1 is allowed and means no item is chosen. Any other index outside 0..Count-1 throws.
    if (index < -1 || index >= items_->Count()) throw EListError(SListIndexError, index);
    combo_->setCurrentIndex(index);
}

QString TCustomComboBox::Text() const {
    return combo_->currentText();
}

void TCustomComboBox::SetText(const QString& text) {
    if (IsEditStyle()) {
        // In edit styles the text need not be an item: the index becomes the exact, case-sensitive
        // match or -1, and the edit shows the text either way. In other styles, a text that
        // IndexOf cannot find gives -1.
        combo_->setCurrentIndex(combo_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        combo_->setEditText(text);
    } else {
        combo_->setCurrentIndex(items_->IndexOf(text));
    }
}

bool TCustomComboBox::DroppedDown() const {
    return combo_->PopupVisible();
}

void TCustomComboBox::SetDroppedDown(bool on) {
    if (on)
        combo_->showPopup();
    else
        combo_->hidePopup();
}

int TCustomComboBox::DropDownCount() const {
    return combo_->maxVisibleItems();
}

void TCustomComboBox::SetDropDownCount(int count) {
    if (count < 1) throw Exception("Invalid drop-down count %d", count);
    combo_->setMaxVisibleItems(count);
}

int TCustomComboBox::ItemHeight() const {
    // With no explicit height, the height is one line of the control's font plus 2 pixels.
    return itemHeight_ > 0 ? itemHeight_ : QFontMetrics(font()).height() + 2;
}

void TCustomComboBox::SetItemHeight(int height) {
    if (height < 1) throw Exception("Invalid item height %d", height);
    itemHeight_ = height;
    combo_->update();
}

bool TCustomComboBox::Sorted() const {
    return items_->Sorted();
}

void TCustomComboBox::SetSorted(bool on) {
    items_->SetSorted(on);
}

void TCustomComboBox::SetMaxLength(int length) {
    if (length < 0) throw Exception("Invalid maximum length %d", length);
    maxLength_ = length;
    if (QLineEdit* edit = combo_->lineEdit()) edit->setMaxLength(length > 0 ? length : 32767);
}

void TCustomComboBox::PaintItem(QPainter* painter, int index, QRect rect, TOwnerDrawState state) {
    // The callback runs DrawItem with this index, rect and state on canvas_, which is handed the
    // painter, font and colour.
    PaintOwnerDrawnItem(canvas_, painter, font(), Color(), rect, state,
                        [&] { DrawItem(index, rect, state); });
}

int TCustomComboBox::RowHeight(int row) {
    int height = ItemHeight();
    // Only the variable owner-draw style lets OnMeasureItem adjust the height, which starts at
    // ItemHeight.
    if (style_ == csOwnerDrawVariable) MeasureItem(row, height);
    return height;
}

void TCustomComboBox::DrawItem(int index, QRect rect, TOwnerDrawState state) {
    if (onDrawItem_) {
        onDrawItem_(this, index, rect, state);
        return;
    }
    // Default drawing fills with the brush, then draws the item's text 2 pixels in. Index -1,
    // meaning nothing is chosen in the edit part, gets only the fill.
    canvas_->FillRect(rect);
    if (index >= 0) canvas_->TextOut(rect.left() + 2, rect.top(), items_->Strings(index));
}

void TCustomComboBox::MeasureItem(int index, int& height) {
    if (onMeasureItem_) onMeasureItem_(this, index, height);
}

void TCustomComboBox::DropDown() {
    if (onDropDown_) onDropDown_(this);
}

void TCustomComboBox::CloseUp() {
    if (onCloseUp_) onCloseUp_(this);
}

void TCustomComboBox::Change() {
    if (onChange_) onChange_(this);
}

void TCustomComboBox::CancelMode(TControl* sender) {
    // The popup is closed before the base cancel handling runs.
    SetDroppedDown(false);
    TControl::CancelMode(sender);
}

void TCustomComboBox::UserChoseItem() {
    // Click and then Change, for a choice made in the popup and for one made in the simple list
    // alike.
    Click();
    Change();
}

void PostShowDropDown(TCustomComboBox* combo, bool show) {
    // Shows or hides the drop-down later, on a posted call, rather than inside the handler that
    // asked for it.
    PostCall(combo, [combo, show] {
        // A posted call runs outside any control's event handling.
        RunGuarded(combo, [&] { combo->SetDroppedDown(show); });
    });
}

} // namespace nuv
