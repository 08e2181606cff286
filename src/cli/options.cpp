/*
 * Turns the arguments of the solve, amortize and summary commands into a CommandLine, and supplies
 * the date and comma-list parsing that other commands share. One table of OptionRule, built on
 * first use, names each option and whether it takes a value. The table also records which of the
 * three commands accept each option, and an Apply that checks the value and stores it in the
 * CommandLine. parseCommandLine walks the arguments in order, finds the rule for the command,
 * takes the value and runs the rule. The first refusal ends the parse with its message, and words
 * that are not options are kept in arguments.
 */
#include "options.h"

#include "calc/amort_schedule.h"
#include "calc/units.h"
#include "support/text_encoding.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>

namespace rova::cli {

namespace {

using calc::LoanFields;

// Exact match, so letter case counts.
template <std::size_t N> bool isItem(const std::array<std::string_view, N>& items, std::string_view text) {
    return std::find(items.begin(), items.end(), text) != items.end();
}

// Strips spaces and tabs from both ends; all-blank text gives an empty string.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Joins the items for messages: {"a","b","c"} gives "a, b, c".
template <std::size_t N> std::string joined(const std::array<std::string_view, N>& items) {
    std::string out;
    for (auto item : items) {
        if (!out.empty())
            out += ", ";
        out += item;
    }
    return out;
}

// Applies a value; fails with the reason when the value is not acceptable.
using Apply = std::function<Status(CommandLine&, const std::string&)>;

// An option exists for a command only when that command's flag is set. apply receives an empty
// value when takesValue is false.
struct OptionRule {
    std::string_view name;
    bool takesValue;
    bool solve, amortize, summary; // which commands take it
    Apply apply;
};

// Stores the text as given, without checking it here.
Apply text(std::string LoanFields::*member) {
    return [member](CommandLine& line, const std::string& value) -> Status {
        line.fields.*member = value;
        return {};
    };
}

// The list is captured by reference, so the array passed in must outlive the rule table.
template <std::size_t N>
Apply item(std::string LoanFields::*member, const std::array<std::string_view, N>& items) {
    return [member, &items](CommandLine& line, const std::string& value) -> Status {
        if (!isItem(items, value))
            return Failed{"'" + value + "' is not one of " + joined(items)};
        line.fields.*member = value;
        return {};
    };
}

const std::vector<OptionRule>& optionRules() {
    // Built once, on the first call. points, closing, extra and lump are for amortize and summary
    // only, and fields is for solve only. start, date-style, columns and delimiter are for
    // amortize only.
    static const std::vector<OptionRule> rules = {
        {"price", true, true, true, true, text(&LoanFields::price)},
        {"down", true, true, true, true, text(&LoanFields::down)},
        {"down-unit", true, true, true, true, item(&LoanFields::downType, calc::AmountType::items)},
        {"rate", true, true, true, true, text(&LoanFields::rate)},
        {"convention", true, true, true, true,
         item(&LoanFields::rateConvention, calc::RateConvention::items)},
        {"length", true, true, true, true, text(&LoanFields::length)},
        {"length-unit", true, true, true, true, item(&LoanFields::lengthUnit, calc::LengthUnit::items)},
        {"payment", true, true, true, true, text(&LoanFields::payment)},
        {"frequency", true, true, true, true,
         item(&LoanFields::paymentFrequency, calc::PaymentFrequency::items)},
        {"balloon", true, true, true, true, text(&LoanFields::balloon)},
        {"tax", true, true, true, true, text(&LoanFields::tax)},
        {"tax-unit", true, true, true, true, item(&LoanFields::taxType, calc::AmountType::items)},
        {"ins", true, true, true, true, text(&LoanFields::insurance)},
        {"ins-unit", true, true, true, true, item(&LoanFields::insuranceType, calc::AmountType::items)},
        {"pmi", true, true, true, true, text(&LoanFields::pmi)},
        {"pmi-unit", true, true, true, true, item(&LoanFields::pmiType, calc::AmountType::items)},
        {"points", true, false, true, true, text(&LoanFields::points)},
        {"closing", true, false, true, true, text(&LoanFields::closing)},
        {"closing-unit", true, false, true, true, item(&LoanFields::closingType, calc::AmountType::items)},
        {"extra", true, false, true, true,
         [](CommandLine& line, const std::string& value) -> Status {
             // Each occurrence is handed to addRecurringOption with the extras gathered so far;
             // its error becomes the option's reason.
             if (const auto added = calc::addRecurringOption(line.extras, value); !added)
                 return Failed{added.error()};
             return {};
         }},
        {"lump", true, false, true, true,
         [](CommandLine& line, const std::string& value) -> Status {
             if (const auto added = calc::addLumpOption(line.extras, value); !added)
                 return Failed{added.error()};
             return {};
         }},
        {"interest-only", false, true, true, true,
         [](CommandLine& line, const std::string&) -> Status {
             // A flag: parseCommandLine refuses "--interest-only=..." before this runs.
             line.interestOnly = true;
             return {};
         }},
        {"fields", false, true, false, false,
         [](CommandLine& line, const std::string&) -> Status {
             line.printFields = true;
             return {};
         }},
        {"start", true, false, true, false,
         [](CommandLine& line, const std::string& value) -> Status {
             line.start = parseDate(value);
             if (!line.start)
                 return Failed{"'" + value + "' is not a date of the form mm/dd/yyyy"};
             return {};
         }},
        {"date-style", true, false, true, false,
         [](CommandLine& line, const std::string& value) -> Status {
             if (!calc::dateStyleOf(value))
                 return Failed{"'" + value + "' is not one of " + joined(calc::kDateStyleItems)};
             line.dateStyle = value;
             return {};
         }},
        {"columns", true, false, true, false,
         [](CommandLine& line, const std::string& value) -> Status {
             // Needs exactly four comma-separated names, each trimmed: "a, b ,c,d" gives four
             // pieces. An empty piece from ",," goes through the name check like any other, and a
             // fifth piece is refused as "not more" once its name passes.
             std::array<std::string, 4> columns;
             std::size_t count = 0, from = 0;
             while (true) {
                 const std::size_t comma = value.find(',', from);
                 // With no comma left, the length is npos, which takes the rest of the text.
                 const std::string column = trimmed(
                     std::string_view(value).substr(from, comma == std::string::npos ? comma : comma - from));
                 if (!calc::amortColumnOf(column))
                     return Failed{"'" + column + "' is not one of " + joined(calc::kAmortColumnItems)};
                 if (count == 4)
                     return Failed{"four columns are needed, not more"};
                 columns[count++] = column;
                 if (comma == std::string::npos)
                     break;
                 from = comma + 1;
             }
             // Fewer than four fails with the count, e.g. three names gives "not 3".
             if (count != 4)
                 return Failed{"four columns are needed, not " + std::to_string(count)};
             line.columns = columns;
             return {};
         }},
        {"delimiter", true, false, true, false,
         [](CommandLine& line, const std::string& value) -> Status {
             // Only "tab" is translated, into a tab character; any other text, the empty one
             // included, is stored as given.
             line.delimiter = value == "tab" ? "\t" : value;
             return {};
         }},
    };
    return rules;
}

} // namespace

// Accepts m/d/yyyy: month and day of one or two digits, a year of exactly four, no signs
// (std::from_chars for unsigned refuses them) and nothing after the year. E.g. "2/29/2024" is a
// date, while "2/29/2023" fails date.ok(). "02/03/24" fails on the year's length, and "1/5/2024 "
// fails on the trailing space.
std::optional<std::chrono::year_month_day> parseDate(const std::string& text) {
    unsigned parts[3] = {0, 0, 0};
    const char* p = text.data();
    const char* const end = text.data() + text.size();
    for (int k = 0; k < 3; ++k) {
        const auto res = std::from_chars(p, end, parts[k]);
        const auto digits = res.ptr - p;
        // The digit count runs from where the number started, so "123/1/2024" fails on three
        // digits.
        if (res.ec != std::errc() || digits < 1 || digits > (k < 2 ? 2 : 4) || (k == 2 && digits != 4))
            return std::nullopt;
        p = res.ptr;
        if (k < 2) {
            if (p == end || *p != '/')
                return std::nullopt;
            ++p;
        }
    }
    if (p != end)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(parts[2])},
                                           std::chrono::month{parts[0]}, std::chrono::day{parts[1]}};
    // Year 0 is refused even though std::chrono accepts it.
    if (!date.ok() || parts[2] == 0)
        return std::nullopt;
    return date;
}

// Splits at commas and converts each piece from UTF-8 to Windows-1252. With captions, spaces
// around each piece are dropped and a backslash is plain text. Without captions nothing is
// trimmed, and "\," or "\\" stand for a comma or a backslash, while other backslashes are kept.
// E.g. names "A\,B,C" give "A,B" and "C".
std::vector<std::string> splitList(std::string_view text, bool captions) {
    std::vector<std::string> pieces;
    // Only empty text gives no pieces: "," gives two empty ones, and a trailing comma gives an
    // empty last piece.
    if (text.empty())
        return pieces;
    std::string piece;
    const auto finish = [&] {
        std::string_view kept = piece;
        if (captions) {
            while (!kept.empty() && kept.front() == ' ')
                kept.remove_prefix(1);
            while (!kept.empty() && kept.back() == ' ')
                kept.remove_suffix(1);
        }
        pieces.push_back(support::utf8ToCp1252(kept));
        piece.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!captions && text[i] == '\\' && i + 1 < text.size() &&
            (text[i + 1] == ',' || text[i + 1] == '\\'))
            piece += text[++i];
        else if (text[i] == ',')
            finish();
        else
            piece += text[i];
    }
    finish();
    return pieces;
}

Result<CommandLine> parseCommandLine(Command command, const std::vector<std::string>& args) {
    CommandLine line;
    const auto usage = [](std::string error) -> Result<CommandLine> { return Failed{std::move(error)}; };
    for (std::size_t a = 0; a < args.size(); ++a) {
        const std::string& arg = args[a];
        // --help anywhere sets the flag, and the parse goes on, so later options are still
        // checked.
        if (arg == "-h" || arg == "--help") {
            line.help = true;
            continue;
        }
        // Shorter than two characters or not starting with "--" is an argument. Unlike in the
        // exchange commands, a bare "--" is an option with an empty name and is refused as
        // unknown.
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            line.arguments.push_back(arg);
            continue;
        }
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        const auto& rules = optionRules();
        // A rule counts only when the command accepts it, so an option of another command is
        // reported as unknown. Any command that is neither Solve nor Amortize uses the summary
        // flag.
        const auto rule = std::find_if(rules.begin(), rules.end(), [&](const OptionRule& s) {
            return s.name == name && (command == Command::Solve      ? s.solve
                                      : command == Command::Amortize ? s.amortize
                                                                     : s.summary);
        });
        if (rule == rules.end())
            return usage("unknown option '--" + name + "'");
        std::string value;
        // The value comes after '=' (possibly empty) or is the next argument taken whole; a flag
        // given "=value" is refused.
        if (rule->takesValue) {
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
            } else if (a + 1 < args.size()) {
                value = args[++a];
            } else {
                return usage("option '--" + name + "' needs a value");
            }
        } else if (eq != std::string::npos) {
            return usage("option '--" + name + "' takes no value");
        }
        // Apply's reason is prefixed with the option's name. Options run in order, so a text
        // option given twice keeps its last value.
        if (const Status applied = rule->apply(line, value); !applied)
            return usage("option '--" + name + "': " + applied.error());
    }
    return line;
}

} // namespace rova::cli
