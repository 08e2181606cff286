// The main window at the synchronisation limit: a loan file of 15,999 records. "OpenWindow" is the
// start sequence up to the filled list and the first record shown (budget: 300 ms); "showRecords" is
// the list rebuilt as after a save; "SelectAll" is Edit > Select All Records; "DeleteAllSelected" is
// Delete with every record selected, the question answered Yes. Runs offscreen.
#include "app/main_window.h"
#include "exchange/field_catalogue.h"
#include "generated_loans.h"
#include "platform/settings_stores.h"
#include "store/loan_table.h"
#include "window_bench.h"

#include <QAbstractItemView>
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace rova;

// The shared count of 15,999 loan records; BenchWorld writes exactly this many, and every
// benchmark reports it as its "records" counter.
constexpr int kRecords = bench::kSyncLimitRecords;

using bench::SilentPrompts;

// Each benchmark calls this first, so the one offscreen QApplication exists before any window is
// made. Later calls return that same application.
QApplication& application() {
    return bench::offscreenApplication();
}

// Reports every queried top-level window as absent, whatever its title, so each Main started here
// finds none.
class NoWindows : public platform::WindowWatch {
public:
    bool topLevelWindowExists(const QString&) override { return false; }
};

// A configured data folder (no first run) holding a full loan file, made once.
struct BenchWorld {
    std::filesystem::path dir;
    Environment env;

    // mkdtemp replaces the trailing XXXXXX in the buffer itself and returns null on failure, so
    // the folder's name is read back from tmpl. Nothing else can be set up without the folder,
    // hence the abort.
    BenchWorld() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tallyrate-bench-app-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            std::abort();
        dir = tmpl;
        // Every folder and settings file the environment names lies under the one temporary
        // folder, which the destructor removes as a whole.
        env.documentsFolder = dir / "docs";
        env.programFolder = dir / "program";
        env.programFilesFolder = dir;
        env.userSettingsFile = dir / "user.conf";
        env.machineSettingsFile = dir / "machine.conf";
        // A zero splash duration keeps any splash wait out of the timed start.
        env.splashDuration = std::chrono::milliseconds(0);
        const std::filesystem::path data = env.documentsFolder / "Tallyrate";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(env.programFolder);

        platform::SettingsStores stores(env);
        const QString key = QStringLiteral("Software\\Corvane\\Tallyrate");
        // Both the user and the machine store get the key with an install type and date. Only the
        // user store gets data_path, and appending an empty component gives that path a closing
        // separator.
        for (const auto root : {platform::RegRoot::CurrentUser, platform::RegRoot::LocalMachine}) {
            stores.ensureRegKey(root, key);
            stores.setRegValue(root, key, "install_type", QStringLiteral("Win"));
            stores.setRegValue(root, key, "install_date", QStringLiteral("1"));
        }
        stores.setRegValue(platform::RegRoot::CurrentUser, key, "data_path",
                           QString::fromStdString((data / "").string()));

        // The generated table is serialised once and written in binary mode, so its bytes reach
        // the file unchanged; every window opened later loads this same file.
        store::CdbTable loans = bench::generatedLoanTable(kRecords);
        std::ofstream(data / store::kLoanFileName, std::ios::binary)
            << store::loanFileBytes(loans, std::nullopt);
    }
    ~BenchWorld() { std::filesystem::remove_all(dir); }
};

// A function-local static, so the folder and file are made by the first benchmark that needs them
// and shared by all the rest; removal happens at program exit.
BenchWorld& world() {
    static BenchWorld w;
    return w;
}

void OpenWindow(benchmark::State& state) {
    application();
    BenchWorld& w = world();
    SilentPrompts prompts;
    NoWindows watch;
    for (auto _ : state) {
        // A fresh copy of the prepared environment for each window, so every iteration starts from
        // the same settings.
        Environment env = w.env;
        auto window = std::make_unique<app::Main>(env, prompts, watch, w.dir / "lock");
        if (window->start() != app::Main::StartResult::Running)
            state.SkipWithError("the window did not start");
        // Passing the record count through DoNotOptimize keeps the loaded table in use after
        // start().
        benchmark::DoNotOptimize(window->loanTable().recordCount());
        state.PauseTiming(); // dropping the window (without saving) is not measured
        window.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = kRecords;
}
BENCHMARK(OpenWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

void ShowRecords(benchmark::State& state) {
    application();
    BenchWorld& w = world();
    SilentPrompts prompts;
    NoWindows watch;
    Environment env = w.env;
    app::Main window(env, prompts, watch, w.dir / "lock");
    // start() runs once, outside the loop, so only showRecords is timed. If it fails, the
    // benchmark returns with no iterations.
    if (window.start() != app::Main::StartResult::Running) {
        state.SkipWithError("the window did not start");
        return;
    }
    for (auto _ : state)
        window.showRecords();
    state.counters["records"] = double(window.loanTable().recordCount());
}
BENCHMARK(ShowRecords)->Unit(benchmark::kMillisecond)->Iterations(10);

void SelectAll(benchmark::State& state) {
    application();
    BenchWorld& w = world();
    SilentPrompts prompts;
    NoWindows watch;
    Environment env = w.env;
    app::Main window(env, prompts, watch, w.dir / "lock");
    if (window.start() != app::Main::StartResult::Running) {
        state.SkipWithError("the window did not start");
        return;
    }
    for (auto _ : state) {
        window.onSelectAllTriggered();
        state.PauseTiming(); // back to one selected record, not measured
        window.showRecords();
        state.ResumeTiming();
    }
    state.counters["records"] = double(window.loanTable().recordCount());
}
BENCHMARK(SelectAll)->Unit(benchmark::kMillisecond)->Iterations(2);

void DeleteAllSelected(benchmark::State& state) {
    application();
    BenchWorld& w = world();
    // Yes is given to every question, so the delete's confirmation is answered without a dialog;
    // otherwise SilentPrompts gives No.
    SilentPrompts prompts(Answer::Yes);
    NoWindows watch;
    for (auto _ : state) {
        state.PauseTiming(); // a fresh window with every record selected, not measured
        Environment env = w.env;
        auto window = std::make_unique<app::Main>(env, prompts, watch, w.dir / "lock");
        if (window->start() != app::Main::StartResult::Running) {
            state.SkipWithError("the window did not start");
            break;
        }
        // The list is found by its object name. selectAll on the view selects every row its model
        // holds before the timed delete.
        auto* list = window->findChild<QAbstractItemView*>(QStringLiteral("lstAll"));
        list->selectAll();
        state.ResumeTiming();
        window->onDeleteClicked();
        state.PauseTiming();
        // Read before reset: the list is a child of the window, so Qt destroys it along with the
        // window and the pointer would dangle afterwards.
        const bool emptied = list->model()->rowCount() == 0;
        window.reset();
        state.ResumeTiming();
        if (!emptied) {
            state.SkipWithError("not every record was deleted");
            break;
        }
    }
    // The count written to the file, not one read back from the window.
    state.counters["records"] = kRecords;
}
BENCHMARK(DeleteAllSelected)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
