// The guard every user-visible operation of a window runs under: a failure is reported with the
// activity ("An error occurred while <activity>.") and the operation ends there; the window goes on.
#pragma once

#include "support/error_report.h"
#include "support/failure.h"

#include <exception>
#include <string_view>

namespace rova::app {

template <typename Work>
void runGuarded(const support::ErrorReporter& reporter, std::string_view activity, Work&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        reporter.reportError(activity, "", support::failureFrom(e));
    }
}

} // namespace rova::app
