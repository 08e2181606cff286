#include "app/main_window.h"

#include "common/qt_app.h"

#include <gtest/gtest.h>

namespace {

TEST(MainWindow, OpensWithItsTitle) {
    rova::test::qtApp();
    rova::Main window;
    window.show();
    EXPECT_EQ(window.windowTitle().toStdString(), "Tallyrate Rova - PC Companion");
    EXPECT_EQ(window.objectName().toStdString(), "Main");
}

} // namespace
