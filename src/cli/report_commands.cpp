/*
 * Runs the report command. parse reads the report kind and its own options into a ReportLine.
 * reportCommand then checks the output file's extension, builds one report::ReportDocument and
 * hands it to writeReport. The amortization report passes the words parse did not claim to
 * parseCommandLine as amortize options, builds the schedule, and reads escrow months only from a
 * --data folder. The details and list reports load the loan table from the chosen data folder,
 * sort it by key and turn --records names into keys before building. Usage problems return 2
 * through usage; other failures return 1.
 */
#include "report_commands.h"

#include "amortization.h"
#include "exchange/field_catalogue.h"
#include "exchange/record_fields.h"
#include "options.h"
#include "report/amort_report.h"
#include "report/pdf_writer.h"
#include "report/report_builder.h"
#include "report/report_clock.h"
#include "report/rtf_writer.h"
#include "store/case_fold.h"
#include "store/data_service.h"
#include "store/loan_table.h"
#include "store/prefs_table.h"
#include "support/text_encoding.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <algorithm>
#include <optional>
#include <ostream>

namespace rova::cli {

// Printed whole to out when -h or --help is the first word, or appears after a valid report kind
// and no option fails; usage() repeats only its first line.
const char* const kReportHelp =
    "Usage: tallyrate-cli report details|list|amortization --out FILE [options]\n"
    "\n"
    "Write a report as the program prints it: 'details' shows each saved loan scenario as\n"
    "labelled lines, 'list' a table of chosen columns with one row per scenario, 'amortization'\n"
    "the summary and schedule of a loan. A FILE ending in .rtf is written as Rich Text that word\n"
    "processors open, one ending in .pdf as PDF; the pages are Letter with one-inch margins. A file\n"
    "is replaced only once it has been written whole.\n"
    "\n"
    "Options:\n"
    "  --out FILE              The file to write, NAME.rtf or NAME.pdf\n"
    "  --records NAMES         details, list: only these records, in this order: their names as\n"
    "                          'list' prints them (letter case, '*' and apostrophes do not count),\n"
    "                          separated by commas (a comma in a name is written '\\,'); the option\n"
    "                          may be repeated (default: every record, in key order)\n"
    "  --new-page              details: start every record after the first on a new page\n"
    "  --columns CAPTIONS      list: the columns, in order, separated by commas (letter case does\n"
    "                          not count): Name, Sales Price, Down Pmt, Down Pmt Type, Loan Amt,\n"
    "                          Rate (APR), Length, Length Type, Payment, Pmt Type, Balloon Pmt,\n"
    "                          Start Date, Closing Fees, Closing Type, Tax, Note, US/CAN, PMI\n"
    "  --underline             list: draw a line beneath every row\n"
    "  --data DIR              Data folder (default: the data folder the program uses); for\n"
    "                          'amortization' only its escrow preferences are read, and only when\n"
    "                          given\n"
    "  -h, --help              Show this help\n"
    "\n"
    "'amortization' takes the loan options of 'amortize' with --start, --date-style and\n"
    "--columns (four of Prin, Int, Tot Prin, Tot Int, Beg Bal, End Bal): see\n"
    "'tallyrate-cli amortize --help'.\n"
    "\n"
    "Exit status: 0 written; 1 a field or a column was refused, a record not found, or the data\n"
    "could not be read or the file not written (the message goes to standard error); 2 usage\n"
    "error.\n";

namespace {

enum class Kind { Details, List, Amortization };
enum class Format { Rtf, Pdf };

// What parse read, checked only option by option: a missing --out is left empty and rejected by
// reportCommand, and --columns for the list report stays raw text until splitList cuts it.
struct ReportLine {
    Kind kind = Kind::Details;
    std::string out;
    std::vector<std::string> records; // every --records value
    std::optional<std::string> columns, data;
    bool newPage = false, underline = false, help = false;
    // Kept as typed, so "--start=1/1/2024" stays one word and "--start" "1/1/2024" stay two,
    // exactly as parseCommandLine expects them.
    std::vector<std::string> rest; // amortization: what goes to the loan options
};

// Writes the problem and a short usage to err; 2 is the exit status the help gives for usage
// errors.
int usage(std::ostream& err, const std::string& problem) {
    err << "tallyrate-cli report: " << problem << "\n\n"
        << "Usage: tallyrate-cli report details|list|amortization --out FILE [options]\n"
        << "Run 'tallyrate-cli report --help' for its options.\n";
    return 2;
}

// Lowers byte by byte through std::tolower; formatOf uses it so the extension matches in any
// letter case.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Reads the report's own options; for the amortization report every other word goes to the loan
// options.
Result<ReportLine> parse(const std::vector<std::string>& args) {
    ReportLine line;
    std::size_t i = 0;
    // Help as the very first word is honoured before the kind is checked, so 'report --help' needs
    // no report kind.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        line.help = true;
        return line;
    }
    if (args.empty())
        return Failed{"which report to write is missing (details, list or amortization)"};
    if (args[0] == "details")
        line.kind = Kind::Details;
    else if (args[0] == "list")
        line.kind = Kind::List;
    else if (args[0] == "amortization")
        line.kind = Kind::Amortization;
    else
        return Failed{"'" + args[0] + "' is not one of details, list, amortization"};
    const bool amort = line.kind == Kind::Amortization;
    // Starts at 1 because args[0] is the report kind.
    for (i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            line.help = true;
            continue;
        }
        // Example: "--out=a.pdf" has eq 5, so name is substr(2, 3) = "out"; "--out" gives "out"
        // with eq npos; a word without "--" gets the empty name.
        const std::size_t eq = a.find('=');
        const std::string name =
            a.starts_with("--") ? a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2) : "";
        // "=VALUE" wins; otherwise the next word is consumed (i advances, so the loop skips it)
        // even if it starts with "--": "--out --underline" sets out to "--underline".
        const auto value = [&]() -> Result<std::string> {
            if (eq != std::string::npos)
                return a.substr(eq + 1);
            if (i + 1 < args.size())
                return args[++i];
            return Failed{"option '--" + name + "' needs a value"};
        };
        // Flags refuse an attached value: "--underline=yes" fails instead of being read as true.
        const auto flag = [&](bool& target) -> Status {
            if (eq != std::string::npos)
                return Failed{"option '--" + name + "' takes no value"};
            target = true;
            return {};
        };
        const auto refuseFor = [&](bool wrongReport) -> Status {
            if (wrongReport)
                return Failed{"option '--" + name + "' does not apply to the " + args[0] + " report"};
            return {};
        };
        Status status;
        // --out and --data are claimed for every kind; --records and --columns only outside the
        // amortization report, where --columns belongs to the loan options.
        if (name == "out" || name == "data" || (name == "records" && !amort) ||
            (name == "columns" && !amort)) {
            auto v = value();
            if (!v)
                return Failed{v.error()};
            if (name == "out")
                line.out = *v;
            else if (name == "data")
                line.data = *v;
            else if (name == "records")
                line.records.push_back(*v);
            else if (line.kind == Kind::List)
                line.columns = *v;
            else
                return Failed{"option '--columns' does not apply to the details report"};
        } else if (name == "new-page") {
            // The kind is checked before the flag, so "--new-page=x" in a list report is reported
            // as not applying rather than as taking no value.
            if (!(status = refuseFor(line.kind != Kind::Details)))
                return Failed{status.error()};
            if (!(status = flag(line.newPage)))
                return Failed{status.error()};
        } else if (name == "underline") {
            if (!(status = refuseFor(line.kind != Kind::List)))
                return Failed{status.error()};
            if (!(status = flag(line.underline)))
                return Failed{status.error()};
        } else if (amort && name != "delimiter" && name != "records") {
            line.rest.push_back(a); // a loan option or its value, read by the loan options' parser
        } else if (name.empty()) {
            return Failed{"unexpected argument '" + a + "'"};
        } else if (name == "delimiter" || name == "records") {
            return Failed{"option '--" + name + "' does not apply to the amortization report"};
        } else {
            return Failed{"unknown option '--" + name + "'"};
        }
    }
    return line;
}

// Example: "Loan.PDF" gives Pdf, "loan.rtf.bak" gives nothing.
std::optional<Format> formatOf(const std::string& file) {
    const std::string name = lower(file);
    if (name.ends_with(".rtf"))
        return Format::Rtf;
    if (name.ends_with(".pdf"))
        return Format::Pdf;
    return std::nullopt;
}

// Writes the document; PDF pages are drawn with Qt's painter, which needs a GUI application (one that
// shows no window).
int writeReport(const report::ReportDocument& document, const std::string& file, Format format,
                std::ostream& err, FileWriter& writer) {
    WriteResult written;
    if (format == Format::Rtf) {
        written = report::writeRtf(document, std::filesystem::path(file), writer);
    } else {
        // Created only when no Qt application exists yet, and destroyed when this function
        // returns.
        std::optional<QGuiApplication> app;
        // Static because a Qt application keeps references to argc and argv for as long as it
        // lives.
        static int argc = 1;
        static char arg0[] = "tallyrate-cli";
        static char* argv[] = {arg0, nullptr};
        if (!QCoreApplication::instance()) {
            // The offscreen platform lets PDF pages be drawn without a display; a QT_QPA_PLATFORM
            // the user set is left as it is.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            app.emplace(argc, argv);
        }
        written = report::writePdf(document, std::filesystem::path(file), writer);
    }
    // The writer's reason goes to err and the exit status is 1, as for any unwritable file.
    if (!written) {
        err << "tallyrate-cli: cannot write " << file << ": " << written.error << '\n';
        return 1;
    }
    return 0;
}

// Escrow months at closing from the preferences of a data folder.
Result<calc::EscrowMonths, int> escrowMonths(const std::optional<std::string>& data, std::ostream& err) {
    // Without --data the default EscrowMonths is used; the program's default data folder is never
    // consulted here.
    calc::EscrowMonths months;
    if (!data)
        return months;
    store::DataService service{std::filesystem::path(*data)};
    auto prefs = service.loadPrefs(store::PrefsCleaning::InMemory);
    if (!prefs) {
        // The load failure is reported to err and the exit status 1 is returned as the error.
        reportLoadFailure(prefs.error(), err);
        return Failed{1};
    }
    return exchange::escrowMonths(*prefs);
}

} // namespace

std::string printedNow() {
    return report::generalDateTime(QDateTime::currentDateTime());
}

int reportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  std::chrono::year_month_day today, const DataFolderLookup& defaultFolder,
                  const std::function<std::string()>& printedAt, FileWriter& writer) {
    const Result<ReportLine> parsed = parse(args);
    if (!parsed)
        return usage(err, parsed.error());
    const ReportLine& line = *parsed;
    // Help is honoured before --out is checked, so it needs no file.
    if (line.help) {
        out << kReportHelp;
        return 0;
    }
    if (line.out.empty())
        return usage(err, "the file to write is missing (--out FILE.rtf or FILE.pdf)");
    // The extension is checked before any data is read, so a wrong file name costs nothing.
    const auto format = formatOf(line.out);
    if (!format)
        return usage(err, "'" + line.out + "' ends neither in .rtf nor in .pdf");

    report::ReportDocument document; // Letter, one-inch margins
    if (line.kind == Kind::Amortization) {
        // Read as amortize options, so --start, --date-style, --columns, --extra and --lump apply
        // as in that command.
        const Result<CommandLine> loan = parseCommandLine(Command::Amortize, line.rest);
        if (!loan)
            return usage(err, loan.error());
        // Bare words the loan parser left over are refused here, since the report takes no
        // arguments.
        if (!loan->arguments.empty())
            return usage(err, "unexpected argument '" + loan->arguments.front() + "'");
        // Failures come back as the exit status to return; err is passed so the reason can be
        // written there.
        const Result<Amortization, int> built = buildAmortization(*loan, today, err);
        if (!built)
            return built.error();
        const auto escrow = escrowMonths(line.data, err);
        if (!escrow)
            return escrow.error();
        const report::AmortReport amort =
            report::amortReport(built->fields, built->terms, built->inputs, built->table, *escrow);
        // printedAt is called once, when the document is built; a failed build returns 1 with
        // nothing written.
        if (!report::buildAmortizationReport(document, amort, printedAt()))
            return 1;
        return writeReport(document, line.out, *format, err, writer);
    }

    // Serves the table's loan fields, the allowed list captions and the list report itself.
    const exchange::FieldCatalogue catalogue;
    report::ListOptions list;
    list.underlineRows = line.underline;
    if (line.kind == Kind::List) {
        // "--columns=" also fails here, as an empty text is no list.
        if (!line.columns || line.columns->empty())
            return usage(err, "the list report needs its columns (--columns CAPTIONS)");
        const std::vector<std::string> allowed = catalogue.listReportCaptions();
        // Captions lose their surrounding blanks and are compared ignoring case, but are kept as
        // typed: "name, loan amt" yields "name" and "loan amt". Order is kept and repeats are not
        // removed.
        for (const std::string& caption : splitList(*line.columns, true)) {
            const auto known = std::find_if(allowed.begin(), allowed.end(), [&](const std::string& c) {
                return store::equalsNoCase(c, caption);
            });
            if (known == allowed.end())
                return usage(
                    err,
                    "'" + support::cp1252ToUtf8(caption) +
                        "' is not a column of the list report ('tallyrate-cli report --help' lists them)");
            list.columns.push_back(caption);
        }
    }

    const std::string* given = line.data ? &*line.data : nullptr;
    // Without --data, chooseDataFolder falls back to defaultFolder; when it finds none it has the
    // err stream for its reason and the command returns 1.
    const auto folder = chooseDataFolder(given ? std::optional<std::filesystem::path>(*given) : std::nullopt,
                                         defaultFolder, err);
    if (!folder)
        return 1;
    store::DataService data(*folder);
    auto loaded = data.loadLoans(catalogue.loanFields());
    if (!loaded) {
        reportLoadFailure(loaded.error(), err);
        return 1;
    }
    store::CdbTable& loans = *loaded;
    (void)loans.setSort(store::kKeyOrder);

    report::RecordSelection selection;
    // An engaged but empty key list is how names are passed; left unset, every record is reported.
    if (!line.records.empty()) {
        selection.keys.emplace();
        for (const std::string& records : line.records)
            for (const std::string& name : splitList(records, false)) {
                const std::string key = store::makeKey(name);
                // Each search starts at the first record, whatever the previous search left
                // current.
                loans.moveFirst();
                if (!loans.findValue(store::kKeyField, key)) {
                    // The first unknown name ends the command with 1 before anything is built or
                    // written.
                    err << "tallyrate-cli: no record is named '" << support::cp1252ToUtf8(name) << "'\n";
                    return 1;
                }
                // Keys keep the given order; a name given twice is reported twice.
                selection.keys->push_back(key);
            }
    }

    // The details report gets only the new-page choice; the list report also gets the catalogue
    // and the list options.
    const Status built =
        line.kind == Kind::Details
            ? report::buildDetailsReport(document, loans, selection, {line.newPage}, printedAt())
            : report::buildListReport(document, loans, catalogue, selection, list, printedAt());
    if (!built) {
        err << "tallyrate-cli: " << support::cp1252ToUtf8(built.error()) << '\n';
        return 1;
    }
    return writeReport(document, line.out, *format, err, writer);
}

} // namespace rova::cli
