// Solves per second of each of the six solvers on a 30-year monthly loan with escrow, each solve
// starting from the window's texts as typed (the readers run every time, as they do on a click).
#include "calc/loan_engine.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

using namespace rova::calc;

class SilentPrompts : public rova::Prompts {
public:
    rova::Answer message(const rova::Message&) override {
        ++shown;
        return rova::Answer::Ok;
    }
    std::optional<std::filesystem::path> openFile(const rova::FileChoice&) override { return std::nullopt; }
    std::optional<std::filesystem::path> saveFile(const rova::FileChoice&) override { return std::nullopt; }
    std::optional<std::filesystem::path> chooseFolder(const std::string&,
                                                      const std::filesystem::path&) override {
        return std::nullopt;
    }
    int shown = 0;
};

LoanFields typedLoan() {
    LoanFields f;
    f.txtPrice = "250000";
    f.txtDown = "20";
    f.cboDown = "%";
    f.txtPrin = "200000.00";
    f.txtAPR = "6";
    f.txtLength = "30";
    f.txtPmt = "1349.10";
    f.txtBalloon = "";
    f.txtTax = "1200";
    f.txtIns = "600";
    return f;
}

void runSolve(benchmark::State& state, Unknown unknown) {
    const LoanFields typed = typedLoan();
    LoanFields fields;
    LoanTerms terms;
    SilentPrompts prompts;
    LoanEngine engine(fields, terms, prompts);
    for (auto _ : state) {
        fields = typed;
        benchmark::DoNotOptimize(engine.solve(unknown));
        benchmark::DoNotOptimize(fields);
    }
    if (prompts.shown != 0)
        state.SkipWithError("the solve showed a message");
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
