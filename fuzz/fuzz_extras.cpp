// Fuzzes the text of extra payments as the INI file and the command line give it: any bytes either
// read or are refused with a reason; what reads writes back to a text that reads the same; and the
// schedule paid down with those extras stays within the loan's payments and repays no more than owed.
#include "calc/loan_extras.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz_extras: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = rova::calc::parseExtras(text);
    if (!parsed) {
        check(!parsed.error().empty(), "a refusal without a reason");
        return 0;
    }
    const std::string written = rova::calc::extrasText(*parsed);
    const auto again = rova::calc::parseExtras(written);
    check(again.ok(), "the written text does not read back");
    check(rova::calc::extrasText(*again) == written, "the written text changes on a second trip");
    check(again->empty() == parsed->empty(), "the extras changed on the trip");

    // Ten years of monthly payments on 100,000 at 6 %, with a balloon.
    rova::calc::LoanTerms t;
    t.loanAmount = 100000;
    t.apr = 0.06;
    t.paymentsPerYear = 12;
    t.periodRate = 0.005;
    t.years = 10;
    t.paymentCount = 120;
    t.balloon = 20000;
    t.payment = 958.85;
    const rova::calc::ExtraSchedule s = rova::calc::buildExtraSchedule(t, *parsed);
    check(s.rows.size() <= 120, "more rows than payments");
    double principal = 0;
    for (const auto& row : s.rows) {
        check(row.endBalance >= 0 && row.extra >= 0 && row.extra <= row.principal + 1e-6,
              "a row is negative");
        principal += row.principal;
    }
    check(std::fabs(principal + s.balloonDue - t.loanAmount) < 1e-3, "the principal does not add up");
    return 0;
}
