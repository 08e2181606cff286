#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyrate Rova"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    rova::Main window;
    window.show();
    return QApplication::exec();
}
