// One running copy of the program per user: a lock file held for as long as the program runs. The lock
// of a copy that ended without releasing it (a crash, a power cut) is taken over.
#pragma once

#include <QString>
#include <filesystem>
#include <memory>

class QLockFile;

namespace rova::platform {

class SingleInstance {
public:
    enum class Outcome {
        Acquired,       // this is the only running copy; the lock is held until the object goes
        AlreadyRunning, // another running copy holds the lock
        Unavailable     // no lock file can be made there (error() says why); whether another copy runs is
                        // unknown, and the program goes on rather than refuse to start
    };

    // The lock lives in folder (created when missing) as a file named after the program and the user.
    explicit SingleInstance(const std::filesystem::path& folder);
    ~SingleInstance(); // releases the lock when it is held
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Outcome acquire();
    bool acquired() const { return acquired_; }
    // Why the lock could not be made when the outcome was Unavailable.
    const QString& error() const { return error_; }

    const std::filesystem::path& lockFile() const { return lockPath_; }

    // The per-user runtime folder, or the (per-user) temporary folder where the system has none.
    static std::filesystem::path defaultFolder();

private:
    std::filesystem::path lockPath_;
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
    QString error_;
};

} // namespace rova::platform
