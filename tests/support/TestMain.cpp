#include "platform/ui/Application.h"

#include <gtest/gtest.h>

// Widget tests run headless: the offscreen platform is forced before the
// application object exists, whatever the environment says.
// The application object is the program's own, so an exception escaping an
// event handler is reported as it would be to a user.
// A zone with summer time, so code that lets local time leak into stored
// date-times fails here and not only on users' machines.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Europe/Berlin");
    ::testing::InitGoogleTest(&argc, argv);
    nuv::TQtApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    nuv::FreeApplication();
    return result;
}
