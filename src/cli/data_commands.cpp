/*
 * Implements the list and prefs commands, together with the folder and error-reporting helpers
 * that compare also uses. Each command parses its arguments with parse, answers help first, picks
 * a folder with chooseDataFolder (an explicit --data, else whatever the defaultFolder lookup
 * gives) and reads the data through DataService; userDataFolder reads a folder from the per-user
 * settings. list prints every record name in the list's sort order. prefs get prints one
 * preference; prefs set locks the folder, changes the preference in memory, checks that neither
 * data file changed since it was read, then saves both files and reports each failure.
 */
#include "data_commands.h"

#include "exchange/field_catalogue.h"
#include "platform/qt_text.h"
#include "platform/settings_stores.h"
#include "platform/system_environment.h"
#include "store/cdb_table.h"
#include "store/data_service.h"
#include "store/loan_table.h"
#include "store/prefs_table.h"
#include "support/environment.h"
#include "support/product.h"
#include "support/result.h"
#include "support/text_encoding.h"

#include <ostream>

namespace rova::cli {

const char* const kListHelp =
    "Usage: tallyrate-cli list [--data DIR]\n"
    "\n"
    "Print the name of every saved loan scenario, one per line, in the order of the\n"
    "program's list.\n"
    "\n"
    "Options:\n"
    "  --data DIR              Data folder (default: the data folder the program uses)\n"
    "  -h, --help              Show this help\n"
    "\n"
    "Exit status: 0 listed, 1 the data could not be read, 2 usage error.\n";

const char* const kPrefsHelp =
    "Usage: tallyrate-cli prefs get KEY [--data DIR]\n"
    "       tallyrate-cli prefs set KEY VALUE [--data DIR]\n"
    "\n"
    "Read or set one preference shared with the handheld (escrow_tax, escrow_ins, escrow_pmi,\n"
    "amort_col0 ... amort_col4, and the like). 'set' writes both data files as the program's\n"
    "Save All does; a file is replaced only once it has been written whole.\n"
    "\n"
    "Options:\n"
    "  --data DIR              Data folder (default: the data folder the program uses)\n"
    "  -h, --help              Show this help\n"
    "\n"
    "Exit status: 0 done, 1 the key was not found or the data could not be read or written,\n"
    "2 usage error.\n";

namespace {

// What parse collects: the plain words in order, the folder from --data if given, and whether help
// was asked for.
struct DataLine {
    std::vector<std::string> words;
    std::optional<std::filesystem::path> data;
    bool help = false;
};

// The words and options of a data command; a command line that is not usable fails with the reason.
Result<DataLine> parse(const std::vector<std::string>& args) {
    // Help does not end the scan: a bad option after -h still fails, and words are still
    // collected, though the commands answer help before looking at them.
    DataLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            line.help = true;
        } else if (a == "--data") {
            // Both '--data' at the end and '--data' followed by an empty argument fail, as does
            // '--data=' below, so a parsed DataLine never holds an empty folder path.
            if (i + 1 >= args.size() || args[i + 1].empty())
                return Failed{"option '--data' needs a folder"};
            line.data = std::filesystem::path(args[++i]);
        } else if (a.starts_with("--data=")) {
            if (a.size() == 7)
                return Failed{"option '--data' needs a folder"};
            line.data = std::filesystem::path(a.substr(7));
        } else if (a.starts_with("--")) {
            return Failed{"unknown option '" + a + "'"};
        } else {
            line.words.push_back(a);
        }
    }
    return line;
}

// Same form as compare's usage message, but with the help text of the command that failed; always
// returns 2.
int usage(std::ostream& err, const char* help, const std::string& error) {
    err << "tallyrate-cli: " << error << "\n\n" << help;
    return 2;
}

std::optional<std::filesystem::path> dataFolder(const DataLine& line, const DataFolderLookup& defaultFolder,
                                                std::ostream& err) {
    return chooseDataFolder(line.data, defaultFolder, err);
}

} // namespace

std::optional<std::filesystem::path> chooseDataFolder(const std::optional<std::filesystem::path>& given,
                                                      const DataFolderLookup& defaultFolder,
                                                      std::ostream& err) {
    // An explicit folder wins; the default lookup is only called when none was given. An empty
    // path from either source counts as no folder.
    std::optional<std::filesystem::path> folder = given;
    if (!folder && defaultFolder)
        folder = defaultFolder();
    if (!folder || folder->empty()) {
        err << "tallyrate-cli: no data folder: the program has not been set up for this user; use --data "
               "DIR\n";
        return std::nullopt;
    }
    // A folder that is not there holds no data: saying nothing (or creating files elsewhere) would hide
    // a mistyped path.
    std::error_code error;
    // The error_code overloads keep a failing file-system check from throwing; the second check
    // only chooses the wording of the message.
    if (!std::filesystem::is_directory(*folder, error)) {
        err << "tallyrate-cli: the data folder " << folder->string()
            << (std::filesystem::exists(*folder, error) ? " is not a folder\n" : " does not exist\n");
        return std::nullopt;
    }
    return folder;
}

void reportLoadFailure(const store::LoadFailure& failure, std::ostream& err) {
    // Names the file that could not be read and the message of the error it failed with.
    err << "tallyrate-cli: cannot read " << failure.file.string() << ": " << failure.error.message() << "\n";
}

void reportSaveFailures(const store::SaveReport& report, std::ostream& err) {
    // Only neighbouring failures are compared: when two files fail with the same text, the reason
    // is printed for the first and 'was not written either' for the second.
    std::string previous;
    for (const store::SaveFailure& failure : report.failures) {
        // Both files fail alike when the folder refuses them: the reason is given once.
        if (failure.error == previous) {
            err << "tallyrate-cli: " << failure.file.string() << " was not written either\n";
            continue;
        }
        err << "tallyrate-cli: " << failure.file.string() << " was not written: " << failure.error << "\n";
        previous = failure.error;
    }
}

std::optional<std::filesystem::path> userDataFolder() {
    // The value is data_path under the program's settings key for the current user; an empty or
    // missing value gives no folder, which chooseDataFolder then reports as the program not being
    // set up.
    const platform::SettingsStores stores(platform::systemEnvironment());
    const QVariant value =
        stores.getRegValue(platform::RegRoot::CurrentUser, QString::fromLatin1(support::kSettingsKey),
                           QStringLiteral("data_path"));
    const QString text = value.toString();
    if (text.isEmpty())
        return std::nullopt;
    return platform::qStringToPath(text);
}

int listCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const DataFolderLookup& defaultFolder) {
    const Result<DataLine> parsed = parse(args);
    if (!parsed)
        return usage(err, kListHelp, parsed.error());
    const DataLine& line = *parsed;
    if (line.help) {
        out << kListHelp;
        return 0;
    }
    // list takes no words; the first stray one is named in the usage error.
    if (!line.words.empty())
        return usage(err, kListHelp, "unexpected argument '" + line.words.front() + "'");
    const auto folder = dataFolder(line, defaultFolder, err);
    if (!folder)
        return 1;
    store::DataService data(*folder);
    auto loaded = data.loadLoans(exchange::FieldCatalogue().loanFields());
    if (!loaded) {
        reportLoadFailure(loaded.error(), err);
        return 1;
    }
    store::CdbTable& loans = *loaded;
    (void)loans.setSort(store::kListOrder);
    for (loans.moveFirst(); !loans.eof(); loans.moveNext())
        out << support::cp1252ToUtf8(loans.value("Name")) << '\n';
    return 0;
}

int prefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const DataFolderLookup& defaultFolder, FileWriter& writer) {
    const Result<DataLine> parsed = parse(args);
    if (!parsed)
        return usage(err, kPrefsHelp, parsed.error());
    const DataLine& line = *parsed;
    if (line.help) {
        out << kPrefsHelp;
        return 0;
    }
    const auto& w = line.words;
    // The action must be the first word: 'prefs set escrow_tax 1.25' gives the words set,
    // escrow_tax, 1.25 and passes the count check below, while 'prefs get' alone fails with status
    // 2.
    const bool get = !w.empty() && w[0] == "get";
    const bool set = !w.empty() && w[0] == "set";
    if (!get && !set)
        return usage(err, kPrefsHelp, w.empty() ? "missing 'get' or 'set'" : "unknown action '" + w[0] + "'");
    if ((get && w.size() != 2) || (set && w.size() != 3))
        return usage(err, kPrefsHelp, get ? "'get' takes one KEY" : "'set' takes a KEY and a VALUE");

    const auto folder = dataFolder(line, defaultFolder, err);
    if (!folder)
        return 1;
    // Both tables as the program holds them after its start-up, the preferences cleaned of repeated
    // keys in memory; the loan table in the list's order, so that a save writes it in that order.
    store::DataService data(*folder, writer);
    // A 'set' holds the folder from its reading to its writing: another writer started at the same
    // moment waits, and then reads the files this one wrote.
    if (set) {
        // The lock is taken before reading, so the values read and the files written fall within
        // the same hold; a lock that cannot be had ends the command with status 1.
        if (const rova::Status locked = data.lockFolder(); !locked) {
            err << "tallyrate-cli: " << locked.error() << "\n";
            return 1;
        }
    }
    auto tables = data.loadTables(exchange::FieldCatalogue().loanFields(), store::PrefsCleaning::InMemory);
    if (!tables) {
        reportLoadFailure(tables.error(), err);
        return 1;
    }
    (void)tables->loans.setSort(store::kListOrder);

    // The key is converted to the files' encoding before the lookup, while messages echo it as
    // typed.
    const std::string key = support::utf8ToCp1252(w[1]);
    const auto current = store::getPref(tables->prefs, key);
    if (get) {
        if (!current) {
            err << "tallyrate-cli: no preference '" << w[1] << "'\n";
            return 1;
        }
        out << support::cp1252ToUtf8(*current) << '\n';
        return 0;
    }

    // A value the data files cannot hold as given is refused, never stored with "?" in its place.
    const std::optional<std::string> exact = support::utf8ToCp1252Exact(w[2]);
    if (!exact) {
        err << "tallyrate-cli: cannot set '" << w[1] << "': the value holds a character the data files "
            << "cannot hold (they keep the Windows-1252 characters only)\n";
        return 1;
    }
    const std::string& value = *exact;
    // putPref receives the value read just before, or an empty string when the key is absent,
    // along with the new value; if it refuses, the reason is printed and nothing is written.
    if (const rova::Status put = store::putPref(tables->prefs, key, current.value_or(""), value); !put) {
        err << "tallyrate-cli: cannot set '" << w[1] << "': " << put.error() << "\n";
        return 1;
    }
    // Another program (the synchronisation) may have written a data file since it was read here: its
    // file is never overwritten. Both are looked at before anything is written, and each again just
    // before it is written.
    auto refuse = [&](const std::filesystem::path& file) {
        err << "tallyrate-cli: another program changed " << file.string()
            << " after it was read; it was not overwritten, and '" << w[1] << "' was not set. Try again.\n";
        return 1;
    };
    if (data.loanFileChanged())
        return refuse(data.loanFile());
    if (data.prefsFileChanged())
        return refuse(data.prefsFile());
    // The callback answers GoBack for every file the save reports as changed; a file named in
    // saved.changed is then refused in the same way as the checks above.
    const store::SaveReport saved = data.save(tables->loans, tables->prefs, [](const std::filesystem::path&) {
        return store::ChangedFile::GoBack;
    });
    if (saved.changed)
        return refuse(*saved.changed);
    // Failures are printed even when another file was written; the status is 0 only when the
    // report is ok.
    reportSaveFailures(saved, err);
    return saved.ok() ? 0 : 1;
}

} // namespace rova::cli
