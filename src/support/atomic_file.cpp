#include "atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <random>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rova {

namespace fs = std::filesystem;

namespace {

WriteResult failed(const std::string& what, const fs::path& p, const std::error_code& error) {
    return {false, what + " " + p.string() + ": " + error.message(), error};
}

fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// The operating system's side of a write: a temporary file beside the target that takes the bytes,
// and the rename over the target. Each call gives the system's error, or none.
#ifdef _WIN32

std::error_code lastError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

class TempFile {
public:
    std::error_code create(const fs::path& target) {
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = folderOf(target) /
                    (L"." + target.filename().wstring() + L"." + std::to_wstring(random() % 1000000000u));
            handle_ = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
            if (handle_ != INVALID_HANDLE_VALUE)
                return {};
            if (GetLastError() != ERROR_FILE_EXISTS)
                return lastError();
        }
        return lastError();
    }
    // Writes up to count bytes; how many went, or an error.
    std::error_code writeSome(const char* data, std::size_t count, std::size_t& wrote) {
        DWORD done = 0;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
        if (!WriteFile(handle_, data, piece, &done, nullptr))
            return lastError();
        wrote = done;
        return {};
    }
    std::error_code flushAndClose() {
        const bool flushed = FlushFileBuffers(handle_) != 0;
        const std::error_code flushError = flushed ? std::error_code() : lastError();
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        if (!flushed)
            return flushError;
        return closed ? std::error_code() : lastError();
    }
    void discard() {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        DeleteFileW(path_.c_str());
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// ReplaceFileW keeps the replaced file's attributes and security; a new file is moved in place.
// Both write through to the disk before they return.
std::error_code renameOver(const fs::path& from, const fs::path& to) {
    if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES &&
        ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return {};
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return lastError();
}

void removeFile(const fs::path& file) {
    DeleteFileW(file.c_str());
}

// A file the user made read-only is not replaced.
bool readOnlyFile(const fs::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
           !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

#else

std::error_code lastError() {
    return {errno, std::generic_category()};
}

class TempFile {
public:
    std::error_code create(const fs::path& target) {
        std::string name = (folderOf(target) / ("." + target.filename().string() + ".XXXXXX")).string();
        fd_ = ::mkstemp(name.data());
        if (fd_ < 0)
            return lastError();
        path_ = name;
        // Keep the permissions of the file being replaced; a new file is the owner's only, whatever
        // the umask: the files hold a password and the user's finances.
        struct stat st {};
        const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600;
        if (::fchmod(fd_, mode) != 0)
            return lastError();
        return {};
    }
    std::error_code writeSome(const char* data, std::size_t count, std::size_t& wrote) {
        while (true) {
            const ssize_t n = ::write(fd_, data, count);
            if (n >= 0) {
                wrote = static_cast<std::size_t>(n);
                return {};
            }
            if (errno != EINTR)
                return lastError();
        }
    }
    std::error_code flushAndClose() {
        const std::error_code flushError = ::fsync(fd_) == 0 ? std::error_code() : lastError();
        const int closed = ::close(fd_);
        const std::error_code closeError = closed == 0 ? std::error_code() : lastError();
        fd_ = -1;
        return flushError ? flushError : closeError;
    }
    void discard() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    int fd_ = -1;
};

// The rename, then the folder flushed so that the new name is on the disk as well as the bytes. A
// folder that cannot be flushed (some file systems do not support it) does not undo a rename that
// happened: the new contents are in place either way.
std::error_code renameOver(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return lastError();
    const int folder = ::open(folderOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

void removeFile(const fs::path& file) {
    ::unlink(file.c_str());
}

// A file the user made read-only (no write permission for anyone, or none for this user) is not
// replaced, though the folder would let a rename put another in its place.
bool readOnlyFile(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(file.c_str(), W_OK) != 0;
}

#endif

} // namespace

fs::path finalTarget(const fs::path& path) {
    fs::path current = path;
    // As many links as the systems follow before they give up on a loop.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error)) || error)
            return current;
        const fs::path next = fs::read_symlink(current, error);
        if (error)
            return current;
        current = next.is_absolute() ? next : folderOf(current) / next;
    }
    return current;
}

// A link still there after the links were followed is a loop (or a chain too long to follow).
std::error_code linkLoop(const fs::path& file) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(file, error)) && !error)
        return std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return {};
}

WriteResult FileWriter::replace(const fs::path& written, const fs::path& target) {
    const fs::path file = finalTarget(target);
    if (readOnlyFile(file)) {
        removeFile(written);
        return {false, "Cannot write " + target.string() + ": the file is read-only",
                std::make_error_code(std::errc::permission_denied)};
    }
    std::error_code error = linkLoop(file);
    if (!error)
        error = renameOver(written, file);
    if (error == std::errc::cross_device_link) {
        // The link leads to another file system: the bytes go there through a write of their own.
        std::ifstream in(written, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        if (in || in.eof()) {
            removeFile(written);
            return write(target, bytes);
        }
    }
    if (error) {
        removeFile(written);
        WriteResult result = failed("Cannot replace", target, error);
        result.failedStep = WriteStep::Replace;
        return result;
    }
    return {};
}

std::error_code AtomicFileWriter::beforeStep(WriteStep, std::size_t, std::size_t&) {
    return {};
}

WriteResult AtomicFileWriter::write(const fs::path& target, std::string_view bytes) {
    const fs::path file = finalTarget(target);
    if (const std::error_code loop = linkLoop(file))
        return failed("Cannot write", target, loop);
    if (readOnlyFile(file))
        return {false, "Cannot write " + target.string() + ": the file is read-only",
                std::make_error_code(std::errc::permission_denied)};
    std::size_t none = 0;
    TempFile temp;
    std::error_code error = beforeStep(WriteStep::Create, 0, none);
    if (!error)
        error = temp.create(file);
    if (error) {
        temp.discard();
        WriteResult result = failed("Cannot create a file in", folderOf(target), error);
        result.failedStep = WriteStep::Create;
        return result;
    }

    std::size_t written = 0;
    while (!error && written < bytes.size()) {
        std::size_t count = bytes.size() - written;
        error = beforeStep(WriteStep::Write, written, count);
        std::size_t wrote = 0;
        if (!error)
            error = temp.writeSome(bytes.data() + written, count, wrote);
        if (!error && wrote == 0)
            error = std::make_error_code(std::errc::no_space_on_device); // a disk that takes nothing more
        written += wrote;
    }
    if (!error)
        error = temp.flushAndClose();
    if (error) {
        temp.discard();
        WriteResult result = failed("Cannot write", target, error);
        result.failedStep = WriteStep::Write;
        return result;
    }
    return replace(temp.path(), target);
}

WriteResult AtomicFileWriter::replace(const fs::path& written, const fs::path& target) {
    std::size_t none = 0;
    if (const std::error_code error = beforeStep(WriteStep::Replace, 0, none)) {
        removeFile(written);
        WriteResult result = failed("Cannot replace", target, error);
        result.failedStep = WriteStep::Replace;
        return result;
    }
    return FileWriter::replace(written, target);
}

FileWriter& defaultFileWriter() {
    static AtomicFileWriter writer;
    return writer;
}

WriteResult writeFileAtomically(const fs::path& target, std::string_view bytes) {
    return defaultFileWriter().write(target, bytes);
}

} // namespace rova
