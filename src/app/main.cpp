// The program: the real environment, the Qt prompts and the window-system watch around the main window.
#include "app/main_window.h"
#include "app/qt_prompts.h"
#include "app/window_watch.h"
#include "support/environment.h"
#include "support/product.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(rova::support::kApplicationName));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QString::fromLatin1(rova::support::kVersion));

    rova::Environment env = rova::systemEnvironment();
    rova::app::QtPrompts prompts;
    const std::unique_ptr<rova::app::WindowWatch> watch = rova::app::makeSystemWindowWatch();
    rova::app::Main window(env, prompts, *watch);
    prompts.setWindow(&window);
    if (window.start() != rova::app::Main::StartResult::Running)
        return 1;
    window.show();
    return QApplication::exec();
}
