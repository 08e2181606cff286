// Figures beyond the handheld's: a schedule with extra payments, the APR with the fees financed, when
// PMI ends, and the summary lines of these. All work on the terms as the readers and
// computeLoanAmount left them (loanAmount, payment as the principal-and-interest payment, periodRate,
// paymentsPerYear, years, balloon, price, pmi).
#pragma once

#include "calc/additional_costs.h"
#include "calc/amort_schedule.h"
#include "calc/extra_payments.h"
#include "calc/loan_terms.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rova::calc {

// One payment of a schedule with extras.
struct ExtraRow {
    int number = 0;
    double beginBalance = 0, interest = 0, principal = 0 /* includes extra */, extra = 0, endBalance = 0;
};

// The schedule paid down with the extras: each extra goes to principal after that payment's interest;
// the loan ends at the first payment that brings the balance to zero (that payment reduced: it repays
// the balance and its interest, the extra only as far as needed). A balance of less than half a cent
// counts as repaid. With a balloon, the balance left after the last payment is the (reduced) balloon.
// The payments are those of the table (scheduledPaymentCount), at most kMaxAmortRows rows.
struct ExtraSchedule {
    std::vector<ExtraRow> rows;
    double balloonDue = 0;    // what is left after the last payment (the balloon, reduced)
    double totalPaid = 0;     // every principal-and-interest payment, extras and the balloon due
    double totalInterest = 0; // the interest of every row
    bool overflow = false;    // more than kMaxAmortRows payments were due: the rows stop there
};
ExtraSchedule buildExtraSchedule(const LoanTerms& terms, const ExtraPayments& extras);

// The APR of the actuarial method: the periodic rate i, times paymentsPerYear, at which the
// principal-and-interest payments of the schedule, discounted at i, equal the amount financed (loanAmount
// less fees):
//   sum over k = 1..n of payment_k / (1 + i)^k  =  loanAmount - fees,
// n the schedule's number of payments, every payment_k the payment but the last, which is what the
// schedule takes with it: reduced when the loan is repaid early, and with what is still owed after it
// (the balloon, and any balance that a payment too small for the length leaves). A yearly fraction
// (0.0625 for 6.25 %), found to 1e-15 like the rate solve. Empty when there is no such rate: no payments
// (an interest-only loan), an amount financed of 0 or less, no payment, more payments than a table holds.
std::optional<double> aprWithFees(const LoanTerms& terms, double fees);

// When PMI ends. A payment number k means "after payment k"; a balance is compared in cents.
//  - requestPayment: the first payment after which the balance of the schedule WITH the extras is at
//    or below 80 % of the sales price (the borrower may ask to cancel);
//  - autoPayment: the same at 78 % on the schedule WITHOUT extras (automatic termination);
//  - finalPayment: floor(n / 2) + 1, n the number of payments (final termination at mid-term);
//  - pmiPaid: the yearly PMI / paymentsPerYear with each payment that carries it. Payments
//    1 .. min(autoPayment, finalPayment - 1) carry it, and none after the loan is repaid (with the
//    extras): min(autoPayment, finalPayment - 1, rows of the schedule with the extras) payments; with
//    no autoPayment (a balloon kept above 78 %) the bound is finalPayment - 1.
// No PMI (pmi <= 0) or no sales price, or no payments: everything empty. A loan whose amount is already
// at or below 78 % of the price carries no PMI: request and auto empty (nothing to wait for), final as
// always, pmiPaid 0. requestPayment is also empty when the loan starts at or below 80 % (the
// borrower may ask at once) or never gets there; autoPayment when the schedule never gets to 78 %.
struct PmiEnd {
    std::optional<int> requestPayment;
    std::optional<int> autoPayment;
    std::optional<int> finalPayment;
    std::optional<double> pmiPaid;
};
PmiEnd pmiEnd(const LoanTerms& terms, const ExtraPayments& extras);

// The figures of the amortization overview and the command line's summary, as the texts they show.
struct LoanSummary {
    std::string totalPayments;     // the overview's total of payments (loanTotals), not changed by extras
    std::string totalInterest;     // the overview's total interest (loanTotals), not changed by extras
    std::string interestSaved;     // interest without extras less with them, "0.00" ("0.00" without extras)
    std::string paymentsSaved;     // payments without extras less with them ("0" without extras)
    std::string aprWithFees;       // percent, "0.###"; fees = the closing estimate's fees; "" when none
    std::string pmiRequestPayment; // payment numbers, "" when not applicable
    std::string pmiAutoPayment;
    std::string pmiFinalPayment;
    std::string pmiPaid; // "0.00", "" when not applicable
};
// From the fields and terms as the amortization window holds them (after its readers, the loan
// amount and the unit factors).
LoanSummary loanSummary(const LoanFields& fields, const LoanTerms& terms, const ExtraPayments& extras,
                        EscrowMonths months);

// The summary as Name/value pairs in the order they are printed: TotalPayments, TotalInterest,
// InterestSaved, PaymentsSaved, AprWithFees, PmiRequestPayment, PmiAutoPayment, PmiFinalPayment,
// PmiPaid.
std::vector<std::pair<std::string_view, std::string>> summaryLines(const LoanSummary& summary);

} // namespace rova::calc
