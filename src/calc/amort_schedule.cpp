/*
 * Builds the amortization table for a loan. PaymentCalendar turns the start date (or today) and
 * the payments per year into each payment's calendar date. Each row's principal, interest,
 * balances and running totals come from the closed balance formula, or from buildExtraSchedule
 * when extra payments are given. A row keeps its six cells as one tab-separated string with start
 * offsets, and amortCells turns a table into heading and row texts. errStatus is set to a step
 * label before each stage, so a failure message names the stage it stopped in.
 */
#include "amort_schedule.h"

#include "calc/format.h"
#include "calc/loan_extras.h"
#include "support/error_codes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace rova::calc {

namespace {

using namespace std::chrono;

// Nearest integer with halves to even (the default rounding mode).
double roundHalfEven(double v) {
    // Rounds in the current rounding mode; in the default mode 2.5 becomes 2 and 3.5 becomes 4.
    return std::nearbyint(v);
}

void appendInt(std::string& out, long long v, int minDigits = 1) {
    char buf[24];
    const bool negative = v < 0;
    // Negating through unsigned keeps even the most negative long long representable.
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(v) : v;
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    const int digits = static_cast<int>(res.ptr - buf);
    if (negative)
        out.push_back('-');
    // Zeros go after the sign and before the digits: -5 with minDigits 2 gives "-05".
    for (int d = digits; d < minDigits; ++d)
        out.push_back('0');
    out.append(buf, res.ptr);
}

// The effective item of a column list: a list with no selection (or a text that is no item) shows
// the principal part.
AmortColumn effectiveColumn(const std::optional<std::string>& text) {
    if (text)
        if (auto c = amortColumnOf(*text))
            return *c;
    return AmortColumn::Principal;
}

std::optional<int> effectiveDateStyle(const std::optional<std::string>& text) {
    return text ? dateStyleOf(*text) : std::nullopt;
}

// The start date text "mm/dd/yyyy".
std::string startDateText(const year_month_day& d) {
    std::string s;
    appendInt(s, static_cast<unsigned>(d.month()), 2);
    s.push_back('/');
    appendInt(s, static_cast<unsigned>(d.day()), 2);
    s.push_back('/');
    appendInt(s, static_cast<int>(d.year()), 4);
    return s;
}

// The last day of a month in the proleptic Gregorian calendar.
int lastDayOf(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 and 2024 are leap years, 1900 is not.
    if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0))
        return 29;
    // month must lie in 1..12, which dayOf ensures.
    return days[month - 1];
}

void appendDate(std::string& out, int style, int month, int day, int year) {
    switch (style) {
    case 0: // M.YY
        appendInt(out, month);
        out.push_back('.');
        // Writes the full year padded to at least two digits, so 2024 appears as "2024".
        appendInt(out, year, 2);
        break;
    case 1: // M.D.YY
        appendInt(out, month);
        out.push_back('.');
        appendInt(out, day);
        out.push_back('.');
        appendInt(out, year, 2);
        break;
    case 2: // D.M.YY
        appendInt(out, day);
        out.push_back('.');
        appendInt(out, month);
        out.push_back('.');
        appendInt(out, year, 2);
        break;
    // Any other style writes nothing, leaving the date cell empty.
    default:
        break;
    }
}

} // namespace

std::optional<AmortColumn> amortColumnOf(std::string_view itemText) {
    // An item's position in kAmortColumnItems is its AmortColumn value, so the list order and the
    // enum order must agree.
    for (std::size_t i = 0; i < kAmortColumnItems.size(); ++i)
        if (kAmortColumnItems[i] == itemText)
            return static_cast<AmortColumn>(i);
    return std::nullopt;
}

std::optional<int> dateStyleOf(std::string_view itemText) {
    for (std::size_t i = 0; i < kDateStyleItems.size(); ++i)
        if (kDateStyleItems[i] == itemText)
            return static_cast<int>(i);
    return std::nullopt;
}

double AmortRow::quantity(AmortColumn c) const {
    switch (c) {
    case AmortColumn::Principal:
        return principal;
    case AmortColumn::Interest:
        return interest;
    case AmortColumn::TotalPrincipal:
        return totalPrincipal;
    case AmortColumn::TotalInterest:
        return totalInterest;
    case AmortColumn::BeginBalance:
        return beginBalance;
    case AmortColumn::EndBalance:
        return endBalance;
    }
    // Reached only for a value outside the enumerators.
    return principal;
}

std::string_view AmortRow::cell(int c) const {
    if (c < 0 || c > 5)
        return {};
    const std::size_t begin = cellStart[static_cast<std::size_t>(c)];
    // Each cell but the last ends just before the next cell's start, leaving out the tab; the last
    // runs to the end. Example: "3\t1.24..." with starts 0 and 2 gives "3" for cell 0.
    const std::size_t end = c < 5 ? cellStart[static_cast<std::size_t>(c) + 1] - 1 : cells.size();
    // Offsets that don't fit the string give an empty cell instead of a read past its end.
    if (begin > end || end > cells.size())
        return {};
    return std::string_view(cells).substr(begin, end - begin);
}

std::array<std::string, 6> AmortRow::cellTexts() const {
    std::array<std::string, 6> texts;
    for (int c = 0; c < 6; ++c)
        texts[static_cast<std::size_t>(c)] = cell(c);
    return texts;
}

std::array<std::string, 6> amortHeaderCells(const AmortInputs& inputs) {
    std::array<std::string, 6> cells;
    cells[0] = "Pmt #";
    if (const auto style = effectiveDateStyle(inputs.dateStyle))
        cells[1] = kDateStyleItems[static_cast<std::size_t>(*style)];
    // The date heading keeps a trailing space even when no style is chosen.
    cells[1] += ' ';
    for (std::size_t j = 0; j < 4; ++j) {
        cells[2 + j] = kAmortColumnItems[static_cast<std::size_t>(effectiveColumn(inputs.columns[j]))];
        // The second value heading gets two trailing spaces, the others one.
        cells[2 + j] += j == 1 ? "  " : " ";
    }
    return cells;
}

AmortCells amortCells(const AmortTable& table, const AmortInputs& inputs) {
    AmortCells out;
    out.heading = amortHeaderCells(inputs);
    out.rows.reserve(table.rows.size());
    for (const AmortRow& row : table.rows)
        out.rows.push_back(row.cellTexts());
    // A failed table's rows are kept along with its failure.
    out.failure = table.failure;
    return out;
}

AmortCells amortCells(const LoanTerms& terms, const AmortInputs& inputs) {
    return amortCells(buildAmortTable(terms, inputs), inputs);
}

namespace {

// A payment's calendar day as numbers; the year may lie beyond what a calendar date holds.
struct PaymentDay {
    int year = 0, month = 0, day = 0;
};

// The table's date rules, set up once for a schedule.
class PaymentCalendar {
public:
    // Fails as the table's step "9.1" does: a start date that is no date, or payments per year that
    // are 0 or no usable number.
    static Result<PaymentCalendar, support::ErrorCode> make(const LoanTerms& terms, const AmortInputs& inputs,
                                                            const year_month_day& start) {
        if (!start.ok())
            return Failed{support::kInvalidProcedureCall};
        PaymentCalendar c;
        c.startDay_ = static_cast<int>(static_cast<unsigned>(start.day()));
        const int startMonth = static_cast<int>(static_cast<unsigned>(start.month()));
        const int startYear = static_cast<int>(start.year());
        const double perYear = terms.paymentsPerYear;
        if (perYear == 0)
            return Failed{support::kDivisionByZero};
        if (!std::isfinite(perYear) || perYear < 0)
            return Failed{support::kInvalidProcedureCall};
        // Example: 12 payments a year give 1 month per payment; 26 give about 0.46.
        c.monthsPerPayment_ = 12 / perYear;
        // The month before the first payment.
        c.monthBefore_ = static_cast<int>(roundHalfEven(startMonth - c.monthsPerPayment_));
        c.yearBefore_ = startYear;
        if (c.monthBefore_ < 1) {
            // Example: -13 gives back = 25 / 12 = 2, so month 11 two years earlier; 0 gives back 1
            // and month 12.
            const int back = (12 - c.monthBefore_) / 12; // years to step back so that monthBefore >= 1
            c.monthBefore_ += 12 * back;
            c.yearBefore_ -= back;
        }
        c.byWeeks_ = inputs.lengthUnit == "weeks";
        c.weeklyStart_ = inputs.startDate;
        return c;
    }

    // Fails when payments are counted in weeks from a start date that is missing.
    Result<PaymentDay, support::ErrorCode> dayOf(int k) const {
        PaymentDay d;
        if (byWeeks_) {
            if (!weeklyStart_)
                return Failed{support::kInvalidUseOfNull};
            // Weekly dates are the start date plus k weeks, so payment 1 falls one week after the
            // start.
            const year_month_day date{sys_days{*weeklyStart_} + weeks{k}};
            d.month = static_cast<int>(static_cast<unsigned>(date.month()));
            d.day = static_cast<int>(static_cast<unsigned>(date.day()));
            d.year = static_cast<int>(date.year());
        } else {
            // Example: a March start with monthly payments gives monthBefore 2. Payment 1 then
            // falls in month 3, and payment 11 in month 13, which becomes January of the next
            // year.
            d.month = static_cast<int>(roundHalfEven(monthsPerPayment_ * k + monthBefore_));
            d.year = yearBefore_;
            if (d.month > 12) {
                const int ahead = (d.month - 1) / 12;
                d.month -= 12 * ahead;
                d.year += ahead;
            }
        }
        // Years of 1000 or less are moved up: from 100 on they gain 1900, below 100 they gain
        // 2000, so 24 becomes 2024.
        if (d.year <= 1000)
            d.year += d.year >= 100 ? 1900 : 2000;
        if (!byWeeks_) // the start day, or the month's last day when the month is shorter
            d.day = std::min(startDay_, lastDayOf(d.year, d.month));
        return d;
    }

private:
    bool byWeeks_ = false;
    std::optional<year_month_day> weeklyStart_;
    double monthsPerPayment_ = 0;
    int monthBefore_ = 0, yearBefore_ = 0, startDay_ = 1;
};

} // namespace

double scheduledPaymentCount(const LoanTerms& terms) {
    // Example: 30 years at 12 a year gives 360; a zero or negative product gives 0.
    const double n = roundHalfEven(terms.years * terms.paymentsPerYear);
    return n > 0 ? n : 0;
}

Result<year_month_day, support::ErrorCode> paymentDate(const LoanTerms& terms, const AmortInputs& inputs,
                                                       int payment) {
    if (payment < 1)
        return Failed{support::kInvalidProcedureCall};
    // Builds the calendar anew on each call, with the same rules the table uses, so a single date
    // matches its row.
    const auto calendar = PaymentCalendar::make(terms, inputs, inputs.startDate.value_or(inputs.today));
    if (!calendar)
        return Failed{calendar.error()};
    const auto day = calendar->dayOf(payment);
    if (!day)
        return Failed{day.error()};
    // The calendar's year can run past what year_month_day holds; such a date fails as overflow.
    if (day->year > static_cast<int>(year::max()))
        return Failed{support::kOverflow};
    return year_month_day{year{day->year}, month{static_cast<unsigned>(day->month)},
                          std::chrono::day{static_cast<unsigned>(day->day)}};
}

AmortTable buildAmortTable(const LoanTerms& terms, const AmortInputs& inputs) {
    AmortTable table;
    // The message carries the step label errStatus held when the failure happened, and the table
    // keeps any rows built so far.
    const auto fail = [&table](support::ErrorCode code) {
        table.failure = AmortFailure{"building amortization table (err_status = " + table.errStatus + ")",
                                     support::failureFrom(code)};
        return std::move(table);
    };

    // The start date, or today's date when there is none.
    table.errStatus = "9.0";
    const year_month_day start = inputs.startDate.value_or(inputs.today);
    table.errStatus = "9.0 (" + startDateText(start) + ")";

    // The month before the first payment.
    table.errStatus = "9.1";
    const auto calendar = PaymentCalendar::make(terms, inputs, start);
    if (!calendar)
        return fail(calendar.error());

    // The number of payments.
    const double nExact = roundHalfEven(terms.years * terms.paymentsPerYear);
    // The negated test also counts NaN as overflow: the row count is capped at kMaxAmortRows, and
    // the table fails only after those rows are built.
    const bool overflow = !(nExact <= kMaxAmortRows);
    const int n = overflow ? kMaxAmortRows : (nExact > 0 ? static_cast<int>(nExact) : 0);
    table.errStatus = "9.2";

    const std::optional<int> dateStyle = effectiveDateStyle(inputs.dateStyle);
    std::array<AmortColumn, 4> columns{};
    for (std::size_t j = 0; j < 4; ++j)
        columns[j] = effectiveColumn(inputs.columns[j]);

    // Appends payment k with its date; its quantities are filled in by the caller.
    const auto addRow = [&](int k) -> AmortRow* {
        const auto day = calendar->dayOf(k);
        if (!day)
            return nullptr;
        AmortRow& row = table.rows.emplace_back();
        row.number = k;
        std::string& cells = row.cells;
        cells.reserve(64);
        row.cellStart[0] = 0;
        appendInt(cells, k);
        cells.push_back('\t');
        row.cellStart[1] = static_cast<std::uint32_t>(cells.size());
        // With no date style the date cell stays empty, but its tab still keeps the columns in
        // place.
        if (dateStyle)
            appendDate(cells, *dateStyle, day->month, day->day, day->year);
        return &row;
    };
    // The four value columns of a row whose quantities are set.
    const auto addValues = [&](AmortRow& row) {
        for (std::size_t j = 0; j < 4; ++j) {
            row.cells.push_back('\t');
            row.cellStart[2 + j] = static_cast<std::uint32_t>(row.cells.size());
            appendFormat00(row.cells, row.quantity(columns[j]));
        }
    };

    bool scheduleOverflow = overflow;
    if (inputs.extras.empty()) {
        table.rows.reserve(static_cast<std::size_t>(n));
        const double amount = terms.loanAmount;
        const double payment = terms.payment;
        const double i = terms.periodRate;
        const double growth = 1 + i;
        // The balance after j payments, by the closed formula.
        const auto balanceAfter = [&](int j) {
            const double g = std::pow(growth, j);
            // A zero rate would make the formula divide by zero, so the balance falls linearly
            // instead.
            if (g == 1)
                return amount - payment * j;
            // Example: 100000 at 0.005 per period with payment 599.55 gives 100500 - 599.55 =
            // 99900.45 after one payment.
            return amount * g - payment / i * (g - 1);
        };

        double balance = balanceAfter(0);
        for (int k = 1; k <= n; ++k) {
            AmortRow* const added = addRow(k);
            if (!added)
                return fail(support::kInvalidUseOfNull);
            AmortRow& row = *added;
            row.beginBalance = balance;
            // Each end balance comes from the formula for k directly, not from the row before.
            balance = balanceAfter(k);
            row.endBalance = balance;
            row.interest = row.beginBalance * i;
            row.principal = payment - row.interest;
            double overshoot = 0;
            // When the last payment is more than the balance needs, the excess comes off its
            // principal and is kept as overshoot.
            if (row.endBalance < 0) { // the last payment is more than needed
                row.principal += row.endBalance;
                overshoot = row.endBalance;
                row.endBalance = 0;
            }
            row.totalPrincipal = amount - row.endBalance;
            // Interest so far is every payment made less the principal repaid; adding the
            // (negative) overshoot takes out the part that was never needed.
            row.totalInterest = payment * k - row.totalPrincipal + overshoot;
            addValues(row);
        }
    } else {
        const ExtraSchedule schedule = buildExtraSchedule(terms, inputs.extras);
        // Here the overflow flag comes from the extra schedule, replacing the one from the plain
        // payment count.
        scheduleOverflow = schedule.overflow;
        table.rows.reserve(schedule.rows.size());
        double totalInterest = 0;
        for (const ExtraRow& paid : schedule.rows) {
            AmortRow* const added = addRow(paid.number);
            if (!added)
                return fail(support::kInvalidUseOfNull);
            AmortRow& row = *added;
            row.beginBalance = paid.beginBalance;
            row.endBalance = paid.endBalance;
            row.interest = paid.interest;
            row.principal = paid.principal;
            row.extra = paid.extra;
            // Interest is summed row by row, because extra payments change each row's split.
            totalInterest += paid.interest;
            row.totalPrincipal = terms.loanAmount - paid.endBalance;
            row.totalInterest = totalInterest;
            addValues(row);
        }
    }
    // The overflow fails only after the rows are built, so the returned table still holds them.
    if (scheduleOverflow)
        return fail(support::kOverflow);

    // The header format text.
    table.errStatus = "9.3";
    for (const std::string& cell : amortHeaderCells(inputs)) {
        // Each heading cell is prefixed with ">" and joined by "|", as in ">Pmt #|>...".
        table.headerFormat += table.headerFormat.empty() ? ">" : "|>";
        table.headerFormat += cell;
    }

    // The column widths.
    table.errStatus = "9.4";
    table.columnWidths = kAmortColumnWidths;

    table.errStatus = "9.5";
    return table;
}

} // namespace rova::calc
