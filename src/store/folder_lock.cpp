/*
 * Takes an exclusive lock for a data folder, retrying every 20 ms until a deadline, and removes
 * temporary files left behind by a killed writer. On Windows the first byte of a hidden file in
 * the folder is locked; elsewhere flock is applied to a descriptor of the folder itself. A
 * FolderLock owns the handle: a move hands it over and leaves -1 behind, and release() or the
 * destructor closes it, which ends the lock. A lock error other than "held by another" gives back
 * a FolderLock holding no handle, as a success.
 */
#include "folder_lock.h"

#include <cctype>
#include <thread>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace rova::store {

namespace fs = std::filesystem;

namespace {

std::string busyText(const fs::path& folder, std::chrono::milliseconds wait) {
    // Seconds round up: 2500 ms reads "3 seconds", 1 ms "1", 0 ms "0".
    return "Another program is writing the data files in " + folder.string() + " (waited " +
           std::to_string((wait.count() + 999) / 1000) + " seconds); nothing was changed. Try again.";
}

std::string cannotLockText(const fs::path& folder, const std::error_code& error) {
    return "Cannot lock the data folder " + folder.string() + ": " + error.message();
}

constexpr std::chrono::milliseconds kRetryStep{20};

#ifdef _WIN32

// Windows cannot lock a folder: a hidden file inside it stands for it. It is never removed, so that
// every writer locks the same file.
constexpr const wchar_t* kLockFileName = L".tallyrate.lock";

std::error_code openLock(const fs::path& folder, std::intptr_t& handle) {
    const fs::path file = folder / kLockFileName;
    // OPEN_ALWAYS creates the file on first use; read and write sharing lets every writer open it
    // and try the lock.
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {static_cast<int>(GetLastError()), std::system_category()};
    handle = reinterpret_cast<std::intptr_t>(h);
    return {};
}

// True when the lock was taken; false when another holds it.
bool tryLock(std::intptr_t handle, std::error_code& error) {
    OVERLAPPED whole{};
    // Every writer locks the same single byte at offset 0, so they exclude each other; a
    // fail-immediately lock lets acquire do its own waiting.
    if (LockFileEx(reinterpret_cast<HANDLE>(handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                   1, 0, &whole))
        return true;
    // A lock violation means another holder: false with no error, so acquire keeps waiting.
    if (GetLastError() != ERROR_LOCK_VIOLATION)
        error = {static_cast<int>(GetLastError()), std::system_category()};
    return false;
}

void closeLock(std::intptr_t handle) {
    CloseHandle(reinterpret_cast<HANDLE>(handle)); // closing the handle ends its lock
}

#else

// The folder itself is locked: nothing is added to it.
std::error_code openLock(const fs::path& folder, std::intptr_t& handle) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {errno, std::generic_category()};
    handle = fd;
    return {};
}

bool tryLock(std::intptr_t handle, std::error_code& error) {
    // An interrupted call is retried; EWOULDBLOCK means another holder and leaves error unset.
    while (::flock(static_cast<int>(handle), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            error = {errno, std::generic_category()};
        return false;
    }
    return true;
}

void closeLock(std::intptr_t handle) {
    ::close(static_cast<int>(handle)); // the last descriptor of the lock ends it
}

#endif

} // namespace

Result<FolderLock> FolderLock::acquire(const fs::path& folder, std::chrono::milliseconds wait) {
    const fs::path where = folder.empty() ? fs::path(".") : folder;
    std::intptr_t handle = -1;
    if (const std::error_code error = openLock(where, handle))
        return Failed{cannotLockText(where, error)};
    // Built before the loop, so a busy failure closes the handle through the destructor.
    FolderLock lock(where, handle); // closes the handle on every way out
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        std::error_code error;
        if (tryLock(handle, error))
            return lock;
        if (error) {
            // A file system that keeps no such locks (some network shares): the writers go on
            // unlocked, as before, rather than no save ever succeeding there.
            lock.release();
            return lock;
        }
        // The deadline is checked after a try, so a zero wait still tries once.
        if (std::chrono::steady_clock::now() >= deadline)
            return Failed{busyText(where, wait)};
        std::this_thread::sleep_for(kRetryStep);
    }
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : folder_(std::move(other.folder_)), handle_(std::exchange(other.handle_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        release();
        folder_ = std::move(other.folder_);
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    release();
}

void FolderLock::release() {
    if (handle_ != -1)
        closeLock(handle_);
    handle_ = -1;
}

// A match is "." + a target's file name + "." followed by 1 to 10 letters or digits: for data.cdb,
// ".data.cdb.a1B2" matches, while ".data.cdb.", eleven characters after the dot, or a "-" among
// them do not.
bool isLeftoverTempName(const std::string& name, std::span<const fs::path> targets) {
    for (const fs::path& target : targets) {
        const std::string prefix = "." + target.filename().string() + ".";
        if (name.size() <= prefix.size() || name.size() > prefix.size() + 10 || !name.starts_with(prefix))
            continue;
        bool alnum = true;
        for (std::size_t i = prefix.size(); i < name.size(); ++i)
            alnum = alnum && std::isalnum(static_cast<unsigned char>(name[i]));
        if (alnum)
            return true;
    }
    return false;
}

void removeLeftoverTempFiles(const FolderLock& lock, std::span<const fs::path> targets) {
    std::error_code error;
    // An iteration error ends the scan quietly, and a file that cannot be removed is skipped.
    for (fs::directory_iterator it(lock.folder(), error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored) && isLeftoverTempName(it->path().filename().string(), targets))
            fs::remove(it->path(), ignored);
    }
}

} // namespace rova::store
