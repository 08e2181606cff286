// The delimited export: a header line of the chosen captions, then one line per record with the chosen
// fields' stored texts, every value and caption followed by the delimiter, lines ended by CR LF, all
// Windows-1252. A value loses its line breaks; a value holding the delimiter (letters compared without
// regard to case) is written between double quotes. With the comma, a value holding a double quote is
// quoted too and its quotes are doubled, which is the form the import reads back.
#pragma once

#include "exchange/field_catalogue.h"
#include "store/cdb_table.h"
#include "support/atomic_file.h"
#include "support/result.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rova::exchange {

// The delimiter options in the order of the dialogs' option buttons; the index is what the INI keeps.
enum class DelimiterChoice { Comma = 0, Tab = 1, Custom = 2 };

// "," for Comma, the tab character for Tab, the custom text exactly as typed for Custom.
std::string delimiterText(DelimiterChoice choice, std::string_view customText);
// "0", "1" or "2".
std::string delimiterSetting(DelimiterChoice choice);
// "1" is Tab, "2" Custom, anything else Comma.
DelimiterChoice delimiterFromSetting(std::string_view setting);

// The most fields one export writes; captions past it are left out.
inline constexpr std::size_t kMaxExportFields = 100;

// One chosen field: its caption and the stored field name the catalogue gives for it (empty when no
// row carries the caption; its values are then empty).
struct ExportField {
    std::string caption;
    std::string fieldName;
};

// The chosen captions in order (at most kMaxExportFields), each looked up in the catalogue exactly,
// letter case included, from row 0 on.
std::vector<ExportField> exportFields(const FieldCatalogue& catalogue, std::span<const std::string> captions);

// The header line without its CR LF: each caption, unquoted, followed by the delimiter.
std::string exportHeaderLine(std::span<const ExportField> fields, std::string_view delimiter);

// One stored value as the export writes it, without the delimiter that follows it.
std::string exportValue(std::string_view stored, std::string_view delimiter);

// The line of the table's current record without its CR LF.
std::string exportRecordLine(const store::CdbTable& table, std::span<const ExportField> fields,
                             std::string_view delimiter);

struct ExportRequest {
    std::vector<std::string> captions; // in file order
    std::string delimiter = ",";
    // The selected records' keys in list order; without it, every record the table shows, in its order.
    std::optional<std::vector<std::string>> keys;
};

// Called after each record line with the number of records written so far.
using ExportProgress = std::function<void(std::size_t written)>;

struct ExportBytes {
    std::string bytes;       // the whole file
    std::size_t records = 0; // record lines written
};

// The whole export file. Fails, naming the key, when a selected key belongs to no visible record. The
// table's current record is left where the export ended.
Result<ExportBytes> exportFileBytes(store::CdbTable& table, const FieldCatalogue& catalogue,
                                    const ExportRequest& request, const ExportProgress& progress = {});

// Builds the export and writes it over path through writer, so that a failure leaves any earlier file
// whole. The result is the number of records written.
Result<std::size_t> exportToFile(store::CdbTable& table, const FieldCatalogue& catalogue,
                                 const ExportRequest& request, const std::filesystem::path& path,
                                 FileWriter& writer = defaultFileWriter(),
                                 const ExportProgress& progress = {});

} // namespace rova::exchange
