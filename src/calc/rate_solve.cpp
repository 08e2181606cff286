/*
 * Evaluates F, the gap between the present value of the payments and the amount, together with its
 * slope in the yearly rate, and finds the root of F. findRate first tests F's signs at the ends of
 * the range, to report a root below or above it. Then it narrows that bracket with Newton steps,
 * bisecting when a step misbehaves.
 */
#include "rate_solve.h"

#include <algorithm>
#include <cmath>

namespace rova::calc {

void RateSearch::evaluate(double x, double& f, double& df) const {
    const double i = x / m;
    // At a rate of zero the annuity factor is just n and the general form would divide by zero.
    // The derivative is its limit, -(n(n+1)/2) per unit of i.
    if (i == 0) {
        f = pmt * n + b - p;
        df = -(pmt * n * (n + 1) / 2 + b * n) / m;
        return;
    }
    // log1p and expm1 keep v and 1 - v accurate when i is tiny, where 1 + i would lose digits.
    const double lnv = -n * std::log1p(i);
    const double v = std::exp(lnv);
    const double oneLessV = -std::expm1(lnv);
    const double annuity = oneLessV / i;
    f = pmt * annuity + b * v - p;
    const double dv = -n * v / (1 + i);
    double dAnnuity;
    if (std::fabs(i) < 1e-6)
        dAnnuity = -n * (n + 1) / 2; // the exact form cancels to noise this close to 0
    else
        dAnnuity = (-dv * i - oneLessV) / (i * i);
    // i is x / m, so the slope in x is the slope in i divided by m.
    df = (pmt * dAnnuity + b * dv) / m;
}

double RateSearch::valueAt(double x) const {
    double f, df;
    evaluate(x, f, df);
    return f;
}

RateOutcome findRate(const RateSearch& s, double start, double& rate, double lo, double hi) {
    if (!(s.p > 0) || !(lo < hi))
        return RateOutcome::NoResult;
    const double atLo = s.valueAt(lo);
    const double atHi = s.valueAt(hi);
    if (!std::isfinite(atLo) || !std::isfinite(atHi))
        return RateOutcome::NoResult;
    // F falls as the rate rises, so a negative F at lo puts the root below the range.
    if (atLo < 0)
        return RateOutcome::BelowRange;
    if (atLo == 0) {
        rate = lo;
        return RateOutcome::Found;
    }
    if (atHi > 0)
        return RateOutcome::AboveRange;
    if (atHi == 0) {
        rate = hi;
        return RateOutcome::Found;
    }

    // F(lo) > 0 > F(hi)
    double x = std::clamp(start, lo, hi);
    // A start guess on or outside an end would not be a point strictly inside the bracket, so the
    // midpoint is used.
    if (x <= lo || x >= hi)
        x = lo + (hi - lo) / 2;
    double lastStep = hi - lo;
    for (int round = 0; round < 300; ++round) {
        double f, df;
        s.evaluate(x, f, df);
        if (!std::isfinite(f))
            return RateOutcome::NoResult;
        if (f == 0)
            break;
        // F is positive left of the root, so x replaces whichever end keeps the sign change inside
        // [lo, hi].
        if (f > 0)
            lo = x;
        else
            hi = x;
        double next = x - f / df;
        const double step = std::fabs(next - x);
        // The search falls back to bisection when the Newton step leaves the bracket or fails to
        // halve the previous step. That keeps progress guaranteed when F is flat or strongly
        // curved.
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

} // namespace rova::calc
