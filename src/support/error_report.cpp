/*
 * Builds the error report and message texts, formats the log dates, and appends entries to the
 * error and set-up logs in the data folder. Each append reads the whole existing log, adds the new
 * text and hands the result to a FileWriter, which rewrites the file. reportError writes the log
 * first and then shows the message through Prompts, whatever the log write returned.
 */
#include "error_report.h"

#include "product.h"
#include "text_encoding.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace rova::support {

namespace {

constexpr std::string_view kCrLf = "\r\n";

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct DateParts {
    std::string month;
    unsigned day;
    int year;
    long hour;
    long minute;
};

DateParts split(std::chrono::local_seconds when) {
    namespace c = std::chrono;
    // floor, not a cast, keeps the time of day between 0 and 24 hours for times before the clock's
    // epoch as well.
    const auto day = c::floor<c::days>(when);
    const c::year_month_day ymd{day};
    const c::hh_mm_ss time{when - day};
    // chrono months run from 1 to 12: (1 + 11) % 12 is 0, "Jan", and (12 + 11) % 12 is 11, "Dec".
    return {kMonths[(static_cast<unsigned>(ymd.month()) + 11) % 12], static_cast<unsigned>(ymd.day()),
            static_cast<int>(ymd.year()), static_cast<long>(time.hours().count()),
            static_cast<long>(time.minutes().count())};
}

std::string reason() {
    // Callers clear errno first, so an errno left by earlier calls is not reported as this
    // failure's cause; with errno 0 nothing is added.
    return errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
}

std::string withTrailingSeparator(const std::filesystem::path& folder) {
    return pathToCp1252(folder.empty() ? folder : folder / "");
}

std::string withoutTrailingSeparator(const std::filesystem::path& folder) {
    // A folder given with a trailing separator, such as "/data/", has no filename and loses the
    // separator to parent_path; a root such as "/" has no relative part and is kept.
    return pathToCp1252(folder.has_filename() || !folder.has_relative_path() ? folder : folder.parent_path());
}

// The log with the text added at its end, written whole through the atomic writer: a crash or a full
// disk never leaves a torn log, and a log kept behind a symbolic link stays one.
WriteResult appendToFile(const std::filesystem::path& file, std::string_view bytes, FileWriter& writer) {
    std::string text;
    std::error_code error;
    // A missing log, or one whose existence cannot be checked, starts empty.
    if (std::filesystem::exists(file, error)) {
        errno = 0;
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return {false, "Cannot open " + file.string() + reason()};
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Only a read error counts here; reaching the end of the file is expected.
        if (in.bad())
            return {false, "Cannot read " + file.string() + reason()};
    }
    text += bytes;
    return writer.write(file, text);
}

std::chrono::local_seconds now(const Environment& env) {
    // An Environment without a clock uses the system's.
    return env.now ? env.now() : systemLocalNow();
}

} // namespace

std::string errorReportText(std::string_view activity, const Failure& failure) {
    std::string text = "An error occurred while ";
    text += activity;
    text += ".";
    text += kCrLf;
    text += kCrLf;
    text += "ErrorCode = " + std::to_string(failure.code) + " (" + failure.description + ")";
    return text;
}

std::string errorMessageText(std::string_view activity, std::string_view extra, const Failure& failure) {
    std::string text = errorReportText(activity, failure);
    if (!extra.empty()) {
        text += "\r\n\r\n";
        text += extra;
    }
    text += "\r\n\r\nIf you continue to get this error,\r\ncheck ";
    text += kWebSiteAddress;
    text += " for support on this product.\r\n\r\nIf a solution cannot be found online,\r\n"
            "then e-mail tech support at ";
    text += kSupportEmail;
    text += ".";
    return text;
}

std::string formatErrorDate(std::chrono::local_seconds when) {
    const DateParts d = split(when);
    char text[32];
    // The day prints zero-padded (4 becomes 04) and the year is padded to four digits; the two
    // spaces before the time are part of the format.
    std::snprintf(text, sizeof text, "%s-%02u-%04d  %02ld:%02ld", d.month.c_str(), d.day, d.year, d.hour,
                  d.minute);
    return text;
}

std::string formatSetupLogDate(std::chrono::local_seconds when) {
    const DateParts d = split(when);
    char text[32];
    // Unlike the error log's date, the day is not padded here: day 4 prints as 4.
    std::snprintf(text, sizeof text, "%s %u, %04d %02ld:%02ld", d.month.c_str(), d.day, d.year, d.hour,
                  d.minute);
    return text;
}

std::string errorLogEntry(const Environment& env, std::string_view reportText) {
    std::string entry;
    const auto line = [&](std::string_view text) {
        entry += text;
        entry += kCrLf;
    };
    line(std::string("Application: ") + kApplicationName);
    line(std::string("Version: ") + kVersion);
    line("Platform: " + env.installType);
    line("Data Path: " + withTrailingSeparator(env.dataFolder));
    line("Program Path: " + withoutTrailingSeparator(env.programFolder));
    line("");
    line("Error Date: " + formatErrorDate(now(env)));
    line("Error Information:");
    line(reportText);
    // Each entry ends with a line of 35 dashes that separates it from the next.
    line(std::string(35, '-'));
    return entry;
}

WriteResult appendErrorLog(const Environment& env, std::string_view reportText, FileWriter& writer) {
    // With no data folder there is nowhere to log, so nothing is written.
    if (env.dataFolder.empty())
        return {false, "The data folder is not set"};
    return appendToFile(env.dataFolder / kErrorLogName, errorLogEntry(env, reportText), writer);
}

WriteResult appendSetupLog(const Environment& env, std::string_view text, FileWriter& writer) {
    if (env.dataFolder.empty())
        return {false, "The data folder is not set"};
    std::string bytes(text);
    bytes += kCrLf;
    return appendToFile(env.dataFolder / kSetupLogName, bytes, writer);
}

void reportError(const Environment& env, Prompts& prompts, std::string_view activity, std::string_view extra,
                 const Failure& failure, FileWriter& writer) {
    // The message is shown whatever the log write returned, and the logged text is the same report
    // the message opens with.
    const Failure taken = failure; // one copy for both the log and the message
    appendErrorLog(env, errorReportText(activity, taken), writer);
    prompts.message(Message{"Error", errorMessageText(activity, extra, taken), Buttons::Ok, Icon::None});
}

} // namespace rova::support
