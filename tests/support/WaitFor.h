#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace nuv::test {

// Processes events until condition holds or timeoutMs have passed; the
// result tells which. (Qt's QTRY_ macros report to QTest, not to
// GoogleTest, so they cannot fail a test here.)
template <typename Condition> bool WaitFor(Condition condition, int timeoutMs = 2000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

} // namespace nuv::test
