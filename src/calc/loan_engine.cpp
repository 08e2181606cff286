/*
 * Implements the loan engine: readers that turn LoanFields texts into LoanTerms, rewrite each
 * field in its normal form and refuse bad values, the loan-amount and down-type upkeep, and six
 * solvers. Each solver runs a fixed list of readers through runReaders and stops when any refused.
 * Otherwise it runs computeLoanAmount, computes its unknown in closed form (the rate through
 * findRate), and writes terms and field text. The readers depend on what earlier ones left in
 * terms: readDown as a percentage uses the price, readPayment the tax, insurance and PMI, and
 * readRate the years. The reader lists keep that order.
 */
#include "loan_engine.h"

#include "calc/additional_costs.h"
#include "calc/format.h"
#include "calc/rate_solve.h"
#include "calc/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

namespace rova::calc {

namespace {

// Both lookups scan this table; a value or name not in it gives an empty view or no unknown.
constexpr std::array<std::pair<Unknown, std::string_view>, 6> kUnknownNames = {{
    {Unknown::Payment, "payment"},
    {Unknown::Rate, "rate"},
    {Unknown::Length, "length"},
    {Unknown::Price, "price"},
    {Unknown::Down, "down"},
    {Unknown::Balloon, "balloon"},
}};

bool isPercent(std::string_view type) {
    return type == AmountType::Percent;
}

bool isCanadian(std::string_view convention) {
    return convention == RateConvention::Canadian;
}

// The loan amount that payments pmt per period at rate i over n payments, plus balloon b with the last
// payment, repay; for an interest-only loan (years == 0) the amount whose interest is the payment.
// NaN when there is no such amount (interest only at a zero rate).
double loanAmountFor(double pmt, double i, double n, double b, double years) {
    // The present value of the payments plus the balloon discounted over n periods. Example: pmt
    // 100, i 0.01, n 12 gives v about 0.8874 and about 1125.51. v is 1 at a zero rate, where the
    // sum is just n * pmt + b.
    if (years == 0)
        return i == 0 ? std::nan("") : pmt / i;
    const double v = std::pow(1 + i, -n);
    if (v == 1)
        return n * pmt + b;
    return pmt / i * (1 - v) + b * v;
}

} // namespace

std::string_view unknownName(Unknown unknown) {
    for (const auto& [u, name] : kUnknownNames)
        if (u == unknown)
            return name;
    return {};
}

std::optional<Unknown> unknownFromName(std::string_view name) {
    for (const auto& [u, n] : kUnknownNames)
        if (n == name)
            return u;
    return std::nullopt;
}

std::vector<std::string> refusalTexts(const Refusals& refusals) {
    std::vector<std::string> texts;
    texts.reserve(refusals.size());
    for (const Refusal& r : refusals)
        texts.push_back(r.text);
    return texts;
}

LoanEngine::LoanEngine(LoanFields& fields, LoanTerms& terms) : fields_(fields), terms_(terms) {}

// --- Readers ---

namespace {

Failed<Refusal> refuse(LoanField field, const char* text) {
    return Failed{Refusal{field, text}};
}

} // namespace

// terms_.price and the rewritten field are set even when the price is refused.
ReadStatus LoanEngine::readPrice() {
    terms_.price = fieldValue(fields_.price);
    fields_.price = formatMoney(terms_.price);
    if (terms_.price <= 0)
        return refuse(LoanField::Price, messages::kPriceNotPositive);
    return {};
}

// The field is rewritten first and read back, so terms hold the amount rounded to the cent.
// Example with "%": 20 with a price of 300000 gives 60000.
ReadStatus LoanEngine::readDown() {
    fields_.down = formatMoney(fieldValue(fields_.down));
    const double down = fieldValue(fields_.down); // the amount as shown, to the cent
    terms_.down = down;
    if (down < 0)
        return refuse(LoanField::Down, messages::kDownNegative);
    if (!isPercent(fields_.downType))
        return {};
    // The amount is taken of the price even when the percentage is refused.
    terms_.down = terms_.price * down / 100;
    if (down >= 100)
        return refuse(LoanField::Down, messages::kDownPercentTooLarge);
    return {};
}

namespace {

// Tax, insurance and PMI: a yearly amount, or a percentage of its base field.
double readYearly(std::string& amount, std::string_view type, std::string_view base) {
    // For a percentage, the amount field is left as typed and the base is read from its field
    // text. Example: tax 1.25 with a price of 200000 gives 2500.
    if (isPercent(type))
        return fieldValue(amount) * fieldValue(base) / 100;
    const double value = fieldValue(amount);
    amount = formatMoney(value);
    return value;
}

} // namespace

ReadStatus LoanEngine::readTax() {
    terms_.tax = readYearly(fields_.tax, fields_.taxType, fields_.price);
    if (terms_.tax < 0)
        return refuse(LoanField::Tax, messages::kTaxNegative);
    return {};
}

ReadStatus LoanEngine::readInsurance() {
    terms_.insurance = readYearly(fields_.insurance, fields_.insuranceType, fields_.price);
    if (terms_.insurance < 0)
        return refuse(LoanField::Insurance, messages::kInsuranceNegative);
    return {};
}

ReadStatus LoanEngine::readPmi() {
    // The base is the loan amount field as it stands, so callers must keep that field current
    // before reading.
    terms_.pmi = readYearly(fields_.pmi, fields_.pmiType, fields_.loanAmount);
    if (terms_.pmi < 0)
        return refuse(LoanField::Pmi, messages::kPmiNegative);
    return {};
}

ReadStatus LoanEngine::readBalloon() {
    terms_.balloon = fieldValue(fields_.balloon);
    fields_.balloon = formatMoney(terms_.balloon);
    if (terms_.balloon < 0)
        return refuse(LoanField::Balloon, messages::kBalloonNegative);
    return {};
}

// Example: 360 in a unit counted 12 times a year gives 30 years. A length of 0 passes as an
// interest-only loan.
ReadStatus LoanEngine::readLength() {
    readLengthUnit();
    const double length = fieldValue(fields_.length);
    fields_.length = formatMoney(length);
    terms_.years = length / terms_.lengthUnitsPerYear;
    if (terms_.years < 0)
        return refuse(LoanField::Length, messages::kLengthNegative);
    return {};
}

// paymentCount uses terms_.years as it stands, so readLength must run first when the length is
// read. A Canadian rate is turned into the US fraction for terms and back for the field. Example:
// 6 paid monthly gives apr 0.06 and periodRate 0.005.
ReadStatus LoanEngine::readRate() {
    readFrequency();
    terms_.paymentCount = terms_.paymentsPerYear * terms_.years;
    const bool canadian = isCanadian(fields_.rateConvention);
    double rate = fieldValue(fields_.rate);
    if (canadian)
        rate = canadianToUsRate(rate);
    terms_.apr = rate / 100;
    terms_.periodRate = terms_.apr / terms_.paymentsPerYear;

    double shown = terms_.apr * 100;
    if (canadian)
        shown = usToCanadianRate(shown);
    fields_.rate = formatRate(shown);

    const double percent = terms_.apr * 100;
    if (!(percent >= 0 && percent <= 100)) { // a rate that is not a number is refused as well
        return refuse(LoanField::Rate, messages::kRateOutOfRange);
    }
    return {};
}

// terms.payment is the principal-and-interest part: the full payment less the escrow from the last
// tax, insurance and PMI reads. Example: 1500 with tax 2400 and insurance 1200 a year, paid
// monthly, gives 1500 - 300 = 1200.
ReadStatus LoanEngine::readPayment() {
    readFrequency();
    const double payment = fieldValue(fields_.payment);
    fields_.payment = formatMoney(payment);
    terms_.payment = payment - escrowPerPayment(terms_);
    if (terms_.payment <= 0)
        return refuse(LoanField::Payment, messages::kPaymentNotPositive);
    return {};
}

// Uses price and down from terms as the readers left them, with no check.
void LoanEngine::computeLoanAmount() {
    terms_.loanAmount = terms_.price - terms_.down;
    fields_.loanAmount = formatMoney(terms_.loanAmount);
}

void LoanEngine::readFrequency() {
    terms_.paymentsPerYear = calc::paymentsPerYear(fields_.paymentFrequency);
}

void LoanEngine::readLengthUnit() {
    terms_.lengthUnitsPerYear = calc::lengthUnitsPerYear(fields_.lengthUnit);
}

// Reads the raw texts without rewriting or refusing them; only the loan amount field is rewritten.
void LoanEngine::updateLoanAmount() {
    terms_.price = fieldValue(fields_.price);
    terms_.down = fieldValue(fields_.down);
    if (isPercent(fields_.downType))
        terms_.down = terms_.down * terms_.price / 100;
    terms_.loanAmount = terms_.price - terms_.down;
    fields_.loanAmount = formatMoney(terms_.loanAmount);
}

// Example: price 250000, down 50000, currency to "%" gives 20; back to currency, 20 gives 50000.
// When not ready, only downType changes before the loan amount is updated.
bool LoanEngine::changeDownType(std::string_view newType, std::string_view rememberedType, bool ready) {
    fields_.downType = std::string(newType);
    const bool changed = ready && newType != rememberedType;
    // Convert only when the meaning changes (any type but "%" is currency), and never by a zero price.
    if (changed && isPercent(newType) != isPercent(rememberedType)) {
        const double price = fieldValue(fields_.price);
        const double down = fieldValue(fields_.down);
        if (price != 0)
            fields_.down =
                isPercent(newType) ? formatMoney(down * 100 / price) : formatMoney(price * down / 100);
    }
    updateLoanAmount();
    return changed;
}

void LoanEngine::setInterestOnly(bool checked) {
    fields_.interestOnly = checked;
    if (checked)
        fields_.length = "0";
}

// --- Solvers ---

namespace {

using Reader = ReadStatus (LoanEngine::*)();

// Each solve's readers, in the order it runs them. The rate, down and balloon solves and the
// amortization window run every reader; the others leave out their unknown's reader.
constexpr Reader kEveryReader[] = {
    &LoanEngine::readTax,   &LoanEngine::readInsurance, &LoanEngine::readPmi,
    &LoanEngine::readPrice, &LoanEngine::readBalloon,   &LoanEngine::readLength,
    &LoanEngine::readDown,  &LoanEngine::readPayment,   &LoanEngine::readRate};
// Without readPayment, the payment field being solved for is neither read nor refused.
constexpr Reader kPaymentReaders[] = {
    &LoanEngine::readTax,     &LoanEngine::readInsurance, &LoanEngine::readPmi,  &LoanEngine::readPrice,
    &LoanEngine::readBalloon, &LoanEngine::readLength,    &LoanEngine::readDown, &LoanEngine::readRate};
// Without readLength, readRate computes paymentCount from years as they stand; solveLength sets
// both afterwards.
constexpr Reader kLengthReaders[] = {
    &LoanEngine::readTax,     &LoanEngine::readInsurance, &LoanEngine::readPmi,  &LoanEngine::readPrice,
    &LoanEngine::readBalloon, &LoanEngine::readDown,      &LoanEngine::readRate, &LoanEngine::readPayment};
// Without readPrice, readDown's percentage is taken of the price as it stands; solvePrice reads
// the down text again itself.
constexpr Reader kPriceReaders[] = {
    &LoanEngine::readTax,    &LoanEngine::readInsurance, &LoanEngine::readPmi,  &LoanEngine::readBalloon,
    &LoanEngine::readLength, &LoanEngine::readDown,      &LoanEngine::readRate, &LoanEngine::readPayment};

// Runs every reader, in order, whatever the earlier ones answered; the refusals in that order.
Refusals runReaders(LoanEngine& engine, std::span<const Reader> readers) {
    // Collects every refusal rather than stopping at the first, so one solve reports all refused
    // fields at once.
    Refusals refusals;
    for (Reader r : readers)
        if (ReadStatus read = (engine.*r)(); !read)
            refusals.push_back(read.error());
    return refusals;
}

// The solve could not start: the readers' refusals.
SolveStatus badInput(Refusals refusals) {
    return Failed{SolveFailure{SolveFailure::Kind::BadInput, std::move(refusals)}};
}

// The unknown has no acceptable value; its field is left as it was.
SolveStatus noSolution(LoanField unknownField, const char* text) {
    return Failed{SolveFailure{SolveFailure::Kind::NoSolution, {Refusal{unknownField, text}}}};
}

} // namespace

// Solves the annuity for the payment. Example: p 100000, i 0.005, n 360 gives v about 0.16604 and
// pmt about 599.55. At a zero rate, (p - b) / n. Nothing is written when the full payment is not
// finite.
SolveStatus LoanEngine::solvePayment() {
    if (Refusals refused = runReaders(*this, kPaymentReaders); !refused.empty())
        return badInput(std::move(refused));
    computeLoanAmount();

    const double p = terms_.loanAmount, b = terms_.balloon, i = terms_.periodRate, n = terms_.paymentCount;
    double pmt;
    if (terms_.years == 0) {
        pmt = i * p; // interest only: the balloon is not used
    } else {
        const double v = std::pow(1 + i, -n);
        pmt = v == 1 ? (p - b) / n : (p - b * v) * i / (1 - v);
    }
    const double full = pmt + escrowPerPayment(terms_);
    if (!std::isfinite(full))
        return noSolution(LoanField::Payment, messages::kNoResult);
    terms_.payment = pmt;
    fields_.payment = formatMoney(full);
    return {};
}

// Interest only: the rate is the payment over the loan amount, times the payments per year.
// Example: 500 on 100000, monthly, gives 0.06. Otherwise findRate's outcome picks the message.
SolveStatus LoanEngine::solveRate() {
    if (Refusals refused = runReaders(*this, kEveryReader); !refused.empty())
        return badInput(std::move(refused));
    computeLoanAmount();
    readFrequency();
    const double m = terms_.paymentsPerYear;
    const double n = m * terms_.years;
    terms_.paymentCount = n;

    double rate;
    if (terms_.years == 0) {
        // Interest only: the payment is the interest.
        rate = terms_.payment / terms_.loanAmount * m;
        if (!std::isfinite(rate) || rate < 0)
            return noSolution(LoanField::Rate, messages::kNoResult);
        if (rate > 1)
            return noSolution(LoanField::Rate, messages::kRateAbove100);
    } else {
        // findRate starts from the rate already read, or from 0.5 when that rate is 0.
        const double start = terms_.apr == 0 ? 0.5 : terms_.apr;
        switch (findRate({terms_.loanAmount, terms_.balloon, terms_.payment, m, n}, start, rate)) {
        case RateOutcome::Found:
            break;
        case RateOutcome::BelowRange:
            return noSolution(LoanField::Rate, messages::kPaymentTooSmall);
        case RateOutcome::AboveRange:
            return noSolution(LoanField::Rate, messages::kRateAbove100);
        case RateOutcome::NoResult:
            return noSolution(LoanField::Rate, messages::kNoResult);
        }
    }

    terms_.apr = rate;
    terms_.periodRate = rate / m;
    double shown = rate * 100;
    if (isCanadian(fields_.rateConvention))
        shown = usToCanadianRate(shown);
    fields_.rate = formatRate(shown);
    return {};
}

SolveStatus LoanEngine::solveLength() {
    if (Refusals refused = runReaders(*this, kLengthReaders); !refused.empty())
        return badInput(std::move(refused));
    computeLoanAmount();
    readLengthUnit();

    const double p = terms_.loanAmount, b = terms_.balloon, i = terms_.periodRate, pmt = terms_.payment;
    double payments;
    if (i == 0)
        payments = (p - b) / pmt;
    else
        payments = -std::log((pmt - i * p) / (pmt - i * b)) / std::log1p(i);
    // No number of payments (the logarithm of a non-positive number) or a negative one: the payment never
    // brings the balance to the balloon.
    if (!std::isfinite(payments) || payments < 0)
        return noSolution(LoanField::Length, pmt <= i * p ? messages::kPaymentTooSmall : messages::kNoResult);
    // A payment so large that the length rounds to nothing (a length field left empty is no answer).
    const double m = terms_.paymentsPerYear;
    if (payments * terms_.lengthUnitsPerYear / m < 0.005)
        return noSolution(LoanField::Length, messages::kNoResult);

    terms_.years = payments / m;
    terms_.paymentCount = payments;
    // Written in the chosen unit. Example: 360 monthly payments with a unit counted once a year
    // gives 30.
    fields_.length = formatMoney(payments * terms_.lengthUnitsPerYear / m);
    return {};
}

// The interest-only zero-rate case is refused by name before loanAmountFor would give NaN.
SolveStatus LoanEngine::solvePrice() {
    if (Refusals refused = runReaders(*this, kPriceReaders); !refused.empty())
        return badInput(std::move(refused));
    computeLoanAmount();

    if (terms_.years == 0 && terms_.periodRate == 0)
        return noSolution(LoanField::Price, messages::kInterestOnlyZeroRate);
    const double p =
        loanAmountFor(terms_.payment, terms_.periodRate, terms_.paymentCount, terms_.balloon, terms_.years);
    const double down = fieldValue(fields_.down);
    // With a percentage down, the loan amount is the rest of the price. Example: 240000 at 20
    // gives 300000; otherwise the down amount is added.
    const double price = isPercent(fields_.downType) ? p / (1 - down / 100) : p + down;
    if (!std::isfinite(p) || !std::isfinite(price))
        return noSolution(LoanField::Price, messages::kNoResult);

    terms_.price = price;
    terms_.loanAmount = p;
    // The down amount is kept in currency in terms, whatever the field's type.
    terms_.down = price - p;
    fields_.price = formatMoney(price);
    fields_.loanAmount = formatMoney(p);
    return {};
}

// The down payment is the price less the loan amount the payment repays. Example: price 300000 and
// loan amount 240000 give 60000, shown as 20 with "%".
SolveStatus LoanEngine::solveDown() {
    if (Refusals refused = runReaders(*this, kEveryReader); !refused.empty())
        return badInput(std::move(refused));
    computeLoanAmount();

    if (terms_.years == 0 && terms_.periodRate == 0)
        return noSolution(LoanField::Down, messages::kInterestOnlyZeroRate);
    const double p =
        loanAmountFor(terms_.payment, terms_.periodRate, terms_.paymentCount, terms_.balloon, terms_.years);
    const double down = terms_.price - p;
    const double shown = isPercent(fields_.downType) ? down * 100 / terms_.price : down;
    if (!std::isfinite(p) || !std::isfinite(shown))
        return noSolution(LoanField::Down, messages::kNoResult);

    terms_.down = down;
    terms_.loanAmount = p;
    fields_.down = formatMoney(shown);
    fields_.loanAmount = formatMoney(p);
    return {};
}

// The balance left after n payments, with g the growth over n periods. Example at a zero rate:
// 100000 less 60 payments of 1000 gives 40000.
SolveStatus LoanEngine::solveBalloon() {
    if (Refusals refused = runReaders(*this, kEveryReader); !refused.empty())
        return badInput(std::move(refused));
    computeLoanAmount();

    const double p = terms_.loanAmount, i = terms_.periodRate, n = terms_.paymentCount, pmt = terms_.payment;
    const double g = std::pow(1 + i, n);
    const double balloon = g == 1 ? p - pmt * n : p * g - pmt * (g - 1) / i;
    if (!std::isfinite(balloon))
        return noSolution(LoanField::Balloon, messages::kNoResult);
    // A negative balloon (a payment larger than needed) is shown as it is; the next read refuses it.
    terms_.balloon = balloon;
    fields_.balloon = formatMoney(balloon);
    return {};
}

// The last return covers an Unknown value outside the six cases.
SolveStatus LoanEngine::solve(Unknown unknown) {
    switch (unknown) {
    case Unknown::Payment:
        return solvePayment();
    case Unknown::Rate:
        return solveRate();
    case Unknown::Length:
        return solveLength();
    case Unknown::Price:
        return solvePrice();
    case Unknown::Down:
        return solveDown();
    case Unknown::Balloon:
        return solveBalloon();
    }
    return noSolution(LoanField::Payment, messages::kNoResult);
}

// Only reads: the loan amount is left for the caller to compute after a clean read, as
// compareColumn does.
Result<void, Refusals> LoanEngine::readAmortizationTerms() {
    Refusals refused = runReaders(*this, kEveryReader);
    if (!refused.empty())
        return Failed{std::move(refused)};
    return {};
}

} // namespace rova::calc
