// The RTF of a report read back as text by a small RTF reader: the same paragraphs, cells and page
// breaks, Windows-1252 text escaped, the footer's page number a field.
#include "common/failing_writer.h"
#include "common/temp_dir.h"
#include "report/report_builder.h"
#include "report/rtf_writer.h"
#include "report_fixture.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace rova::report::test {
namespace {

using ::testing::HasSubstr;

// The text of an RTF body: \par and \line end lines, \cell ends a cell ("|"), \row a row, \page is
// "<page>", a picture "<picture>", \'hh is the byte; destinations ({\* ...}, font table, info, footer) are
// left out, but the footer's text is collected apart. Fails the test on unbalanced braces.
struct RtfText {
    // The body collects text outside footer groups, and the footer collects text inside them.
    std::string body;
    std::string footer;
};

// Walks the RTF one byte at a time over a stack of group states. Each "{" copies the enclosing
// state, so a skip or a footer mark set in a group also holds for the groups nested in it until
// the matching "}".
RtfText readRtf(const std::string& rtf) {
    RtfText out;
    struct Group {
        bool skip = false;
        bool footer = false;
    };
    // Starts with one outer state, so the document's own outermost group can be pushed and popped.
    // An extra "}" empties the stack and fails the test.
    std::vector<Group> stack{{}};
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        // This is where plain text goes. It is null inside a skipped group, so escapes and control
        // words there add nothing.
        std::string* sink = stack.back().skip ? nullptr : (stack.back().footer ? &out.footer : &out.body);
        if (c == '{') {
            stack.push_back(stack.back());
        } else if (c == '}') {
            stack.pop_back();
            if (stack.empty()) {
                ADD_FAILURE() << "unbalanced braces";
                return out;
            }
        } else if (c == '\\') {
            const char n = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
            // Escaped braces and backslashes are literal characters and are taken with their
            // backslash.
            if (n == '\\' || n == '{' || n == '}') {
                if (sink)
                    *sink += n;
                ++i;
            } else if (n == '\'') {
                if (sink)
                    *sink += static_cast<char>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else if (n == '*') {
                stack.back().skip = true;
                ++i;
            } else {
                // A control word is letters, then an optional signed number, then one space that
                // belongs to the word. All of these are consumed.
                std::size_t j = i + 1;
                while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
                    ++j;
                const std::string word = rtf.substr(i + 1, j - i - 1);
                while (j < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[j])) || rtf[j] == '-'))
                    ++j;
                if (j < rtf.size() && rtf[j] == ' ')
                    ++j;
                // The loop's ++i then lands on the first byte after the control word.
                i = j - 1;
                if (word == "fonttbl" || word == "info")
                    stack.back().skip = true;
                else if (word == "pict") {
                    if (sink)
                        *sink += "<picture>";
                    stack.back().skip = true;
                } else if (word == "footer")
                    stack.back().footer = true;
                else if (sink && (word == "par" || word == "line" || word == "row"))
                    *sink += '\n';
                else if (sink && word == "cell")
                    *sink += '|';
                else if (sink && word == "tab")
                    *sink += '\t';
                else if (sink && word == "page")
                    *sink += "<page>";
            }
        } else if (c != '\r' && c != '\n' && sink) {
            *sink += c;
        }
    }
    if (stack.size() != 1)
        ADD_FAILURE() << "unbalanced braces";
    return out;
}

// Cell text here includes a byte above 0x7f, braces, a backslash, a CR LF inside a cell and a cell
// holding only "|". The document also has a page break and a footer with "%d".
ReportDocument smallDocument() {
    ReportDocument doc;
    doc.startDocument();
    doc.setFooter("Tallyrate Rova|12/13/2026|Page %d");
    doc.setAlignment(Alignment::Center);
    doc.setBold(true);
    doc.paragraph("Tallyrate List Report\r\n\r\n");
    doc.setBold(false);
    doc.setAlignment(Alignment::Left);
    doc.setTableBorder(TableBorder::RowRules);
    const std::vector<std::string> row1 = {"Caf\xe9 {B}", "C:\\loans"};
    const std::vector<std::string> row2 = {"two\r\nlines", "|"};
    doc.tableHeader("*<4680|*<4680~", "Name|Note~");
    doc.tableRow("*<4680|*<4680~", "Name|Note~", row1);
    doc.tableRow("*<4680|*<4680~", "Name|Note~", row2);
    doc.newPage();
    doc.paragraph("after\r\n");
    doc.endDocument();
    return doc;
}

TEST(RtfWriter, ReadsBackAsTheDocumentsText) {
    const std::string rtf = rtfText(smallDocument());
    const RtfText text = readRtf(rtf);
    // Each row ends with "|" from its last \cell and "\n" from \row. The CR LF in a cell reads
    // back as a line break. A "|" cell reads the same as a cell end, which gives "|||".
    EXPECT_EQ(text.body, "Tallyrate List Report\n\n"
                         "Name|Note|\n"
                         "Caf\xe9 {B}|C:\\loans|\n"
                         "two\nlines|||\n"
                         "<page>after\n");
    // The footer's bars come back as tabs, and its "%d" as the page number 1.
    EXPECT_EQ(text.footer, "Tallyrate Rova\t12/13/2026\tPage 1\n");
}

TEST(RtfWriter, DeclaresWindows1252ThePaperAndTheTableLayout) {
    const std::string rtf = rtfText(smallDocument());
    // rfind from position 0 checks a prefix only, so the output must start with this header.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
    // These are twips at 1440 per inch: letter paper with one-inch side margins. 12240 − 2 × 1440
    // leaves the 9360 twips of usable width.
    EXPECT_THAT(rtf, HasSubstr("\\paperw12240\\paperh15840\\margl1440\\margr1440"));
    EXPECT_THAT(rtf, HasSubstr("Caf\\'e9 \\{B\\}"));
    EXPECT_THAT(rtf, HasSubstr("\\fldinst PAGE"));
    EXPECT_THAT(rtf, HasSubstr("\\trhdr")); // the header row repeats on every page
    // \cellx gives each cell's right edge, so two 4680 columns end at 4680 and 9360.
    EXPECT_THAT(rtf, HasSubstr("\\cellx4680"));
    EXPECT_THAT(rtf, HasSubstr("\\cellx9360"));
    // Every row ruled beneath: two columns in three rows.
    std::size_t rules = 0;
    // Each search starts one byte after the last match, so every bottom-rule word is counted once.
    for (std::size_t at = rtf.find("\\clbrdrb"); at != std::string::npos; at = rtf.find("\\clbrdrb", at + 1))
        ++rules;
    // The header and two data rows, with two cells each, give 3 × 2 = 6.
    EXPECT_EQ(rules, 6u);
    // Only 7-bit bytes: the text is escaped.
    EXPECT_TRUE(
        std::all_of(rtf.begin(), rtf.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

TEST(RtfWriter, DetailedReportKeepsEveryRecordLine) {
    store::CdbTable loans = loanTable();
    addRecord(loans, {{"Name", "Jones"}, {"Price", "180000"}, {"Note", "a\r\nb"}});
    ReportDocument doc;
    // Builds the detailed report from one loan, passing the empty arguments as they are.
    ASSERT_TRUE(buildDetailsReport(doc, loans, {}, {}, "now"));
    const RtfText text = readRtf(rtfText(doc));
    // The note's "a\r\nb" reads back on two lines, and the record ends with a rule of underscores.
    EXPECT_THAT(text.body, HasSubstr("\nTallyrate: Jones\n\nSales Price: 180000\n"));
    EXPECT_THAT(text.body, HasSubstr("Notes: a\nb\n\n_______________________________\n"));
}

TEST(RtfWriter, AFailedWriteLeavesTheOldFileWhole) {
    rova::test::TempDir dir;
    const auto path = dir.path() / "report.rtf";
    { std::ofstream(path) << "old"; }
    // This writer is made to fail at its write step.
    rova::test::FailingWriter writer(rova::test::FailingWriter::FailAt::Write, 10);
    // The failed write reports failure and leaves the existing file's bytes as they were.
    EXPECT_FALSE(writeRtf(smallDocument(), path, writer));
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "old");

    // With the default writer the same call replaces the file with exactly what rtfText gives.
    ASSERT_TRUE(writeRtf(smallDocument(), path));
    std::ifstream again(path);
    std::stringstream written;
    written << again.rdbuf();
    EXPECT_EQ(written.str(), rtfText(smallDocument()));
}

// The first bytes of a PNG as far as its size: the signature and the header chunk.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    // The length is given explicitly because the literal holds zero bytes, which would otherwise
    // end the string early.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Width, then height, each as four bytes with the most significant first.
    for (const std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            png += static_cast<char>(value >> shift & 0xff);
    // An explicit length again, because of the zero bytes.
    return png + std::string("\x08\x06\0\0\0", 5);
}

TEST(RtfWriter, APictureIsEmbeddedAsPngAtItsSizeWithinTheText) {
    ReportDocument doc;
    doc.startDocument();
    doc.paragraph("before\r\n");
    doc.picture({pngHeader(600, 300), 12000, 6000}); // wider than the usable 9360 twips
    doc.picture({"not a picture", 100, 100});        // bytes that are no PNG are left out
    doc.picture({});                                 // so is an empty picture
    doc.paragraph("after\r\n");
    doc.endDocument();
    const std::string rtf = rtfText(doc);
    // Only the first picture becomes a marker. The other two add nothing between the paragraphs.
    EXPECT_EQ(readRtf(rtf).body, "before\n<picture>\nafter\n");
    // The 600 × 300 picture is scaled to the usable width of 9360 twips. Keeping its 2:1 shape
    // makes it 4680 twips high. Its own bytes then follow as hex.
    EXPECT_THAT(rtf, HasSubstr("{\\pict\\pngblip\\picw600\\pich300\\picwgoal9360\\pichgoal4680\n"
                               "89504e470d0a1a0a0000000d4948445200000258"));
    EXPECT_EQ(rtf.find("not a picture"), std::string::npos);
}

} // namespace
} // namespace rova::report::test
