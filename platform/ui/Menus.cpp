/*
 * Builds menu item trees and popup menus on them. Each item owns its children in items_ and knows
 * its parent_, so moving an item unlinks it from its old parent first. TPopupMenu keeps a root
 * item of its own. Each time the menu is shown it builds a fresh QMenu from the visible items,
 * after OnPopup and the root's click have run. Shortcut keys are matched against the tree and
 * bypass Qt's delivery.
 */
#include "platform/ui/Menus.h"

#include "platform/ui/Application.h"

#include <QAction>
#include <QMenu>

namespace nuv {

TMenuItem::TMenuItem(TComponentCore* owner) : TComponent(owner) {}

// Children are freed first; then the item leaves its parent's list, so no pointer to it remains
// there.
TMenuItem::~TMenuItem() {
    NotifyDestroying();
    Clear();
    if (parent_) parent_->items_.removeOne(this);
}

void TMenuItem::Add(TMenuItem* item) {
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    // A null item or the item itself is ignored. The index is clamped, so -1 inserts first and a
    // large index appends.
    if (!item || item == this) return;
    if (item->parent_) item->parent_->Remove(item);
    items_.insert(qBound(0, index, Count()), item);
    item->parent_ = this;
}

void TMenuItem::Delete(int index) {
    TMenuItem* item = items_.at(index);
    Remove(item);
    item->Free();
}

void TMenuItem::Remove(TMenuItem* item) {
    // Only a current child is unlinked; any other item keeps its parent_.
    if (items_.removeOne(item)) item->parent_ = nullptr;
}

void TMenuItem::Clear() {
    // Deleting from the end avoids shifting the list.
    while (!items_.isEmpty())
        Delete(Count() - 1);
}

TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut) {
    // Zero is the absence of a shortcut, so items without one never match.
    if (shortCut == 0) return nullptr;
    for (TMenuItem* item : items_) {
        if (item->shortCut_ == shortCut) return item;
        // Depth first: an item is tried before its children, and those before its later siblings.
        if (TMenuItem* found = item->FindShortCut(shortCut)) return found;
    }
    return nullptr;
}

void TMenuItem::Click() {
    if (onClick_) onClick_(this);
}

TPopupMenu::TPopupMenu(TComponentCore* owner) : TComponent(owner), root_(new TMenuItem) {}

TPopupMenu::~TPopupMenu() {
    NotifyDestroying();
    // shown_ becomes null once a closed menu has deleted itself.
    delete shown_.data();
    root_->Free();
}

void TPopupMenu::DoPopup() {
    if (onPopup_) onPopup_(this);
}

void TPopupMenu::Fill(QMenu* menu, TMenuItem* item) {
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* child = item->Items(i);
        if (!child->Visible()) continue;
        if (child->IsLine()) {
            menu->addSeparator();
            continue;
        }
        // An item with children becomes a submenu, and its own OnClick is not connected.
        if (child->Count() > 0) {
            QMenu* sub = menu->addMenu(child->Caption());
            sub->setEnabled(child->Enabled());
            Fill(sub, child);
            continue;
        }
        QAction* action = menu->addAction(child->Caption());
        action->setEnabled(child->Enabled());
        // Only a checked item shows a check mark.
        action->setCheckable(child->Checked());
        action->setChecked(child->Checked());
        if (child->ShortCut()) action->setShortcut(ShortCutToKeySequence(child->ShortCut()));
        // The shortcut is shown, but keys reach the item through IsShortCut.
        action->setShortcutContext(Qt::WidgetShortcut);
        // If the item is freed while the menu is open, the pointer becomes null and the click is
        // skipped.
        QPointer<TMenuItem> target(child);
        // An error of the item's work goes to the application object, not
        // through Qt's delivery of the click.
        QObject::connect(action, &QAction::triggered, menu, [target] {
            if (target) RunGuarded(target, [&] { target->Click(); });
        });
    }
}

QMenu* TPopupMenu::PopupFor(QObject* component, QPoint globalPos) {
    SetPopupComponent(component);
    DoPopup();
    // The root's click runs before the menu is filled, so its handler can still change captions
    // and flags.
    root_->Click();
    delete shown_.data();
    shown_ = new QMenu;
    shown_->setAttribute(Qt::WA_DeleteOnClose);
    Fill(shown_, root_);
    shown_->popup(globalPos);
    return shown_;
}

bool TPopupMenu::IsShortCut(quint16 key, TShiftState shift, QObject* component) {
    TShortCut shortCut = nuv::ShortCut(key, shift);
    // Without a match the root's click is not run.
    if (!root_->FindShortCut(shortCut)) return false;
    SetPopupComponent(component);
    root_->Click(); // the item tree is activated as a whole first
    // Searched again because the root's click may have changed the tree.
    TMenuItem* item = root_->FindShortCut(shortCut);
    if (!item || !item->Enabled()) return false;
    item->Click();
    return true;
}

} // namespace nuv
