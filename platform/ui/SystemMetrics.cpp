/*
 * Reads the scroll bar thickness from the application's current style.
 */
#include "platform/ui/SystemMetrics.h"

#include <QApplication>
#include <QStyle>

namespace nuv {

int VerticalScrollBarWidth() {
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

} // namespace nuv
