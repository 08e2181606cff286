// A report document as Rich Text Format: Windows-1252 text with the characters RTF reserves escaped,
// the same paragraphs, tables (header row repeated on every page), page breaks and paper, and the
// footer with the page number. Word processors open it with the same text and tables.
#pragma once

#include "report_document.h"
#include "support/atomic_file.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace rova::report {

// The RTF bytes of the document.
std::string rtfText(const ReportDocument& document);

// Text escaped for RTF: "\", "{" and "}" preceded by "\", bytes above 127 as \'hh, a tab as \tab, line
// breaks as \line.
std::string rtfEscape(std::string_view text);

// Writes the document's RTF over path through writer; the old file stays whole when it fails.
WriteResult writeRtf(const ReportDocument& document, const std::filesystem::path& path,
                     FileWriter& writer = defaultFileWriter());

} // namespace rova::report
