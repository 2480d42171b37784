#include <QApplication>
#include <gtest/gtest.h>

// Widget tests run headless: the offscreen platform is forced before the
// application object exists, whatever the environment says.
// A zone with summer time, so code that lets local time leak into stored
// date-times fails here and not only on users' machines.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Europe/Berlin");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
