/*
 * Builds the grid editor's pick list as a frameless tool-tip window that never takes the focus. It
 * adds a typed-prefix search over the items and reports left-button releases to the editor's
 * CloseUp. The search keeps its text and the time of the last key, read through a clock that can
 * be replaced. Widths come from the list widget's frame and scroll bar so the editor can size the
 * list.
 */
#include "library/grid/PopupListbox.h"

#include "library/grid/DBGridInplaceEditBase.h"
#include "platform/ui/SystemMetrics.h"

#include <QElapsedTimer>
#include <QListWidget>

namespace nuv {

namespace {

// A tool-tip window is never activated, also by window systems that
// activate every other kind of window they show (the offscreen one does).
constexpr Qt::WindowFlags kWindowFlags =
    Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;

qint64 MonotonicMs() {
    // The timer is started on the first call; later calls measure from that start.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

} // namespace

TPopupListbox::TPopupListbox(TDBGridInplaceEditBase* editor)
    : TCustomListBox(editor, nullptr), editor_(editor), clock_(MonotonicMs) {
    setParent(editor, kWindowFlags);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    QListWidget* list = ListWidget();
    list->setFocusPolicy(Qt::NoFocus);
    list->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    // Drawn as the list with the focus, though its window is never active.
    QPalette palette = list->palette();
    // Copying the active highlight colours into the inactive group keeps the selection looking
    // focused while the window is never active.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    list->setPalette(palette);
    hide();
}

int TPopupListbox::FrameWidth() const {
    return ListWidget()->frameWidth();
}

int TPopupListbox::WidestItem() const {
    return std::max(0, ListWidget()->sizeHintForColumn(0));
}

int TPopupListbox::ClientWidthFor(int rows) const {
    // A scroll bar is counted only when the items exceed rows: 10 items in 8 rows subtract its
    // width, 5 items do not.
    const int bar = Items()->Count() > rows ? VerticalScrollBarWidth() : 0;
    return Width() - 2 * FrameWidth() - bar;
}

void TPopupListbox::SetClientWidthFor(int rows, int width) {
    // The window grows by the difference: at width 100 with a client width of 80, asking for 90
    // sets 110.
    SetWidth(Width() + width - ClientWidthFor(rows));
}

void TPopupListbox::KeyPress(QChar& key) {
    TCustomListBox::KeyPress(key);
    // Backspace and Escape clear the search; the base handling has already seen the key.
    if (key == QChar('\b') || key == QChar(27)) {
        searchText_.clear();
        return;
    }
    // Other control characters, such as Enter, go on unchanged.
    if (key.unicode() < 32) return;
    const qint64 now = clock_();
    // With a pause limit of 2000 ms, keys at 1000 and 3500 start a new text, while keys at 1000
    // and 2500 extend the same text.
    if (now - searchTime_ > SearchPauseMs) searchText_.clear();
    searchTime_ = now;
    // Past 32 characters the key is not added, but the search runs again with the text so far.
    if (searchText_.size() < MaxSearchLength) searchText_ += key;
    SelectPrefix();
    // The key is swallowed, so nothing after this handler acts on it.
    key = QChar();
}

void TPopupListbox::SelectPrefix() {
    TStrings* items = Items();
    for (int i = 0; i < items->Count(); ++i) {
        // The first matching item wins; with no match the selection stays where it was.
        if (!items->Strings(i).startsWith(searchText_, Qt::CaseInsensitive)) continue;
        SetItemIndex(i);
        ListWidget()->scrollToItem(ListWidget()->item(i));
        return;
    }
}

void TPopupListbox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomListBox::MouseUp(button, shift, x, y);
    // A release inside the list's rectangle accepts the item; a release outside closes the list
    // without accepting.
    if (button == mbLeft) editor_->CloseUp(x >= 0 && y >= 0 && x < Width() && y < Height());
}

} // namespace nuv
