// The loan engine behind the main window's loan fields: the validating readers that turn field texts
// into LoanTerms, the loan-amount and down-type upkeep, and the six solvers behind the "=" buttons.
// It works on a LoanFields value (the window's texts and list selections) and a LoanTerms value that
// the caller owns; messages go through rova::Prompts. The window, the command line tool and the tests
// all drive the same engine.
#pragma once

#include "calc/loan_terms.h"
#include "support/prompts.h"

#include <optional>
#include <string_view>

namespace rova::calc {

// Every message the readers and solvers show, in one place so the window and the tests share them.
namespace messages {
// Readers.
inline constexpr const char* kPriceNotPositive = "Price must be greater than 0.";
inline constexpr const char* kDownNegative = "Down payment must be greater than 0.";
inline constexpr const char* kDownPercentTooLarge = "Down payment must be less than 100%";
inline constexpr const char* kTaxNegative = "Tax cannot be negative.";
inline constexpr const char* kInsNegative = "Insurance cannot be negative.";
inline constexpr const char* kPMINegative = "PMI cannot be negative.";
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

// How a solve ended.
enum class SolveStatus {
    Solved,     // the unknown's field (and, for price and down, the loan amount) was written
    BadInput,   // a reader refused its field and showed its message; nothing was computed or written
    NoSolution, // the inputs were read but have no acceptable result; a message was shown, no field changed
};

class LoanEngine {
public:
    // The engine keeps references: all three must outlive it.
    LoanEngine(LoanFields& fields, LoanTerms& terms, Prompts& prompts);

    // --- Readers. Each reads one field into terms, rewrites the field's text in its normal form, and
    // returns 1 when the value is acceptable; otherwise it shows its message (plain OK box) and returns 0.
    // Nothing is undone on failure.

    // Price = txtPrice; txtPrice := FormatMoney(Price); Price <= 0 is refused.
    int getPrice();
    // Down = txtDown rounded to cents (txtDown := FormatMoney); negative refused; with cboDown "%", a
    // percentage of 100 or more is refused, and Down becomes Price * Down / 100 with Price as it stands.
    int getDown();
    // Tax, Ins, PMI: with type "%" a percentage of txtPrice (tax, insurance) or txtPrin (PMI), the
    // amount field left as typed; otherwise the amount itself, its field rewritten with FormatMoney.
    // Negative refused.
    int getTax();
    int getIns();
    int getPMI();
    // Balloon = txtBalloon; txtBalloon := FormatMoney(Balloon); negative refused.
    int getBalloon();
    // Runs getLratio; LenYears = txtLength / Lratio; txtLength := FormatMoney(value) (0 shows empty);
    // negative refused, 0 accepted (an interest-only loan).
    int getLength();
    // Runs getPratio; NPmts = Pratio * LenYears (as it stands); APR from txtAPR as a US fraction
    // (converted with Can2Us for "CAN"); PerRate = APR / Pratio; txtAPR rewritten with the "0.###"
    // pattern in the field's own convention. A rate outside 0..100 % is refused.
    int getAPR();
    // Runs getPratio; Pmt = txtPmt (txtPmt := FormatMoney) less the escrow part (Tax + Ins + PMI) /
    // Pratio of the last getTax, getIns, getPMI; a principal-and-interest payment <= 0 is refused.
    int getPmt();

    // Prin = Price - Down; txtPrin := FormatMoney(Prin).
    void getPrin();
    // Pratio from cboPmt, Lratio from cboLength.
    void getPratio();
    void getLratio();

    // Keeps txtPrin equal to price less down (a percentage down taken of the price) while the user types;
    // sets Price, Down and Prin; checks nothing and shows nothing.
    void updatePrin();

    // The down-type list changed to newType (cboDown is set to it). When newType differs from the type
    // remembered for the shown record and the window is ready, txtDown is converted so that it keeps its
    // meaning (currency to a percentage of the price, or back); with a zero price the field is left
    // unchanged. updatePrin runs in every case. Returns true when the types differed and the window was
    // ready: the caller then remembers newType and puts the record into edit mode.
    bool changeDownType(std::string_view newType, std::string_view rememberedType, bool ready = true);

    // The interest-only check box: checking it sets txtLength to "0"; unchecking leaves the length as it
    // is. The length solve is offered only while the box is clear.
    void setInterestOnly(bool checked);
    bool lengthSolveVisible() const { return !fields_.chkIntOnly; }

    // --- Solvers. Each runs its reader list, every reader in order, and computes nothing when one
    // refused; otherwise getPrin, its own set-up, the computation, and the writes. A payment field holds
    // the full payment (principal and interest plus the escrow part).
    SolveStatus cmdPmtCalc();     // writes txtPmt
    SolveStatus cmdAPRCalc();     // writes txtAPR
    SolveStatus cmdLengthCalc();  // writes txtLength, in the chosen length unit
    SolveStatus cmdPriceCalc();   // writes txtPrice and txtPrin
    SolveStatus cmdDownCalc();    // writes txtDown (in the chosen down type) and txtPrin
    SolveStatus cmdBalloonCalc(); // writes txtBalloon
    SolveStatus solve(Unknown unknown);

    // The amortization window's reader list (getTax, getIns, getPMI, getPrice, getBalloon, getLength,
    // getDown, getPmt, getAPR), every reader run; true when all accepted their fields.
    bool readAmortizationTerms();

    LoanFields& fields() { return fields_; }
    LoanTerms& terms() { return terms_; }

private:
    // Shows why the unknown has no acceptable value; the unknown's field is left as it was.
    SolveStatus fail(const char* message);

    LoanFields& fields_;
    LoanTerms& terms_;
    Prompts& prompts_;
};

} // namespace rova::calc
