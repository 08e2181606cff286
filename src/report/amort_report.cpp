#include "amort_report.h"

#include "report_document.h"

namespace rova::report {

std::vector<std::vector<std::string>> amortGrid(const calc::AmortTable& table) {
    std::vector<std::vector<std::string>> grid;
    grid.reserve(table.rows.size() + 1);
    if (!table.headerFormat.empty()) {
        // The heading row shows the header format's cells without their alignment marks.
        std::vector<std::string> heading = splitTableRow(table.headerFormat);
        for (std::string& cell : heading)
            if (!cell.empty() && (cell.front() == '>' || cell.front() == '<' || cell.front() == '^'))
                cell.erase(0, 1);
        grid.push_back(std::move(heading));
    }
    for (const calc::AmortRow& row : table.rows) {
        std::vector<std::string> cells;
        cells.reserve(6);
        for (int c = 0; c < 6; ++c)
            cells.emplace_back(row.cell(c));
        grid.push_back(std::move(cells));
    }
    return grid;
}

AmortReport amortReport(const calc::LoanFields& fields, const calc::LoanTerms& terms,
                        const calc::AmortInputs& inputs, const calc::AmortTable& table,
                        calc::EscrowMonths escrow) {
    AmortReport a;
    const calc::PaymentBreakdown breakdown = calc::paymentBreakdown(fields, terms);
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
        const auto column = inputs.columns[j] ? calc::amortColumnOf(*inputs.columns[j]) : std::nullopt;
        a.columns[j] =
            calc::kAmortColumnItems[static_cast<std::size_t>(column.value_or(calc::AmortColumn::Principal))];
    }
    a.grid = amortGrid(table);
    return a;
}

} // namespace rova::report
