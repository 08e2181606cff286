// The amortization report's contents computed from a loan, as the amortization window computes what it
// shows: for callers without that window (the command line).
#pragma once

#include "calc/additional_costs.h"
#include "calc/amort_schedule.h"
#include "calc/loan_terms.h"
#include "report_builder.h"

namespace rova::report {

// The summary from the loan's fields and terms (after the window's readers ran), the grid from the
// built schedule: its heading row as the grid shows it, then one row per payment.
AmortReport amortReport(const calc::LoanFields& fields, const calc::LoanTerms& terms,
                        const calc::AmortInputs& inputs, const calc::AmortTable& table,
                        calc::EscrowMonths escrow);

// The grid's rows of a schedule's cells: the heading row as the grid shows it, then every payment.
std::vector<std::vector<std::string>> amortGrid(const calc::AmortCells& cells);

} // namespace rova::report
