/*
 * Runs the export, import and show commands on the loan table of a data folder. Each command
 * starts in commandLine, which has parse split the arguments into words, option values and the
 * repeated --records values. commandLine then answers --help, checks the number of words, and
 * hands back either the parsed line or the exit status to return at once. The command then picks
 * the data folder, loads the tables through store::DataService and leaves the file format to the
 * exchange functions, whose Windows-1252 messages are turned into UTF-8 before they reach err.
 * Exit status is 0 on success, 1 when the work is refused or fails, and 2 for a usage error.
 */
#include "exchange_commands.h"

#include "exchange/delimited_export.h"
#include "exchange/delimited_import.h"
#include "exchange/exchange_messages.h"
#include "exchange/field_catalogue.h"
#include "exchange/record_text.h"
#include "options.h"
#include "store/data_service.h"
#include "store/loan_table.h"
#include "support/result.h"
#include "support/text_encoding.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <string_view>
#include <variant>

namespace rova::cli {

// Printed to out for --help, and on err below the error line after every usage error;
// unknownCaptionError sends the user to this caption list.
const char* const kExportHelp =
    "Usage: tallyrate-cli export --fields CAPTIONS --out FILE [options]\n"
    "\n"
    "Write the saved loan scenarios to a delimited text file that spreadsheets open: a line of the\n"
    "chosen captions, then one line per record, each value followed by the delimiter,\n"
    "lines ended by CR LF, the text in Windows-1252. A file is replaced only once it has been\n"
    "written whole.\n"
    "\n"
    "Options:\n"
    "  --fields CAPTIONS       The fields to write, in order, separated by commas: Name, Sales Price,\n"
    "                          Down Pmt, Down Pmt Type, Loan Amt, Rate (APR), Length, Length Type,\n"
    "                          Payment, Pmt Type, Balloon Pmt, Start Date, Closing Fees, Closing Type,\n"
    "                          Tax, Insurance, Note, Points, US/CAN, PMI\n"
    "  --out FILE              The file to write; '-' writes to standard output\n"
    "  --delimiter TEXT        'comma' (default), 'tab', or the text to write after each value\n"
    "  --records NAMES         Only these records, in this order: their names as 'list' prints them\n"
    "                          (letter case, '*' and apostrophes do not count), separated by\n"
    "                          commas (a comma in a name is written '\\,'); the option may be\n"
    "                          repeated\n"
    "  --data DIR              Data folder (default: the data folder the program uses)\n"
    "  -h, --help              Show this help\n"
    "\n"
    "Exit status: 0 written; 1 no file or no field chosen, a record not found, or the data could\n"
    "not be read or the file not written (the message goes to standard error); 2 usage error.\n";

// Shown the same way as kExportHelp; the captions its --fields refers to are checked by
// unknownCaption against the same catalogue export uses.
const char* const kImportHelp =
    "Usage: tallyrate-cli import FILE --fields ASSIGNMENTS [options]\n"
    "\n"
    "Add one new loan scenario per line of a comma- or tab-delimited text file and save the data\n"
    "files as the program's Save All does; prints the number of records imported. Names already in use are "
    "numbered; values are cut to their fields' widths. A file\n"
    "in UTF-8 (with or without a byte-order mark) is read as UTF-8, any other as Windows-1252.\n"
    "A line that cannot be read stops the import, and then nothing is saved.\n"
    "\n"
    "Options:\n"
    "  --fields ASSIGNMENTS    For each column of the file in order, the field it fills (one of the\n"
    "                          captions 'export --help' lists) or 'IGNORE this field', separated by\n"
    "                          commas; 'Name' must be one of them\n"
    "  --delimiter DELIMITER   'comma' (default) or 'tab'\n"
    "  --header                The first line holds captions: skip it\n"
    "  --data DIR              Data folder (default: the data folder the program uses)\n"
    "  -h, --help              Show this help\n"
    "\n"
    "Exit status: 0 imported; 1 the file or the field list was refused, a line could not be read,\n"
    "a record could not be added, or the data could not be read or saved (the message goes to\n"
    "standard error); 2 usage error.\n";

// The name rule stated here is the one showCommand applies: NAME is converted to Windows-1252 and
// made into a key with store::makeKey.
const char* const kShowHelp =
    "Usage: tallyrate-cli show NAME [--data DIR]\n"
    "\n"
    "Print one loan scenario as labelled lines of text, ready to paste into a mail (lines ended by\n"
    "CR LF), in UTF-8. NAME is the record's name as 'list' prints it;\n"
    "letter case, '*' and apostrophes do not count, as in the record's key.\n"
    "\n"
    "Options:\n"
    "  --data DIR              Data folder (default: the data folder the program uses)\n"
    "  -h, --help              Show this help\n"
    "\n"
    "Exit status: 0 shown; 1 no record has the name, or the data could not be read; 2 usage error.\n";

namespace {

using exchange::FieldCatalogue;

// One parsed exchange command line. words holds the non-option arguments in order, and values
// keeps only the last value of each option. Every --records value is kept, so several lists join
// up in order.
struct ExchangeLine {
    std::vector<std::string> words;
    std::map<std::string, std::string, std::less<>> values; // option name (without "--") to value
    std::vector<std::string> records;                       // every --records value, in order
    bool header = false;
    bool help = false;

    // Null when the option was not given. The std::less<> comparator lets a string_view be looked
    // up without building a std::string, and the pointer stays valid while this line lives.
    const std::string* value(std::string_view name) const {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : &found->second;
    }
};

// The words and options of a command; valueOptions take a value (--name VALUE or --name=VALUE), and
// "header" is a flag where it is allowed.
Result<ExchangeLine> parse(const std::vector<std::string>& args,
                           std::initializer_list<std::string_view> valueOptions, bool headerAllowed) {
    ExchangeLine line;
    // -h and --help are taken anywhere, even after other options, and only set the flag;
    // commandLine answers them once the whole line has parsed.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            line.help = true;
            continue;
        }
        // Anything not starting with two dashes, and a bare "--" itself, is a word rather than an
        // option, so "-x" and "--" both end up in words.
        if (!a.starts_with("--") || a.size() == 2) {
            line.words.push_back(a);
            continue;
        }
        // The name runs from after the dashes to the first '=', or to the end: "--out=a=b" is
        // option out with value "a=b".
        const std::size_t eq = a.find('=');
        const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        // Where header is not allowed, it falls through to the valueOptions check and is refused
        // as unknown.
        if (name == "header" && headerAllowed) {
            if (eq != std::string::npos)
                return Failed{"option '--header' takes no value"};
            line.header = true;
            continue;
        }
        // Names are matched exactly, so "--Out" or an abbreviation such as "--fie" is unknown.
        if (std::find(valueOptions.begin(), valueOptions.end(), name) == valueOptions.end())
            return Failed{"unknown option '--" + name + "'"};
        std::string value;
        // The value comes after '=', which may leave it empty as in "--out=", or it is the next
        // argument taken whole, even one starting with dashes: "--out --data" sets out to
        // "--data".
        if (eq != std::string::npos)
            value = a.substr(eq + 1);
        else if (i + 1 < args.size())
            value = args[++i];
        else
            return Failed{"option '--" + name + "' needs a value"};
        // --records values accumulate; any other option given twice keeps its last value.
        if (name == "records")
            line.records.push_back(std::move(value));
        else
            line.values[name] = std::move(value);
    }
    return line;
}

// Prints the error, a blank line and then the whole help text; 2 is the usage-error status every
// help text promises.
int usage(std::ostream& err, const char* help, const std::string& error) {
    err << "tallyrate-cli: " << error << "\n\n" << help;
    return 2;
}

// The start every exchange command shares: its options parsed, --help answered, and the number of
// words checked (one, named by missingWord, or none when missingWord is null). Holds the exit status
// instead when the command ends there.
std::variant<ExchangeLine, int> commandLine(const std::vector<std::string>& args,
                                            std::initializer_list<std::string_view> valueOptions,
                                            bool headerAllowed, const char* help, const char* missingWord,
                                            std::ostream& out, std::ostream& err) {
    // A parse error wins over --help wherever the two stand: "--help --bogus" is a usage error,
    // not help.
    Result<ExchangeLine> parsed = parse(args, valueOptions, headerAllowed);
    if (!parsed)
        return usage(err, help, parsed.error());
    // --help is answered before the words are counted, so "import --help" needs no file.
    if (parsed->help) {
        out << help;
        return 0;
    }
    // E.g. show given words a and b: expected is 1, so words[1], "b", is named as unexpected. With
    // no word at all, the missingWord text is the whole error.
    const std::size_t expected = missingWord ? 1 : 0;
    if (parsed->words.size() > expected)
        return usage(err, help, "unexpected argument '" + parsed->words[expected] + "'");
    if (parsed->words.size() < expected)
        return usage(err, help, missingWord);
    return std::move(*parsed);
}

// The first entry that is neither a field caption nor (where allowed) "IGNORE this field".
std::optional<std::string> unknownCaption(const FieldCatalogue& catalogue,
                                          const std::vector<std::string>& entries, bool ignoreAllowed) {
    // Entries are compared as splitList made them, in Windows-1252 and trimmed. An empty list
    // finds nothing, which leaves an empty field list to exportRefusal or importRefusal.
    for (const std::string& entry : entries) {
        if (ignoreAllowed && entry == exchange::kIgnoreField)
            continue;
        // A caption counts only when findCaption returns a row no greater than fieldCount; no row,
        // or a row past it, makes the entry unknown.
        const auto row = catalogue.findCaption(entry, 1);
        if (!row || *row > catalogue.fieldCount())
            return entry;
    }
    return std::nullopt;
}

std::string unknownCaptionError(const std::string& caption) {
    // splitList converted the caption to Windows-1252, so it is turned back into UTF-8 for the
    // terminal.
    return "'" + support::cp1252ToUtf8(caption) +
           "' is not a field caption (letter case counts; 'tallyrate-cli export --help' lists them)";
}

std::optional<std::filesystem::path> dataFolder(const ExchangeLine& line,
                                                const DataFolderLookup& defaultFolder, std::ostream& err) {
    // --data wins; without it, chooseDataFolder asks defaultFolder. On failure chooseDataFolder
    // has already written the message, so callers only return 1.
    const std::string* given = line.value("data");
    return chooseDataFolder(given ? std::optional<std::filesystem::path>(*given) : std::nullopt,
                            defaultFolder, err);
}

// A message the window would show in a box, as one line on standard error.
int refused(std::ostream& err, const Message& message) {
    // The status is 1, not 2: such a refusal is not a usage error, and the help is not repeated.
    err << "tallyrate-cli: " << support::cp1252ToUtf8(message.text) << '\n';
    return 1;
}

// The delimiter a --delimiter value names: "comma", "tab", or, where a custom one is allowed (the
// export), the text itself, which must be one the file can hold.
Result<std::string> delimiterOption(const std::string& value, bool customAllowed) {
    // Only the exact words "comma" and "tab" name the standard delimiters. "Tab" on export is
    // written as that custom text, and on import it is refused.
    if (value == "comma")
        return exchange::delimiterText(exchange::DelimiterChoice::Comma, "");
    if (value == "tab")
        return exchange::delimiterText(exchange::DelimiterChoice::Tab, "");
    if (!customAllowed)
        return Failed{"the delimiter is 'comma' or 'tab', not '" + value + "'"};
    // The custom text is converted exactly, so a character Windows-1252 lacks fails here instead
    // of being replaced.
    const auto custom = support::utf8ToCp1252Exact(value);
    if (!custom)
        return Failed{"the delimiter '" + value +
                      "' has a character the file cannot hold (Windows-1252 text)"};
    return exchange::delimiterText(exchange::DelimiterChoice::Custom, *custom);
}

} // namespace

int exportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const DataFolderLookup& defaultFolder, FileWriter& writer) {
    // Export takes no word and no --header. Usage errors (captions, delimiter) are checked first,
    // then exportRefusal, and only after that is the data folder touched.
    const auto parsed = commandLine(args, {"fields", "out", "delimiter", "records", "data"}, false,
                                    kExportHelp, nullptr, out, err);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    const ExchangeLine& line = std::get<ExchangeLine>(parsed);

    const FieldCatalogue catalogue;
    exchange::ExportRequest request;
    if (const std::string* fields = line.value("fields"))
        request.captions = splitList(*fields, true);
    if (const auto unknown = unknownCaption(catalogue, request.captions, false))
        return usage(err, kExportHelp, unknownCaptionError(*unknown));
    if (const std::string* delimiter = line.value("delimiter")) {
        auto chosen = delimiterOption(*delimiter, true);
        if (!chosen)
            return usage(err, kExportHelp, chosen.error());
        request.delimiter = std::move(*chosen);
    }
    // Without --records, request.keys is left unset. With it, each name, backslash escapes
    // resolved, becomes a key through store::makeKey, so the match follows the key's rules rather
    // than the exact spelling.
    if (!line.records.empty()) {
        request.keys.emplace();
        for (const std::string& records : line.records)
            for (const std::string& name : splitList(records, false))
                request.keys->push_back(store::makeKey(name));
    }
    const std::string* file = line.value("out");
    // The refusal is given whether a non-empty --out was given and how many captions there are.
    if (const auto refusal = exchange::exportRefusal(file && !file->empty(), request.captions.size()))
        return refused(err, *refusal);

    const auto folder = dataFolder(line, defaultFolder, err);
    if (!folder)
        return 1;
    store::DataService data(*folder);
    auto loaded = data.loadLoans(catalogue.loanFields());
    if (!loaded) {
        reportLoadFailure(loaded.error(), err);
        return 1;
    }
    // The table is sorted into the list's order, the order records are exported in without
    // --records; the result of setSort is not checked.
    store::CdbTable& loans = *loaded;
    (void)loans.setSort(store::kListOrder);

    // The whole file is built in memory first, so a failure here writes nothing to either
    // destination.
    const auto built = exchange::exportFileBytes(loans, catalogue, request);
    if (!built) {
        err << "tallyrate-cli: " << support::cp1252ToUtf8(built.error()) << '\n';
        return 1;
    }
    // '-' sends the raw bytes, still Windows-1252, to out. The flush makes a write failure show in
    // the stream state before it is checked.
    if (*file == "-") {
        out.write(built->bytes.data(), static_cast<std::streamsize>(built->bytes.size()));
        out.flush();
        if (!out) {
            err << "tallyrate-cli: cannot write to standard output\n";
            return 1;
        }
        return 0;
    }
    // Any other name goes to writer; its error text is reported with the file name as typed.
    if (const WriteResult written = writer.write(std::filesystem::path(*file), built->bytes); !written) {
        err << "tallyrate-cli: cannot write " << *file << ": " << written.error << '\n';
        return 1;
    }
    return 0;
}

int importCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const DataFolderLookup& defaultFolder, FileWriter& writer) {
    // Import takes exactly one word, the file, and allows --header. --records is not among its
    // options, so it is refused as unknown.
    const auto parsed = commandLine(args, {"fields", "delimiter", "data"}, true, kImportHelp,
                                    "the file to import is missing", out, err);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    const ExchangeLine& line = std::get<ExchangeLine>(parsed);

    const FieldCatalogue catalogue;
    exchange::ImportRequest request;
    request.headerRow = line.header;
    if (const std::string* fields = line.value("fields"))
        request.assignments = splitList(*fields, true);
    if (const auto unknown = unknownCaption(catalogue, request.assignments, true))
        return usage(err, kImportHelp, unknownCaptionError(*unknown));
    if (const std::string* delimiter = line.value("delimiter")) {
        auto chosen = delimiterOption(*delimiter, false);
        if (!chosen)
            return usage(err, kImportHelp, chosen.error());
        request.delimiter = std::move(*chosen);
    }
    // front() is safe here because commandLine let through exactly one word.
    const std::filesystem::path file(line.words.front());
    // The error_code overloads report failures instead of throwing. A path that cannot be checked,
    // or a folder, counts as no file, and importRefusal turns that into its message.
    std::error_code error;
    const bool fileExists =
        std::filesystem::exists(file, error) && !std::filesystem::is_directory(file, error);
    if (const auto refusal = exchange::importRefusal(fileExists, request.assignments))
        return refused(err, *refusal);

    const auto folder = dataFolder(line, defaultFolder, err);
    if (!folder)
        return 1;
    // Both tables as the program holds them, the loans in the list's order, so that the save writes them
    // in the order Save All does.
    store::DataService data(*folder, writer);
    // The folder is held from the reading to the writing, so that no other writer's change is lost.
    if (const Status locked = data.lockFolder(); !locked) {
        err << "tallyrate-cli: " << locked.error() << '\n';
        return 1;
    }
    auto tables = data.loadTables(catalogue.loanFields(), store::PrefsCleaning::InMemory);
    if (!tables) {
        reportLoadFailure(tables.error(), err);
        return 1;
    }
    (void)tables->loans.setSort(store::kListOrder);

    // outcome distinguishes a line that stopped the whole import (stopped), lines whose record was
    // not added (failedRecords), and the count of records added.
    const exchange::ImportOutcome outcome = exchange::importFile(tables->loans, catalogue, file, request);
    // A stopped import returns before the save, so the data files are left as they were read.
    if (outcome.stopped) {
        err << "tallyrate-cli: cannot import " << file.string() << ": "
            << support::cp1252ToUtf8(outcome.stopped->description) << " (error " << outcome.stopped->code
            << "); nothing was imported\n";
        return 1;
    }
    // A failed record does not stop the rest: it is reported with its line number, the other
    // records are still saved, and the exit status becomes 1 at the end.
    for (const exchange::ImportRecordFailure& failed : outcome.failedRecords)
        err << "tallyrate-cli: line " << failed.line
            << " was not imported: " << support::cp1252ToUtf8(failed.failure.description) << '\n';

    // With nothing imported no file is written, and the command still prints "0 records imported".
    if (outcome.imported > 0) {
        // Another program (the synchronisation) may have written the loan file since it was read here:
        // its file is never overwritten, and the records are not imported. The import changes no
        // preference, so a preferences file another program wrote is left as it is.
        auto refuse = [&](const std::filesystem::path& changed) {
            err << "tallyrate-cli: another program changed " << changed.string()
                << " after it was read; it was not overwritten, and nothing was imported. Try again.\n";
            return 1;
        };
        // This check refuses before saving. The callback below makes the same choice for a change
        // seen during the save: the loan file makes the save go back, and any other file is kept
        // as the other program wrote it.
        if (data.loanFileChanged())
            return refuse(data.loanFile());
        const std::filesystem::path loanFile = data.loanFile();
        const store::SaveReport saved =
            data.save(tables->loans, tables->prefs, [&](const std::filesystem::path& changed) {
                return changed == loanFile ? store::ChangedFile::GoBack : store::ChangedFile::KeepTheirs;
            });
        // changed names the file the save went back on, and gets the same refusal.
        if (saved.changed)
            return refuse(*saved.changed);
        // Failures are reported even when some files were written; only ok() decides the status.
        reportSaveFailures(saved, err);
        if (!saved.ok())
            return 1;
    }
    // The note on replaced characters is given only when something was imported and so saved.
    if (outcome.replacedCharacters > 0 && outcome.imported > 0)
        err << "tallyrate-cli: " << exchange::replacedCharactersText(outcome.replacedCharacters) << '\n';
    // E.g. 1 gives "1 record imported", and 3 gives "3 records imported".
    out << outcome.imported << (outcome.imported == 1 ? " record" : " records") << " imported\n";
    // 0 only when every record of the file was added.
    return outcome.failedRecords.empty() ? 0 : 1;
}

int showCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const DataFolderLookup& defaultFolder) {
    // show takes exactly one word, NAME, and only the --data option.
    const auto parsed =
        commandLine(args, {"data"}, false, kShowHelp, "the record's NAME is missing", out, err);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    const ExchangeLine& line = std::get<ExchangeLine>(parsed);

    const auto folder = dataFolder(line, defaultFolder, err);
    if (!folder)
        return 1;
    store::DataService data(*folder);
    auto loaded = data.loadLoans(FieldCatalogue().loanFields());
    if (!loaded) {
        reportLoadFailure(loaded.error(), err);
        return 1;
    }
    store::CdbTable& loans = *loaded;
    // Positions the table at its first record before the key search.
    loans.moveFirst();
    // The name as typed is UTF-8. It is converted to Windows-1252 and made into a key, so letter
    // case, '*' and apostrophes do not count, as the help text says; the error repeats the name as
    // typed.
    if (!loans.findValue(store::kKeyField, store::makeKey(support::utf8ToCp1252(line.words.front())))) {
        err << "tallyrate-cli: no record is named '" << line.words.front() << "'\n";
        return 1;
    }
    // recordText is given the table positioned on the record the search found.
    const Result<std::string> text = exchange::recordText(loans);
    if (!text) {
        err << "tallyrate-cli: " << text.error() << '\n';
        return 1;
    }
    // The text is Windows-1252 and is printed as UTF-8, with its line ends left as recordText made
    // them.
    out << support::cp1252ToUtf8(*text);
    return 0;
}

} // namespace rova::cli
