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

} // namespace bench
