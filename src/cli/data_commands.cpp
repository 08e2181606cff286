#include "data_commands.h"

#include "exchange/field_catalogue.h"
#include "store/cdb_table.h"
#include "store/loan_table.h"
#include "store/prefs_table.h"
#include "store/save_tables.h"
#include "support/environment.h"
#include "support/product.h"
#include "support/qt_text.h"
#include "support/settings_stores.h"
#include "support/text_encoding.h"

#include <fstream>
#include <ostream>
#include <sstream>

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

constexpr const char* kRecordFilter = "STATUS <> '0x0002'";
constexpr const char* kListSort = "Key ASC, Name ASC";

struct DataLine {
    std::vector<std::string> words;
    std::optional<std::filesystem::path> data;
    bool help = false;
    std::string error;
};

DataLine parse(const std::vector<std::string>& args) {
    DataLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            line.help = true;
        } else if (a == "--data") {
            if (i + 1 >= args.size()) {
                line.error = "option '--data' needs a value";
                return line;
            }
            line.data = std::filesystem::path(args[++i]);
        } else if (a.starts_with("--data=")) {
            line.data = std::filesystem::path(a.substr(7));
        } else if (a.starts_with("--")) {
            line.error = "unknown option '" + a + "'";
            return line;
        } else {
            line.words.push_back(a);
        }
    }
    return line;
}

int usage(std::ostream& err, const char* help, const std::string& error) {
    err << "tallyrate-cli: " << error << "\n\n" << help;
    return 2;
}

std::optional<std::filesystem::path> dataFolder(const DataLine& line, const DataFolderLookup& defaultFolder,
                                                std::ostream& err) {
    if (line.data)
        return line.data;
    if (auto folder = defaultFolder ? defaultFolder() : std::nullopt)
        return folder;
    err << "tallyrate-cli: no data folder: the program has not been set up for this user; use --data DIR\n";
    return std::nullopt;
}

// A table file's bytes; a missing file is an empty table (the program writes it at its next save).
// std::nullopt when the file exists but cannot be read.
std::optional<std::string> readTableFile(const std::filesystem::path& file, std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) && !ec)
        return std::string();
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    if (in)
        bytes << in.rdbuf();
    if (!in || in.bad() || std::filesystem::is_directory(file, ec)) {
        err << "tallyrate-cli: cannot read " << file.string() << "\n";
        return std::nullopt;
    }
    return bytes.str();
}

// The two tables as the program holds them after its start-up: deleted records filtered out, the
// loan table in the list's order, the preferences table in key order (after the start-up's cleaning of
// repeated preference keys, here on the bytes in memory).
struct Tables {
    store::CdbTable loans;
    store::CdbTable prefs;
    std::filesystem::path loanFile, prefsFile;
};

std::optional<Tables> loadTables(const std::filesystem::path& folder, bool withPrefs, std::ostream& err) {
    const exchange::FieldCatalogue catalogue;
    const auto fields = catalogue.loanFields();
    Tables t{store::makeLoanTable(fields), store::makePrefsTable(), folder / store::kLoanFileName,
             folder / store::kPrefsFileName};
    const auto loanBytes = readTableFile(t.loanFile, err);
    if (!loanBytes)
        return std::nullopt;
    store::readLoanRecords(t.loans, *loanBytes);
    (void)t.loans.setFilter(kRecordFilter);
    (void)t.loans.setSort(kListSort);
    if (withPrefs) {
        const auto prefsBytes = readTableFile(t.prefsFile, err);
        if (!prefsBytes)
            return std::nullopt;
        store::readPrefsRecords(t.prefs, store::cleanRepeatedPrefsKeys(*prefsBytes));
        (void)t.prefs.setFilter(kRecordFilter);
        (void)t.prefs.setSort(store::kPrefsSort);
    }
    return t;
}

} // namespace

std::optional<std::filesystem::path> userDataFolder() {
    const support::SettingsStores stores(systemEnvironment());
    const QVariant value =
        stores.GetRegValue(support::RegRoot::CurrentUser, QString::fromLatin1(support::kSettingsKey),
                           QStringLiteral("data_path"));
    const QString text = value.toString();
    if (text.isEmpty())
        return std::nullopt;
    return support::qStringToPath(text);
}

int listCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const DataFolderLookup& defaultFolder) {
    const DataLine line = parse(args);
    if (!line.error.empty())
        return usage(err, kListHelp, line.error);
    if (line.help) {
        out << kListHelp;
        return 0;
    }
    if (!line.words.empty())
        return usage(err, kListHelp, "unexpected argument '" + line.words.front() + "'");
    const auto folder = dataFolder(line, defaultFolder, err);
    if (!folder)
        return 1;
    auto tables = loadTables(*folder, false, err);
    if (!tables)
        return 1;
    store::CdbTable& loans = tables->loans;
    for (loans.moveFirst(); !loans.eof(); loans.moveNext())
        out << support::cp1252ToUtf8(loans.value("Name")) << '\n';
    return 0;
}

int prefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const DataFolderLookup& defaultFolder) {
    const DataLine line = parse(args);
    if (!line.error.empty())
        return usage(err, kPrefsHelp, line.error);
    if (line.help) {
        out << kPrefsHelp;
        return 0;
    }
    const auto& w = line.words;
    const bool get = !w.empty() && w[0] == "get";
    const bool set = !w.empty() && w[0] == "set";
    if (!get && !set)
        return usage(err, kPrefsHelp, w.empty() ? "missing 'get' or 'set'" : "unknown action '" + w[0] + "'");
    if ((get && w.size() != 2) || (set && w.size() != 3))
        return usage(err, kPrefsHelp, get ? "'get' takes one KEY" : "'set' takes a KEY and a VALUE");

    const auto folder = dataFolder(line, defaultFolder, err);
    if (!folder)
        return 1;
    auto tables = loadTables(*folder, true, err);
    if (!tables)
        return 1;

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

    const std::string value = support::utf8ToCp1252(w[2]);
    if (const rova::Status put = store::putPref(tables->prefs, key, current.value_or(""), value); !put) {
        err << "tallyrate-cli: cannot set '" << w[1] << "': " << put.error() << "\n";
        return 1;
    }
    const store::SaveResult saved =
        store::saveTables(tables->loans, tables->loanFile, tables->prefs, tables->prefsFile);
    for (const auto& failure : saved.failures)
        err << "tallyrate-cli: " << failure.error << "\n";
    return saved.ok() ? 0 : 1;
}

} // namespace rova::cli
