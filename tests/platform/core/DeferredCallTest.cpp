/*
 * Tests PostCall and ProcessPostedCalls. Posted calls wait until processing and then run in
 * posting order, including calls posted while processing. A call is dropped when its context
 * object is deleted before it runs. Posted calls also run from a Qt event loop.
 */
#include "platform/core/DeferredCall.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

using namespace nuv;

TEST(DeferredCall, RunsAfterTheHandlerInPostingOrder) {
    QObject a, b;
    QStringList log;
    // A handler posts work, and the posted work posts more.
    auto handler = [&] {
        PostCall(&a, [&] {
            log << "first";
            PostCall(&a, [&] { log << "third"; });
        });
        PostCall(&b, [&] { log << "second"; });
        log << "handler done";
    };
    handler();
    EXPECT_EQ(log, QStringList{"handler done"});
    ProcessPostedCalls();
    // The call that first posts while being processed is appended behind the call already waiting
    // for b.
    EXPECT_EQ(log, (QStringList{"handler done", "first", "second", "third"}));
}

TEST(DeferredCall, DroppedWhenTheContextIsGone) {
    bool ran = false;
    auto* context = new QObject;
    PostCall(context, [&] { ran = true; });
    delete context;
    ProcessPostedCalls();
    EXPECT_FALSE(ran);
}

TEST(DeferredCall, RunsFromTheEventLoop) {
    QStringList log;
    QObject context;
    QEventLoop loop;
    PostCall(&context, [&] { log << "posted"; });
    QTimer::singleShot(0, &loop, [&] {
        log << "timer";
        loop.quit();
    });
    loop.exec();
    // Posted before the timer was started, the call runs first once the loop begins.
    EXPECT_EQ(log.value(0), "posted");
}
