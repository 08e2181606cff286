// What the export, the import and the copy tell the user, and the field lists they remember: the
// windows and the command line show the same texts.
#pragma once

#include "support/prompts.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rova::exchange {

// Activities that complete "An error occurred while ..." in a failure report.
inline constexpr const char* kExportingRecordsActivity = "exporting records";
inline constexpr const char* kLoadingExportActivity = "loading the Export Dialog";
inline constexpr const char* kExportingDataActivity = "exporting data";
inline constexpr const char* kImportingRecordsActivity = "importing records";
inline constexpr const char* kLoadingImportActivity = "loading the Import Dialog";
inline constexpr const char* kImportingDataActivity = "importing data";
inline constexpr const char* kAddingDuringImportActivity = "adding during import";
inline constexpr const char* kChoosingFieldsActivity = "choosing fields";
inline constexpr const char* kOrderingFieldsActivity = "ordering fields";
inline constexpr const char* kCopyingRecordActivity = "copying a record to the clipboard";

// The file label of the export dialog before a file is chosen.
inline constexpr const char* kNoFilenameSelected = "No Filename Selected";
// The file and sample labels of the import dialog before a file is chosen.
inline constexpr const char* kNoFileSelected = "No file selected";

// The export needs a selected line in the main list, even to export every record.
Message noRecordsSelectedMessage();
// The first refusal of the export that applies, if any: no file chosen, then no field chosen.
std::optional<Message> exportRefusal(bool fileChosen, std::size_t fieldCount);
// Asked when the chosen file exists; only Yes goes on.
Message exportFileExistsQuestion();
// The file could not be written.
Message exportFileOpenError();
Message exportCompleteMessage();
// The caption of the selected-records option.
std::string exportSelectedCaption(std::size_t selected);

// The first refusal of the import that applies, if any: no such file, no assignments, no "Name".
std::optional<Message> importRefusal(bool fileExists, std::span<const std::string> assignments);
Message importCompleteMessage();
// Said after an import in which some characters of a UTF-8 file had no place in the loan file (it keeps
// Windows-1252 text, which the handheld reads): how many were imported as "?".
std::string replacedCharactersText(std::size_t count);
Message replacedCharactersMessage(std::size_t count);

// The confirmation of a copy, naming the record by the name shown on screen.
Message copyCompleteMessage(std::string_view shownName);

// A remembered field list: each entry followed by "~~".
std::string joinFieldList(std::span<const std::string> entries);
// The entries of a remembered field list: the pieces between "~~" but the last one (which a list
// written by joinFieldList leaves empty). The empty text is no list.
std::vector<std::string> splitFieldList(std::string_view text);

} // namespace rova::exchange
