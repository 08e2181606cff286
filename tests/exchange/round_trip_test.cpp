/*
 * Checks that records written by the delimited export come back field for field through
 * decodeImportText and importRecords, once with a comma and once with a tab as the delimiter. Each
 * pass fills a fresh loan table from trickyRecords and exports it to bytes. It then imports those
 * bytes into a second fresh table and walks both tables in step. Every catalogue field is
 * compared, with line breaks stripped from the expected value, and so is Key.
 */
#include "exchange/delimited_export.h"
#include "exchange/delimited_import.h"
#include "exchange_fixture.h"

#include <gtest/gtest.h>

namespace rova::exchange {
namespace {

using test::addRecord;
using test::Fields;
using test::loanTable;

// Names and notes that an export must quote and an import must unquote: every byte from 0x20 to 0xFF,
// commas and double quotes at the start, in the middle and at the end, next to each other and doubled
// (but never "," or a final ",, which the data files cannot hold).
std::vector<Fields> trickyRecords() {
    std::vector<Fields> records;
    std::string everyByte;
    // 0x20 through 0xFF inclusive gives 224 bytes. The int counter is needed because a char
    // counter could never pass 0xFF and the loop would not end.
    for (int c = 0x20; c <= 0xFF; ++c)
        everyByte.push_back(static_cast<char>(c));
    // Slices start at 0, 40, …, 200, so this adds six records, the last Name being 24 bytes long;
    // every Note carries all 224 bytes.
    for (std::size_t at = 0; at < everyByte.size(); at += 40)
        records.push_back({{"Name", everyByte.substr(at, 40)}, {"Note", everyByte}, {"Price", "1"}});
    const std::vector<std::string> names = {"Smith, Jr", "Say \"Hi\"", "\"Quoted\"", "\",x",
                                            "\"\", ",    "a\"\"\",b",  "\"",         ",",
                                            "\"\"",      "x\",y",      "trailing\"", ", lead"};
    // Each Note adds a CR LF pair, a comma and a quoted index, so every one of these records needs
    // quoting and holds a line break; Price is the index as text.
    for (std::size_t i = 0; i < names.size(); ++i)
        records.push_back({{"Name", names[i]},
                           {"Note", names[i] + "\r\n, line two \"" + std::to_string(i) + "\""},
                           {"Price", std::to_string(i)},
                           {"DownType", "(%)"},
                           {"Date", "07/01/2025"}});
    return records;
}

// Builds the value the test expects back from an import, which carries no CR or LF characters.
std::string withoutLineBreaks(std::string text) {
    std::erase(text, '\r');
    std::erase(text, '\n');
    return text;
}

TEST(ExchangeRoundTrip, ExportedRecordsComeBackUnchanged) {
    const FieldCatalogue catalogue;
    const auto captions = catalogue.captions();
    // Each literal is copied into a std::string, so the later delimiter == "," compares text
    // rather than pointers.
    for (const std::string delimiter : {",", "\t"}) {
        store::CdbTable source = loanTable();
        const auto records = trickyRecords();
        for (const auto& r : records)
            addRecord(source, r);
        auto exported = exportFileBytes(source, catalogue, {captions, delimiter, std::nullopt});
        ASSERT_TRUE(exported);

        store::CdbTable target = loanTable();
        const auto outcome =
            importRecords(target, catalogue, decodeImportText(exported->bytes), {captions, delimiter, true});
        // The streamed description is evaluated only when the assertion fails, that is only when
        // stopped holds a value, so the dereference needs no check of its own.
        ASSERT_FALSE(outcome.stopped) << outcome.stopped->description;
        ASSERT_EQ(outcome.imported, records.size());

        // Walking both tables together relies on the import adding records in the order they were
        // exported.
        source.moveFirst();
        target.moveFirst();
        for (std::size_t i = 0; i < records.size(); ++i, source.moveNext(), target.moveNext()) {
            // Catalogue rows are numbered from 1 to fieldCount inclusive.
            for (int row = 1; row <= catalogue.fieldCount(); ++row) {
                const std::string& field = catalogue.fieldName(row);
                EXPECT_EQ(target.value(field), withoutLineBreaks(source.value(field)))
                    << "record " << i << " field " << field << " delimiter "
                    << (delimiter == "," ? "comma" : "tab");
            }
            // Key is compared as it stands, without removing line breaks.
            EXPECT_EQ(target.value("Key"), source.value("Key"));
        }
    }
}

} // namespace
} // namespace rova::exchange
