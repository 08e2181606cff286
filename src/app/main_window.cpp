#include "main_window.h"

namespace rova {

Main::Main(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Tallyrate Rova - PC Companion"));
    resize(600, 400);
}

} // namespace rova
