// Waiting for a program the shell helpers started detached (so not a child the system reaps for us):
// how each system is asked whether it still runs.
#pragma once

#include <chrono>
#include <cstdint>

namespace rova::platform {

// Waits until the process ends or timeout has passed (a negative timeout: no limit); true when it
// has ended (or was gone already).
bool waitForProcess(std::int64_t pid, std::chrono::milliseconds timeout);

} // namespace rova::platform
