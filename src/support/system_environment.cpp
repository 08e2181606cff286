/*
 * Fills an Environment from the running system: the documents folder, falling back to the home
 * folder, and the program's own folder; on Windows the program files folder comes from
 * ProgramFiles, elsewhere it is taken from the program folder and the user and machine settings
 * files are found through the XDG variables.
 */
#include "environment.h"
#include "qt_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <system_error>

namespace rova {

namespace {

std::filesystem::path programFolder() {
    // Without a QCoreApplication the folder comes from the /proc/self/exe link, and is empty when
    // that link cannot be read.
    if (QCoreApplication::instance())
        return support::qStringToPath(QCoreApplication::applicationDirPath());
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

} // namespace

Environment systemEnvironment() {
    Environment env;
    env.documentsFolder =
        support::qStringToPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (env.documentsFolder.empty())
        env.documentsFolder = support::qStringToPath(QDir::homePath());
    env.programFolder = programFolder();
#ifdef Q_OS_WIN
    env.programFilesFolder = support::qStringToPath(qEnvironmentVariable("ProgramFiles"));
#else
    // Outside Windows the parent of the program folder is used as the program files folder.
    env.programFilesFolder = env.programFolder.parent_path();
    const SettingsFiles files = xdgSettingsFiles(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString(),
                                                 qEnvironmentVariable("XDG_CONFIG_DIRS").toStdString(),
                                                 support::qStringToPath(QDir::homePath()));
    env.userSettingsFile = files.user;
    env.machineSettingsFile = files.machine;
#endif
    return env;
}

} // namespace rova
