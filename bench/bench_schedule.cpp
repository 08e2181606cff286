// The time to build the amortization schedule of a 30-year weekly loan (1,560 rows).
#include "calc/amort_schedule.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

using namespace std::chrono;

void BM_BuildWeeklyThirtyYearSchedule(benchmark::State& state) {
    rova::calc::LoanTerms t;
    t.Prin = 250000;
    t.APR = 0.065;
    t.Pratio = 52;
    t.PerRate = t.APR / t.Pratio;
    t.LenYears = 30;
    t.NPmts = t.Pratio * t.LenYears;
    const double v = std::pow(1 + t.PerRate, -t.NPmts);
    t.Pmt = t.Prin * t.PerRate / (1 - v);

    rova::calc::AmortInputs in;
    in.startDate = 2010y / July / 14d;
    in.today = 2026y / December / 12d;
    in.lengthUnit = "years";
    in.dateStyle = "M.D.YY";
    in.columns = {"Prin", "Int", "Tot Int", "End Bal"};

    for (auto _ : state) {
        auto table = rova::calc::BuildAmortTable(t, in);
        if (table.rows.size() != 1560)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(table);
    }
    state.SetItemsProcessed(state.iterations() * 1560);
}
BENCHMARK(BM_BuildWeeklyThirtyYearSchedule)->Unit(benchmark::kMicrosecond);

} // namespace
