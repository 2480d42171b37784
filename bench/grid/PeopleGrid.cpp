/*
 * Implements the shared helpers: synthetic key presses, and a paint counter on the widget that
 * draws the cells.
 */
#include "bench/grid/PeopleGrid.h"

#include <QApplication>
#include <QKeyEvent>

namespace bench {

void PeopleGrid::Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
    QCoreApplication::processEvents();
}

void PeopleGrid::CountFramesOf(QWidget* painted) {
    frames_ = std::make_unique<FrameCounter>();
    painted->installEventFilter(frames_.get());
}

bool PeopleGrid::FrameCounter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint) ++count;
    // Returning false lets every paint event reach the widget; the filter only counts.
    return false;
}

} // namespace bench
