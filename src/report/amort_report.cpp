/*
 * Builds the amortization report's summary texts and grid from a loan's fields, terms, inputs and
 * built schedule. amortReport asks calc for the payment breakdown, then the totals derived from
 * that breakdown, then the closing estimate, and copies their texts into the report. The date
 * style and column texts are turned into the items of calc's lists. amortGrid turns the schedule's
 * heading and six-cell payment rows into plain rows of strings.
 */
#include "amort_report.h"

namespace rova::report {

std::vector<std::vector<std::string>> amortGrid(const calc::AmortCells& cells) {
    std::vector<std::vector<std::string>> grid;
    // One extra slot for the heading row, which comes first.
    grid.reserve(cells.rows.size() + 1);
    grid.emplace_back(cells.heading.begin(), cells.heading.end());
    for (const std::array<std::string, 6>& row : cells.rows)
        grid.emplace_back(row.begin(), row.end());
    return grid;
}

AmortReport amortReport(const calc::LoanFields& fields, const calc::LoanTerms& terms,
                        const calc::AmortInputs& inputs, const calc::AmortTable& table,
                        calc::EscrowMonths escrow) {
    AmortReport a;
    const calc::PaymentBreakdown breakdown = calc::paymentBreakdown(fields, terms);
    // The totals are built from the breakdown, so the breakdown must be computed first.
    const calc::LoanTotals totals = calc::loanTotals(fields, breakdown);
    const calc::ClosingEstimate closing = calc::closingEstimate(fields, terms, escrow);
    a.price = fields.price;
    a.loanAmount = fields.loanAmount;
    a.apr = fields.rate;
    a.length = fields.length;
    a.totalPayments = totals.totalPayments;
    a.totalInterest = totals.totalInterest;
    a.paymentTotal = breakdown.total;
    a.paymentPrincipalInterest = breakdown.principalInterest;
    a.paymentTax = breakdown.tax;
    a.paymentInsurance = breakdown.insurance;
    a.closingTotal = closing.total;
    a.closingDown = closing.down;
    a.closingEscrow = closing.escrow;
    a.closingFees = closing.fees;
    // The lists' item texts as the window's lists show them: a text that is no item shows no date
    // style, and the first column item.
    if (inputs.dateStyle)
        if (const auto style = calc::dateStyleOf(*inputs.dateStyle))
            a.dateStyle = calc::kDateStyleItems[static_cast<std::size_t>(*style)];
    for (std::size_t j = 0; j < 4; ++j) {
        // An unset column, or a text matching no column, shows as the Principal item.
        const auto column = inputs.columns[j] ? calc::amortColumnOf(*inputs.columns[j]) : std::nullopt;
        a.columns[j] =
            calc::kAmortColumnItems[static_cast<std::size_t>(column.value_or(calc::AmortColumn::Principal))];
    }
    // The cells are built from both the schedule and the inputs, so the grid follows the chosen
    // date style and columns.
    a.grid = amortGrid(calc::amortCells(table, inputs));
    return a;
}

} // namespace rova::report
