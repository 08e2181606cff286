// The command line of tallyrate-cli's commands: the loan fields as the window holds them, set as if
// typed, and each command's own options.
#pragma once

#include "calc/extra_payments.h"
#include "calc/loan_terms.h"
#include "support/result.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rova::cli {

enum class Command { Solve, Amortize, Summary };

struct CommandLine {
    calc::LoanFields fields;   // texts and list items; unset options stay as a new record starts
    bool interestOnly = false; // --interest-only: the check box is ticked (length "0")
    std::vector<std::string> arguments;
    bool help = false;

    // solve
    bool printFields = false;

    // amortize
    std::optional<std::chrono::year_month_day> start;
    std::optional<std::string> dateStyle;
    std::optional<std::array<std::string, 4>> columns;
    std::string delimiter = ",";

    // amortize and summary
    calc::ExtraPayments extras; // --extra AMOUNT[@FROM], --lump N:AMOUNT
};

// Reads the options of a command (the arguments after the command's name). Options are
// "--name VALUE" or "--name=VALUE"; anything not starting with "--" is an argument. A command line that
// is not usable fails with the reason.
Result<CommandLine> parseCommandLine(Command command, const std::vector<std::string>& args);

// "mm/dd/yyyy" (month and day with one or two digits) as a calendar date; empty when it is no date.
std::optional<std::chrono::year_month_day> parseDate(const std::string& text);

// The pieces of a comma-separated list in Windows-1252; the empty text is no list. Captions lose the
// blanks around them; in names, a backslash makes the comma or backslash after it an ordinary character.
std::vector<std::string> splitList(std::string_view text, bool captions);

} // namespace rova::cli
