#pragma once

#include <QWidget>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace bench {

// One side of the grid benchmark: a shown top-level window of kWindowWidth
// by kWindowHeight whose grid shows the people table of GridDatabase, its
// language, profession and country as their names. Every step ends with a
// turn of the event loop, as it would after a user's key (layouts, fetches
// and the paint of what changed happen there).
class PeopleGrid {
public:
    static constexpr int kWindowWidth = 1280;
    static constexpr int kWindowHeight = 1024;

    virtual ~PeopleGrid() = default;

    // Reads the table anew from its first row; the first name is current.
    virtual void Open() = 0;
    // The top-level window.
    virtual QWidget* Window() const = 0;
    // Paints the whole window into an image now.
    void Paint() const { benchmark::DoNotOptimize(Window()->grab()); }
    // The frames the grid's cells were painted in so far.
    int Frames() const { return frames_ ? frames_->count : 0; }
    // Makes the table's last row current and shows it.
    virtual void GoToLastRow() = 0;
    // The Page Down key, as the user presses it.
    virtual void PageDown() = 0;
    // The current row, counted from 1.
    virtual long long CurrentRow() const = 0;
    virtual bool AtLastRow() const = 0;

protected:
    // A key pressed and released on widget as the user does, then a turn of
    // the event loop.
    static void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    // Counts the paints of painted, the widget the cells are painted on.
    void CountFramesOf(QWidget* painted);

private:
    struct FrameCounter : QObject {
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override;
    };
    std::unique_ptr<FrameCounter> frames_;
};

using MakePeopleGrid = std::function<std::unique_ptr<PeopleGrid>()>;

} // namespace bench
