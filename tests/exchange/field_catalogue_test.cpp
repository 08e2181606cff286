/*
 * Pins down the field catalogue. Row 0 holds the text "20" in its first cells, and rows 1 to 20
 * give each field's caption, stored field name and width. Rows or columns out of range read as
 * empty. The tests also check that caption lookups differ by letter case and by starting row, and
 * which captions the list report offers.
 */
#include "exchange/field_catalogue.h"

#include <gtest/gtest.h>

namespace rova::exchange {
namespace {

TEST(FieldCatalogue, HoldsTheTwentyFieldsInFileOrder) {
    const FieldCatalogue c;
    EXPECT_EQ(c.cell(0, 0), "20");
    EXPECT_EQ(c.cell(0, 1), "20");
    EXPECT_EQ(c.cell(0, 2), "20");
    // fieldCount is 20, so the fields are rows 1 to 20 and row 0 is not one of them.
    ASSERT_EQ(c.fieldCount(), 20);
    std::string rows;
    for (int row = 1; row <= c.fieldCount(); ++row)
        rows += c.caption(row) + "|" + c.fieldName(row) + "|" + std::to_string(c.width(row)) + "\n";
    EXPECT_EQ(rows, "Name|Name|50\n"
                    "Sales Price|Price|11\n"
                    "Down Pmt|Down|11\n"
                    "Down Pmt Type|DownType|10\n"
                    "Loan Amt|Prin|11\n"
                    "Rate (APR)|APR|11\n"
                    "Length|Length|11\n"
                    "Length Type|LengthType|20\n"
                    "Payment|Pmt|11\n"
                    "Pmt Type|PmtType|20\n"
                    "Balloon Pmt|Balloon|11\n"
                    "Start Date|Date|10\n"
                    "Closing Fees|Closing|11\n"
                    "Closing Type|ClosingType|20\n"
                    "Tax|Tax|11\n"
                    "Insurance|Ins|11\n"
                    "Note|Note|1000\n"
                    "Points|Points|11\n"
                    "US/CAN|USCAN|20\n"
                    "PMI|PMI|11\n");
    // Row 21 and negative rows give empty text rather than failing.
    EXPECT_EQ(c.caption(21), "");
    EXPECT_EQ(c.cell(1, 3), "");
    EXPECT_EQ(c.caption(-1), "");

    const auto fields = c.loanFields();
    // loanFields holds one entry per row from 1 to 20, so index 16 is row 17, Note, the only field
    // 1000 characters wide.
    ASSERT_EQ(fields.size(), 20u);
    EXPECT_EQ(fields[16].name, "Note");
    EXPECT_EQ(fields[16].width, 1000u);
}

TEST(FieldCatalogue, CaptionLookupsDifferInLetterCaseAndRows) {
    const FieldCatalogue c;
    // The list report ignores letter case over rows 0-20.
    EXPECT_EQ(c.findCaptionNoCase("rate (apr)"), 6);
    EXPECT_EQ(c.fieldName(c.findCaptionNoCase("us/can").value()), "USCAN");
    // The export (rows 0-20) and the import (rows 1-20) compare exactly.
    EXPECT_FALSE(c.findCaption("rate (apr)", 0));
    EXPECT_EQ(c.findCaption("Rate (APR)", 1), 6);
    // A search from row 0 includes row 0, so the text "20" is found there; a search from row 1
    // does not find it.
    EXPECT_EQ(c.findCaption("20", 0), 0);
    EXPECT_FALSE(c.findCaption("20", 1));
    // The ignore marker is not a catalogue caption, so it never maps to a field.
    EXPECT_FALSE(c.findCaption("IGNORE this field", 1));
    EXPECT_FALSE(c.findCaptionNoCase("Key"));
}

TEST(FieldCatalogue, ListReportChooserLeavesOutInsuranceAndPoints) {
    const FieldCatalogue c;
    const auto all = c.captions();
    ASSERT_EQ(all.size(), 20u);
    EXPECT_EQ(all.front(), "Name");
    EXPECT_EQ(all.back(), "PMI");
    auto expected = all;
    // The list report offers every caption in catalogue order except Insurance and Points.
    std::erase(expected, "Insurance");
    std::erase(expected, "Points");
    EXPECT_EQ(c.listReportCaptions(), expected);
    EXPECT_EQ(expected.size(), 18u);
}

} // namespace
} // namespace rova::exchange
