/*
 * Runs the compare command: reads names and an optional data folder from the arguments, loads the
 * loan and preference tables through DataService, turns each name into a record key, looks the
 * records up and prints the calculated comparison. Text is converted twice: names go from UTF-8
 * into Windows-1252 before keys are made, and the comparison text goes back to UTF-8 on output.
 * The folder choice and the load-failure message come from the shared data-command helpers.
 */
#include "compare_command.h"

#include "calc/loan_comparison.h"
#include "exchange/field_catalogue.h"
#include "exchange/record_fields.h"
#include "store/data_service.h"
#include "store/loan_table.h"
#include "support/text_encoding.h"

#include <ostream>
#include <string_view>

namespace rova::cli {

const char* const kCompareHelp =
    "Usage: tallyrate-cli compare NAME NAME [NAME NAME] [--data DIR]\n"
    "\n"
    "Print two to four saved loan scenarios side by side, in UTF-8: for each one its loan amount,\n"
    "rate, length, number of payments, principal and interest, full payment (PITI), total of\n"
    "payments, total interest and closing estimate, the figures the Amortization window shows,\n"
    "then the APR with the points and closing costs and the payment at which PMI ends (by itself at\n"
    "78 % of the sales price, or at mid-term when that is earlier; '-' without PMI), as 'summary'\n"
    "prints them.\n"
    "A scenario whose values cannot be read shows why instead. For two scenarios a last line gives\n"
    "the break-even: the payment of the one with the higher up-front cost (closing estimate) after\n"
    "which its cost so far (closing estimate plus its payments, the balloon with the last one) is\n"
    "below the other's at that time, or 'never' within its term; with equal up-front costs the\n"
    "first one named is measured against the second.\n"
    "\n"
    "Arguments:\n"
    "  NAME                    A record's name as 'list' prints it; letter case, '*' and\n"
    "                          apostrophes do not count, as in the record's key\n"
    "\n"
    "Options:\n"
    "  --data DIR              Data folder (default: the data folder the program uses)\n"
    "  -h, --help              Show this help\n"
    "\n"
    "Exit status: 0 shown; 1 fewer than two or more than four names, no record has a name, or the\n"
    "data could not be read; 2 usage error.\n";

namespace {

// Prints the reason, a blank line and the full help to err, and always gives exit status 2.
int usage(std::ostream& err, const std::string& error) {
    err << "tallyrate-cli: " << error << "\n\n" << kCompareHelp;
    return 2;
}

} // namespace

int compareCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const DataFolderLookup& defaultFolder) {
    std::vector<std::string> names;
    std::optional<std::filesystem::path> given;
    // -h or --help prints the help and ends with 0 as soon as it is reached; a usage error on an
    // earlier argument returns first.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            out << kCompareHelp;
            return 0;
        }
        if (a == "--data" || a.starts_with("--data=")) {
            // '--data' is six characters, so a longer word here is the '--data=DIR' form, with DIR
            // starting after the '='; '--data=' alone gives an empty path, which chooseDataFolder
            // turns down as no folder.
            if (a.size() > 6)
                given = a.substr(7);
            else if (i + 1 < args.size())
                given = args[++i];
            else
                return usage(err, "option '--data' needs a value");
            continue;
        }
        // A lone '--' and words with a single dash are not treated as options here; they are kept
        // as names.
        if (a.starts_with("--") && a.size() > 2)
            return usage(err, "unknown option '" + a + "'");
        names.push_back(a);
    }
    // A wrong count of names is a failed command with status 1, not a usage error.
    if (names.size() < 2 || names.size() > 4) {
        err << "tallyrate-cli: compare takes two to four record names, not " << names.size() << '\n';
        return 1;
    }

    const auto folder = chooseDataFolder(given, defaultFolder, err);
    if (!folder)
        return 1;
    store::DataService data(*folder);
    auto tables = data.loadTables(exchange::FieldCatalogue().loanFields(), store::PrefsCleaning::InMemory);
    if (!tables) {
        reportLoadFailure(tables.error(), err);
        return 1;
    }
    std::vector<std::string> keys;
    for (const std::string& name : names)
        keys.push_back(store::makeKey(support::utf8ToCp1252(name)));
    // On failure the error holds a key that matched no record; the loop finds the first name that
    // gave that key, so the message shows the name as typed, and two names with the same key
    // report the first.
    const auto loans = exchange::savedLoans(tables->loans, keys);
    if (!loans) {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == loans.error()) {
                err << "tallyrate-cli: no record is named '" << names[i] << "'\n";
                break;
            }
        return 1;
    }
    // The preference table only supplies the escrow months for the calculation; neither table is
    // saved by this command.
    const calc::LoanComparison comparison = calc::compareLoans(*loans, exchange::escrowMonths(tables->prefs));
    out << support::cp1252ToUtf8(calc::comparisonText(comparison));
    return 0;
}

} // namespace rova::cli
