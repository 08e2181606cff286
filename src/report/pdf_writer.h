// A report document as a PDF file: the renderer's pages drawn through QPdfWriter, on the document's
// paper, written whole through the atomic writer.
#pragma once

#include "report_document.h"
#include "support/atomic_file.h"

#include <filesystem>
#include <string>

namespace rova::report {

// The PDF bytes of the document (title "Tallyrate" and our creator in its information). Needs a
// QGuiApplication.
std::string pdfBytes(const ReportDocument& document);

// Writes the document's PDF over path through writer; the old file stays whole when it fails.
WriteResult writePdf(const ReportDocument& document, const std::filesystem::path& path,
                     FileWriter& writer = defaultFileWriter());

} // namespace rova::report
