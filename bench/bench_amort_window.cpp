// The amortization window with a 30-year weekly loan (1,560 rows): "BuildAndShow" is a list change as
// the user makes it, the schedule rebuilt into the grid's model and the grid painted (budget: 16 ms);
// "ExtrasChange" is a typed extra amount taken: the table rebuilt with the extras, the overview's
// summary (savings, APR with fees, PMI) and, on the chart tab, both charts redrawn;
// "ExportBytes" is the export file's text made from the grid's cells. Runs offscreen.
#include "app/amort_dialog.h"
#include "exchange/amort_export.h"
#include "store/prefs_table.h"
#include "window_bench.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

using namespace rova;
using namespace std::chrono;

// 250,000 at 6.5 % over 30 years, paid weekly from 07/14/2010: the readers' work done as the window's
// opening does it.
struct WeeklyLoan {
    calc::LoanFields fields;
    calc::LoanTerms terms;
    WeeklyLoan() {
        fields.price = "250000";
        fields.rate = "6.5";
        fields.length = "30";
        fields.paymentFrequency = "weekly";
        fields.payment = "364.87";
        fields.startDate = 2010y / July / 14d;
        calc::LoanEngine engine(fields, terms);
        if (!engine.readAmortizationTerms())
            std::abort();
        engine.computeLoanAmount();
    }
};

// The window on that loan, its table built, shown at a working size.
struct ShownWindow {
    QApplication& application = bench::offscreenApplication(); // before any widget
    bench::SilentPrompts prompts;
    Environment env;
    support::ErrorReporter reporter{env, prompts};
    store::CdbTable prefs = store::makePrefsTable();
    WeeklyLoan loan;
    app::AmortDialog dialog{{prompts, reporter, prefs, nullptr, 2026y / December / 12d}};

    ShownWindow() {
        dialog.chooseLists(loan.fields.paymentFrequency);
        dialog.setLoan(loan.fields, loan.terms);
        dialog.buildTable();
        dialog.resize(900, 700);
        dialog.show();
    }
};

void BuildAndShow(benchmark::State& state) {
    ShownWindow shown;
    app::AmortDialog& dialog = shown.dialog;
    QApplication::processEvents();
    auto* grid = dialog.findChild<QTableView*>(QStringLiteral("gridAmort"));
    auto* column = dialog.findChild<QComboBox*>(QStringLiteral("cboAmort_3"));
    int item = 0;
    for (auto _ : state) {
        column->setCurrentIndex(item = (item + 1) % column->count()); // rebuilds the table
        grid->viewport()->repaint();
        if (grid->model()->rowCount() != 1560)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * 1560);
}
BENCHMARK(BuildAndShow)->Unit(benchmark::kMillisecond);

// state.range(0): 1 with the chart tab shown.
void ExtrasChange(benchmark::State& state) {
    ShownWindow shown;
    app::AmortDialog& dialog = shown.dialog;
    dialog.findChild<QTabWidget*>(QStringLiteral("tabAmort"))
        ->setCurrentIndex(static_cast<int>(state.range(0)));
    QApplication::processEvents();
    auto* amount = dialog.findChild<QLineEdit*>(QStringLiteral("txtExtraAmount"));
    int extra = 0;
    for (auto _ : state) {
        amount->setText(QString::number(50 + (extra = (extra + 1) % 4) * 50));
        emit amount->editingFinished(); // taken as when the box is left
        dialog.repaint();
        if (dialog.model().rowCount() >= 1560)
            state.SkipWithError("the extras were not applied");
    }
}
BENCHMARK(ExtrasChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void ExportBytes(benchmark::State& state) {
    WeeklyLoan loan;
    calc::AmortInputs in;
    in.startDate = loan.fields.startDate;
    in.dateStyle = "M.D.YY";
    in.columns = {"Prin", "Int", "Tot Int", "End Bal"};
    const calc::AmortCells cells = calc::amortCells(loan.terms, in);
    for (auto _ : state)
        benchmark::DoNotOptimize(exchange::amortExportBytes(cells, ","));
}
BENCHMARK(ExportBytes)->Unit(benchmark::kMicrosecond);

} // namespace
