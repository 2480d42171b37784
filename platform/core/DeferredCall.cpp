#include "platform/core/DeferredCall.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace nuv {

void PostCall(QObject* context, std::function<void()> call) {
    // Queued invocations share the thread's posted-event queue, which keeps
    // posting order across all contexts.
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

void ProcessPostedCalls() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

} // namespace nuv
