/*
 * Builds the Environment of the real system. The documents folder is Qt's documents location, or
 * the home folder when Qt gives none. The program folder comes from the running application or,
 * without one, from /proc/self/exe. On Windows the program-files folder is the ProgramFiles
 * variable. Elsewhere it is the program folder's parent, and the XDG variables and the home folder
 * choose the two settings files.
 */
#include "system_environment.h"

#include "platform/qt_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <system_error>

namespace rova::platform {

namespace {

std::filesystem::path programFolder() {
    if (QCoreApplication::instance())
        return qStringToPath(QCoreApplication::applicationDirPath());
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // A link that cannot be read, as on a system without /proc, gives an empty folder.
    return ec ? std::filesystem::path() : self.parent_path();
}

} // namespace

Environment systemEnvironment() {
    Environment env;
    env.documentsFolder = qStringToPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (env.documentsFolder.empty())
        env.documentsFolder = qStringToPath(QDir::homePath());
    env.programFolder = programFolder();
#ifdef Q_OS_WIN
    env.programFilesFolder = qStringToPath(qEnvironmentVariable("ProgramFiles"));
#else
    env.programFilesFolder = env.programFolder.parent_path();
    const SettingsFiles files = xdgSettingsFiles(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString(),
                                                 qEnvironmentVariable("XDG_CONFIG_DIRS").toStdString(),
                                                 qStringToPath(QDir::homePath()));
    env.userSettingsFile = files.user;
    env.machineSettingsFile = files.machine;
#endif
    return env;
}

} // namespace rova::platform
