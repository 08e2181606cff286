#include "environment.h"

#include <ctime>

namespace rova {

std::chrono::local_seconds systemLocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    namespace c = std::chrono;
    const c::local_days date{c::year{tm.tm_year + 1900} / c::month{unsigned(tm.tm_mon + 1)} /
                             c::day{unsigned(tm.tm_mday)}};
    return c::local_seconds{date} + c::hours{tm.tm_hour} + c::minutes{tm.tm_min} + c::seconds{tm.tm_sec};
}

} // namespace rova
