/*
 * Builds the titles, texts, buttons and icons of the export, import and copy messages, and packs
 * and unpacks remembered field lists. The refusal functions check their conditions in a fixed
 * order and return the first that applies, or nothing when the action may go on.
 */
#include "exchange_messages.h"

#include "exchange/delimited_import.h"

namespace rova::exchange {

namespace {

// Marks the end of each entry of a remembered field list, not just the gap between entries.
constexpr std::string_view kListSeparator = "~~";

} // namespace

Message noRecordsSelectedMessage() {
    return {"Unable to Export", "No records were selected.  Please select one or more records to export.",
            Buttons::Ok, Icon::None};
}

// The file check comes first, so with neither a file nor a field chosen only the missing file is
// reported.
std::optional<Message> exportRefusal(bool fileChosen, std::size_t fieldCount) {
    if (!fileChosen)
        return Message{"File Not Selected", "Please select a filename", Buttons::YesNo, Icon::Question};
    if (fieldCount == 0)
        return Message{"Field Not Selected", "Please select a field to export", Buttons::YesNo,
                       Icon::Question};
    return std::nullopt;
}

Message exportFileExistsQuestion() {
    return {"File Exists", "The filename already exists.  Would you like to overwrite the current file?",
            Buttons::YesNo, Icon::Question};
}

Message exportFileOpenError() {
    return {"File Open Error", "The filename could not be created.  Please make sure the filename is valid.",
            Buttons::Ok, Icon::Exclamation};
}

Message exportCompleteMessage() {
    return {"Export", "Export Complete", Buttons::Ok, Icon::Information};
}

std::string exportSelectedCaption(std::size_t selected) {
    return "Export " + std::to_string(selected) + " Selected Records";
}

// Checked in order: file, then an empty assignment list, then the Name caption.
std::optional<Message> importRefusal(bool fileExists, std::span<const std::string> assignments) {
    if (!fileExists)
        return Message{"Bad File Selection", "A valid file has not been selected", Buttons::Ok,
                       Icon::Exclamation};
    if (assignments.empty())
        return Message{"No Fields Selected", "A list of fields has not been selected", Buttons::Ok,
                       Icon::Exclamation};
    // The match is exact and case-sensitive; "name" does not count as the Name field.
    for (const auto& a : assignments)
        if (a == kNameCaption)
            return std::nullopt;
    return Message{
        "Required Field",
        "The Name field must be one of the fields imported.  Please check the fields to be imported "
        "and try again.",
        Buttons::Ok, Icon::Exclamation};
}

Message importCompleteMessage() {
    return {"Import", "Import Complete", Buttons::Ok, Icon::Information};
}

// The wording follows the count: 1 gives "1 character ... it was", 3 gives "3 characters ... they
// were", and 0 takes the plural forms.
std::string replacedCharactersText(std::size_t count) {
    return (count == 1 ? std::string("1 character") : std::to_string(count) + " characters") +
           " of the file cannot be kept in the loan file, which holds Windows-1252 text for the handheld: " +
           (count == 1 ? "it was" : "they were") + " imported as \"?\".";
}

Message replacedCharactersMessage(std::size_t count) {
    return {"Import", replacedCharactersText(count), Buttons::Ok, Icon::Exclamation};
}

Message copyCompleteMessage(std::string_view shownName) {
    std::string text = "The record (";
    text += shownName;
    // CR LF pairs put a blank line between the two sentences.
    text += ") has been copied to the clipboard.\r\n\r\n"
            "You can now open your word processor or email software and paste the record.";
    return {"Copy Complete", std::move(text), Buttons::Ok, Icon::None};
}

std::string joinFieldList(std::span<const std::string> entries) {
    std::string out;
    for (const auto& e : entries) {
        // Every entry, the last included, is followed by the separator: A and B give "A~~B~~", and
        // no entries give the empty text.
        out += e;
        out += kListSeparator;
    }
    return out;
}

std::vector<std::string> splitFieldList(std::string_view text) {
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(kListSeparator); at != std::string_view::npos;
         at = text.find(kListSeparator, start)) {
        // Each piece ends at a separator: "A~~B~~" gives A and B, while "A~~B" gives only A and
        // "A" gives nothing.
        pieces.emplace_back(text.substr(start, at - start));
        start = at + kListSeparator.size();
    }
    // The last piece follows the last separator (or is the whole text) and is dropped.
    return pieces;
}

} // namespace rova::exchange
