#include "atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rova {

namespace {

std::string describe(const std::string& what, const std::filesystem::path& p, int err) {
    return what + " " + p.string() + ": " + std::strerror(err);
}

} // namespace

WriteResult AtomicFileWriter::write(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    std::string tmpl = (folder / name).string();
    const int fd = mkstemp(tmpl.data());
    if (fd < 0)
        return {false, describe("Cannot create a file in", folder, errno)};
    const std::filesystem::path temp = tmpl;

    auto fail = [&](const std::string& what) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return WriteResult{false, describe(what, target, err)};
    };

    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat st {};
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0)
        return fail("Cannot set the permissions of");

    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("Cannot write");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        return fail("Cannot write");
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return {false, describe("Cannot write", target, err)};
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return {false, describe("Cannot replace", target, err)};
    }
    return {};
}

FileWriter& defaultFileWriter() {
    static AtomicFileWriter writer;
    return writer;
}

WriteResult writeFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    return defaultFileWriter().write(target, bytes);
}

} // namespace rova
