#include "platform/core/DeferredCall.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace nuv {

namespace {
// Counts posted calls that have run, so ProcessPostedCalls can tell when a
// pass ran nothing new.
quint64 executedCalls = 0;
} // namespace

void PostCall(QObject* context, std::function<void()> call) {
    // Queued invocations share the thread's posted-event queue, which keeps
    // posting order across all contexts.
    QMetaObject::invokeMethod(
        context,
        [call = std::move(call)] {
            ++executedCalls;
            call();
        },
        Qt::QueuedConnection);
}

void ProcessPostedCalls() {
    quint64 before;
    do {
        before = executedCalls;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    } while (executedCalls != before);
}

} // namespace nuv
