#include <QApplication>
#include <gtest/gtest.h>

// Widget tests run headless: the offscreen platform is forced before the
// application object exists, whatever the environment says.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
