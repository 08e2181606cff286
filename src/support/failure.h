// A failure as the user is told about it: a number and a description.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <system_error>

namespace rova::support {

struct Failure {
    std::int64_t code = 0;
    std::string description; // Windows-1252 text
};

// Code of a failure that carries no number of its own (an unexpected exception).
inline constexpr std::int64_t kUnexpectedFailure = 1000;

Failure failureFrom(const std::error_code& error);
// A system error keeps its code; running out of memory is 7 "Out of memory"; any other exception is
// kUnexpectedFailure with its text.
Failure failureFrom(const std::exception& error);

} // namespace rova::support
