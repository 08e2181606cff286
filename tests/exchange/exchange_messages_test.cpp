/*
 * Checks the titles, texts, buttons and icons of the import and export message boxes, and the
 * stored form of remembered field lists. importRefusal and exportRefusal return nothing when the
 * request may go ahead, and otherwise the message to show. The other message functions each return
 * one fixed message.
 */
#include "exchange/delimited_import.h"
#include "exchange/exchange_messages.h"

#include <gtest/gtest.h>

namespace rova::exchange {
namespace {

TEST(ExchangeMessages, ImportRefusalsInTheirOrder) {
    // An ignored column does not hide Name. The second list has only the lower-case "name", which
    // does not count.
    const std::vector<std::string> withName = {kIgnoreField, "Name"};
    const std::vector<std::string> withoutName = {"name", "Sales Price"};
    EXPECT_FALSE(importRefusal(true, withName));

    // The first argument says whether a usable file was chosen; here it is false while the fields
    // are fine.
    const auto noFile = importRefusal(false, withName);
    ASSERT_TRUE(noFile);
    EXPECT_EQ(noFile->title, "Bad File Selection");
    EXPECT_EQ(noFile->text, "A valid file has not been selected");
    EXPECT_EQ(noFile->icon, Icon::Exclamation);

    const auto noFields = importRefusal(true, {});
    ASSERT_TRUE(noFields);
    EXPECT_EQ(noFields->title, "No Fields Selected");
    EXPECT_EQ(noFields->text, "A list of fields has not been selected");

    const auto noName = importRefusal(true, withoutName);
    ASSERT_TRUE(noName) << "the Name caption is matched with its letter case";
    EXPECT_EQ(noName->title, "Required Field");
    EXPECT_EQ(noName->text,
              "The Name field must be one of the fields imported.  Please check the fields to be "
              "imported and try again.");
    EXPECT_EQ(noName->buttons, Buttons::Ok);
    EXPECT_EQ(noName->icon, Icon::Exclamation);
}

TEST(ExchangeMessages, ExportMessages) {
    EXPECT_FALSE(exportRefusal(true, 1));
    // With neither a file nor a field chosen, the file check wins. It asks a yes/no question
    // rather than only refusing.
    const auto noFile = exportRefusal(false, 0);
    ASSERT_TRUE(noFile);
    EXPECT_EQ(noFile->title, "File Not Selected");
    EXPECT_EQ(noFile->text, "Please select a filename");
    EXPECT_EQ(noFile->buttons, Buttons::YesNo);
    EXPECT_EQ(noFile->icon, Icon::Question);
    const auto noField = exportRefusal(true, 0);
    ASSERT_TRUE(noField);
    EXPECT_EQ(noField->title, "Field Not Selected");
    EXPECT_EQ(noField->text, "Please select a field to export");

    EXPECT_EQ(exportFileExistsQuestion().text,
              "The filename already exists.  Would you like to overwrite the current file?");
    EXPECT_EQ(exportFileOpenError().text,
              "The filename could not be created.  Please make sure the filename is valid.");
    EXPECT_EQ(exportFileOpenError().icon, Icon::Exclamation);
    EXPECT_EQ(noRecordsSelectedMessage().text,
              "No records were selected.  Please select one or more records to export.");
    EXPECT_EQ(noRecordsSelectedMessage().title, "Unable to Export");
    EXPECT_EQ(exportCompleteMessage().title, "Export");
    EXPECT_EQ(exportCompleteMessage().text, "Export Complete");
    EXPECT_EQ(exportCompleteMessage().icon, Icon::Information);
    EXPECT_EQ(importCompleteMessage().title, "Import");
    EXPECT_EQ(importCompleteMessage().text, "Import Complete");
    // The caption carries the count of selected records.
    EXPECT_EQ(exportSelectedCaption(3), "Export 3 Selected Records");
}

TEST(ExchangeMessages, RememberedFieldLists) {
    const std::vector<std::string> fields = {"Name", "Sales Price", kIgnoreField};
    // Each entry is followed by "~~", the last one included, so an empty list joins to an empty
    // string.
    const std::string stored = joinFieldList(fields);
    EXPECT_EQ(stored, "Name~~Sales Price~~IGNORE this field~~");
    EXPECT_EQ(splitFieldList(stored), fields);
    EXPECT_TRUE(splitFieldList("").empty());
    // Splitting keeps only the pieces ended by "~~", so a trailing piece without it, like Tax, is
    // lost.
    EXPECT_EQ(splitFieldList("Name~~Tax"), (std::vector<std::string>{"Name"})) << "the last piece is dropped";
    EXPECT_TRUE(joinFieldList({}).empty());
}

} // namespace
} // namespace rova::exchange
