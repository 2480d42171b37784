#pragma once

#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/ui/Keys.h"

#include <QList>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <memory>

namespace nuv {

// A menu item: caption ("-" for a separator), shortcut, click handler, the
// Visible/Enabled/Checked flags, and the items below it, which it owns.
class TMenuItem : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ShortCut READ ShortCut WRITE SetShortCut)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(nuv::TNotifyEvent OnClick READ OnClick WRITE SetOnClick)

public:
    Q_INVOKABLE explicit TMenuItem(TComponentCore* owner = nullptr);
    ~TMenuItem() override;

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }
    bool IsLine() const { return caption_ == "-"; }
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(int shortCut) { shortCut_ = TShortCut(shortCut); }
    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    bool Checked() const { return checked_; }
    void SetChecked(bool on) { checked_ = on; }
    TNotifyEvent OnClick() const { return onClick_; }
    void SetOnClick(const TNotifyEvent& handler) { onClick_ = handler; }

    int Count() const { return int(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(index); }
    TMenuItem* Parent() const { return parent_; }
    int MenuIndex() const { return parent_ ? int(parent_->items_.indexOf(this)) : -1; }
    // The item becomes a child of this one (and is owned by it).
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Frees the item at index.
    void Delete(int index);
    // Takes the item out without freeing it.
    void Remove(TMenuItem* item);
    void Clear();
    int IndexOf(const TMenuItem* item) const { return int(items_.indexOf(item)); }
    // The first item, at any depth, whose shortcut is shortCut (hidden or not).
    TMenuItem* FindShortCut(TShortCut shortCut);

    // Runs OnClick.
    virtual void Click();

private:
    QString caption_;
    TShortCut shortCut_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool checked_ = false;
    TNotifyEvent onClick_;
    QList<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
};

// A context menu. Shown for a control, it first sets PopupComponent and
// raises OnPopup, then clicks its root item (Items()), then displays the
// visible items. A key is matched against the shortcuts of all items,
// hidden ones included, after the root item's click; only an enabled item
// runs.
class TPopupMenu : public TComponent {
    Q_OBJECT
    Q_PROPERTY(nuv::TNotifyEvent OnPopup READ OnPopup WRITE SetOnPopup)

public:
    Q_INVOKABLE explicit TPopupMenu(TComponentCore* owner = nullptr);
    ~TPopupMenu() override;

    TMenuItem* Items() const { return root_; }
    // The control the menu was last shown or used for.
    QObject* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(QObject* component) { popupComponent_ = component; }
    TNotifyEvent OnPopup() const { return onPopup_; }
    void SetOnPopup(const TNotifyEvent& handler) { onPopup_ = handler; }

    // Prepares the menu for component (popup event, then the root's click)
    // and shows it at the global position. The Qt menu shown is returned
    // (also by ShownMenu) so callers and tests can look at it.
    QMenu* PopupFor(QObject* component, QPoint globalPos);
    QMenu* ShownMenu() const { return shown_.data(); }
    // True when key matched an enabled item, which has then run.
    bool IsShortCut(quint16 key, TShiftState shift, QObject* component);

protected:
    virtual void DoPopup();

private:
    void Fill(QMenu* menu, TMenuItem* item);

    TMenuItem* root_;
    QPointer<QObject> popupComponent_;
    TNotifyEvent onPopup_;
    QPointer<QMenu> shown_;
};

} // namespace nuv
