/*
 * Turns loan fields and the yearly tax, insurance and PMI amounts into the texts the amortization
 * and additional-inputs windows show. Each figure is computed in double and formatted with
 * formatMoney or format00. Later sums are taken back from those texts with fieldValue, so a shown
 * total matches the shown parts.
 */
#include "additional_costs.h"

#include "calc/format.h"
#include "calc/units.h"

namespace rova::calc {

namespace {

bool isPercent(std::string_view type) {
    return type == AmountType::Percent;
}

} // namespace

double escrowPerPayment(const LoanTerms& terms) {
    if (terms.paymentsPerYear == 0)
        return 0;
    // Example: tax 1200, insurance 600 and PMI 0 at 12 payments a year give 150 per payment.
    return (terms.tax + terms.insurance + terms.pmi) / terms.paymentsPerYear;
}

PaymentBreakdown paymentBreakdown(const LoanFields& fields, const LoanTerms& terms) {
    const double pratio = paymentsPerYear(fields.paymentFrequency);
    PaymentBreakdown b;
    b.tax = formatMoney(terms.tax / pratio);
    b.insurance = formatMoney((terms.pmi + terms.insurance) / pratio);
    // Subtracting the rounded texts keeps the parts adding up to the payment: 1000.00 less tax
    // 83.33 and insurance 41.67 leaves 875.00.
    b.principalInterest =
        formatMoney(fieldValue(fields.payment) - fieldValue(b.tax) - fieldValue(b.insurance));
    b.total = fields.payment;
    return b;
}

LoanTotals loanTotals(const LoanFields& fields, const PaymentBreakdown& breakdown) {
    const double length = fieldValue(fields.length);
    const double balloon = fieldValue(fields.balloon);
    // Payments per length unit: monthly payments with a length in years give 12.
    const double perLengthUnit =
        paymentsPerYear(fields.paymentFrequency) / lengthUnitsPerYear(fields.lengthUnit);
    LoanTotals t;
    // An interest-only loan (no length) has no end: it has no totals, and in particular no negative
    // total interest (the formula below would give the loan amount as a negative figure).
    if (length == 0)
        return t;
    // Example: 30 years of 1000.00 monthly with no balloon gives 360000.00.
    t.totalPayments = formatMoney(length * fieldValue(fields.payment) * perLengthUnit + balloon);
    t.totalInterest = formatMoney(length * fieldValue(breakdown.principalInterest) * perLengthUnit + balloon -
                                  fieldValue(fields.loanAmount));
    return t;
}

ClosingEstimate closingEstimate(const LoanFields& fields, const LoanTerms& terms, EscrowMonths months) {
    double down = fieldValue(fields.down);
    if (isPercent(fields.downType))
        down = terms.price * down / 100;

    const double escrow =
        months.ins * terms.insurance / 12 + months.tax * terms.tax / 12 + months.pmi * terms.pmi / 12;

    const double prin = fieldValue(fields.loanAmount);
    // Points are always a percentage of the loan amount; closing costs are one only when their
    // type is Percent.
    double fees = fieldValue(fields.points) * prin / 100;
    if (isPercent(fields.closingType))
        fees += fieldValue(fields.closing) * prin / 100;
    else
        fees += fieldValue(fields.closing);

    ClosingEstimate c;
    c.down = formatMoney(down);
    c.fees = formatMoney(fees);
    c.escrow = formatMoney(escrow);
    // Adds the formatted fees and escrow texts back, so the total agrees with the figures shown
    // beside it; down goes in unrounded.
    c.total = formatMoney(down + fieldValue(c.fees) + fieldValue(c.escrow));
    return c;
}

std::string bracketedAmount(double value) {
    std::string number = format00(value);
    // A negative amount carries its sign in front of the whole pattern.
    if (!number.empty() && number.front() == '-')
        return "-($" + number.substr(1) + ")";
    return "($" + number + ")";
}

CurrencyEquivalent currencyEquivalent(std::string_view amount, std::string_view type, std::string_view base) {
    if (!isPercent(type))
        return {};
    // Example: 1.25 percent of a base of 200000 gives 2500, shown in brackets.
    return {true, bracketedAmount(fieldValue(amount) * fieldValue(base) / 100)};
}

AdditionalEquivalents additionalEquivalents(const LoanFields& fields) {
    AdditionalEquivalents e;
    e.tax = currencyEquivalent(fields.tax, fields.taxType, fields.price);
    e.ins = currencyEquivalent(fields.insurance, fields.insuranceType, fields.price);
    e.pmi = currencyEquivalent(fields.pmi, fields.pmiType, fields.loanAmount);
    e.closing = currencyEquivalent(fields.closing, fields.closingType, fields.loanAmount);
    e.points = currencyEquivalent(fields.points, AmountType::Percent, fields.loanAmount);
    return e;
}

} // namespace rova::calc
