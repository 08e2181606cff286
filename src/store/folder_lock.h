// The data folder's lock: one writer at a time reads, changes and writes the data files. The window's
// saves and every command-line write hold it from the moment they read a file until the new file is in
// place, so that two writers started together cannot each write a table that lacks the other's change.
// The lock belongs to the process that holds it and goes with it: a writer that is killed leaves no
// lock behind. While it is held, the temporary files an earlier writer left when it was killed between
// creating and renaming them are removed.
#pragma once

#include "support/result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace rova::store {

// How long a writer waits for the lock before it gives up.
inline constexpr std::chrono::milliseconds kLockWait{5000};

class FolderLock {
public:
    // Takes the lock of folder, waiting for it up to wait. Fails with a message for the user when
    // another writer holds it all that time, or when the folder cannot be opened (it is missing, or not
    // a folder). On a file system that keeps no locks the lock holds nothing and writers go on as
    // without it.
    static Result<FolderLock> acquire(const std::filesystem::path& folder,
                                      std::chrono::milliseconds wait = kLockWait);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock(); // releases the lock

    const std::filesystem::path& folder() const { return folder_; }

private:
    FolderLock(std::filesystem::path folder, std::intptr_t handle)
        : folder_(std::move(folder)), handle_(handle) {}
    void release();

    std::filesystem::path folder_;
    std::intptr_t handle_ = -1;
};

// True when name is one the atomic writer gives its temporary file for one of targets: "." + the
// target's name + "." + a few letters and digits.
bool isLeftoverTempName(const std::string& name, std::span<const std::filesystem::path> targets);

// Removes from folder the temporary files the atomic writer left for targets (file names in folder).
// Only while the folder lock is held: no other writer of those files is at work then.
void removeLeftoverTempFiles(const FolderLock& lock, std::span<const std::filesystem::path> targets);

} // namespace rova::store
