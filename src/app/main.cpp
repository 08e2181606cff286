// The program: the real environment, the Qt prompts and the window-system watch around the main window.
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/qt_prompts.h"
#include "platform/system_environment.h"
#include "platform/termination_signals.h"
#include "platform/window_watch.h"
#include "support/environment.h"
#include "support/product.h"

#include <QApplication>
#include <QIcon>
#include <optional>

int main(int argc, char* argv[]) {
    if (const std::optional<int> answered = rova::app::answerCommandLine(argc, argv))
        return *answered;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(rova::support::kApplicationName));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QString::fromLatin1(rova::support::kVersion));
    // The desktop entry and the icon share the application's id.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.corvane.TallyrateRova"));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    rova::Environment env = rova::platform::systemEnvironment();
    rova::app::QtPrompts prompts;
    const std::unique_ptr<rova::platform::WindowWatch> watch = rova::platform::makeSystemWindowWatch();
    rova::app::Main window(env, prompts, *watch);
    prompts.setWindow(&window);
    if (window.start() != rova::app::Main::StartResult::Running)
        return 1;
    window.show();
    // A logout, a shutdown or a terminal that ends the program: it closes without questions.
    rova::platform::TerminationSignals endRequests;
    QObject::connect(&endRequests, &rova::platform::TerminationSignals::requested, &window,
                     &rova::app::Main::endWithoutQuestions);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     &rova::app::Main::endWithoutQuestions);
    return QApplication::exec();
}
