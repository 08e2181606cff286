// The time to build the amortization schedule of a 30-year weekly loan (1,560 rows), without and with
// extra payments, and the summary figures of that loan.
#include "calc/amort_schedule.h"
#include "calc/loan_extras.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

using namespace std::chrono;

rova::calc::LoanTerms weeklyLoan() {
    rova::calc::LoanTerms t;
    t.loanAmount = 250000;
    t.apr = 0.065;
    t.paymentsPerYear = 52;
    t.periodRate = t.apr / t.paymentsPerYear;
    t.years = 30;
    t.paymentCount = t.paymentsPerYear * t.years;
    const double v = std::pow(1 + t.periodRate, -t.paymentCount);
    t.payment = t.loanAmount * t.periodRate / (1 - v);
    t.price = 280000;
    t.pmi = 1200;
    return t;
}

rova::calc::AmortInputs weeklyInputs() {
    rova::calc::AmortInputs in;
    in.startDate = 2010y / July / 14d;
    in.today = 2026y / December / 12d;
    in.lengthUnit = "years";
    in.dateStyle = "M.D.YY";
    in.columns = {"Prin", "Int", "Tot Int", "End Bal"};
    return in;
}

// A small recurring extra and a lump sum every year: the loan still runs most of its term.
rova::calc::ExtraPayments yearlyLumps() {
    rova::calc::ExtraPayments e;
    e.recurring = 5;
    for (int k = 52; k <= 1560; k += 52)
        e.lumps.push_back({k, 500});
    return e;
}

void BM_BuildWeeklyThirtyYearSchedule(benchmark::State& state) {
    const rova::calc::LoanTerms t = weeklyLoan();
    const rova::calc::AmortInputs in = weeklyInputs();
    for (auto _ : state) {
        auto table = rova::calc::buildAmortTable(t, in);
        if (table.rows.size() != 1560)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(table);
    }
    state.SetItemsProcessed(state.iterations() * 1560);
}
BENCHMARK(BM_BuildWeeklyThirtyYearSchedule)->Unit(benchmark::kMicrosecond);

void BM_BuildWeeklyScheduleWithExtras(benchmark::State& state) {
    const rova::calc::LoanTerms t = weeklyLoan();
    rova::calc::AmortInputs in = weeklyInputs();
    in.extras = yearlyLumps();
    std::size_t rows = 0;
    for (auto _ : state) {
        auto table = rova::calc::buildAmortTable(t, in);
        if (!table.ok() || table.rows.size() < 1000)
            state.SkipWithError("the extras should leave most of the term");
        rows += table.rows.size();
        benchmark::DoNotOptimize(table);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(rows));
}
BENCHMARK(BM_BuildWeeklyScheduleWithExtras)->Unit(benchmark::kMicrosecond);

// Two schedules for the savings, two more for PMI's end, and the APR with fees.
void BM_WeeklyLoanSummary(benchmark::State& state) {
    const rova::calc::LoanTerms t = weeklyLoan();
    rova::calc::LoanFields f;
    f.price = "280000";
    f.down = "30000";
    f.loanAmount = "250000";
    f.rate = "6.5";
    f.length = "30";
    f.paymentFrequency = "weekly";
    f.payment = "400.00";
    f.points = "1";
    f.closing = "2500";
    const rova::calc::ExtraPayments extras = yearlyLumps();
    for (auto _ : state) {
        auto summary = rova::calc::loanSummary(f, t, extras, {});
        if (summary.aprWithFees.empty() || summary.pmiAutoPayment.empty())
            state.SkipWithError("figures missing");
        benchmark::DoNotOptimize(summary);
    }
}
BENCHMARK(BM_WeeklyLoanSummary)->Unit(benchmark::kMicrosecond);

} // namespace
