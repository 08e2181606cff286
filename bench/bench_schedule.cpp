// The time to build the amortization schedule of a 30-year weekly loan (1,560 rows).
#include "calc/amort_schedule.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

using namespace std::chrono;

void BM_BuildWeeklyThirtyYearSchedule(benchmark::State& state) {
    rova::calc::LoanTerms t;
    t.loanAmount = 250000;
    t.apr = 0.065;
    t.paymentsPerYear = 52;
    t.periodRate = t.apr / t.paymentsPerYear;
    t.years = 30;
    t.paymentCount = t.paymentsPerYear * t.years;
    const double v = std::pow(1 + t.periodRate, -t.paymentCount);
    t.payment = t.loanAmount * t.periodRate / (1 - v);

    rova::calc::AmortInputs in;
    in.startDate = 2010y / July / 14d;
    in.today = 2026y / December / 12d;
    in.lengthUnit = "years";
    in.dateStyle = "M.D.YY";
    in.columns = {"Prin", "Int", "Tot Int", "End Bal"};

    for (auto _ : state) {
        auto table = rova::calc::buildAmortTable(t, in);
        if (table.rows.size() != 1560)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(table);
    }
    state.SetItemsProcessed(state.iterations() * 1560);
}
BENCHMARK(BM_BuildWeeklyThirtyYearSchedule)->Unit(benchmark::kMicrosecond);

} // namespace
