/*
 * Runs tallyrate-cli. run picks the command from the first argument and passes the rest on. solve,
 * amortize and summary each parse their options, answer --help, check their arguments, then drive
 * a LoanEngine over LoanFields and LoanTerms built from the command line. amortize and summary
 * repeat the amortization window's opening order: enter fields, read terms, compute the loan
 * amount, then read the length unit and frequency. Exit status is 0 on success, 1 when the engine
 * refuses a field or the table fails, and 2 for a usage error. The data commands get the user data
 * folder.
 */
#include "cli.h"

#include "amortization.h"
#include "calc/amort_schedule.h"
#include "calc/loan_engine.h"
#include "calc/loan_extras.h"
#include "calc/units.h"
#include "compare_command.h"
#include "data_commands.h"
#include "exchange/amort_export.h"
#include "exchange_commands.h"
#include "options.h"
#include "report_commands.h"
#include "support/environment.h"
#include "support/error_report.h"
#include "support/product.h"

#include <ostream>
#include <string_view>

namespace rova::cli {

namespace {

using calc::LoanEngine;
using calc::LoanFields;
using calc::LoanTerms;
using calc::Unknown;

// Printed to standard output for help, and to standard error when no command or an unknown command
// is given.
constexpr std::string_view kProgramHelp = "Usage: tallyrate-cli <command> [options]\n"
                                          "\n"
                                          "Tallyrate Rova loan calculator from the command line.\n"
                                          "\n"
                                          "Commands:\n"
                                          "  solve       Solve one loan term from the others\n"
                                          "  amortize    Print the amortization table of a loan\n"
                                          "  summary     Print a loan's totals, savings, APR with fees\n"
                                          "              and when its PMI ends\n"
                                          "  list        List the saved loan scenarios\n"
                                          "  prefs       Read or set a preference\n"
                                          "  export      Write saved loan scenarios to a delimited file\n"
                                          "  import      Add loan scenarios from a delimited file\n"
                                          "  show        Print one loan scenario as text\n"
                                          "  report      Write a report of loan scenarios as RTF or PDF\n"
                                          "  compare     Print two to four loan scenarios side by side\n"
                                          "  help        Show this text, or a command's help\n"
                                          "\n"
                                          "Options:\n"
                                          "  -h, --help     Show this text\n"
                                          "  --version      Print the version\n"
                                          "\n"
                                          "Run 'tallyrate-cli <command> --help' for a command's options.\n";

// Shared by all three loan commands and printed after each command's own options.
constexpr std::string_view kLoanOptionsHelp =
    "Loan options (the field texts and list items as the main window holds them; a field not given is\n"
    "empty, a list not given shows what a new record starts with):\n"
    "  --price AMOUNT          Sales price\n"
    "  --down AMOUNT           Amount down\n"
    "  --down-unit UNIT        $ (default) or % of the sales price\n"
    "  --rate RATE             Yearly interest rate (APR) in percent\n"
    "  --convention NAME       US (default) or CAN\n"
    "  --length LENGTH         Loan length\n"
    "  --length-unit UNIT      months, weeks or years (default)\n"
    "  --payment AMOUNT        Payment per period, with its tax, insurance and PMI part\n"
    "  --frequency FREQUENCY   2/month, 2/year, bi-weekly, monthly (default), quarterly,\n"
    "                          weekly or yearly\n"
    "  --balloon AMOUNT        Balloon payment due with the last payment\n"
    "  --tax AMOUNT            Yearly property tax\n"
    "  --tax-unit UNIT         $ (default) or % of the sales price\n"
    "  --ins AMOUNT            Yearly insurance\n"
    "  --ins-unit UNIT         $ (default) or % of the sales price\n"
    "  --pmi AMOUNT            Yearly private mortgage insurance\n"
    "  --pmi-unit UNIT         $ (default) or % of the loan amount\n"
    "  --interest-only         An interest-only loan: the length becomes 0\n"
    "\n"
    "The loan amount is the sales price less the amount down. Options are written\n"
    "--name VALUE or --name=VALUE.\n";

constexpr std::string_view kSolveUsage = "Usage: tallyrate-cli solve <unknown> [options]\n";
constexpr std::string_view kSolveHelp =
    "\n"
    "Solve one loan term from the others and print the text written into its field.\n"
    "\n"
    "Arguments:\n"
    "  <unknown>               payment, rate, length, price, down or balloon\n"
    "\n"
    "Options:\n"
    "  --fields                Print every field after the solve as Name=text lines\n"
    "                          (Price, Down, Prin, APR, Length, Pmt, Balloon)\n"
    "  -h, --help              Show this help\n"
    "\n";
constexpr std::string_view kSolveExit =
    "\n"
    "Exit status: 0 solved; 1 a field was refused or the term has no solution (the message\n"
    "goes to standard error, one line each); 2 a usage error.\n";

constexpr std::string_view kAmortizeUsage = "Usage: tallyrate-cli amortize [options]\n";
constexpr std::string_view kAmortizeHelp =
    "\n"
    "Print the amortization table of a loan: a heading row, then one row per payment. Every\n"
    "cell is followed by the delimiter and every line ends with CR LF, as the amortization\n"
    "export writes them.\n"
    "\n"
    "Table options:\n"
    "  --start mm/dd/yyyy      Start date of the loan (default: today's date; needed with\n"
    "                          the length unit weeks)\n"
    "  --date-style STYLE      M.YY, M.D.YY or D.M.YY (default M.YY; weekly, bi-weekly and\n"
    "                          2/month payments are undated unless a style is given)\n"
    "  --columns LIST          Four of Prin, Int, Tot Prin, Tot Int, Beg Bal, End Bal,\n"
    "                          separated by commas (default \"Prin,Int,Tot Prin,Tot Int\")\n"
    "  --delimiter TEXT        Written after each cell; 'tab' is the tab character\n"
    "                          (default \",\")\n"
    "  -h, --help              Show this help\n"
    "\n";

// Shared by amortize and summary, because both accept extras and closing costs.
constexpr std::string_view kExtrasHelp =
    "Extra payments (extra principal paid after each payment's interest; the schedule ends with\n"
    "the payment that repays the loan, and a balloon is reduced):\n"
    "  --extra AMOUNT[@FROM]   AMOUNT more with every payment from payment FROM on (default 1)\n"
    "  --lump N:AMOUNT         AMOUNT more with payment N, once; may be given more than once\n"
    "\n"
    "Closing costs (the fees of the closing estimate):\n"
    "  --points PERCENT        Points, a percentage of the loan amount\n"
    "  --closing AMOUNT        Closing costs\n"
    "  --closing-unit UNIT     $ (default) or % of the loan amount\n"
    "\n";

constexpr std::string_view kSummaryUsage = "Usage: tallyrate-cli summary [options]\n";
constexpr std::string_view kSummaryHelp =
    "\n"
    "Print the figures of a loan's amortization overview as Name=value lines, in this order:\n"
    "  TotalPayments           Total of payments over the length, with the balloon\n"
    "  TotalInterest           Total interest over the length\n"
    "  InterestSaved           Interest the extra payments save\n"
    "  PaymentsSaved           Payments the extra payments save\n"
    "  AprWithFees             APR in percent with the points and closing costs financed\n"
    "  PmiRequestPayment       First payment after which the balance (with the extra payments)\n"
    "                          is at most 80 % of the sales price: PMI may be cancelled on\n"
    "                          request\n"
    "  PmiAutoPayment          First payment after which the scheduled balance (without them)\n"
    "                          is at most 78 % of the sales price: PMI ends by itself\n"
    "  PmiFinalPayment         The payment at the middle of the term: PMI ends at the latest\n"
    "  PmiPaid                 PMI paid until it ends by itself\n"
    "Amounts have two decimals, the APR up to three; a value that does not apply is empty\n"
    "(the PMI lines without PMI or without a sales price).\n"
    "\n"
    "Options:\n"
    "  -h, --help              Show this help\n"
    "\n";
constexpr std::string_view kSummaryExit =
    "\n"
    "Exit status: 0 printed; 1 a field was refused (the message goes to standard error);\n"
    "2 a usage error.\n";
constexpr std::string_view kAmortizeExit =
    "\n"
    "Exit status: 0 printed; 1 a field was refused or the table could not be built (the\n"
    "message goes to standard error); 2 a usage error.\n";

// Each command's help is usage, its own text, the shared option blocks, then its exit codes.
void printHelp(std::ostream& s, Command command) {
    switch (command) {
    case Command::Solve:
        s << kSolveUsage << kSolveHelp << kLoanOptionsHelp << kSolveExit;
        break;
    case Command::Amortize:
        s << kAmortizeUsage << kAmortizeHelp << kExtrasHelp << kLoanOptionsHelp << kAmortizeExit;
        break;
    case Command::Summary:
        s << kSummaryUsage << kSummaryHelp << kExtrasHelp << kLoanOptionsHelp << kSummaryExit;
        break;
    }
}

int usageError(std::ostream& err, std::string_view command, std::string_view problem) {
    err << "tallyrate-cli " << command << ": " << problem << "\n\n";
    // Any command name other than solve or summary gets the amortize usage line, since only these
    // three call this.
    err << (command == "solve" ? kSolveUsage : command == "summary" ? kSummaryUsage : kAmortizeUsage);
    err << "Run 'tallyrate-cli " << command << " --help' for its options.\n";
    // 2 is the usage-error status every command help text lists.
    return 2;
}

// The loan fields with the command line's texts, as if typed into the window: the interest-only box
// ticked when asked, and the loan amount following price and down.
void enterFields(LoanEngine& engine, const CommandLine& line) {
    // The box is ticked before the loan amount is derived, as it would be in the window.
    if (line.interestOnly)
        engine.setInterestOnly(true);
    engine.fields().startDate = line.start;
    // The loan amount follows price and down here, before any solve or reader runs.
    engine.updateLoanAmount();
}

// The engine's messages, one line each, in the order the window would show them.
int refused(std::ostream& err, const calc::Refusals& refusals) {
    // Each refusal goes on its own line, and the status is always 1.
    for (const calc::Refusal& refusal : refusals)
        err << refusal.text << '\n';
    return 1;
}

const std::string& fieldOf(const LoanFields& f, Unknown unknown) {
    switch (unknown) {
    case Unknown::Payment:
        return f.payment;
    case Unknown::Rate:
        return f.rate;
    case Unknown::Length:
        return f.length;
    case Unknown::Price:
        return f.price;
    case Unknown::Down:
        return f.down;
    case Unknown::Balloon:
        return f.balloon;
    }
    // Reached only with a value outside the listed enumerators, and it then falls back to the
    // payment text.
    return f.payment;
}

int solve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Result<CommandLine> parsed = parseCommandLine(Command::Solve, args);
    if (!parsed)
        return usageError(err, "solve", parsed.error());
    const CommandLine& line = *parsed;
    if (line.help) {
        printHelp(out, Command::Solve);
        return 0;
    }
    // Exactly one term name is accepted. The message distinguishes a missing term from extra ones.
    if (line.arguments.size() != 1)
        return usageError(err, "solve",
                          line.arguments.empty() ? "which term to solve is missing"
                                                 : "only one term can be solved at a time");
    const auto unknown = calc::unknownFromName(line.arguments.front());
    if (!unknown)
        return usageError(err, "solve",
                          "'" + line.arguments.front() +
                              "' is not one of payment, rate, length, price, down, balloon");
    // Rejected before any engine work, because an interest-only loan has a length of 0.
    if (*unknown == Unknown::Length && line.interestOnly)
        return usageError(err, "solve", "an interest-only loan has no length to solve");

    LoanFields fields = line.fields;
    LoanTerms terms;
    LoanEngine engine(fields, terms);
    enterFields(engine, line);
    // On a refusal nothing goes to standard output, so a script can test the exit status alone.
    if (const calc::SolveStatus solved = engine.solve(*unknown); !solved)
        return refused(err, solved.error().refusals);

    // The texts are read from fields, the object handed to the engine, so they show every field as
    // the solve left it.
    if (line.printFields) {
        out << "Price=" << fields.price << '\n'
            << "Down=" << fields.down << '\n'
            << "Prin=" << fields.loanAmount << '\n'
            << "APR=" << fields.rate << '\n'
            << "Length=" << fields.length << '\n'
            << "Pmt=" << fields.payment << '\n'
            << "Balloon=" << fields.balloon << '\n';
    } else {
        out << fieldOf(fields, *unknown) << '\n';
    }
    return 0;
}

// The date style the table starts with, as in the amortization window: payments that fall several
// times a month are dated by month steps that repeat, so the window hides their date list and leaves
// the dates empty.
std::optional<std::string> defaultDateStyle(std::string_view frequency) {
    // For these frequencies the table is undated unless --date-style was given.
    if (frequency == calc::PaymentFrequency::Weekly || frequency == calc::PaymentFrequency::BiWeekly ||
        frequency == calc::PaymentFrequency::TwicePerMonth)
        return std::nullopt;
    return std::string("M.YY");
}

// The standard message of a failed operation, its CR LF line breaks written as line ends.
std::string failureMessage(const calc::AmortFailure& failure) {
    // The shared error text uses CR LF breaks, as the window shows them.
    const std::string text = support::errorMessageText(failure.activity, "", failure.failure);
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the CR of a CR LF pair is dropped, so "A\r\nB" becomes "A\nB\n". A CR on its own is
        // kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        lines.push_back(text[i]);
    }
    return lines + '\n';
}

int amortize(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             std::chrono::year_month_day today) {
    const Result<CommandLine> parsed = parseCommandLine(Command::Amortize, args);
    if (!parsed)
        return usageError(err, "amortize", parsed.error());
    const CommandLine& line = *parsed;
    if (line.help) {
        printHelp(out, Command::Amortize);
        return 0;
    }
    if (!line.arguments.empty())
        return usageError(err, "amortize", "unexpected argument '" + line.arguments.front() + "'");

    // buildAmortization has already written its messages. Its error carries the status: 1 for a
    // refusal or a failed table.
    const Result<Amortization, int> built = buildAmortization(line, today, err);
    if (!built)
        return built.error();
    const calc::AmortCells cells = calc::amortCells(built->table, built->inputs);
    // The same bytes the amortization export writes, so the cells end with the delimiter and the
    // lines end with CR LF.
    out << exchange::amortExportBytes(cells, line.delimiter);
    return 0;
}

int summary(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Result<CommandLine> parsed = parseCommandLine(Command::Summary, args);
    if (!parsed)
        return usageError(err, "summary", parsed.error());
    const CommandLine& line = *parsed;
    if (line.help) {
        printHelp(out, Command::Summary);
        return 0;
    }
    if (!line.arguments.empty())
        return usageError(err, "summary", "unexpected argument '" + line.arguments.front() + "'");

    // Same opening as buildAmortization, minus the table. The summary reads the terms these steps
    // leave.
    LoanFields fields = line.fields;
    LoanTerms terms;
    LoanEngine engine(fields, terms);
    enterFields(engine, line);
    // The amortization window's opening steps: every reader, the loan amount, the unit factors.
    if (const auto read = engine.readAmortizationTerms(); !read)
        return refused(err, read.error());
    // The loan amount must come after the readers and before the unit factors, which set
    // paymentsPerYear, periodRate and the count that the schedules use.
    engine.computeLoanAmount();
    engine.readLengthUnit();
    engine.readFrequency();
    // The escrow collected at closing is not among the figures: no months are needed.
    const calc::LoanSummary figures = calc::loanSummary(fields, terms, line.extras, calc::EscrowMonths{});
    // The names and values print as Name=value in the order summaryLines fixes, one per line.
    for (const auto& [name, value] : calc::summaryLines(figures))
        out << name << '=' << value << '\n';
    return 0;
}

} // namespace

// On success the fields, terms, table inputs and table are returned together. On failure only the
// status is returned, with the messages already on err.
Result<Amortization, int> buildAmortization(const CommandLine& line, std::chrono::year_month_day today,
                                            std::ostream& err) {
    Amortization a;
    a.fields = line.fields;
    // The engine works on a.fields and a.terms, so the returned Amortization holds what the
    // readers left.
    LoanEngine engine(a.fields, a.terms);
    enterFields(engine, line);
    // The amortization window's opening steps: every reader, the loan amount, the unit factors.
    if (const auto read = engine.readAmortizationTerms(); !read)
        return Failed{refused(err, read.error())};
    engine.computeLoanAmount();
    engine.readLengthUnit();
    engine.readFrequency();

    // start may hold no date. The table then has today to fall back on.
    a.inputs.startDate = line.start;
    a.inputs.today = today;
    a.inputs.lengthUnit = a.fields.lengthUnit;
    // An explicit --date-style always wins. Otherwise dates are shown only for frequencies of at
    // most one payment a month.
    a.inputs.dateStyle = line.dateStyle ? line.dateStyle : defaultDateStyle(a.fields.paymentFrequency);
    // Without --columns the four default headings are used, in this order.
    const std::array<std::string, 4> columns =
        line.columns.value_or(std::array<std::string, 4>{"Prin", "Int", "Tot Prin", "Tot Int"});
    for (std::size_t j = 0; j < 4; ++j)
        a.inputs.columns[j] = columns[j];

    a.inputs.extras = line.extras;

    // The table is built last, after terms and inputs are complete. A failed build gives status 1
    // with the standard message.
    a.table = calc::buildAmortTable(a.terms, a.inputs);
    if (!a.table.ok()) {
        err << failureMessage(*a.table.failure);
        return Failed{1};
    }
    return a;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        std::chrono::year_month_day today) {
    // With no command at all, the program help goes to standard error as a usage error.
    if (args.empty()) {
        err << kProgramHelp;
        return 2;
    }
    const std::string& command = args.front();
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // A bare "help" is handled here, which lets the topic checks below read rest.front() without
    // testing for emptiness.
    if (command == "--help" || command == "-h" || (command == "help" && rest.empty())) {
        out << kProgramHelp;
        return 0;
    }
    if (command == "--version") {
        out << "tallyrate-cli (" << support::kApplicationName << ") " << support::kVersion << "\n";
        return 0;
    }
    // Topics are matched in groups, and each prints its command's help text to standard output
    // with status 0.
    if (command == "help") {
        if (rest.front() == "solve" || rest.front() == "amortize" || rest.front() == "summary") {
            printHelp(out, rest.front() == "solve"      ? Command::Solve
                           : rest.front() == "amortize" ? Command::Amortize
                                                        : Command::Summary);
            return 0;
        }
        if (rest.front() == "list" || rest.front() == "prefs") {
            out << (rest.front() == "list" ? kListHelp : kPrefsHelp);
            return 0;
        }
        if (rest.front() == "report" || rest.front() == "compare") {
            out << (rest.front() == "report" ? kReportHelp : kCompareHelp);
            return 0;
        }
        if (rest.front() == "export" || rest.front() == "import" || rest.front() == "show") {
            out << (rest.front() == "export"   ? kExportHelp
                    : rest.front() == "import" ? kImportHelp
                                               : kShowHelp);
            return 0;
        }
        // An unknown help topic is a usage error with status 2.
        err << "tallyrate-cli: unknown command '" << rest.front() << "'\n\n" << kProgramHelp;
        return 2;
    }
    if (command == "solve")
        return solve(rest, out, err);
    if (command == "amortize")
        return amortize(rest, out, err, today);
    if (command == "summary")
        return summary(rest, out, err);
    // The data commands each take the user data folder, while the loan commands work only on
    // options.
    if (command == "list")
        return listCommand(rest, out, err, userDataFolder);
    if (command == "prefs")
        return prefsCommand(rest, out, err, userDataFolder);
    if (command == "export")
        return exportCommand(rest, out, err, userDataFolder);
    if (command == "import")
        return importCommand(rest, out, err, userDataFolder);
    if (command == "show")
        return showCommand(rest, out, err, userDataFolder);
    // report also gets today's date and the print time for its output.
    if (command == "report")
        return reportCommand(rest, out, err, today, userDataFolder, printedNow);
    if (command == "compare")
        return compareCommand(rest, out, err, userDataFolder);
    // Any other first argument, options included, is an unknown command.
    err << "tallyrate-cli: unknown command '" << command << "'\n\n" << kProgramHelp;
    return 2;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Today is the local date, truncated to whole days, and is used as the table's fallback start
    // and in reports.
    const auto today = std::chrono::floor<std::chrono::days>(systemLocalNow());
    return run(args, out, err, std::chrono::year_month_day{today});
}

} // namespace rova::cli
