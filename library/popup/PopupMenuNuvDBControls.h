#pragma once

#include "library/data/NuvDataSetAction.h"
#include "platform/ui/Menus.h"

#include <QPointer>

namespace nuv {

class TControl;
class TDataSet;

// The shared context menu of data-aware controls: insert, delete, edit,
// post, cancel, refresh and clone for the dataset behind the control. One
// instance serves many controls, so every time it is shown or one of its
// shortcuts is pressed it works out its target again: the control, its
// "DataSource", that source's active dataset. Items are shown by the
// dataset's "Actions" and enabled by its state.
//
// Subclasses put their own items in front: their constructor inserts them
// at 0, 1, ... after the inherited constructor ran and keeps their number
// in OwnItemCount; their UpdateItems calls the inherited one with
// index + OwnItemCount first, then sets their own items from index on.
class TPopupMenuNuvDBControls : public TPopupMenu {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPopupMenuNuvDBControls(TComponentCore* owner = nullptr);

    // The target dataset found by the last preparation, or nullptr.
    TDataSet* DataSet() const { return dataSet_; }
    // The target dataset's "Actions" at the last preparation that found one.
    TNuvDataSetActions Actions() const { return actions_; }
    // The control the last preparation acted for, or nullptr when it found
    // none (PopupComponent may still name the control the menu was shown on).
    QObject* Target() const { return target_; }

    // A new item at index of the root (the items from there move down),
    // with caption, the shortcut when it is above 0, and the click handler.
    TMenuItem* AddItem(int index, const QString& caption, TShortCut shortCut,
                       const TNotifyEvent& onClick);

    // Sets visibility and enabling of this class's items, which start at
    // index, and of the ancestors' items after them.
    virtual void UpdateItems(QObject* sender, int index);

    // The items of this class (not of subclasses) in order, whatever the
    // subclasses put in front of them.
    TMenuItem* InsertItem() const { return insert_; }
    TMenuItem* DeleteItem() const { return delete_; }
    TMenuItem* EditItem() const { return edit_; }
    TMenuItem* PostItem() const { return post_; }
    TMenuItem* CancelItem() const { return cancel_; }
    TMenuItem* RefreshItem() const { return refresh_; }
    TMenuItem* CloneItem() const { return clone_; }

protected:
    // The control a menu opened or a key pressed acts for while focused has
    // the focus: focused when this is its own menu, else none. A subclass
    // may name a control that holds the focused one.
    virtual TControl* FocusedTarget(TControl* focused) const;
    // The preparation both entries share: everything disabled, the target
    // dataset found from the target control, UpdateItems(sender, 0).
    void Prepare(QObject* sender, QObject* target);

private:
    void PopupEntry(QObject* sender);
    void RootEntry(QObject* sender);
    // OnAction of the dataset, when it has one; true when the action may go on.
    bool ActionAllowed(TNuvDataSetAction action);

    void InsertClick(QObject*);
    void DeleteClick(QObject*);
    void EditClick(QObject*);
    void PostClick(QObject*);
    void CancelClick(QObject*);
    void RefreshClick(QObject*);
    void CloneClick(QObject*);

    TDataSet* dataSet_ = nullptr;
    QPointer<QObject> target_;
    TNuvDataSetActions actions_ = DefaultDataSetActions;
    TMenuItem *insert_, *delete_, *edit_, *post_, *cancel_, *refresh_, *clone_;
};

} // namespace nuv
