#pragma once

#include "platform/ui/ListBox.h"

#include <functional>

namespace nuv {

class TDBGridInplaceEditBase;

// The pick list the grid's text editor drops down: a bordered list box in
// a top-level window of its own that never takes the activation (the
// editor keeps the focus and hands it the keys), its selection drawn as
// focused.
//
// Typed characters search: the search text grows by each character (at
// most 32) and the first item beginning with it, ignoring case, is
// selected; after a pause of more than 2000 ms the next character starts a
// new text, and Backspace and Escape clear it. A left-button release
// closes the editor's list, accepting when it lies inside the list.
class TPopupListbox : public TCustomListBox {
    Q_OBJECT

public:
    static constexpr int MaxSearchLength = 32;
    static constexpr int SearchPauseMs = 2000;
    // Milliseconds from any fixed point; only differences count.
    using TClock = std::function<qint64()>;

    explicit TPopupListbox(TDBGridInplaceEditBase* editor);

    TDBGridInplaceEditBase* Editor() const { return editor_; }
    const QString& SearchText() const { return searchText_; }
    // The clock the search pauses are measured with (a monotonic one by
    // default); tests set their own.
    void SetClock(TClock clock) { clock_ = std::move(clock); }

    // The width the items have inside the frame and a vertical scroll bar
    // the list needs for rows rows; setting it widens or narrows the list.
    int ClientWidthFor(int rows) const;
    void SetClientWidthFor(int rows, int width);
    // The frame on each side.
    int FrameWidth() const;
    // The width the widest item needs, its text and the margins around it.
    int WidestItem() const;

protected:
    void KeyPress(QChar& key) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void SelectPrefix();

    TDBGridInplaceEditBase* editor_;
    QString searchText_;
    qint64 searchTime_ = 0;
    TClock clock_;
};

} // namespace nuv
