// tallyrate-cli's report: the detailed, list and amortization reports the program prints, written as
// an RTF or PDF file.
#pragma once

#include "data_commands.h"
#include "support/atomic_file.h"

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace rova::cli {

// `report details|list|amortization --out FILE.rtf|FILE.pdf [options]`; the document is written whole
// through writer. printedAt gives the footer's print time.
int reportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  std::chrono::year_month_day today, const DataFolderLookup& defaultFolder,
                  const std::function<std::string()>& printedAt, FileWriter& writer = defaultFileWriter());

// The print time the program's reports show: the system's date and time now.
std::string printedNow();

extern const char* const kReportHelp;

} // namespace rova::cli
