/*
 * Builds a side-by-side comparison of saved loan scenarios. compareColumn reads each scenario
 * through a LoanEngine working on a copy of its fields, the way the amortization window reads the
 * shown loan. It fills that scenario's row texts and a CostSchedule in cents. compareLoans does
 * this for every scenario; for exactly two that both read and both end, it finds the break-even
 * with breakEvenPayment, and then with breakEvenAfterPaidOff when that finds none. comparisonText
 * lays the columns out as aligned text and appends breakEvenText's sentence.
 */
#include "loan_comparison.h"

#include "calc/amort_schedule.h"
#include "calc/format.h"
#include "calc/loan_engine.h"
#include "calc/loan_extras.h"

#include <algorithm>
#include <cmath>

namespace rova::calc {

namespace {

// Rounds to whole cents; NaN or infinity becomes 0 so one figure that failed cannot spoil the cost
// sums. Example: 19.99 gives 1999.
long long cents(double amount) {
    return std::isfinite(amount) ? std::llround(amount * 100) : 0;
}

// The number of payments of the schedule, as the amortization table counts them.
int paymentCount(const LoanTerms& terms) {
    // The negated test also sends NaN to 0; a fractional count is truncated (12.7 gives 12), and a
    // count above the table's limit is capped at kMaxAmortRows.
    const double n = scheduledPaymentCount(terms);
    if (!(n > 0))
        return 0;
    return n > kMaxAmortRows ? kMaxAmortRows : static_cast<int>(n);
}

// The payment at which PMI ends: automatic termination, or final termination when that comes first;
// "-" when the loan carries none.
std::string pmiEndText(const LoanSummary& summary) {
    // Takes the smaller of the automatic and final payment numbers that are present and skips
    // empty ones. Example: automatic 132, final 180 gives "payment 132".
    if (summary.pmiPaid.empty() || fieldValue(summary.pmiPaid) <= 0)
        return "-";
    std::optional<long long> end;
    for (const std::string* k : {&summary.pmiAutoPayment, &summary.pmiFinalPayment})
        if (!k->empty())
            end = std::min(end.value_or(std::stoll(*k)), std::stoll(*k));
    return end ? "payment " + std::to_string(*end) : "-";
}

// Each message's text, separated by single spaces, so a refused column carries all of them on one
// row.
std::string joined(const Refusals& refusals) {
    std::string text;
    for (const Refusal& r : refusals) {
        if (!text.empty())
            text += ' ';
        text += r.text;
    }
    return text;
}

// The enum value is the index into figures, so ComparisonRow and kComparisonLabels must keep the
// same order.
void setFigure(ComparisonColumn& column, ComparisonRow row, std::string text) {
    column.figures[static_cast<std::size_t>(row)] = std::move(text);
}

// An amount as the window's fields show it, but 0 as "0.00": side by side, an empty cell would read
// as a figure missing.
std::string shownAmount(std::string text) {
    return text.empty() ? format00(0) : text;
}

// With right set, the padding goes before the text (right-aligned), otherwise after it; text
// longer than width is kept whole and gets no padding.
void appendPadded(std::string& line, std::string_view text, std::size_t width, bool right) {
    const std::size_t pad = width > text.size() ? width - text.size() : 0;
    if (right)
        line.append(pad, ' ');
    line += text;
    if (!right)
        line.append(pad, ' ');
}

// Removes the padding left at the end of a line, for example by an empty figure in the last
// column.
void trimEnd(std::string& line) {
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
}

} // namespace

// upFront plus k full payments, less the PMI part of each payment after the first pmiPayments,
// plus the balloon only at the last payment. Example: upFront 300000, payment 150000, pmi 5000,
// pmiPayments 2, k 3 gives 300000 + 450000 - 5000 = 745000.
long long CostSchedule::costAfter(int k) const {
    long long cost = upFront + payment * k;
    if (k > pmiPayments)
        cost -= pmi * (k - pmiPayments);
    if (k == payments && payments > 0)
        cost += balloon;
    return cost;
}

// Scales k by this loan's frequency over the other's and truncates, capped at payments; a perYear
// of 0 or less counts every payment as made. Example: this loan monthly (12), perYear 26: k 13
// gives 13 * 12 / 26 = 6.
int CostSchedule::paymentsMadeBy(int k, int perYear) const {
    if (perYear <= 0)
        return payments;
    // Payment j of this loan falls at j / paymentsPerYear years, payment k of the other at k / perYear.
    const long long made = static_cast<long long>(k) * paymentsPerYear / perYear;
    return static_cast<int>(std::min<long long>(made, payments));
}

// The comparison is strict, so costs that are equal at every payment give no break-even.
std::optional<int> breakEvenPayment(const CostSchedule& higher, const CostSchedule& other) {
    for (int k = 1; k <= higher.payments; ++k)
        if (higher.costAfter(k) < other.costAfter(other.paymentsMadeBy(k, higher.paymentsPerYear)))
            return k;
    return std::nullopt;
}

// After its last payment the higher loan's cost stays at its whole cost, so only the other's later
// payments are walked. The walk starts just past the payments the other has made by that time.
std::optional<int> breakEvenAfterPaidOff(const CostSchedule& higher, const CostSchedule& other) {
    if (higher.payments <= 0)
        return std::nullopt;
    const long long whole = higher.costAfter(higher.payments);
    for (int m = other.paymentsMadeBy(higher.payments, higher.paymentsPerYear) + 1; m <= other.payments; ++m)
        if (whole < other.costAfter(m))
            return m;
    return std::nullopt;
}

// Works on a copy of the fields and fresh terms, so the saved record is not rewritten. Running
// updateLoanAmount first lets a PMI percentage read against price less down. A column whose
// readers refuse keeps empty figures and a zero cost schedule.
ComparisonColumn compareColumn(const ComparedLoan& loan, EscrowMonths months) {
    ComparisonColumn column;
    column.name = loan.name;
    LoanFields fields = loan.fields;
    LoanTerms terms;
    LoanEngine engine(fields, terms);
    // As the window keeps them while a record is shown: the loan amount is the price less the amount
    // down, the base of a PMI given as a percentage.
    engine.updateLoanAmount();
    // Every reader runs even after a refusal, so the column shows all of its messages joined.
    if (const auto read = engine.readAmortizationTerms(); !read) {
        column.refusal = joined(read.error());
        return column;
    }
    // Sets the loan amount from price and down as the readers left them, with a percentage down
    // already turned into an amount.
    engine.computeLoanAmount();
    engine.readLengthUnit();
    engine.readFrequency();

    const PaymentBreakdown breakdown = paymentBreakdown(fields, terms);
    const LoanSummary summary = loanSummary(fields, terms, ExtraPayments{}, months);
    const ClosingEstimate closing = closingEstimate(fields, terms, months);
    const int n = paymentCount(terms);
    // A length of 0 is what readLength accepts as an interest-only loan.
    const bool interestOnly = terms.years == 0;

    using R = ComparisonRow;
    setFigure(column, R::LoanAmount, shownAmount(fields.loanAmount));
    // Adds " CAN" when the scenario uses the Canadian convention, so two rates in different
    // conventions are not read as alike.
    setFigure(column, R::Rate, fields.rate + (fields.rateConvention == "CAN" ? " CAN" : ""));
    setFigure(column, R::Length, interestOnly ? "interest only" : fields.length + " " + fields.lengthUnit);
    setFigure(column, R::Payments,
              interestOnly ? fields.paymentFrequency : std::to_string(n) + " " + fields.paymentFrequency);
    setFigure(column, R::PrincipalInterest, shownAmount(breakdown.principalInterest));
    setFigure(column, R::Piti, shownAmount(breakdown.total));
    // An interest-only loan has no end, and so no totals.
    setFigure(column, R::TotalPayments, interestOnly ? "-" : shownAmount(summary.totalPayments));
    setFigure(column, R::TotalInterest, interestOnly ? "-" : shownAmount(summary.totalInterest));
    setFigure(column, R::ClosingEstimate, shownAmount(closing.total));
    setFigure(column, R::AprWithFees, summary.aprWithFees.empty() ? "-" : summary.aprWithFees);
    setFigure(column, R::PmiEnds, pmiEndText(summary));

    // The costs come from the formatted texts, so they match the shown figures to the cent.
    column.costs.upFront = cents(fieldValue(closing.total));
    column.costs.payment = cents(fieldValue(breakdown.total));
    column.costs.balloon = cents(fieldValue(fields.balloon));
    column.costs.payments = n;
    // A frequency that is not a whole number of payments per year is rounded here, which
    // paymentsMadeBy then uses.
    column.costs.paymentsPerYear = static_cast<int>(std::lround(terms.paymentsPerYear));
    // The payments after PMI has ended by itself are lower by its part.
    if (const PmiEnd pmi = pmiEnd(terms, ExtraPayments{}); pmi.pmiPaid && terms.paymentsPerYear > 0) {
        // The yearly PMI is spread over the year's payments, and the PMI paid in all over that
        // share gives the number of payments that carry it. Example: 1200 a year paid monthly is
        // 100 per payment; 13200 paid gives 132 payments. Without PMI, pmi stays 0 and costAfter
        // subtracts nothing.
        const double perPayment = terms.pmi / terms.paymentsPerYear;
        column.costs.pmi = cents(perPayment);
        column.costs.pmiPayments =
            perPayment > 0 ? static_cast<int>(std::lround(*pmi.pmiPaid / perPayment)) : 0;
    }
    return column;
}

LoanComparison compareLoans(std::span<const ComparedLoan> loans, EscrowMonths months) {
    LoanComparison comparison;
    comparison.columns.reserve(loans.size());
    for (const ComparedLoan& loan : loans)
        comparison.columns.push_back(compareColumn(loan, months));
    // An interest-only loan is paid for as long as it runs: what it costs by a time is not to be set
    // against a loan that ends, so there is no break-even with one.
    const auto ends = [](const ComparisonColumn& c) { return c.ok() && c.costs.payments > 0; };
    // The break-even is only defined for a pair; with one or three scenarios, breakEven stays
    // empty.
    if (comparison.columns.size() == 2 && ends(comparison.columns[0]) && ends(comparison.columns[1])) {
        const CostSchedule& first = comparison.columns[0].costs;
        const CostSchedule& second = comparison.columns[1].costs;
        BreakEven b;
        // BreakEven starts with the first column as higher; only a strictly larger up-front cost
        // of the second swaps them, so a tie keeps the first.
        b.equalUpFront = first.upFront == second.upFront;
        if (second.upFront > first.upFront) {
            b.higher = 1;
            b.other = 0;
        }
        const CostSchedule& higher = comparison.columns[b.higher].costs;
        const CostSchedule& other = comparison.columns[b.other].costs;
        b.payment = breakEvenPayment(higher, other);
        // Searched only when the higher loan never catches up within its own term.
        if (!b.payment)
            b.otherPayment = breakEvenAfterPaidOff(higher, other);
        comparison.breakEven = b;
    }
    return comparison;
}

// Three outcomes: caught up at one of the higher loan's payments, caught up only after it is paid
// off (counted in the other's payments), or never.
std::string breakEvenText(const LoanComparison& comparison) {
    if (!comparison.breakEven)
        return {};
    const BreakEven& b = *comparison.breakEven;
    const std::string& higher = comparison.columns[b.higher].name;
    const std::string& other = comparison.columns[b.other].name;
    const std::string which = b.equalUpFront ? " (same up-front cost)" : " (higher up-front cost)";
    if (b.payment)
        return "Break-even: after payment " + std::to_string(*b.payment) + ", " + higher + which +
               " has cost less than " + other + ".";
    if (b.otherPayment)
        return "Break-even: after payment " + std::to_string(*b.otherPayment) + " of " + other + ", " +
               higher + which + ", paid off by then, has cost less than " + other + ".";
    // Not "costs more": two offers alike cost the same throughout.
    return "Break-even: never; at no time has " + higher + which + " cost less than " + other + ".";
}

// Each column is as wide as the longest of its name, its message and its figures; every label is
// padded to the longest label. Columns are separated by two spaces.
std::string comparisonText(const LoanComparison& comparison) {
    std::size_t labelWidth = 0;
    for (std::string_view label : kComparisonLabels)
        labelWidth = std::max(labelWidth, label.size());
    std::vector<std::size_t> widths;
    for (const ComparisonColumn& column : comparison.columns) {
        std::size_t width = std::max(column.name.size(), column.refusal.size());
        for (const std::string& figure : column.figures)
            width = std::max(width, figure.size());
        widths.push_back(width);
    }

    std::string text;
    std::string line;
    // The heading line leaves the label area blank so the names sit over their columns.
    appendPadded(line, "", labelWidth, false);
    for (std::size_t c = 0; c < comparison.columns.size(); ++c) {
        line += "  ";
        appendPadded(line, comparison.columns[c].name, widths[c], true);
    }
    trimEnd(line);
    text += line + "\n";
    for (std::size_t r = 0; r < kComparisonRows; ++r) {
        line.clear();
        appendPadded(line, kComparisonLabels[r], labelWidth, false);
        for (std::size_t c = 0; c < comparison.columns.size(); ++c) {
            const ComparisonColumn& column = comparison.columns[c];
            line += "  ";
            // A refused column shows its messages on the first row and nothing on the others.
            const std::string& shown = column.ok() ? column.figures[r] : (r == 0 ? column.refusal : "");
            appendPadded(line, shown, widths[c], true);
        }
        trimEnd(line);
        text += line + "\n";
    }
    // A blank line separates the table from the break-even sentence, which is added only when
    // there is one.
    if (const std::string breakEven = breakEvenText(comparison); !breakEven.empty())
        text += "\n" + breakEven + "\n";
    return text;
}

} // namespace rova::calc
