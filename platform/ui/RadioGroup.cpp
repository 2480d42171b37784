/*
 * Keeps one QRadioButton per line of the owned string list, rebuilt whenever the list changes, and
 * lays the buttons out in columns inside the group box's client area. itemIndex_ is the source of
 * truth: code sets the buttons from it while updating_ is set, and user toggles update it from the
 * buttons and call Click. The layout is redone when the columns, bounds or font change.
 */
#include "platform/ui/RadioGroup.h"

#include "platform/core/Strings.h"

#include <QRadioButton>

namespace nuv {

TRadioGroup::TRadioGroup(TComponentCore* owner, QWidget* parent)
    : TCustomGroupBox(owner, parent), items_(new TStringList(this)) {
    setFocusPolicy(Qt::NoFocus);
    // Every change to Items, including the Assign made by SetItems, deletes and recreates all the
    // buttons.
    items_->SetOnChange([this](QObject*) { RebuildButtons(); });
}

TStrings* TRadioGroup::Items() const {
    return items_;
}

void TRadioGroup::SetItems(TStrings* items) {
    items_->Assign(items);
}

void TRadioGroup::SetItemIndex(int index) {
    if (index < -1 || index >= items_->Count())
        throw EListError("Radio group item index out of bounds (%d)", index);
    // Setting the current index again does nothing and does not call Click.
    if (index == itemIndex_) return;
    itemIndex_ = index;
    // updating_ stops the toggled signals raised by setChecked from reaching ButtonToggled, so
    // Click runs only once, below.
    updating_ = true;
    for (int i = 0; i < buttons_.size(); ++i) {
        // Qt refuses to uncheck the last checked button of an exclusive group.
        buttons_[i]->setAutoExclusive(false);
        buttons_[i]->setChecked(i == index);
        buttons_[i]->setAutoExclusive(true);
    }
    updating_ = false;
    Click();
}

void TRadioGroup::SetColumns(int columns) {
    if (columns < 1 || columns > 16) throw EConvertError("Invalid number of columns %d", columns);
    columns_ = columns;
    ArrangeButtons();
}

void TRadioGroup::RebuildButtons() {
    // The old buttons are deleted, so pointers returned by Buttons() are invalid after any change
    // to Items.
    qDeleteAll(buttons_);
    buttons_.clear();
    for (int i = 0; i < items_->Count(); ++i) {
        auto* button = new QRadioButton(items_->Strings(i), this);
        button->setFocusPolicy(Qt::StrongFocus);
        AddKeySource(button);
        // Each button captures its own index i, which stays valid until the next rebuild.
        connect(button, &QRadioButton::toggled, this, [this, i](bool on) { ButtonToggled(i, on); });
        buttons_.append(button);
        button->show();
    }
    // The checked item keeps its index while it still exists.
    if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
    if (itemIndex_ >= 0) {
        updating_ = true;
        buttons_[itemIndex_]->setChecked(true);
        updating_ = false;
    }
    ArrangeButtons();
}

void TRadioGroup::ButtonToggled(int index, bool on) {
    // Ignores toggles caused by code, the unchecking half of a switch, and a click on the button
    // that is already checked.
    if (updating_ || !on || index == itemIndex_) return;
    itemIndex_ = index;
    Click();
}

void TRadioGroup::ArrangeButtons() {
    if (buttons_.isEmpty()) return;
    const QRect area = ClientRect().adjusted(6, 0, -4, 0);
    // The row count is the ceiling of buttons over columns, and buttons fill one column top to
    // bottom before starting the next. Example: 5 items in 2 columns give 3 rows, with items 0-2
    // in column 0 and items 3-4 in column 1.
    const int rows = (int(buttons_.size()) + columns_ - 1) / columns_;
    const int columnWidth = area.width() / columns_;
    // At least 1 pixel, so a very small box still gets a positive row height; no button is taller
    // than its size hint.
    const int rowHeight = std::max(1, area.height() / rows);
    for (int i = 0; i < buttons_.size(); ++i) {
        const int column = i / rows, row = i % rows;
        buttons_[i]->setGeometry(area.left() + column * columnWidth, area.top() + row * rowHeight,
                                 columnWidth,
                                 std::min(rowHeight, buttons_[i]->sizeHint().height()));
    }
}

void TRadioGroup::BoundsChanged() {
    ArrangeButtons();
}

void TRadioGroup::FontChanged() {
    ArrangeButtons();
}

} // namespace nuv
