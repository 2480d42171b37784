/*
 * Implements tab sheets and the page control that holds them. TPageControl keeps pages_ in the
 * same order as the QTabWidget's tabs, so one index addresses both, and tracks activePage_ on its
 * own. The switching_ flag is set around tab changes made by code, so Qt's currentChanged does not
 * count them as the user's choice. A tab the user picks goes through TabChosen, which asks
 * OnChanging and can switch back. A sheet's pageControl_ is set and cleared only by InsertPage and
 * RemovePage.
 */
#include "platform/ui/PageControl.h"

#include <QTabBar>
#include <QTabWidget>

namespace nuv {

// Sheet

TTabSheet::TTabSheet(TComponentCore* owner, QWidget* parent) : TControl(owner, parent) {
    setFocusPolicy(Qt::NoFocus);
    // A sheet created with a page control as its parent is appended to it as a page.
    if (auto* pageControl = qobject_cast<TPageControl*>(parent)) SetPageControl(pageControl);
}

TTabSheet::~TTabSheet() {
    NotifyDestroying();
    // Takes its tab out of the control and lets a neighbour become active.
    if (pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::SetCaption(const QString& caption) {
    caption_ = caption;
    // The tab at the sheet's index shows the new caption.
    if (pageControl_) pageControl_->tabs_->setTabText(PageIndex(), caption);
}

int TTabSheet::PageIndex() const {
    return pageControl_ ? int(pageControl_->pages_.indexOf(const_cast<TTabSheet*>(this))) : -1;
}

void TTabSheet::SetPageIndex(int index) {
    if (pageControl_) pageControl_->MovePage(this, index);
}

void TTabSheet::SetTabVisible(bool on) {
    tabVisible_ = on;
    if (!pageControl_) return;
    // Hiding the current tab makes Qt change the current index, which must not reach TabChosen.
    pageControl_->switching_ = true;
    pageControl_->tabs_->setTabVisible(PageIndex(), on);
    pageControl_->switching_ = false;
    // Qt moves away from a tab it hides.
    if (!on && pageControl_->activePage_ == this) {
        const int shown = pageControl_->tabs_->currentIndex();
        // If Qt's current tab is still this one or none, no page is active. Otherwise the tab Qt
        // moved to becomes active, with no OnChanging or OnChange.
        pageControl_->activePage_ =
            shown >= 0 && shown != PageIndex() ? pageControl_->pages_.value(shown) : nullptr;
    }
}

void TTabSheet::SetPageControl(TPageControl* pageControl) {
    if (pageControl == pageControl_) return;
    if (pageControl_) pageControl_->RemovePage(this);
    // InsertPage sets pageControl_, and a null pageControl just leaves the sheet detached.
    if (pageControl) pageControl->InsertPage(this, pageControl->PageCount());
}

void TTabSheet::SetParentComponent(TComponentCore* parent) {
    if (auto* pageControl = parent ? qobject_cast<TPageControl*>(parent->AsObject()) : nullptr)
        SetPageControl(pageControl);
    else
        TControl::SetParentComponent(parent);
}

// Page control

TPageControl::TPageControl(TComponentCore* owner, QWidget* parent)
    : TControl(owner, parent), tabs_(new QTabWidget) {
    SetInnerWidget(tabs_);
    // The tab bar, not the tab widget, has the focus and takes the arrows.
    AddKeySource(tabs_->tabBar());
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // Only changes not made by code count as the user's choice.
        if (!switching_) TabChosen(index);
    });
    resize(289, 193);
}

TPageControl::~TPageControl() {
    // Sheets that outlive the control must not reach it from their destructor or setters.
    for (TTabSheet* page : pages_)
        page->pageControl_ = nullptr;
}

void TPageControl::GetChildren(const TGetChildProc& proc, TComponentCore* root) {
    TComponentCore::GetChildren(proc, root);
    // Iterates over a copy, since proc may add or remove pages.
    const QList<TTabSheet*> pages = pages_;
    for (TTabSheet* page : pages)
        if (page->Owner() == root) proc(page);
}

TTabSheet* TPageControl::Pages(int index) const {
    if (index < 0 || index >= pages_.size())
        throw EListError("Page index out of bounds (%d)", index);
    return pages_[index];
}

void TPageControl::InsertPage(TTabSheet* page, int index) {
    switching_ = true;
    pages_.insert(index, page);
    page->pageControl_ = this;
    tabs_->insertTab(index, page, page->caption_);
    // A hidden sheet gets a tab that is not shown and does not become the active page.
    tabs_->setTabVisible(index, page->tabVisible_);
    switching_ = false;
    // The first visible page inserted becomes active.
    if (!activePage_ && page->tabVisible_) activePage_ = page;
    ShowActivePage();
}

void TPageControl::RemovePage(TTabSheet* page) {
    const int index = int(pages_.indexOf(page));
    if (index < 0) return;
    switching_ = true;
    tabs_->removeTab(index);
    pages_.removeAt(index);
    page->pageControl_ = nullptr;
    switching_ = false;
    // Takes the sheet out of the tab widget, unless it is being destroyed anyway.
    if (page->parentWidget() != nullptr && !page->IsDestroying()) page->setParent(nullptr);
    if (activePage_ == page) {
        activePage_ = nullptr;
        // Its neighbour takes its place.
        for (int i : {index, index - 1})
            if (TTabSheet* next = pages_.value(i); next && next->tabVisible_) {
                activePage_ = next;
                break;
            }
    }
    ShowActivePage();
}

void TPageControl::MovePage(TTabSheet* page, int index) {
    const int from = int(pages_.indexOf(page));
    if (index < 0 || index >= pages_.size())
        throw EListError("Page index out of bounds (%d)", index);
    if (from == index) return;
    switching_ = true;
    // Tab bar and list are moved alike to keep their indexes matching.
    tabs_->tabBar()->moveTab(from, index);
    pages_.move(from, index);
    switching_ = false;
    ShowActivePage();
}

void TPageControl::SetActivePage(TTabSheet* page) {
    // Null clears the active page. Unlike a user's choice, this runs neither OnChanging nor
    // OnChange.
    if (page && page->pageControl_ != this)
        throw EInvalidOperation("The page belongs to another page control");
    activePage_ = page;
    ShowActivePage();
}

int TPageControl::ActivePageIndex() const {
    return activePage_ ? int(pages_.indexOf(activePage_)) : -1;
}

void TPageControl::SetActivePageIndex(int index) {
    // -1 means no page; any other invalid index throws in Pages.
    SetActivePage(index == -1 ? nullptr : Pages(index));
}

void TPageControl::SelectNextPage(bool forward) {
    const int count = PageCount();
    if (count == 0) return;
    const int start = ActivePageIndex();
    for (int step = 1; step <= count; ++step) {
        const int i =
            ((start < 0 ? (forward ? -1 : 0) : start) + (forward ? step : -step) + count) % count;
        if (pages_[i]->tabVisible_) {
            // The first visible page decides: if it is already active (the only visible one) or
            // the change is refused, nothing happens.
            if (pages_[i] == activePage_ || !CanChange()) return;
            activePage_ = pages_[i];
            ShowActivePage();
            Change();
            return;
        }
    }
}

void TPageControl::ShowActivePage() {
    switching_ = true;
    // With no active page, the tab widget's current tab is left as it is.
    if (activePage_) tabs_->setCurrentIndex(int(pages_.indexOf(activePage_)));
    switching_ = false;
}

void TPageControl::TabChosen(int tabIndex) {
    // value gives null for -1, which Qt reports when no tab remains.
    TTabSheet* chosen = pages_.value(tabIndex);
    if (chosen == activePage_) return;
    if (!CanChange()) {
        ShowActivePage(); // refused: back to the page that was active
        return;
    }
    activePage_ = chosen;
    Change();
}

bool TPageControl::CanChange() {
    bool allow = true;
    // The handler may set allow to false to refuse the change.
    if (onChanging_) onChanging_(this, allow);
    return allow;
}

void TPageControl::Change() {
    if (onChange_) onChange_(this);
}

} // namespace nuv
