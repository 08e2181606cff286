/*
 * Turns the amortization cells into the export file's bytes and writes them through a FileWriter,
 * refusing a folder as target and sorting write failures into not created or failed.
 */
#include "amort_export.h"

#include "support/error_codes.h"

#include <system_error>

namespace rova::exchange {

std::string amortExportBytes(const calc::AmortCells& cells, std::string_view delimiter) {
    std::string out;
    // Payment rows are short: about a dozen characters a cell.
    out.reserve((cells.rows.size() + 1) * (6 * (12 + delimiter.size()) + 2));
    const auto appendLine = [&](const std::array<std::string, 6>& line) {
        for (const std::string& cell : line) {
            out += cell;
            out += delimiter;
        }
        out += "\r\n";
    };
    appendLine(cells.heading);
    for (const auto& row : cells.rows)
        appendLine(row);
    return out;
}

support::Failure AmortExportResult::failure() const {
    // The system's error code is used when the writer gave one; otherwise the path-access number
    // is paired with the writer's own text.
    if (write.code)
        return support::failureFrom(write.code);
    return {support::kPathFileAccess.number, write.error};
}

AmortExportResult writeAmortExport(const std::filesystem::path& path, std::string_view bytes,
                                   FileWriter& writer) {
    using Outcome = AmortExportResult::Outcome;
    // A folder of that name cannot be opened as a file: nothing is written over it.
    std::error_code ignored;
    // finalTarget(path) is what is checked; an error from is_directory is ignored, so such a path
    // goes on to the writer.
    if (std::filesystem::is_directory(finalTarget(path), ignored))
        return {Outcome::NotCreated, WriteResult(false, "Cannot write " + path.string() + ": it is a folder",
                                                 std::make_error_code(std::errc::is_a_directory))};
    AmortExportResult result;
    result.write = writer.write(path, bytes);
    if (!result.write)
        result.outcome = result.write.failedStep == WriteStep::Create ? Outcome::NotCreated : Outcome::Failed;
    return result;
}

} // namespace rova::exchange
