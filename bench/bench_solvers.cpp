// Solves per second of each of the six solvers on a 30-year monthly loan with escrow, each solve
// starting from the window's texts as typed (the readers run every time, as they do on a click).
#include "calc/loan_engine.h"

#include <benchmark/benchmark.h>

namespace {

using namespace rova::calc;

LoanFields typedLoan() {
    LoanFields f;
    f.price = "250000";
    f.down = "20";
    f.downType = "%";
    f.loanAmount = "200000.00";
    f.rate = "6";
    f.length = "30";
    f.payment = "1349.10";
    f.balloon = "";
    f.tax = "1200";
    f.insurance = "600";
    return f;
}

void runSolve(benchmark::State& state, Unknown unknown) {
    const LoanFields typed = typedLoan();
    LoanFields fields;
    LoanTerms terms;
    LoanEngine engine(fields, terms);
    bool refused = false;
    for (auto _ : state) {
        fields = typed;
        const SolveStatus solved = engine.solve(unknown);
        refused = refused || !solved.ok();
        benchmark::DoNotOptimize(fields);
    }
    if (refused)
        state.SkipWithError("the solve was refused");
    state.SetItemsProcessed(state.iterations());
}

void BM_PaymentSolve(benchmark::State& state) {
    runSolve(state, Unknown::Payment);
}
void BM_RateSolve(benchmark::State& state) {
    runSolve(state, Unknown::Rate);
}
void BM_LengthSolve(benchmark::State& state) {
    runSolve(state, Unknown::Length);
}
void BM_PriceSolve(benchmark::State& state) {
    runSolve(state, Unknown::Price);
}
void BM_DownSolve(benchmark::State& state) {
    runSolve(state, Unknown::Down);
}
void BM_BalloonSolve(benchmark::State& state) {
    runSolve(state, Unknown::Balloon);
}

BENCHMARK(BM_PaymentSolve);
BENCHMARK(BM_RateSolve);
BENCHMARK(BM_LengthSolve);
BENCHMARK(BM_PriceSolve);
BENCHMARK(BM_DownSolve);
BENCHMARK(BM_BalloonSolve);

} // namespace
