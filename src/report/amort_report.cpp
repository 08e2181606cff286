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
    a.price = fields.txtPrice;
    a.loanAmount = fields.txtPrin;
    a.apr = fields.txtAPR;
    a.length = fields.txtLength;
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
    const auto header = calc::amortHeaderCells(inputs);
    a.dateStyle = header[1];
    for (std::size_t j = 0; j < 4; ++j)
        a.columns[j] = header[2 + j];
    a.grid = amortGrid(table);
    return a;
}

} // namespace rova::report
