/*
 * Turns error codes and caught exceptions into Failure values, converting their message text from
 * UTF-8 to Windows-1252; exceptions are told apart by dynamic_cast, system errors first.
 */
#include "failure.h"

#include "text_encoding.h"

#include <new>

namespace rova::support {

Failure failureFrom(const std::error_code& error) {
    return {error.value(), utf8ToCp1252(error.message())};
}

Failure failureFrom(const std::exception& error) {
    if (const auto* system = dynamic_cast<const std::system_error*>(&error))
        return {system->code().value(), utf8ToCp1252(system->what())};
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return failureFrom(kOutOfMemory);
    return {kUnexpectedFailure, utf8ToCp1252(error.what())};
}

} // namespace rova::support
