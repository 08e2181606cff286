#include "single_instance.h"

#include "platform/qt_text.h"

#include <QLockFile>
#include <QStandardPaths>
#include <QString>
#include <system_error>

namespace rova::platform {

namespace {

// A name for this user's lock: the temporary folder may be shared by every user of the machine.
QString lockFileName() {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    QString safe;
    for (const QChar c : user)
        safe.append(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.' ? c : QChar(u'_'));
    return safe.isEmpty() ? QStringLiteral("tallyrate.lock") : QStringLiteral("tallyrate-%1.lock").arg(safe);
}

} // namespace

SingleInstance::SingleInstance(const std::filesystem::path& folder)
    : lockPath_(folder / platform::qStringToPath(lockFileName())) {}

SingleInstance::~SingleInstance() {
    if (lock_ && acquired_)
        lock_->unlock();
}

SingleInstance::Outcome SingleInstance::acquire() {
    if (acquired_)
        return Outcome::Acquired;
    error_.clear();
    std::error_code ec;
    std::filesystem::create_directories(lockPath_.parent_path(), ec);
    lock_ = std::make_unique<QLockFile>(platform::pathToQString(lockPath_));
    // A lock is never stale by age: the program may run for days. It is stale only when the copy that
    // took it is no longer running, which QLockFile checks by its process id.
    lock_->setStaleLockTime(0);
    acquired_ = lock_->tryLock(0);
    if (acquired_)
        return Outcome::Acquired;
    switch (lock_->error()) {
    case QLockFile::LockFailedError:
        return Outcome::AlreadyRunning;
    case QLockFile::PermissionError:
        error_ = QStringLiteral("The lock file cannot be created in %1.")
                     .arg(platform::pathToQString(lockPath_.parent_path()));
        return Outcome::Unavailable;
    default:
        error_ = QStringLiteral("The lock file %1 cannot be used.").arg(platform::pathToQString(lockPath_));
        return Outcome::Unavailable;
    }
}

std::filesystem::path SingleInstance::defaultFolder() {
#ifdef _WIN32
    // Windows has no runtime folder (Qt answers the home folder); the temporary folder is the user's own.
    QString folder;
#else
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return platform::qStringToPath(folder);
}

} // namespace rova::platform
