// The amortization export: the amortization table written to a delimited text file cell by cell, exactly
// as the window's grid shows it. The heading row comes first; every cell, the heading's included, is
// written as it stands (never quoted, its trailing blanks kept) and followed by the delimiter, so every
// line ends with one; lines end with CR LF and the text is Windows-1252. The window's export and the
// command line's amortize write these same bytes.
#pragma once

#include "calc/amort_schedule.h"
#include "support/atomic_file.h"
#include "support/failure.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace rova::exchange {

// Activities that complete "An error occurred while ..." in a failure report.
inline constexpr const char* kOpeningAmortExportActivity = "loading export amortization dialog";
inline constexpr const char* kLoadingAmortExportActivity = "loading the Export Amortization Dialog";
inline constexpr const char* kExportingAmortActivity = "exporting amortization data";

// The whole file: the heading line, then one line per row.
std::string amortExportBytes(const calc::AmortCells& cells, std::string_view delimiter);

struct AmortExportResult {
    enum class Outcome {
        Written,    // the file holds the table
        NotCreated, // no file could be made at that name (a folder, a missing or read-only folder)
        Failed,     // the write failed part-way; an earlier file of that name is still whole
    };
    Outcome outcome = Outcome::Written;
    WriteResult write; // the writer's answer, for a failure
    // The failure to report for Failed: the system's reason when it gave one.
    support::Failure failure() const;
};

// Writes bytes over path through writer: a failure never leaves a half-written file in its place.
AmortExportResult writeAmortExport(const std::filesystem::path& path, std::string_view bytes,
                                   FileWriter& writer = defaultFileWriter());

} // namespace rova::exchange
