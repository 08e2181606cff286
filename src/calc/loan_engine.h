// The loan engine behind the main window's loan fields: the validating readers that turn field texts
// into LoanTerms, the loan-amount and down-type upkeep, and the six solvers behind the "=" buttons.
// It works on a LoanFields value (the window's texts and list selections) and a LoanTerms value that
// the caller owns. It shows nothing: a refused field or an unsolvable term comes back as a value with
// the message to show, which the window puts in a plain message box and the command line prints. The
// window, the command line tool and the tests all drive the same engine.
#pragma once

#include "calc/loan_terms.h"
#include "support/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rova::calc {

// Every message the readers and solvers show, in one place so the window and the tests share them.
namespace messages {
// Readers.
inline constexpr const char* kPriceNotPositive = "Price must be greater than 0.";
inline constexpr const char* kDownNegative = "Down payment must be greater than 0.";
inline constexpr const char* kDownPercentTooLarge = "Down payment must be less than 100%";
inline constexpr const char* kTaxNegative = "Tax cannot be negative.";
inline constexpr const char* kInsuranceNegative = "Insurance cannot be negative.";
inline constexpr const char* kPmiNegative = "PMI cannot be negative.";
inline constexpr const char* kBalloonNegative = "Balloon cannot be negative.";
inline constexpr const char* kLengthNegative = "Length must be positive.";
inline constexpr const char* kRateOutOfRange = "Yearly interest rate (APR) must be from 0 to 100.";
inline constexpr const char* kPaymentNotPositive = "Payment must be greater than 0.";
// Solvers: the unknown has no acceptable value; the field is left as it was.
inline constexpr const char* kPaymentTooSmall = "The payment is too small to repay this loan.";
inline constexpr const char* kRateAbove100 = "This payment needs a yearly interest rate above 100.";
inline constexpr const char* kInterestOnlyZeroRate = "An interest-only loan needs a rate greater than 0.";
inline constexpr const char* kNoResult = "The result cannot be calculated from these values.";
} // namespace messages

// The six solvers, by the unknown they solve for.
enum class Unknown { Payment, Rate, Length, Price, Down, Balloon };

// The command-line name of an unknown: "payment", "rate", "length", "price", "down", "balloon".
std::string_view unknownName(Unknown unknown);
// The unknown with that command-line name, if any.
std::optional<Unknown> unknownFromName(std::string_view name);

// The loan field a message is about.
enum class LoanField { Price, Down, Tax, Insurance, Pmi, Balloon, Length, Rate, Payment };

// A message for the user about one field: a reader refused it, or the unknown in it has no acceptable
// value. It is shown as a plain message (the application's title, an OK button, no icon).
struct Refusal {
    LoanField field = LoanField::Price;
    std::string text;

    bool operator==(const Refusal&) const = default;
};

// Messages in the order they are shown.
using Refusals = std::vector<Refusal>;

// A reader's answer: nothing when the field is acceptable, otherwise why not.
using ReadStatus = Result<void, Refusal>;

// Why a solve wrote nothing.
struct SolveFailure {
    enum class Kind {
        BadInput,   // readers refused their fields; nothing was computed or written
        NoSolution, // the inputs were read but have no acceptable result; no field changed
    };
    Kind kind = Kind::BadInput;
    Refusals refusals; // every message of the solve, in order (one for NoSolution)
};

// A solve's answer: nothing when the unknown's field (and, for price and down, the loan amount) was
// written, otherwise the failure.
using SolveStatus = Result<void, SolveFailure>;

// The texts of the messages, in order.
std::vector<std::string> refusalTexts(const Refusals& refusals);

class LoanEngine {
public:
    // The engine keeps references: both must outlive it.
    LoanEngine(LoanFields& fields, LoanTerms& terms);

    // --- Readers. Each reads one field into terms, rewrites the field's text in its normal form, and
    // accepts the value or refuses it with its message. Nothing is undone on a refusal.

    // terms.price = fields.price, which is rewritten with formatMoney; a price <= 0 is refused.
    ReadStatus readPrice();
    // terms.down = fields.down rounded to cents (rewritten with formatMoney); negative refused; with
    // downType "%", a percentage of 100 or more is refused, and the down payment becomes
    // price * down / 100 with the price as it stands.
    ReadStatus readDown();
    // Tax, insurance, PMI: with type "%" a percentage of price (tax, insurance) or loanAmount (PMI), the
    // amount field left as typed; otherwise the amount itself, its field rewritten with formatMoney.
    // Negative refused.
    ReadStatus readTax();
    ReadStatus readInsurance();
    ReadStatus readPmi();
    // terms.balloon = fields.balloon, which is rewritten with formatMoney; negative refused.
    ReadStatus readBalloon();
    // Runs readLengthUnit; years = length / lengthUnitsPerYear; length := formatMoney(value) (0
    // shows empty); negative refused, 0 accepted (an interest-only loan).
    ReadStatus readLength();
    // Runs readFrequency; paymentCount = paymentsPerYear * years (as it stands); apr from rate as a US
    // fraction (converted from a Canadian rate for "CAN"); periodRate = apr / paymentsPerYear; rate
    // rewritten with the "0.###" pattern in the field's own convention. A rate outside 0..100 % is
    // refused.
    ReadStatus readRate();
    // Runs readFrequency; terms.payment = fields.payment (rewritten with formatMoney) less the escrow part
    // (tax + insurance
    // + pmi) / paymentsPerYear of the last tax, insurance and PMI reads; a principal-and-interest payment
    // <= 0 is refused.
    ReadStatus readPayment();

    // terms.loanAmount = price - down; fields.loanAmount is its formatMoney text.
    void computeLoanAmount();
    // paymentsPerYear from paymentFrequency, lengthUnitsPerYear from lengthUnit.
    void readFrequency();
    void readLengthUnit();

    // Keeps loanAmount equal to price less down (a percentage down taken of the price) while the user types;
    // sets price, down and loanAmount; checks nothing.
    void updateLoanAmount();

    // The down-type list changed to newType (downType is set to it). When newType differs from the type
    // remembered for the shown record and the window is ready, down is converted so that it keeps its
    // meaning (currency to a percentage of the price, or back); with a zero price the field is left
    // unchanged. updateLoanAmount runs in every case. Returns true when the types differed and the
    // window was ready: the caller then remembers newType and puts the record into edit mode.
    bool changeDownType(std::string_view newType, std::string_view rememberedType, bool ready = true);

    // The interest-only check box: checking it sets length to "0"; unchecking leaves the length as it
    // is. The length solve is offered only while the box is clear.
    void setInterestOnly(bool checked);
    bool lengthSolveVisible() const { return !fields_.interestOnly; }

    // --- Solvers. Each runs its readers, every reader in order whatever the earlier ones answered, and
    // computes nothing when one refused; otherwise computeLoanAmount, its own set-up, the computation,
    // and the writes. A payment field holds the full payment (principal and interest plus the escrow
    // part).
    SolveStatus solvePayment(); // writes payment
    SolveStatus solveRate();    // writes rate
    SolveStatus solveLength();  // writes length, in the chosen length unit
    SolveStatus solvePrice();   // writes price and loanAmount
    SolveStatus solveDown();    // writes down (in the chosen down type) and loanAmount
    SolveStatus solveBalloon(); // writes balloon
    SolveStatus solve(Unknown unknown);

    // The amortization window's readers (tax, insurance, PMI, price, balloon, length, down, payment,
    // rate), every reader run; the refusals in order when any refused.
    Result<void, Refusals> readAmortizationTerms();

    LoanFields& fields() { return fields_; }
    LoanTerms& terms() { return terms_; }

private:
    LoanFields& fields_;
    LoanTerms& terms_;
};

} // namespace rova::calc
