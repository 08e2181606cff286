// The amortization window's opening steps on a command line's loan, shared by the commands that show
// or print a schedule: every reader, the loan amount, the unit factors, then the table.
#pragma once

#include "calc/amort_schedule.h"
#include "calc/loan_terms.h"
#include "options.h"
#include "support/result.h"

#include <chrono>
#include <iosfwd>

namespace rova::cli {

struct Amortization {
    calc::LoanFields fields;
    calc::LoanTerms terms;
    calc::AmortInputs inputs;
    calc::AmortTable table;
};

// The loan's schedule as the window builds it; on failure the messages have gone to err and the
// error is the exit status.
Result<Amortization, int> buildAmortization(const CommandLine& line, std::chrono::year_month_day today,
                                            std::ostream& err);

} // namespace rova::cli
