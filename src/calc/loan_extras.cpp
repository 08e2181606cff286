/*
 * Builds a loan's payment-by-payment schedule with extra principal, and from it works out the APR
 * with fees financed, the PMI end points and the summary texts. buildExtraSchedule is the base.
 * aprWithFees turns its schedule without extras into a rate search, and pmiEnd scans the schedules
 * with and without extras for thresholds on the sales price. loanSummary compares the two
 * schedules and formats every figure. Balances are compared in whole cents through cents, so a
 * remainder of a fraction of a cent never keeps a loan or a PMI threshold open.
 */
#include "loan_extras.h"

#include "calc/format.h"
#include "calc/rate_solve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rova::calc {

namespace {

// A balance below half a cent shows as 0.00: the loan is repaid.
constexpr double kRepaid = 0.005;

// The lowest APR with fees: -1 % a year.
constexpr double kLowestApr = -0.01;

// Rounds to the nearest cent, so 199999.996 becomes 20000000 and counts as exactly 200000.00.
long long cents(double amount) {
    return std::llround(amount * 100);
}

// The first payment after which the balance is at or below `limit` cents.
std::optional<int> firstAtOrBelow(const ExtraSchedule& schedule, long long limit) {
    // Rows are in payment order, so the first match is the earliest payment. A schedule that never
    // reaches the limit, or has no rows, gives an empty result.
    for (const ExtraRow& row : schedule.rows)
        if (cents(row.endBalance) <= limit)
            return row.number;
    return std::nullopt;
}

} // namespace

// Each row charges interest on its opening balance at periodRate. The payment less that interest
// is the scheduled principal, and the extra is added on top of it.
ExtraSchedule buildExtraSchedule(const LoanTerms& terms, const ExtraPayments& extras) {
    ExtraSchedule schedule;
    const double count = scheduledPaymentCount(terms);
    // The count may be fractional and is truncated: 360.5 payments give 360 rows. Whatever the
    // missing part would have paid stays in balance and ends up in balloonDue.
    const int n = count > kMaxAmortRows ? kMaxAmortRows : static_cast<int>(count);
    const double i = terms.periodRate;
    const double payment = terms.payment;
    double balance = terms.loanAmount;
    // The negated test also stops a NaN amount. A loan already at zero or below half a cent gives
    // no rows and zero totals.
    if (!(balance >= kRepaid))
        return schedule;
    schedule.rows.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        ExtraRow& row = schedule.rows.emplace_back();
        row.number = k;
        row.beginBalance = balance;
        row.interest = balance * i;
        const double scheduled = payment - row.interest; // the principal of the payment as scheduled
        const double extra = extras.extraFor(k);
        const double end = balance - scheduled - extra;
        // Example: balance 500, interest 5, payment 300 and extra 300 give a scheduled principal
        // of 295 and an end of -95. The payment is cut to 505, the principal becomes 500, and the
        // extra is clamped to 205, the part of 500 that the scheduled 295 leaves.
        if (end < kRepaid) { // this payment repays the loan: it is reduced to what is owed
            row.principal = balance;
            row.extra = std::clamp(balance - scheduled, 0.0, extra);
            row.endBalance = 0;
        } else {
            row.principal = scheduled + extra;
            row.extra = extra;
            row.endBalance = end;
        }
        // The totals take each row after any reduction, so an early payoff adds only what was
        // really owed.
        schedule.totalInterest += row.interest;
        schedule.totalPaid += row.interest + row.principal;
        balance = row.endBalance;
        // Only the repaying branch sets an end balance of exactly 0, because the other branch
        // keeps end >= kRepaid. This therefore stops at the payment that repays the loan.
        if (balance == 0)
            break;
    }
    // Whatever the rows leave is owed with the last payment and is counted in totalPaid. That
    // covers a balloon, a remainder from a payment too small for the length, or the remainder past
    // the row cap.
    schedule.balloonDue = balance;
    schedule.totalPaid += balance;
    // This is set only when rows were cut at kMaxAmortRows and the kept rows did not repay the
    // loan.
    schedule.overflow = count > kMaxAmortRows && balance != 0;
    return schedule;
}

std::optional<double> aprWithFees(const LoanTerms& terms, double fees) {
    const double n = scheduledPaymentCount(terms);
    const double m = terms.paymentsPerYear;
    const double financed = terms.loanAmount - fees;
    // The negated comparisons also reject NaN, so any unset or non-numeric input gives no APR
    // instead of a search on garbage.
    if (!(n >= 1) || !(m > 0) || !std::isfinite(m) || !(financed > 0) || !std::isfinite(financed) ||
        !(terms.payment > 0) || !std::isfinite(terms.payment) || !(terms.balloon >= 0))
        return std::nullopt;
    // The payments as the schedule makes them: the last one reduced when the payment repays the loan
    // early, and whatever is still owed after the last one (the balloon, and any balance a payment too
    // small for the length leaves) paid with it.
    const ExtraSchedule schedule = buildExtraSchedule(terms, {});
    // With no rows the loan has no payments to discount. With overflow the rows do not hold every
    // payment, so no rate can match them.
    if (schedule.rows.empty() || schedule.overflow)
        return std::nullopt;
    const ExtraRow& last = schedule.rows.back();
    // This is the amount taken with the last payment. Example: a last row of 1000 plus a
    // balloonDue of 5000 gives 6000. An early payoff of 400 with no balloon gives 400.
    const double lastPaid = last.interest + last.principal + schedule.balloonDue;
    // The last payment is modelled as pmt plus b, so b is its difference from the regular payment:
    // 5000 in the first example above, -600 in the second. n is the number of rows actually paid.
    const RateSearch search{financed, lastPaid - terms.payment, terms.payment, m,
                            static_cast<double>(schedule.rows.size())};
    // The loan's own APR is the likely answer's neighbourhood. A zero or negative APR starts at 5
    // % instead, which findRate clamps into each range.
    const double start = terms.apr > 0 ? terms.apr : 0.05;
    double rate = 0;

    // Rates of 0 to 100 % a year, then wider ranges above; below 0 only a shade (a zero-rate loan whose
    // payment was rounded down): lower, the payments do not repay what was financed.
    RateOutcome outcome = findRate(search, start, rate, 0, 1);
    // The ranges searched are [1,4], [4,16], [16,64], [64,256], [256,1024] and [1024,4096]. After
    // that hi becomes 16384 and the loop ends, so a rate above 409600 % gives no APR.
    for (double lo = 1, hi = 4; outcome == RateOutcome::AboveRange && hi <= 4096; lo = hi, hi *= 4)
        outcome = findRate(search, start, rate, lo, hi);
    // F falls as the rate rises, so BelowRange at [0,1] means the root lies under 0. It is sought
    // only down to -1 %. The start of 0 sits on the upper end, so findRate starts at the midpoint.
    if (outcome == RateOutcome::BelowRange)
        outcome = findRate(search, 0, rate, kLowestApr, 0);
    if (outcome != RateOutcome::Found)
        return std::nullopt;
    return rate;
}

// The three payment numbers and the PMI paid come from comparing cent balances against 80 % and 78
// % of the sales price, and from the midpoint of the term.
PmiEnd pmiEnd(const LoanTerms& terms, const ExtraPayments& extras) {
    PmiEnd end;
    const double n = scheduledPaymentCount(terms);
    // A NaN in any of these also fails its test, so the returned PmiEnd has every member empty.
    if (!(terms.pmi > 0) || !(terms.price > 0) || !(terms.paymentsPerYear > 0) || !(n >= 1) ||
        n > kMaxAmortRows)
        return end;
    // 360 payments give 181, and 359 give 180. A fractional count is truncated first.
    const int finalPayment = static_cast<int>(n) / 2 + 1;
    end.finalPayment = finalPayment;
    // For a price of 250000 this is 20000000 cents, and at78 is 19500000 cents.
    const long long at80 = cents(terms.price * 0.80);
    const long long at78 = cents(terms.price * 0.78);
    const long long start = cents(terms.loanAmount);
    // Only pmiPaid and finalPayment are set on this path, so request and auto stay empty.
    if (start <= at78) {
        end.pmiPaid = 0;
        return end;
    }

    const ExtraSchedule scheduled = buildExtraSchedule(terms, {});
    // Without extras both schedules are the same, so the second build is skipped.
    const ExtraSchedule paid = extras.empty() ? scheduled : buildExtraSchedule(terms, extras);
    // When the loan already starts at or below 80 %, requestPayment stays empty: there is nothing
    // to wait for.
    if (start > at80)
        end.requestPayment = firstAtOrBelow(paid, at80);
    end.autoPayment = firstAtOrBelow(scheduled, at78);

    // PMI is carried by payments before finalPayment, and no further than the loan runs with
    // extras. Example: finalPayment 181 with 120 rows paid gives 120. An autoPayment of 100 lowers
    // that to 100.
    int carried = std::min(finalPayment - 1, static_cast<int>(paid.rows.size()));
    if (end.autoPayment)
        carried = std::min(carried, *end.autoPayment);
    // Example: a yearly PMI of 1200, paid monthly, over 100 payments gives 100 × 100 = 10000.
    end.pmiPaid = terms.pmi / terms.paymentsPerYear * carried;
    return end;
}

LoanSummary loanSummary(const LoanFields& fields, const LoanTerms& terms, const ExtraPayments& extras,
                        EscrowMonths months) {
    LoanSummary summary;
    // The overview's totals come from the payment breakdown, not from these schedules, so extras
    // never change them.
    const LoanTotals totals = loanTotals(fields, paymentBreakdown(fields, terms));
    summary.totalPayments = totals.totalPayments;
    summary.totalInterest = totals.totalInterest;

    if (extras.empty()) {
        summary.interestSaved = format00(0);
        summary.paymentsSaved = "0";
    } else {
        const ExtraSchedule without = buildExtraSchedule(terms, {});
        const ExtraSchedule with = buildExtraSchedule(terms, extras);
        summary.interestSaved = format00(without.totalInterest - with.totalInterest);
        // Both sizes are made signed before subtracting, so a schedule with extras that is longer
        // prints a minus sign instead of wrapping around.
        summary.paymentsSaved = std::to_string(static_cast<long long>(without.rows.size()) -
                                               static_cast<long long>(with.rows.size()));
    }

    // These are the fees of the closing estimate for the same fields. The escrow months only reach
    // that estimate.
    const double fees = fieldValue(closingEstimate(fields, terms, months).fees);
    // An empty APR leaves aprWithFees as "". A found one is a yearly fraction, so it is scaled to
    // percent: 0.0625 becomes 6.25.
    if (const auto apr = aprWithFees(terms, fees))
        summary.aprWithFees = formatRate(*apr * 100);

    const PmiEnd pmi = pmiEnd(terms, extras);
    // An empty payment number becomes "", which is how an inapplicable PMI line prints.
    const auto number = [](const std::optional<int>& k) { return k ? std::to_string(*k) : std::string(); };
    summary.pmiRequestPayment = number(pmi.requestPayment);
    summary.pmiAutoPayment = number(pmi.autoPayment);
    summary.pmiFinalPayment = number(pmi.finalPayment);
    // pmiPaid is empty only when pmiEnd returned early, so the text stays "" in exactly those
    // cases.
    if (pmi.pmiPaid)
        summary.pmiPaid = format00(*pmi.pmiPaid);
    return summary;
}

// The printer walks this vector as given, so the order here is the order of the output lines.
std::vector<std::pair<std::string_view, std::string>> summaryLines(const LoanSummary& s) {
    return {{"TotalPayments", s.totalPayments},
            {"TotalInterest", s.totalInterest},
            {"InterestSaved", s.interestSaved},
            {"PaymentsSaved", s.paymentsSaved},
            {"AprWithFees", s.aprWithFees},
            {"PmiRequestPayment", s.pmiRequestPayment},
            {"PmiAutoPayment", s.pmiAutoPayment},
            {"PmiFinalPayment", s.pmiFinalPayment},
            {"PmiPaid", s.pmiPaid}};
}

} // namespace rova::calc
