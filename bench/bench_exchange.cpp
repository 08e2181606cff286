// Export and import at the synchronisation limit. Budgets: exporting 15,999 records with every field
// under 200 ms; importing a 16,000-line file (decoded, parsed, each record added under a unique name)
// under 1 s.
#include "exchange/delimited_export.h"
#include "exchange/delimited_import.h"
#include "exchange/field_catalogue.h"
#include "generated_loans.h"
#include "store/cdb_table.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using namespace rova;

// One more than the 15,999 generated records, so importFile writes one full pass and then the
// first record a second time.
constexpr int kImportLines = 16000;

// The generated table narrowed by the record filter, as the list shows it; both exports and every
// import start from this view.
store::CdbTable visibleLoans() {
    store::CdbTable loans = bench::generatedLoanTable();
    (void)loans.setFilter(store::kRecordFilter);
    return loans;
}

void BM_ExportAllRecords(benchmark::State& state) {
    const exchange::FieldCatalogue catalogue;
    store::CdbTable loans = visibleLoans();
    // Every caption in the catalogue, comma-separated, with std::nullopt where
    // BM_ExportSelectedRecords passes its list of keys.
    const exchange::ExportRequest request{catalogue.captions(), ",", std::nullopt};
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto out = exchange::exportFileBytes(loans, catalogue, request);
        if (!out)
            state.SkipWithError("export failed");
        // Keeps the last export's size, so the bytes processed are iterations times one file's
        // length.
        bytes = out->bytes.size();
        benchmark::DoNotOptimize(out->bytes.data());
    }
    state.counters["records"] = static_cast<double>(loans.recordCount());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ExportAllRecords)->Unit(benchmark::kMillisecond);

// Every visible record selected, exported in list order by key.
void BM_ExportSelectedRecords(benchmark::State& state) {
    const exchange::FieldCatalogue catalogue;
    store::CdbTable loans = visibleLoans();
    (void)loans.setSort("Key ASC, Name ASC");
    std::vector<std::string> keys;
    for (loans.moveFirst(); !loans.eof(); loans.moveNext())
        keys.push_back(loans.value("Key"));
    const exchange::ExportRequest request{catalogue.captions(), ",", keys};
    for (auto _ : state) {
        auto out = exchange::exportFileBytes(loans, catalogue, request);
        if (!out)
            state.SkipWithError("export failed");
        benchmark::DoNotOptimize(out->bytes.data());
    }
    state.counters["records"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_ExportSelectedRecords)->Unit(benchmark::kMillisecond);

// A 16,000-line file with a header and every field: the generated records' export, lengthened. With
// sameName, every line carries the same name, so each one needs the next " #n".
std::string importFile(bool sameName) {
    const exchange::FieldCatalogue catalogue;
    std::string text =
        exchange::exportHeaderLine(exchange::exportFields(catalogue, catalogue.captions()), ",");
    text += "\r\n";
    store::CdbTable loans = bench::generatedLoanTable();
    const auto fields = exchange::exportFields(catalogue, catalogue.captions());
    int lines = 0;
    while (lines < kImportLines)
        for (loans.moveFirst(); !loans.eof() && lines < kImportLines; loans.moveNext(), ++lines) {
            // Name is set on the current record before its line is written, so every line carries
            // Smith and the import has to make each name unique.
            if (sameName)
                (void)loans.setValue("Name", "Smith");
            text += exchange::exportRecordLine(loans, fields, ",");
            text += "\r\n";
        }
    return text;
}

void importInto(benchmark::State& state, const std::string& file) {
    const exchange::FieldCatalogue catalogue;
    const exchange::ImportRequest request{catalogue.captions(), ",", true};
    for (auto _ : state) {
        // A fresh filtered table is built outside the timing on each iteration, so every import
        // starts from the same records rather than the last run's additions.
        state.PauseTiming();
        store::CdbTable loans = visibleLoans();
        state.ResumeTiming();
        const auto outcome =
            exchange::importRecords(loans, catalogue, exchange::decodeImportText(file), request);
        // Every one of the 16,000 record lines must be imported with no early stop; the header
        // line is not counted.
        if (outcome.imported != kImportLines || outcome.stopped)
            state.SkipWithError("records missing");
    }
    state.counters["lines"] = kImportLines;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}

void BM_Import16000Lines(benchmark::State& state) {
    // Built once, on the first call, so making the file stays outside every timed run.
    static const std::string file = importFile(false);
    importInto(state, file);
}
BENCHMARK(BM_Import16000Lines)->Unit(benchmark::kMillisecond);

void BM_Import16000LinesOfOneName(benchmark::State& state) {
    static const std::string file = importFile(true);
    importInto(state, file);
}
BENCHMARK(BM_Import16000LinesOfOneName)->Unit(benchmark::kMillisecond);

} // namespace
