// The numbered errors the program reports, each with its standard description. A failure shown to the
// user carries one of these numbers (or a system error's own code); the texts are part of the messages
// the user reads and of the error log, so they never change.
#pragma once

#include <cstdint>
#include <string_view>

namespace rova::support {

struct ErrorCode {
    std::int64_t number = 0;
    std::string_view description;
};

// A procedure was given an argument it cannot use (a date or a payment frequency that is no value).
inline constexpr ErrorCode kInvalidProcedureCall{5, "Invalid procedure call or argument"};
// A number too large for where it goes (a window position, the amortization grid's rows).
inline constexpr ErrorCode kOverflow{6, "Overflow"};
inline constexpr ErrorCode kOutOfMemory{7, "Out of memory"};
// More items than a fixed list holds (the data files a set-up step copies); the text names the list.
inline constexpr ErrorCode kSubscriptOutOfRange{9, "Subscript out of range"};
inline constexpr ErrorCode kDivisionByZero{11, "Division by zero"};
// A text that should be a number is not one.
inline constexpr ErrorCode kTypeMismatch{13, "Type mismatch"};
// A file that could not be read, written, created or renamed; the text says which and why.
inline constexpr ErrorCode kPathFileAccess{75, "Path/File access error"};
// A value needed but missing (a weekly schedule without a start date).
inline constexpr ErrorCode kInvalidUseOfNull{94, "Invalid use of Null"};
inline constexpr ErrorCode kInvalidPropertyValue{380, "Invalid property value"};
// The number of a failure with no number of its own (an unexpected exception); the text is the
// exception's.
inline constexpr std::int64_t kUnexpectedFailure = 1000;
// A setting whose value has a type the settings stores do not keep.
inline constexpr ErrorCode kUnsupportedValueType{1001, "Unsupported value type"};

} // namespace rova::support
