// The data files at the synchronisation limit: 15,999 loan records. Budgets: loading both tables with
// the list ready (sorted "Key ASC, Name ASC", names and keys collected) under 300 ms; saving both
// tables under 100 ms; appending 16,000 imported records with unique names well under 1 s.
// "peak_rss_kb" is the process's peak resident memory after the runs.
#include "exchange/field_catalogue.h"
#include "generated_loans.h"
#include "store/loan_table.h"
#include "store/prefs_table.h"
#include "store/save_tables.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace rova::store;

constexpr int kRecords = rova::bench::kSyncLimitRecords;

double peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

// A data folder with a full loan file and a small preferences file, made once.
struct BenchData {
    std::filesystem::path dir;
    std::filesystem::path loanFile;
    std::filesystem::path prefsFile;
    std::vector<CatalogueField> catalogue = rova::exchange::FieldCatalogue().loanFields();

    BenchData() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tallyrate-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            std::abort();
        dir = tmpl;
        loanFile = dir / kLoanFileName;
        prefsFile = dir / kPrefsFileName;

        CdbTable loans = rova::bench::generatedLoanTable(kRecords);
        CdbTable prefs = makePrefsTable();
        for (const char* key : {"escrow_tax", "escrow_ins", "escrow_pmi", "currency_symbol", "amort_col0",
                                "amort_col1", "amort_col2", "amort_col3", "amort_col4"})
            (void)putPref(prefs, key, "", "1");
        if (!saveTables(loans, loanFile, prefs, prefsFile).ok())
            std::abort();
    }
    ~BenchData() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

BenchData& data() {
    static BenchData d;
    return d;
}

void BM_LoadBothTablesListReady(benchmark::State& state) {
    BenchData& d = data();
    for (auto _ : state) {
        LoadedTable prefs = loadPrefsTable(d.prefsFile);
        (void)prefs.table.setFilter(kRecordFilter);
        (void)prefs.table.setSort(kPrefsSort);
        LoadedTable loans = loadLoanTable(d.loanFile, d.catalogue);
        (void)loans.table.setSort("Key ASC");
        (void)loans.table.setFilter(kRecordFilter);
        (void)loans.table.setSort("Key ASC, Name ASC");
        std::vector<std::string> names, keys;
        names.reserve(loans.table.recordCount());
        keys.reserve(loans.table.recordCount());
        for (loans.table.moveFirst(); !loans.table.eof(); loans.table.moveNext()) {
            names.push_back(loans.table.value(3));
            keys.push_back(loans.table.value(2));
        }
        if (names.size() != kRecords)
            state.SkipWithError("wrong record count");
        benchmark::DoNotOptimize(names);
    }
    state.counters["peak_rss_kb"] = peakRssKb();
}
BENCHMARK(BM_LoadBothTablesListReady)->Unit(benchmark::kMillisecond);

void BM_SaveBothTables(benchmark::State& state) {
    BenchData& d = data();
    LoadedTable loans = loadLoanTable(d.loanFile, d.catalogue);
    LoadedTable prefs = loadPrefsTable(d.prefsFile);
    (void)loans.table.setFilter(kRecordFilter);
    (void)loans.table.setSort("Key ASC, Name ASC");
    (void)prefs.table.setFilter(kRecordFilter);
    for (auto _ : state) {
        if (!saveTables(loans.table, d.loanFile, prefs.table, d.prefsFile).ok())
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(d.loanFile)));
    state.counters["peak_rss_kb"] = peakRssKb();
}
BENCHMARK(BM_SaveBothTables)->Unit(benchmark::kMillisecond);

// The table side of importing 16,000 lines: a unique name for each, then the record appended. Half
// of the names repeat one another, so the " #n" search runs often.
void BM_ImportAppend16000(benchmark::State& state) {
    BenchData& d = data();
    for (auto _ : state) {
        state.PauseTiming();
        LoadedTable loans = loadLoanTable(d.loanFile, d.catalogue);
        (void)loans.table.setFilter(kRecordFilter);
        state.ResumeTiming();
        for (int i = 0; i < 16000; ++i) {
            const std::string name = uniqueName(loans.table, "Import " + std::to_string(i % 8000));
            loans.table.addNew();
            (void)loans.table.setValue(0, kNewRecordId);
            (void)loans.table.setValue(1, kStatusCreated);
            (void)loans.table.setValue(2, makeKey(name));
            (void)loans.table.setValue(3, name);
            (void)loans.table.update();
        }
        if (loans.table.recordCount() < 16000)
            state.SkipWithError("records missing");
    }
    state.counters["peak_rss_kb"] = peakRssKb();
}
BENCHMARK(BM_ImportAppend16000)->Unit(benchmark::kMillisecond);

} // namespace
