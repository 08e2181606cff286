// The wait through a process descriptor where the kernel has them, else by polling /proc.
#include "platform/process_wait.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <limits>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace rova::platform {

namespace {

// Whether the process still runs: it exists and, where /proc tells, has not ended as a zombie that
// nobody has reaped yet.
bool processAlive(pid_t pid) {
    if (kill(pid, 0) != 0 && errno != EPERM)
        return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return true;
    const std::size_t close = text.rfind(')'); // "pid (name) state ..."
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] != 'Z';
}

} // namespace

// The started program is not our child (it was started detached, so that it may outlive the wait),
// so the wait watches it through a process descriptor where the system has them, else by polling.
bool waitForProcess(std::int64_t id, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto pid = static_cast<pid_t>(id);
    const bool unlimited = timeout.count() < 0;
    const Clock::time_point deadline = unlimited ? Clock::time_point::max() : Clock::now() + timeout;
    auto remaining = [&] {
        return std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    };
#ifdef SYS_pidfd_open
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0 && errno == ESRCH)
        return true; // it has already ended
    if (fd >= 0) {
        while (true) {
            const long long left = unlimited ? -1 : remaining();
            const int wait = left > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                    : static_cast<int>(left);
            pollfd watch{fd, POLLIN, 0};
            const int ready = poll(&watch, 1, wait);
            if (ready > 0) {
                close(fd);
                return true;
            }
            if (ready < 0 && errno != EINTR) {
                close(fd);
                break; // watch it by polling instead
            }
            if (ready == 0 && !unlimited && remaining() == 0) {
                close(fd);
                return false;
            }
        }
    }
#endif
    while (processAlive(pid)) {
        if (!unlimited && remaining() == 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(
            std::min<long long>(20, unlimited ? 20 : std::max<long long>(1, remaining()))));
    }
    return true;
}

} // namespace rova::platform
