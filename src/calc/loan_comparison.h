// Saved loan scenarios side by side: for each one the figures the amortization window shows (loan
// amount, rate, length, the payment and its principal-and-interest part, the totals, the closing
// estimate, the APR with the fees and when PMI ends), and for two of them the break-even payment: when the
// one that costs more up front has cost less in total. The window's comparison and `tallyrate-cli compare`
// both show these texts.
#pragma once

#include "calc/additional_costs.h"
#include "calc/loan_terms.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rova::calc {

// One scenario to compare: its name and its fields as the main window would show the saved record.
struct ComparedLoan {
    std::string name;
    LoanFields fields;
};

// The rows of the comparison, in the order shown.
enum class ComparisonRow {
    LoanAmount,
    Rate,
    Length,
    Payments,
    PrincipalInterest,
    Piti,
    TotalPayments,
    TotalInterest,
    ClosingEstimate,
    AprWithFees,
    PmiEnds,
    Count
};
inline constexpr std::size_t kComparisonRows = static_cast<std::size_t>(ComparisonRow::Count);
inline constexpr std::array<std::string_view, kComparisonRows> kComparisonLabels = {
    "Loan Amount:",    "Rate (APR) %:",   "Length:",         "Payments:",         "P & I:",
    "Payment (PITI):", "Total Payments:", "Total Interest:", "Closing Estimate:", "APR with Fees %:",
    "PMI Ends:"};

// What a scenario costs over time, in cents: the closing estimate up front, then `payments` full
// payments (with tax, insurance and PMI) at `paymentsPerYear`, the balloon with the last one. PMI ends
// by itself: `pmi` of each payment is paid with the first `pmiPayments` only (when `pmi` is not 0).
struct CostSchedule {
    long long upFront = 0;
    long long payment = 0;
    long long balloon = 0;
    int payments = 0;
    int paymentsPerYear = 12;
    long long pmi = 0;
    int pmiPayments = 0;

    // The cost after the first `k` payments (0 <= k <= payments).
    long long costAfter(int k) const;
    // The number of payments made by the time of payment `k` of a loan paid `perYear` times a year.
    int paymentsMadeBy(int k, int perYear) const;
};

// One scenario's column: the texts of the rows, or the readers' messages when its values do not read.
struct ComparisonColumn {
    std::string name;
    std::string refusal; // empty when the figures were computed
    std::array<std::string, kComparisonRows> figures;
    CostSchedule costs;

    bool ok() const { return refusal.empty(); }
    const std::string& figure(ComparisonRow row) const { return figures[static_cast<std::size_t>(row)]; }
};

// The break-even of two scenarios. The one with the higher up-front cost (the closing estimate) is
// `higher`; with equal up-front costs it is the first of the two. `payment` is the first of its
// payment numbers after which its cost so far is below the other's at that time (the other's payments
// made by then, its balloon with its last one); none when that never happens within its term. A
// shorter loan may catch up only once it is paid off, while the other is still being paid: then
// `otherPayment` is the first of the other's payment numbers after which it has cost more in all.
struct BreakEven {
    std::size_t higher = 0;
    std::size_t other = 1;
    bool equalUpFront = false;
    std::optional<int> payment;
    std::optional<int> otherPayment;
};

// The first payment number k of `higher` (1 <= k <= its payments) with higher.costAfter(k) below the
// other's cost after the payments it has made by then; none when there is none.
std::optional<int> breakEvenPayment(const CostSchedule& higher, const CostSchedule& other);

// The first payment number m of `other` made after the last payment of `higher` with the whole cost of
// `higher` below other.costAfter(m); none when there is none (or `higher` has no last payment).
std::optional<int> breakEvenAfterPaidOff(const CostSchedule& higher, const CostSchedule& other);

struct LoanComparison {
    std::vector<ComparisonColumn> columns;
    std::optional<BreakEven> breakEven; // exactly two scenarios that both read and end (not interest-only)
};

// Every scenario read as the amortization window reads the shown loan, with the escrow months of the
// preferences for the closing estimate.
ComparisonColumn compareColumn(const ComparedLoan& loan, EscrowMonths months);
LoanComparison compareLoans(std::span<const ComparedLoan> loans, EscrowMonths months);

// The break-even line under the comparison of two scenarios; empty when there is none.
std::string breakEvenText(const LoanComparison& comparison);

// The comparison as aligned text: a heading line with the names, then one line per row with the
// label on the left and each scenario's figure right-aligned in its column (a scenario whose values do
// not read shows its message on the first row), then the break-even line. Lines end with "\n".
std::string comparisonText(const LoanComparison& comparison);

} // namespace rova::calc
