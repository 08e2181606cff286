// The yearly rate at which a run of equal payments, plus a balloon with the last one, is worth a given
// amount: the search behind the rate solve and behind the APR with the fees financed.
#pragma once

namespace rova::calc {

// The yearly rate x at which n payments of pmt per period, m per year, plus a balloon b, are worth the
// amount p. Present value less amount:
//   F(x) = pmt * (1 - v) / i + b * v - p,  i = x / m,  v = (1 + i)^-n,
// falls as the rate rises (for i > -1), so a root is bracketed by the signs of F at the ends of a range.
struct RateSearch {
    double p, b, pmt, m, n;

    // F and its derivative with respect to x.
    void evaluate(double x, double& f, double& df) const;
    double valueAt(double x) const;
};

enum class RateOutcome {
    Found,
    BelowRange, // F(lo) < 0: even the lowest rate of the range leaves the payments worth too little
    AboveRange, // F(hi) > 0: the rate is above the range
    NoResult,   // p <= 0, or F is no number at an end of the range
};

// Finds the root of F between lo and hi (yearly fractions) into rate. Newton steps are taken inside
// the bracket, with bisection whenever a step would leave it or fails to halve it; the search stops
// when a step or the bracket is 1e-15 or less.
RateOutcome findRate(const RateSearch& s, double start, double& rate, double lo = 0, double hi = 1);

} // namespace rova::calc
