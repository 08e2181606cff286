#include "loan_engine.h"

#include "calc/additional_costs.h"
#include "calc/format.h"
#include "calc/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace rova::calc {

namespace {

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

// The loan amount that payments Pmt per period at rate i over n payments, plus balloon b with the last
// payment, repay; for an interest-only loan (years == 0) the amount whose interest is the payment.
// NaN when there is no such amount (interest only at a zero rate).
double loanAmountFor(double pmt, double i, double n, double b, double years) {
    if (years == 0)
        return i == 0 ? std::nan("") : pmt / i;
    const double v = std::pow(1 + i, -n);
    if (v == 1)
        return n * pmt + b;
    return pmt / i * (1 - v) + b * v;
}

// The yearly rate x (a fraction of 0..1) at which n payments of pmt per period, m per year, plus a
// balloon b, are worth the loan amount p. Present value less loan amount:
//   F(x) = pmt * (1 - v) / i + b * v - p,  i = x / m,  v = (1 + i)^-n,
// falls as the rate rises, so the root is bracketed by the signs of F at 0 and at 100 %. Newton steps
// are taken inside the bracket, with bisection whenever a step would leave it or fails to halve it.
struct RateSearch {
    double p, b, pmt, m, n;

    // F and its derivative with respect to x.
    void evaluate(double x, double& f, double& df) const {
        const double i = x / m;
        if (i == 0) {
            f = pmt * n + b - p;
            df = -(pmt * n * (n + 1) / 2 + b * n) / m;
            return;
        }
        const double lnv = -n * std::log1p(i);
        const double v = std::exp(lnv);
        const double oneLessV = -std::expm1(lnv);
        const double annuity = oneLessV / i;
        f = pmt * annuity + b * v - p;
        const double dv = -n * v / (1 + i);
        double dAnnuity;
        if (i < 1e-6)
            dAnnuity = -n * (n + 1) / 2; // the exact form cancels to noise this close to 0
        else
            dAnnuity = (-dv * i - oneLessV) / (i * i);
        df = (pmt * dAnnuity + b * dv) / m;
    }

    double valueAt(double x) const {
        double f, df;
        evaluate(x, f, df);
        return f;
    }
};

enum class RateOutcome { Found, TooSmall, AboveRange, NoResult };

RateOutcome solveRate(const RateSearch& s, double start, double& rate) {
    if (!(s.p > 0))
        return RateOutcome::NoResult;
    const double atZero = s.valueAt(0);
    const double atTop = s.valueAt(1);
    if (!std::isfinite(atZero) || !std::isfinite(atTop))
        return RateOutcome::NoResult;
    if (atZero < 0)
        return RateOutcome::TooSmall;
    if (atZero == 0) {
        rate = 0;
        return RateOutcome::Found;
    }
    if (atTop > 0)
        return RateOutcome::AboveRange;
    if (atTop == 0) {
        rate = 1;
        return RateOutcome::Found;
    }

    double lo = 0, hi = 1; // F(lo) > 0 > F(hi)
    double x = std::clamp(start, 0.0, 1.0);
    if (x <= lo || x >= hi)
        x = 0.5;
    double lastStep = hi - lo;
    for (int round = 0; round < 300; ++round) {
        double f, df;
        s.evaluate(x, f, df);
        if (!std::isfinite(f))
            return RateOutcome::NoResult;
        if (f == 0)
            break;
        if (f > 0)
            lo = x;
        else
            hi = x;
        double next = x - f / df;
        const double step = std::fabs(next - x);
        if (!(next > lo && next < hi) || !(step * 2 <= lastStep)) {
            next = lo + (hi - lo) / 2;
            lastStep = hi - lo;
        } else {
            lastStep = step;
        }
        const double moved = std::fabs(next - x);
        x = next;
        if (moved <= 1e-15 || hi - lo <= 1e-15)
            break;
    }
    rate = x;
    return RateOutcome::Found;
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

LoanEngine::LoanEngine(LoanFields& fields, LoanTerms& terms, Prompts& prompts)
    : fields_(fields), terms_(terms), prompts_(prompts) {}

// --- Readers ---

int LoanEngine::getPrice() {
    terms_.Price = fieldValue(fields_.txtPrice);
    fields_.txtPrice = FormatMoney(terms_.Price);
    if (terms_.Price <= 0) {
        prompts_.inform(messages::kPriceNotPositive);
        return 0;
    }
    return 1;
}

int LoanEngine::getDown() {
    fields_.txtDown = FormatMoney(fieldValue(fields_.txtDown));
    const double down = fieldValue(fields_.txtDown); // the amount as shown, to the cent
    terms_.Down = down;
    if (down < 0) {
        prompts_.inform(messages::kDownNegative);
        return 0;
    }
    int ok = 1;
    if (isPercent(fields_.cboDown)) {
        if (down >= 100) {
            prompts_.inform(messages::kDownPercentTooLarge);
            ok = 0;
        }
        terms_.Down = terms_.Price * down / 100;
    }
    return ok;
}

namespace {

// Tax, insurance and PMI: a yearly amount, or a percentage of its base field.
double readYearly(std::string& amount, std::string_view type, std::string_view base) {
    if (isPercent(type))
        return fieldValue(amount) * fieldValue(base) / 100;
    const double value = fieldValue(amount);
    amount = FormatMoney(value);
    return value;
}

} // namespace

int LoanEngine::getTax() {
    terms_.Tax = readYearly(fields_.txtTax, fields_.txtTaxType, fields_.txtPrice);
    if (terms_.Tax < 0) {
        prompts_.inform(messages::kTaxNegative);
        return 0;
    }
    return 1;
}

int LoanEngine::getIns() {
    terms_.Ins = readYearly(fields_.txtIns, fields_.txtInsType, fields_.txtPrice);
    if (terms_.Ins < 0) {
        prompts_.inform(messages::kInsNegative);
        return 0;
    }
    return 1;
}

int LoanEngine::getPMI() {
    terms_.PMI = readYearly(fields_.txtPMI, fields_.txtPMIType, fields_.txtPrin);
    if (terms_.PMI < 0) {
        prompts_.inform(messages::kPMINegative);
        return 0;
    }
    return 1;
}

int LoanEngine::getBalloon() {
    terms_.Balloon = fieldValue(fields_.txtBalloon);
    fields_.txtBalloon = FormatMoney(terms_.Balloon);
    if (terms_.Balloon < 0) {
        prompts_.inform(messages::kBalloonNegative);
        return 0;
    }
    return 1;
}

int LoanEngine::getLength() {
    getLratio();
    const double length = fieldValue(fields_.txtLength);
    fields_.txtLength = FormatMoney(length);
    terms_.LenYears = length / terms_.Lratio;
    if (terms_.LenYears < 0) {
        prompts_.inform(messages::kLengthNegative);
        return 0;
    }
    return 1;
}

int LoanEngine::getAPR() {
    getPratio();
    terms_.NPmts = terms_.Pratio * terms_.LenYears;
    const bool canadian = isCanadian(fields_.cboAPR);
    double rate = fieldValue(fields_.txtAPR);
    if (canadian)
        rate = Can2Us(rate);
    terms_.APR = rate / 100;
    terms_.PerRate = terms_.APR / terms_.Pratio;

    double shown = terms_.APR * 100;
    if (canadian)
        shown = Us2Can(shown);
    fields_.txtAPR = formatRate(shown);

    const double percent = terms_.APR * 100;
    if (!(percent >= 0 && percent <= 100)) { // a rate that is not a number is refused as well
        prompts_.inform(messages::kRateOutOfRange);
        return 0;
    }
    return 1;
}

int LoanEngine::getPmt() {
    getPratio();
    const double payment = fieldValue(fields_.txtPmt);
    fields_.txtPmt = FormatMoney(payment);
    terms_.Pmt = payment - escrowPerPayment(terms_);
    if (terms_.Pmt <= 0) {
        prompts_.inform(messages::kPaymentNotPositive);
        return 0;
    }
    return 1;
}

void LoanEngine::getPrin() {
    terms_.Prin = terms_.Price - terms_.Down;
    fields_.txtPrin = FormatMoney(terms_.Prin);
}

void LoanEngine::getPratio() {
    terms_.Pratio = calc::getPratio(fields_.cboPmt);
}

void LoanEngine::getLratio() {
    terms_.Lratio = calc::getLratio(fields_.cboLength);
}

void LoanEngine::updatePrin() {
    terms_.Price = fieldValue(fields_.txtPrice);
    terms_.Down = fieldValue(fields_.txtDown);
    if (isPercent(fields_.cboDown))
        terms_.Down = terms_.Down * terms_.Price / 100;
    terms_.Prin = terms_.Price - terms_.Down;
    fields_.txtPrin = FormatMoney(terms_.Prin);
}

bool LoanEngine::changeDownType(std::string_view newType, std::string_view rememberedType, bool ready) {
    fields_.cboDown = std::string(newType);
    const bool changed = ready && newType != rememberedType;
    // Convert only when the meaning changes (any type but "%" is currency), and never by a zero price.
    if (changed && isPercent(newType) != isPercent(rememberedType)) {
        const double price = fieldValue(fields_.txtPrice);
        const double down = fieldValue(fields_.txtDown);
        if (price != 0)
            fields_.txtDown =
                isPercent(newType) ? FormatMoney(down * 100 / price) : FormatMoney(price * down / 100);
    }
    updatePrin();
    return changed;
}

void LoanEngine::setInterestOnly(bool checked) {
    fields_.chkIntOnly = checked;
    if (checked)
        fields_.txtLength = "0";
}

// --- Solvers ---

namespace {

using Reader = int (LoanEngine::*)();

// Runs every reader, in order, whatever the earlier ones returned.
bool runReaders(LoanEngine& engine, std::initializer_list<Reader> readers) {
    bool all = true;
    for (Reader r : readers)
        all = ((engine.*r)() == 1) && all;
    return all;
}

} // namespace

SolveStatus LoanEngine::cmdPmtCalc() {
    if (!runReaders(*this, {&LoanEngine::getTax, &LoanEngine::getIns, &LoanEngine::getPMI,
                            &LoanEngine::getPrice, &LoanEngine::getBalloon, &LoanEngine::getLength,
                            &LoanEngine::getDown, &LoanEngine::getAPR}))
        return SolveStatus::BadInput;
    getPrin();

    const double p = terms_.Prin, b = terms_.Balloon, i = terms_.PerRate, n = terms_.NPmts;
    double pmt;
    if (terms_.LenYears == 0) {
        pmt = i * p; // interest only: the balloon is not used
    } else {
        const double v = std::pow(1 + i, -n);
        pmt = v == 1 ? (p - b) / n : (p - b * v) * i / (1 - v);
    }
    const double full = pmt + escrowPerPayment(terms_);
    if (!std::isfinite(full))
        return fail(messages::kNoResult);
    terms_.Pmt = pmt;
    fields_.txtPmt = FormatMoney(full);
    return SolveStatus::Solved;
}

SolveStatus LoanEngine::cmdAPRCalc() {
    if (!runReaders(*this, {&LoanEngine::getTax, &LoanEngine::getIns, &LoanEngine::getPMI,
                            &LoanEngine::getPrice, &LoanEngine::getBalloon, &LoanEngine::getLength,
                            &LoanEngine::getDown, &LoanEngine::getPmt, &LoanEngine::getAPR}))
        return SolveStatus::BadInput;
    getPrin();
    getPratio();
    const double m = terms_.Pratio;
    const double n = m * terms_.LenYears;
    terms_.NPmts = n;

    double rate;
    if (terms_.LenYears == 0) {
        // Interest only: the payment is the interest.
        rate = terms_.Pmt / terms_.Prin * m;
        if (!std::isfinite(rate) || rate < 0)
            return fail(messages::kNoResult);
        if (rate > 1)
            return fail(messages::kRateAbove100);
    } else {
        const double start = terms_.APR == 0 ? 0.5 : terms_.APR;
        switch (solveRate({terms_.Prin, terms_.Balloon, terms_.Pmt, m, n}, start, rate)) {
        case RateOutcome::Found:
            break;
        case RateOutcome::TooSmall:
            return fail(messages::kPaymentTooSmall);
        case RateOutcome::AboveRange:
            return fail(messages::kRateAbove100);
        case RateOutcome::NoResult:
            return fail(messages::kNoResult);
        }
    }

    terms_.APR = rate;
    terms_.PerRate = rate / m;
    double shown = rate * 100;
    if (isCanadian(fields_.cboAPR))
        shown = Us2Can(shown);
    fields_.txtAPR = formatRate(shown);
    return SolveStatus::Solved;
}

SolveStatus LoanEngine::cmdLengthCalc() {
    if (!runReaders(*this, {&LoanEngine::getTax, &LoanEngine::getIns, &LoanEngine::getPMI,
                            &LoanEngine::getPrice, &LoanEngine::getBalloon, &LoanEngine::getDown,
                            &LoanEngine::getAPR, &LoanEngine::getPmt}))
        return SolveStatus::BadInput;
    getPrin();
    getLratio();

    const double p = terms_.Prin, b = terms_.Balloon, i = terms_.PerRate, pmt = terms_.Pmt;
    double payments;
    if (i == 0)
        payments = (p - b) / pmt;
    else
        payments = -std::log((pmt - i * p) / (pmt - i * b)) / std::log1p(i);
    // No number of payments (the logarithm of a non-positive number) or a negative one: the payment never
    // brings the balance to the balloon.
    if (!std::isfinite(payments) || payments < 0)
        return fail(pmt <= i * p ? messages::kPaymentTooSmall : messages::kNoResult);

    const double m = terms_.Pratio;
    terms_.LenYears = payments / m;
    terms_.NPmts = payments;
    fields_.txtLength = FormatMoney(payments * terms_.Lratio / m);
    return SolveStatus::Solved;
}

SolveStatus LoanEngine::cmdPriceCalc() {
    if (!runReaders(*this,
                    {&LoanEngine::getTax, &LoanEngine::getIns, &LoanEngine::getPMI, &LoanEngine::getBalloon,
                     &LoanEngine::getLength, &LoanEngine::getDown, &LoanEngine::getAPR, &LoanEngine::getPmt}))
        return SolveStatus::BadInput;
    getPrin();

    if (terms_.LenYears == 0 && terms_.PerRate == 0)
        return fail(messages::kInterestOnlyZeroRate);
    const double p = loanAmountFor(terms_.Pmt, terms_.PerRate, terms_.NPmts, terms_.Balloon, terms_.LenYears);
    const double down = fieldValue(fields_.txtDown);
    const double price = isPercent(fields_.cboDown) ? p / (1 - down / 100) : p + down;
    if (!std::isfinite(p) || !std::isfinite(price))
        return fail(messages::kNoResult);

    terms_.Price = price;
    terms_.Prin = p;
    terms_.Down = price - p;
    fields_.txtPrice = FormatMoney(price);
    fields_.txtPrin = FormatMoney(p);
    return SolveStatus::Solved;
}

SolveStatus LoanEngine::cmdDownCalc() {
    if (!runReaders(*this, {&LoanEngine::getTax, &LoanEngine::getIns, &LoanEngine::getPMI,
                            &LoanEngine::getPrice, &LoanEngine::getBalloon, &LoanEngine::getLength,
                            &LoanEngine::getDown, &LoanEngine::getPmt, &LoanEngine::getAPR}))
        return SolveStatus::BadInput;
    getPrin();

    if (terms_.LenYears == 0 && terms_.PerRate == 0)
        return fail(messages::kInterestOnlyZeroRate);
    const double p = loanAmountFor(terms_.Pmt, terms_.PerRate, terms_.NPmts, terms_.Balloon, terms_.LenYears);
    const double down = terms_.Price - p;
    const double shown = isPercent(fields_.cboDown) ? down * 100 / terms_.Price : down;
    if (!std::isfinite(p) || !std::isfinite(shown))
        return fail(messages::kNoResult);

    terms_.Down = down;
    terms_.Prin = p;
    fields_.txtDown = FormatMoney(shown);
    fields_.txtPrin = FormatMoney(p);
    return SolveStatus::Solved;
}

SolveStatus LoanEngine::cmdBalloonCalc() {
    if (!runReaders(*this, {&LoanEngine::getTax, &LoanEngine::getIns, &LoanEngine::getPMI,
                            &LoanEngine::getPrice, &LoanEngine::getBalloon, &LoanEngine::getLength,
                            &LoanEngine::getDown, &LoanEngine::getPmt, &LoanEngine::getAPR}))
        return SolveStatus::BadInput;
    getPrin();

    const double p = terms_.Prin, i = terms_.PerRate, n = terms_.NPmts, pmt = terms_.Pmt;
    const double g = std::pow(1 + i, n);
    const double balloon = g == 1 ? p - pmt * n : p * g - pmt * (g - 1) / i;
    if (!std::isfinite(balloon))
        return fail(messages::kNoResult);
    // A negative balloon (a payment larger than needed) is shown as it is; the next read refuses it.
    terms_.Balloon = balloon;
    fields_.txtBalloon = FormatMoney(balloon);
    return SolveStatus::Solved;
}

SolveStatus LoanEngine::solve(Unknown unknown) {
    switch (unknown) {
    case Unknown::Payment:
        return cmdPmtCalc();
    case Unknown::Rate:
        return cmdAPRCalc();
    case Unknown::Length:
        return cmdLengthCalc();
    case Unknown::Price:
        return cmdPriceCalc();
    case Unknown::Down:
        return cmdDownCalc();
    case Unknown::Balloon:
        return cmdBalloonCalc();
    }
    return SolveStatus::NoSolution;
}

bool LoanEngine::readAmortizationTerms() {
    return runReaders(*this, {&LoanEngine::getTax, &LoanEngine::getIns, &LoanEngine::getPMI,
                              &LoanEngine::getPrice, &LoanEngine::getBalloon, &LoanEngine::getLength,
                              &LoanEngine::getDown, &LoanEngine::getPmt, &LoanEngine::getAPR});
}

SolveStatus LoanEngine::fail(const char* message) {
    prompts_.inform(message);
    return SolveStatus::NoSolution;
}

} // namespace rova::calc
