// The wait through a process handle.
#include "platform/process_wait.h"

#include <algorithm>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace rova::platform {

// Only SYNCHRONIZE access is asked for, which is enough to wait on the handle; a failed open is
// taken as the process being gone.
bool waitForProcess(std::int64_t pid, std::chrono::milliseconds timeout) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return true; // it has already ended
    DWORD wait = INFINITE;
    // A negative timeout waits with no limit; a longer one is capped one below INFINITE, so it
    // never becomes the endless wait.
    if (timeout.count() >= 0)
        wait = static_cast<DWORD>(std::min<long long>(timeout.count(), INFINITE - 1));
    const DWORD result = WaitForSingleObject(process, wait);
    CloseHandle(process);
    // Any result other than a timeout counts as ended, a failed wait included.
    return result != WAIT_TIMEOUT;
}

} // namespace rova::platform
