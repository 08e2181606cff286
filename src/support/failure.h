// A failure as the user is told about it: a number and a description.
#pragma once

#include "support/error_codes.h"

#include <cstdint>
#include <exception>
#include <string>
#include <system_error>

namespace rova::support {

struct Failure {
    std::int64_t code = 0;
    std::string description; // Windows-1252 text
};

// A numbered error with its standard description.
inline Failure failureFrom(ErrorCode code) {
    return {code.number, std::string(code.description)};
}
Failure failureFrom(const std::error_code& error);
// A system error keeps its code; running out of memory is kOutOfMemory; any other exception is
// kUnexpectedFailure with its text.
Failure failureFrom(const std::exception& error);

} // namespace rova::support
