// The amortization schedule as data: one row per payment with its number, its date in the chosen style
// and four value columns, each one of six per-payment quantities; plus the grid's header format text and
// column widths. The amortization window, its report and its export show or read these rows; the command
// line prints them.
#pragma once

#include "calc/extra_payments.h"
#include "calc/loan_terms.h"
#include "support/error_codes.h"
#include "support/failure.h"
#include "support/result.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rova::calc {

// The item texts of the four column lists, in list order, and the quantity each one shows.
enum class AmortColumn { Principal = 0, Interest, TotalPrincipal, TotalInterest, BeginBalance, EndBalance };
inline constexpr std::array<std::string_view, 6> kAmortColumnItems = {"Prin",    "Int",     "Tot Prin",
                                                                      "Tot Int", "Beg Bal", "End Bal"};

// The item texts of the date-style list, in list order.
inline constexpr std::array<std::string_view, 3> kDateStyleItems = {"M.YY", "M.D.YY", "D.M.YY"};

// Grid column widths in twips: payment number, date, four value columns.
inline constexpr std::array<int, 6> kAmortColumnWidths = {600, 1050, 1200, 1200, 1200, 1200};

// The grid's row counter is 16 bits wide: a schedule stops with an overflow after this many rows.
inline constexpr int kMaxAmortRows = 32767;

// The list index of a column item text or a date-style item text; empty when the text is no item.
std::optional<AmortColumn> amortColumnOf(std::string_view itemText);
std::optional<int> dateStyleOf(std::string_view itemText);

// One payment of the schedule.
struct AmortRow {
    int number = 0; // payment number, 1-based
    double principal = 0, interest = 0, totalPrincipal = 0, totalInterest = 0, beginBalance = 0,
           endBalance = 0;
    double extra = 0; // the extra principal paid with this payment (included in principal)

    // The row as the grid appends it: number, date and the four value texts, separated by tabs.
    std::string cells;
    // Where each of the six cells starts in `cells`.
    std::array<std::uint32_t, 6> cellStart{};

    double quantity(AmortColumn c) const;
    // Cell 0 is the payment number, 1 the date text, 2 to 5 the value columns ("0.00").
    std::string_view cell(int c) const;
    std::string_view dateText() const { return cell(1); }
    std::string_view columnText(int j) const { return cell(2 + j); }
    // The six cells as texts of their own.
    std::array<std::string, 6> cellTexts() const;
};

// What the schedule is built from besides the loan terms.
struct AmortInputs {
    std::optional<std::chrono::year_month_day> startDate; // the loan's start date; may hold no date
    std::chrono::year_month_day today;                    // stands in for a missing start date
    std::string lengthUnit = "years";                     // the length list's item text
    std::optional<std::string> dateStyle;                 // date-style item text; none leaves dates empty
    std::array<std::optional<std::string>, 4> columns;    // column item texts; none (or no item) is "Prin"
    ExtraPayments extras; // extra principal; with none the schedule is the loan's own
};

struct AmortFailure {
    std::string activity; // "building amortization table (err_status = " + step + ")"
    support::Failure failure;
};

struct AmortTable {
    std::vector<AmortRow> rows;
    // Set only when the build gets that far: the grid's format text ("|" between columns, ">" right
    // aligns) and its column widths.
    std::string headerFormat;
    std::optional<std::array<int, 6>> columnWidths;
    // The step reached: "9.0", "9.0 (mm/dd/yyyy)", "9.1" ... "9.5".
    std::string errStatus;
    // Set when the build stopped; the rows built before the failure are kept.
    std::optional<AmortFailure> failure;

    bool ok() const { return !failure; }
};

// Builds the schedule from the terms as the readers and computeLoanAmount left them (loanAmount,
// payment as the principal-and-interest payment, periodRate, paymentsPerYear, years). With extras the
// rows are those of buildExtraSchedule: they end at the payment that repays the loan.
AmortTable buildAmortTable(const LoanTerms& terms, const AmortInputs& inputs);

// The number of payments of the schedule: years * paymentsPerYear rounded to the nearest integer
// (halves to even), 0 when that is not a positive number; may exceed kMaxAmortRows.
double scheduledPaymentCount(const LoanTerms& terms);

// The date of payment number `payment` (1-based) by the table's own rules: months stepped from the
// start date (or today's date when there is none) by 12 / paymentsPerYear, each payment on the start
// day or the month's last day; with the length unit "weeks", the start date plus that many weeks.
// Fails with the error the table stops with: no valid start date or payments per year, or weeks
// without a start date; also for a payment number below 1 or a year beyond the calendar's.
Result<std::chrono::year_month_day, support::ErrorCode> paymentDate(const LoanTerms& terms,
                                                                    const AmortInputs& inputs, int payment);

// The heading cells exactly as the grid shows them: "Pmt #", then the date style and the four column
// items, each followed by a blank and the second value column by two ("M.YY ", "Prin ", "Int  ",
// "Tot Prin ", "Tot Int "). The header format text is built from these.
std::array<std::string, 6> amortHeaderCells(const AmortInputs& inputs);

// The table as the grid shows it, cell by cell: the heading row, then six cells per payment (number,
// date, the four value columns). The window's export, the amortization report and the command line
// all take their text from here.
struct AmortCells {
    std::array<std::string, 6> heading;
    std::vector<std::array<std::string, 6>> rows;
    // Set when the build stopped; rows holds the payments built before the failure.
    std::optional<AmortFailure> failure;
};

// The cells of a built table with the inputs it was built from.
AmortCells amortCells(const AmortTable& table, const AmortInputs& inputs);
// Builds the schedule of a loan and gives its cells.
AmortCells amortCells(const LoanTerms& terms, const AmortInputs& inputs);

} // namespace rova::calc
