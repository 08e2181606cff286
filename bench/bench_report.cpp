// The list report of every record at the synchronisation limit (15,999 records, five columns), built
// and paginated on Letter paper with one-inch margins. Budget: under 2 s; aim: well under 1 s. Also
// the RTF of the same document.
#include "exchange/field_catalogue.h"
#include "generated_loans.h"
#include "report/page_renderer.h"
#include "report/report_builder.h"
#include "report/rtf_writer.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace rova;

// A QGuiApplication is made once, on first call, before any document is paginated. argc and argv
// are static because Qt requires them to stay valid for the application's whole life.
QGuiApplication& application() {
    static int argc = 1;
    static char arg0[] = "bench_report";
    static char* argv[] = {arg0, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

// Shared by both benchmarks, so the RTF is made from the same five columns that are paginated.
const report::ListOptions kColumns{{"Name", "Sales Price", "Rate (APR)", "Payment", "Note"}, true};

void BM_ListReportBuiltAndPaginated(benchmark::State& state) {
    application();
    const exchange::FieldCatalogue catalogue;
    store::CdbTable loans = bench::generatedLoanTable();
    (void)loans.setFilter(store::kRecordFilter);
    int pages = 0;
    for (auto _ : state) {
        report::ReportDocument document;
        // A fixed timestamp string keeps every run's document identical.
        if (!report::buildListReport(document, loans, catalogue, {}, kColumns, "12/13/2026 9:05:00 AM"))
            state.SkipWithError("build failed");
        // Pagination happens inside the timed loop, as the renderer is constructed; the last run's
        // page count is reported.
        const report::PageRenderer renderer(document);
        pages = renderer.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["records"] = static_cast<double>(loans.recordCount());
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ListReportBuiltAndPaginated)->Unit(benchmark::kMillisecond);

void BM_ListReportRtf(benchmark::State& state) {
    const exchange::FieldCatalogue catalogue;
    store::CdbTable loans = bench::generatedLoanTable();
    (void)loans.setFilter(store::kRecordFilter);
    report::ReportDocument document;
    (void)report::buildListReport(document, loans, catalogue, {}, kColumns, "12/13/2026 9:05:00 AM");
    for (auto _ : state) {
        const std::string rtf = report::rtfText(document);
        benchmark::DoNotOptimize(rtf.data());
    }
}
BENCHMARK(BM_ListReportRtf)->Unit(benchmark::kMillisecond);

} // namespace
