#include "app/main_window.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

int argc = 1;
char arg0[] = "app_tests";
char* argv[] = {arg0, nullptr};

QApplication& app() {
    static QApplication instance(argc, argv);
    return instance;
}

TEST(MainWindow, OpensWithItsTitle) {
    app();
    rova::Main window;
    window.show();
    EXPECT_EQ(window.windowTitle().toStdString(), "Tallyrate Rova - PC Companion");
    EXPECT_EQ(window.objectName().toStdString(), "Main");
}

} // namespace
