// The data files at the synchronisation limit: 15,999 loan records. Budgets: loading both tables with
// the list ready (sorted "Key ASC, Name ASC", names and keys collected) under 300 ms (aim: 25 ms);
// showing the table again in the list's order with names and keys collected under 5 ms; deleting
// every shown record under 200 ms; saving both tables under 100 ms; appending 16,000 imported records
// with unique names well under 1 s.
// "peak_rss_kb" is the process's peak resident memory after the runs.
#include "exchange/field_catalogue.h"
#include "generated_loans.h"
#include "store/data_service.h"
#include "store/loan_table.h"
#include "store/prefs_table.h"
#include "store/record_rules.h"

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

ChangedFile overwrite(const std::filesystem::path&) {
    return ChangedFile::Overwrite;
}

// The names and keys of the shown records in the table's order, as the list takes them.
struct ListEntries {
    std::vector<std::string> names, keys;
};
ListEntries listEntries(CdbTable& loans) {
    ListEntries list;
    list.names.reserve(loans.recordCount());
    list.keys.reserve(loans.recordCount());
    const std::size_t name = *loans.fieldIndex("Name");
    const std::size_t key = *loans.fieldIndex(kKeyField);
    for (loans.moveFirst(); !loans.eof(); loans.moveNext()) {
        list.names.push_back(loans.value(name));
        list.keys.push_back(loans.value(key));
    }
    return list;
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
        DataService service(dir);
        if (!service.save(loans, prefs, overwrite).ok())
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
        DataService service(d.dir);
        auto tables = service.loadTables(d.catalogue, PrefsCleaning::RewriteFile);
        if (!tables || !retireRepeatedKeys(tables->loans) || !tables->loans.setSort(kListOrder)) {
            state.SkipWithError("loading failed");
            break;
        }
        const ListEntries list = listEntries(tables->loans);
        if (list.names.size() != kRecords)
            state.SkipWithError("wrong record count");
        benchmark::DoNotOptimize(list);
    }
    state.counters["peak_rss_kb"] = peakRssKb();
}
BENCHMARK(BM_LoadBothTablesListReady)->Unit(benchmark::kMillisecond);

// The list filled again after a record was added: the view rebuilt in the list's order, then the
// names and keys collected.
void BM_RefillListOrder(benchmark::State& state) {
    BenchData& d = data();
    auto loans = DataService(d.dir).loadLoans(d.catalogue);
    if (!loans || !loans->setSort(kListOrder))
        std::abort();
    for (auto _ : state) {
        loans->addNew(); // a change since the last time the view was built
        loans->cancelUpdate();
        if (!loans->setFilterAndSort(kRecordFilter, kListOrder))
            state.SkipWithError("view refused");
        const ListEntries list = listEntries(*loans);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_RefillListOrder)->Unit(benchmark::kMillisecond);

// Select All, then Delete: every shown record retired by its key (a third of them created on the PC
// and removed, the others marked deleted).
void BM_DeleteAllSelected(benchmark::State& state) {
    BenchData& d = data();
    for (auto _ : state) {
        state.PauseTiming();
        auto loans = DataService(d.dir).loadLoans(d.catalogue);
        if (!loans || !loans->setSort(kListOrder))
            std::abort();
        const std::vector<std::string> keys = listEntries(*loans).keys;
        state.ResumeTiming();
        const auto deleted = deleteRecords(*loans, keys);
        if (!deleted || *deleted != keys.size())
            state.SkipWithError("records left");
    }
}
BENCHMARK(BM_DeleteAllSelected)->Unit(benchmark::kMillisecond);

void BM_SaveBothTables(benchmark::State& state) {
    BenchData& d = data();
    DataService service(d.dir);
    auto tables = service.loadTables(d.catalogue, PrefsCleaning::InMemory);
    if (!tables || !tables->loans.setSort(kListOrder))
        std::abort();
    for (auto _ : state) {
        if (!service.save(tables->loans, tables->prefs, overwrite).ok())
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
        auto loans = DataService(d.dir).loadLoans(d.catalogue);
        if (!loans)
            std::abort();
        state.ResumeTiming();
        for (int i = 0; i < 16000; ++i) {
            const std::string name = uniqueName(*loans, "Import " + std::to_string(i % 8000));
            loans->addNew();
            (void)loans->setValue(0, kNewRecordId);
            (void)loans->setValue(1, kStatusCreated);
            (void)loans->setValue(2, makeKey(name));
            (void)loans->setValue(3, name);
            (void)loans->update();
        }
        if (loans->recordCount() < 16000)
            state.SkipWithError("records missing");
    }
    state.counters["peak_rss_kb"] = peakRssKb();
}
BENCHMARK(BM_ImportAppend16000)->Unit(benchmark::kMillisecond);

} // namespace
