// Tax, insurance and PMI on top of principal and interest (the full PITI payment), and the figures the
// amortization window shows: the payment breakdown, the totals and the closing estimate. Also the
// currency equivalents the additional-inputs dialog shows beside its inputs. All amounts come back as
// the texts to show.
#pragma once

#include "calc/loan_terms.h"

#include <string>
#include <string_view>

namespace rova::calc {

// The escrow part of each payment: (tax + insurance + pmi) / paymentsPerYear, the yearly amounts of the
// last reads spread over the payments of a year. 0 when paymentsPerYear is 0 (not yet read).
double escrowPerPayment(const LoanTerms& terms);

struct PaymentBreakdown {
    std::string tax;               // Tax per payment
    std::string insurance;         // insurance and PMI together, per payment
    std::string principalInterest; // the shown payment less the two texts above
    std::string total;             // the payment field as it stands
};

// The breakdown of the shown payment (payment), with the yearly tax, insurance and PMI of the last reads and
// the payments per year of paymentFrequency. The principal-and-interest part is taken from the two-decimal
// texts, so the three parts add up to the total shown.
PaymentBreakdown paymentBreakdown(const LoanFields& fields, const LoanTerms& terms);

struct LoanTotals {
    std::string totalPayments; // every payment over the length, plus the balloon
    std::string totalInterest; // every principal-and-interest payment plus the balloon, less the loan amount
};

// Totals over the length of length (in lengthUnit units) at paymentFrequency payments, using the breakdown's
// principal-and-interest text and balloon, loanAmount and payment as they stand. Both empty for an
// interest-only loan (length 0).
LoanTotals loanTotals(const LoanFields& fields, const PaymentBreakdown& breakdown);

// Months of each yearly amount collected into escrow at closing (preferences escrow_tax, escrow_ins,
// escrow_pmi; 0 when missing).
struct EscrowMonths {
    double tax = 0;
    double ins = 0;
    double pmi = 0;
};

struct ClosingEstimate {
    std::string down;   // amount down in currency
    std::string fees;   // points plus closing costs
    std::string escrow; // escrow collected at closing
    std::string total;  // down + fees + escrow, as shown
};

// The closing estimate from the down, points and closing-cost fields, the loan amount text and the
// yearly tax, insurance and PMI (and, for a percentage down, the price) of the last reads.
ClosingEstimate closingEstimate(const LoanFields& fields, const LoanTerms& terms, EscrowMonths months);

// An amount in the pattern "($0.00)": "(", "$", the amount with two decimals, ")".
std::string bracketedAmount(double value);

// What the additional-inputs dialog shows beside one input.
struct CurrencyEquivalent {
    bool visible = false;
    std::string caption; // "($0.00)" text; empty while hidden
};

// A "$"-or-"%" input's equivalent: shown only for "%", as amount * base / 100 (an empty base gives 0).
CurrencyEquivalent currencyEquivalent(std::string_view amount, std::string_view type, std::string_view base);

struct AdditionalEquivalents {
    CurrencyEquivalent tax, ins, pmi, points, closing;
};

// All five equivalents of the additional-inputs dialog. The dialog passes its own amount texts and list
// selections in the additional members of fields (tax, taxType, ...) with the main window's
// price and loanAmount: tax and insurance are taken of the price, PMI, points and closing costs of the
// loan amount; points (always a percentage) are always shown.
AdditionalEquivalents additionalEquivalents(const LoanFields& fields);

} // namespace rova::calc
