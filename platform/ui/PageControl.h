#pragma once

#include "platform/ui/Control.h"

class QTabWidget;

namespace nuv {

class TPageControl;

using TTabChangingEvent = std::function<void(QObject* Sender, bool& AllowChange)>;

// One page of a page control: a container for the controls on that page.
class TTabSheet : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int PageIndex READ PageIndex WRITE SetPageIndex STORED false)
    Q_PROPERTY(bool TabVisible READ TabVisible WRITE SetTabVisible)
    Q_PROPERTY(nuv::TPageControl* PageControl READ PageControl WRITE SetPageControl)

public:
    Q_INVOKABLE explicit TTabSheet(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TTabSheet() override;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // Position among the pages; -1 without a page control.
    int PageIndex() const;
    void SetPageIndex(int index);
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool on);
    TPageControl* PageControl() const { return pageControl_; }
    // Moves the sheet to another page control (nullptr: none).
    void SetPageControl(TPageControl* pageControl);
    // A tree read a sheet inside its page control: it becomes its last page.
    void SetParentComponent(TComponentCore* parent) override;

private:
    friend class TPageControl;
    QString caption_;
    bool tabVisible_ = true;
    TPageControl* pageControl_ = nullptr;
};

// Pages with tabs. OnChanging may refuse a change the user asks for (the
// active page is still the old one while it runs); OnChange follows a
// change by the user. Changes made by code raise neither. Keys on the tab
// bar pass through the control's key translation (OnKeyDown...) first.
class TPageControl : public TControl {
    Q_OBJECT
    Q_PROPERTY(nuv::TTabSheet* ActivePage READ ActivePage WRITE SetActivePage)
    Q_PROPERTY(int ActivePageIndex READ ActivePageIndex WRITE SetActivePageIndex STORED false)
    Q_PROPERTY(int PageCount READ PageCount)
    Q_PROPERTY(nuv::TNotifyEvent OnChange READ OnChange WRITE SetOnChange)
    Q_PROPERTY(nuv::TTabChangingEvent OnChanging READ OnChanging WRITE SetOnChanging)

public:
    Q_INVOKABLE explicit TPageControl(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TPageControl() override;

    int PageCount() const { return int(pages_.size()); }
    // Raises EListError for an index out of range.
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const { return activePage_; }
    // The page must belong to this control (EInvalidOperation otherwise).
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    // -1 shows no page; other indexes out of range raise EListError.
    void SetActivePageIndex(int index);
    // The next (or previous) page with a visible tab after the active one.
    void SelectNextPage(bool forward);
    // A component tree holds the sheets the root owns in page order (the
    // order of child widgets follows the showing of pages).
    void GetChildren(const TGetChildProc& proc, TComponentCore* root) override;

    TNotifyEvent OnChange() const { return onChange_; }
    void SetOnChange(const TNotifyEvent& h) { onChange_ = h; }
    TTabChangingEvent OnChanging() const { return onChanging_; }
    void SetOnChanging(const TTabChangingEvent& h) { onChanging_ = h; }

    QTabWidget* TabWidget() const { return tabs_; }

protected:
    virtual bool CanChange();
    virtual void Change();

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* page, int index);
    void RemovePage(TTabSheet* page);
    void MovePage(TTabSheet* page, int index);
    void ShowActivePage();
    void TabChosen(int tabIndex);

    QTabWidget* tabs_;
    QList<TTabSheet*> pages_;
    TTabSheet* activePage_ = nullptr;
    bool switching_ = false;
    TNotifyEvent onChange_;
    TTabChangingEvent onChanging_;
};

} // namespace nuv

Q_DECLARE_METATYPE(nuv::TTabChangingEvent)
