/*
 * Checks the plain-text form of a loan copied to the clipboard and the message shown after
 * copying. recordText builds labelled CR LF lines from the stored texts and moves the units into
 * the labels. It gives the same text from the table's current record as from a record read out of
 * the table.
 */
#include "exchange/exchange_messages.h"
#include "exchange/record_text.h"
#include "exchange_fixture.h"

#include <gtest/gtest.h>

namespace rova::exchange {
namespace {

using test::addRecord;
using test::Fields;
using test::loanTable;

// Stored values in their raw forms: units in parentheses, the tax with its leading %, and an empty
// balloon.
const Fields kSmith = {{"Name", "Smith"},      {"Price", "250000"},      {"Down", "10"},
                       {"DownType", "(%)"},    {"Prin", "225000"},       {"APR", "6.125"},
                       {"USCAN", "CAN"},       {"Length", "30"},         {"LengthType", "(years)"},
                       {"Pmt", "1523.87"},     {"PmtType", "(monthly)"}, {"Balloon", ""},
                       {"Date", "07/01/2025"}, {"Closing", "3"},         {"ClosingType", "(%)"},
                       {"Tax", "%1.25"},       {"Ins", "1200"},          {"Points", "1"},
                       {"PMI", "0.5"}};

// Units go into the labels, so "(%)" gives "Amount Down (%)", and the rate convention follows the
// rate as "(CAN)". The tax stays "%1.25" as stored, and Points and PMI get no line.
const std::string kSmithText = "Tallyrate: Smith\r\n\r\n"
                               "Sales Price: 250000\r\n"
                               "Amount Down (%): 10\r\n"
                               "Loan Amount: 225000\r\n"
                               "Int Rate (APR) %: 6.125(CAN)\r\n"
                               "Length (years): 30\r\n"
                               "Payment - PITI (monthly): 1523.87\r\n"
                               "Balloon: \r\n"
                               "Start Date: 07/01/2025\r\n"
                               "Closing Fees (%): 3\r\n"
                               "Tax/yr: %1.25\r\n"
                               "Ins/yr: 1200\r\n\r\n";

TEST(RecordText, LabelledLinesOfTheStoredTexts) {
    store::CdbTable t = loanTable();
    addRecord(t, kSmith);
    Fields withNote = kSmith;
    withNote.push_back({"Note", "Call back\r\nafter rates drop"});
    addRecord(t, withNote);

    t.moveFirst();
    auto first = recordText(t);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, kSmithText) << "no note: no Notes line";
    t.moveNext();
    const std::string withNoteText = kSmithText + "Notes: Call back\r\nafter rates drop\r\n\r\n";
    auto second = recordText(t);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, withNoteText) << "the note keeps its line breaks";
    // Reading the record out first gives the same text as reading it at the table's cursor.
    EXPECT_EQ(recordText(store::readLoanRecord(t)), withNoteText);

    t.moveNext();
    // With the cursor past the last record the call fails rather than giving empty text.
    const auto none = recordText(t);
    ASSERT_FALSE(none) << "past the last record there is nothing to copy";
    EXPECT_EQ(none.error(), "There is no current record.");
}

TEST(RecordText, CopyCompleteNamesTheShownName) {
    // The message puts the given name in parentheses unchanged, including the " - " inside it.
    const Message m = copyCompleteMessage("Smith - Refi");
    EXPECT_EQ(m.title, "Copy Complete");
    EXPECT_EQ(m.text, "The record (Smith - Refi) has been copied to the clipboard.\r\n\r\n"
                      "You can now open your word processor or email software and paste the record.");
    EXPECT_EQ(m.buttons, Buttons::Ok);
    EXPECT_EQ(m.icon, Icon::None);
}

} // namespace
} // namespace rova::exchange
