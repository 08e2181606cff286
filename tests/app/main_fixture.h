// A main window in its own temporary world: folders, settings stores, a fixed clock, no splash wait,
// scripted prompts and a fake window watch. Loan and preferences files are written before the start;
// the window is driven through its object names.
#pragma once

#include "app/main_window.h"
#include "app/note_edit.h"
#include "app/start_date_edit.h"
#include "common/qt_app.h"
#include "common/scripted_prompts.h"
#include "common/temp_dir.h"
#include "exchange/field_catalogue.h"
#include "store/loan_table.h"
#include "store/prefs_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rova::test {

// One loan record for a fixture file.
struct LoanRec {
    std::string recId;
    std::string status;
    std::string name;
    std::map<std::string, std::string> more = {};
};

inline std::string loanFileOf(const std::vector<LoanRec>& records) {
    store::CdbTable table = store::makeLoanTable(exchange::FieldCatalogue().loanFields());
    for (const LoanRec& r : records) {
        table.addNew();
        (void)table.setValue("REC_ID", r.recId);
        (void)table.setValue("STATUS", r.status);
        (void)table.setValue("Key", store::makeKey(r.name));
        (void)table.setValue("Name", r.name);
        for (const auto& [field, value] : r.more)
            (void)table.setValue(field, value);
        (void)table.update();
    }
    return store::loanFileBytes(table, std::nullopt);
}

// The record lines of a data file (header lines left out).
inline std::vector<std::string> recordLines(const std::filesystem::path& file) {
    const std::string bytes = readFile(file);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

// Runs act on the next modal dialog as soon as it shows.
inline void onNextModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

// The window system as the synchronisation watch sees it: the test opens and closes windows by title.
class ScriptedWindowWatch : public platform::WindowWatch {
public:
    bool topLevelWindowExists(const QString& title) override { return open.contains(title); }
    QStringList open;
};

class MainFixture : public QtAppTest {
protected:
    MainFixture() {
        env.documentsFolder = dir / "docs";
        env.programFolder = dir / "program";
        env.programFilesFolder = dir.path();
        env.systemRoot = dir / "root";
        env.userSettingsFile = dir / "config" / "user.conf";
        env.machineSettingsFile = dir / "config" / "machine.conf";
        env.now = [] {
            using namespace std::chrono;
            return local_seconds{local_days{2026y / December / 12}} + hours{14} + minutes{5};
        };
        env.splashDuration = std::chrono::milliseconds(0);
        std::filesystem::create_directories(env.programFolder);
        std::filesystem::create_directories(dataFolder());
    }

    // Where the first run puts the data: the documents folder + "Tallyrate".
    std::filesystem::path dataFolder() const { return dir / "docs" / "Tallyrate"; }
    std::filesystem::path loanFile() const { return dataFolder() / store::kLoanFileName; }
    std::filesystem::path prefsFile() const { return dataFolder() / store::kPrefsFileName; }

    void writeLoans(const std::vector<LoanRec>& records) { writeFile(loanFile(), loanFileOf(records)); }

    // A new window over the same folders, started; shown when it runs.
    app::Main::StartResult start() {
        window.reset();
        window = std::make_unique<app::Main>(env, prompts, watch, dir / "lock");
        const app::Main::StartResult result = window->start();
        if (result == app::Main::StartResult::Running)
            window->show();
        return result;
    }
    app::Main& w() { return *window; }

    template <class T = QWidget> T* find(const char* name) {
        T* widget = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(name); }
    QString text(const char* name) { return edit(name)->text(); }
    void click(const char* name) { find<QPushButton>(name)->click(); }
    void type(const char* name, const QString& text) {
        QLineEdit* e = edit(name);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
    QListView* list() { return find<QListView>("lstAll"); }
    QStringList listed() {
        QStringList names;
        const QAbstractItemModel* model = list()->model();
        for (int i = 0; i < model->rowCount(); ++i)
            names << model->index(i, 0).data().toString();
        return names;
    }
    void select(int row, QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect) {
        list()->selectionModel()->setCurrentIndex(list()->model()->index(row, 0), command);
    }
    bool editing() { return find<QPushButton>("cmdNewSave")->isVisible(); }
    // The additional inputs the window holds for the record shown.
    const app::AdditionalInputs& additional() { return window->additionalInputs(); }
    // The key of the record shown (a new record has none yet).
    std::string key() { return window->editSession().identity().key; }

    TempDir dir;
    Environment env;
    ScriptedPrompts prompts;
    ScriptedWindowWatch watch;
    std::unique_ptr<app::Main> window;
};

} // namespace rova::test
