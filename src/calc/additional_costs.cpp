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
    return (terms.tax + terms.insurance + terms.pmi) / terms.paymentsPerYear;
}

PaymentBreakdown paymentBreakdown(const LoanFields& fields, const LoanTerms& terms) {
    const double pratio = paymentsPerYear(fields.cboPmt);
    PaymentBreakdown b;
    b.tax = formatMoney(terms.tax / pratio);
    b.insurance = formatMoney((terms.pmi + terms.insurance) / pratio);
    b.principalInterest =
        formatMoney(fieldValue(fields.txtPmt) - fieldValue(b.tax) - fieldValue(b.insurance));
    b.total = fields.txtPmt;
    return b;
}

LoanTotals loanTotals(const LoanFields& fields, const PaymentBreakdown& breakdown) {
    const double length = fieldValue(fields.txtLength);
    const double balloon = fieldValue(fields.txtBalloon);
    const double perLengthUnit = paymentsPerYear(fields.cboPmt) / lengthUnitsPerYear(fields.cboLength);
    LoanTotals t;
    t.totalPayments = formatMoney(length * fieldValue(fields.txtPmt) * perLengthUnit + balloon);
    t.totalInterest = formatMoney(length * fieldValue(breakdown.principalInterest) * perLengthUnit + balloon -
                                  fieldValue(fields.txtPrin));
    return t;
}

ClosingEstimate closingEstimate(const LoanFields& fields, const LoanTerms& terms, EscrowMonths months) {
    double down = fieldValue(fields.txtDown);
    if (isPercent(fields.cboDown))
        down = terms.price * down / 100;

    const double escrow =
        months.ins * terms.insurance / 12 + months.tax * terms.tax / 12 + months.pmi * terms.pmi / 12;

    const double prin = fieldValue(fields.txtPrin);
    double fees = fieldValue(fields.txtPoints) * prin / 100;
    if (isPercent(fields.txtClosingType))
        fees += fieldValue(fields.txtClosing) * prin / 100;
    else
        fees += fieldValue(fields.txtClosing);

    ClosingEstimate c;
    c.down = formatMoney(down);
    c.fees = formatMoney(fees);
    c.escrow = formatMoney(escrow);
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
    return {true, bracketedAmount(fieldValue(amount) * fieldValue(base) / 100)};
}

AdditionalEquivalents additionalEquivalents(const LoanFields& fields) {
    AdditionalEquivalents e;
    e.tax = currencyEquivalent(fields.txtTax, fields.txtTaxType, fields.txtPrice);
    e.ins = currencyEquivalent(fields.txtIns, fields.txtInsType, fields.txtPrice);
    e.pmi = currencyEquivalent(fields.txtPMI, fields.txtPMIType, fields.txtPrin);
    e.closing = currencyEquivalent(fields.txtClosing, fields.txtClosingType, fields.txtPrin);
    e.points = currencyEquivalent(fields.txtPoints, AmountType::Percent, fields.txtPrin);
    return e;
}

} // namespace rova::calc
