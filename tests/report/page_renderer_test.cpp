// Pagination of reports: the same pages in the renderer, in a PDF and on a printer writing PDF; the
// header row at the top of every page; page breaks; the footer's page number.
#include "common/qt_app.h"
#include "common/temp_dir.h"
#include "report/page_renderer.h"
#include "report/pdf_writer.h"
#include "report/report_builder.h"
#include "report/report_clock.h"
#include "report_fixture.h"

#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <regex>

namespace rova::report::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class PageRendererTest : public rova::test::QtAppTest {};

// The number of pages in a PDF file's bytes: its page objects.
int pdfPageCount(const std::string& pdf) {
    static const std::regex page(R"(/Type\s*/Page[^s])");
    return static_cast<int>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

ReportDocument listOf(int records, const std::vector<std::string>& columns, bool underline = false) {
    store::CdbTable loans = manyLoans(records);
    ReportDocument doc; // Letter, one-inch margins
    EXPECT_TRUE(buildListReport(doc, loans, exchange::FieldCatalogue(), {},
                                {.columns = columns, .underlineRows = underline}, "12/13/2026 9:05:00 AM"));
    return doc;
}

TEST_F(PageRendererTest, UsesTheSerifFace) {
    QFont font(QString::fromLatin1(kReportFontFamily));
    EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(kReportFontFamily));
}

TEST_F(PageRendererTest, AListOfAHundredRecordsHasTheSamePagesInPdfAndOnAPrinter) {
    const ReportDocument doc = listOf(100, {"Name", "Sales Price", "Rate (APR)", "Note"});
    const PageRenderer renderer(doc);
    const int pages = renderer.pageCount();
    ASSERT_GE(pages, 3);

    EXPECT_EQ(pdfPageCount(pdfBytes(doc)), pages);

    rova::test::TempDir dir;
    const QString file = QString::fromStdString((dir.path() / "printed.pdf").string());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch); // the printer's own
    QPainter painter(&printer);
    renderer.print(painter, printer);
    painter.end();
    QFile printed(file);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdfPageCount(printed.readAll().toStdString()), pages);

    // Every record once, in order, each page under the header row and above the footer.
    int record = 0;
    for (int page = 1; page <= pages; ++page) {
        const std::vector<std::string> text = renderer.pageText(page);
        const std::size_t first = page == 1 ? 1 : 0; // the title comes first (a blank line has no text)
        ASSERT_GT(text.size(), first + 1);
        if (page == 1) {
            EXPECT_EQ(text[0], kListTitle);
        }
        EXPECT_EQ(text[first], "Name|Sales Price|Rate (APR)|Note") << "page " << page;
        EXPECT_EQ(text.back(), "Tallyrate Rova|12/13/2026 9:05:00 AM|Page " + std::to_string(page));
        for (std::size_t i = first + 1; i + 1 < text.size(); ++i) {
            ++record;
            char expected[80];
            std::snprintf(expected, sizeof expected, "Loan %05d|%d|6.5|Scenario %d", record, 100000 + record,
                          record);
            EXPECT_EQ(text[i], expected);
        }
    }
    EXPECT_EQ(record, 100);
}

TEST_F(PageRendererTest, ALongCellWrapsInItsColumnAndATallRowGoesOnOverPages) {
    ReportDocument doc;
    doc.startDocument();
    std::string note;
    for (int i = 0; i < 120; ++i)
        note += "line" + std::to_string(i) + "\r\n";
    const std::vector<std::string> row = {"Jones", note};
    doc.tableRow("<4680|<4680~", "Name|Note~", row);
    doc.endDocument();
    const PageRenderer renderer(doc);
    ASSERT_GE(renderer.pageCount(), 2);
    std::vector<std::string> lines;
    for (int page = 1; page <= renderer.pageCount(); ++page) {
        const std::vector<std::string> text = renderer.pageText(page);
        EXPECT_EQ(text.front(), "Name|Note");
        lines.insert(lines.end(), text.begin() + 1, text.end()); // no footer was set
    }
    ASSERT_EQ(lines.size(), 120u);
    EXPECT_EQ(lines.front(), "Jones|line0");
    EXPECT_EQ(lines.back(), "line119");
}

TEST_F(PageRendererTest, NewPageAndTheFooterNumberEachPage) {
    store::CdbTable loans = manyLoans(3);
    ReportDocument doc;
    ASSERT_TRUE(buildDetailsReport(doc, loans, {}, {.newPagePerRecord = true}, "now"));
    const PageRenderer renderer(doc);
    ASSERT_EQ(renderer.pageCount(), 3);
    EXPECT_EQ(renderer.pageText(3).front(), "Tallyrate: Loan 00003");
    EXPECT_EQ(renderer.pageText(3).back(), "Tallyrate Rova|now|Page 3");

    // The footer is drawn at the foot of the page: render page 2 and find ink below the text area.
    QImage image(612, 792, QImage::Format_RGB32); // Letter at 72 dpi
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.drawPage(painter, 2, QRectF(0, 0, 612, 792));
    painter.end();
    const auto inkIn = [&image](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(inkIn(720, 792)); // the footer in the bottom margin
    EXPECT_TRUE(inkIn(72, 200));  // the record's text
    EXPECT_FALSE(inkIn(0, 70));   // nothing in the top margin
}

// A picture that does not fit below the text goes to the next page, scaled into the usable width;
// it reaches a PDF as an image.
TEST_F(PageRendererTest, APictureIsDrawnInTheFlowAndReachesThePdf) {
    QImage red(400, 200, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(red.save(&buffer, "PNG"));
    ReportDocument doc;
    doc.startDocument();
    for (int i = 0; i < 40; ++i)
        doc.paragraph("line " + std::to_string(i) + "\r\n");
    doc.picture({bytes.toStdString(), 2 * 9360, 9360}); // twice the usable width: drawn at half size
    doc.paragraph("after\r\n");
    doc.endDocument();
    const PageRenderer renderer(doc);
    ASSERT_EQ(renderer.pageCount(), 2);
    EXPECT_EQ(renderer.pageText(2), std::vector<std::string>{"after"});

    QImage page(850, 1100, QImage::Format_RGB32); // Letter at 100 dpi: 1440 twips are 100 pixels
    page.fill(Qt::white);
    QPainter painter(&page);
    renderer.drawPage(painter, 2, QRectF(0, 0, 850, 1100));
    painter.end();
    EXPECT_EQ(page.pixel(425, 100 + 160), qRgb(255, 0, 0)); // inside: 650 x 325 pixels below the top margin
    EXPECT_EQ(page.pixel(425, 100 + 340), qRgb(255, 255, 255)); // below it
    EXPECT_EQ(page.pixel(90, 200), qRgb(255, 255, 255));        // left of it, in the margin

    const std::string pdf = pdfBytes(doc);
    EXPECT_TRUE(std::regex_search(pdf, std::regex(R"(/Subtype\s*/Image)")));
}

// The horizontal rules drawn across a table: runs of image rows mostly dark between the margins.
int rulesOn(const PageRenderer& renderer) {
    QImage image(850, 1100, QImage::Format_RGB32); // Letter at 100 dpi
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.drawPage(painter, 1, QRectF(0, 0, 850, 1100));
    painter.end();
    int rules = 0;
    bool inRule = false;
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        for (int x = 100; x < 750; ++x)
            dark += qGray(image.pixel(x, y)) < 160;
        const bool rule = dark > 600;
        rules += rule && !inRule;
        inRule = rule;
    }
    return rules;
}

TEST_F(PageRendererTest, RowRulesDrawALineBeneathEveryRowPlainTablesOnlyUnderTheHeader) {
    for (const bool underline : {false, true}) {
        ReportDocument doc;
        doc.startDocument();
        doc.setTableBorder(underline ? TableBorder::RowRules : TableBorder::Plain);
        const std::vector<std::string> row = {"Jones", "99000"};
        for (int i = 0; i < 3; ++i)
            doc.tableRow("<4680|>4680~", "Name|Price~", row);
        doc.endDocument();
        EXPECT_EQ(rulesOn(PageRenderer(doc)), underline ? 4 : 1) << underline;
    }
}

TEST_F(PageRendererTest, ANarrowBottomMarginStillLeavesTheFooterItsLine) {
    ReportDocument doc(PageGeometry{.marginTop = 0, .marginBottom = 0});
    doc.startDocument();
    doc.setFooter("left|centre|right");
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line\r\n";
    doc.paragraph(text);
    doc.endDocument();
    const PageRenderer renderer(doc);
    QImage image(612, 792, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.drawPage(painter, 1, QRectF(0, 0, 612, 792));
    painter.end();
    // The last text line and the footer apart, the footer inside the paper: a blank band between them
    // and blank paper below the footer.
    const auto blankRow = [&image](int y) {
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
        return true;
    };
    EXPECT_TRUE(blankRow(image.height() - 1));
    int lastInk = image.height() - 1;
    while (lastInk > 0 && blankRow(lastInk))
        --lastInk;
    int gap = lastInk;
    while (gap > 0 && !blankRow(gap))
        --gap;
    EXPECT_GT(gap, 700); // the footer is a line of its own near the foot
    EXPECT_EQ(renderer.pageText(1).back(), "left|centre|right");
}

TEST_F(PageRendererTest, WideWordsAreBrokenAndTextIsCentredOrAligned) {
    ReportDocument doc;
    doc.startDocument();
    doc.setAlignment(Alignment::Center);
    doc.paragraph(std::string(400, 'W') + "\r\n");
    doc.endDocument();
    const PageRenderer renderer(doc);
    std::string joined;
    for (const std::string& line : renderer.pageText(1))
        joined += line;
    EXPECT_EQ(joined, std::string(400, 'W'));
    EXPECT_GT(renderer.pageText(1).size(), 1u);
}

TEST_F(PageRendererTest, PageLayoutsConvertToTwipsAndBack) {
    const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(1, 1, 1, 1),
                             QPageLayout::Inch);
    EXPECT_EQ(pageGeometryOf(letter), (PageGeometry{12240, 15840, 1440, 1440, 1440, 1440}));
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(20, 10, 15, 25),
                         QPageLayout::Millimeter);
    const PageGeometry wide = pageGeometryOf(a4);
    EXPECT_EQ(wide, (PageGeometry{16838, 11906, 1134, 850, 567, 1417}));
    EXPECT_EQ(pageGeometryOf(pageLayoutOf(wide)), wide);
    EXPECT_EQ(pageLayoutOf(wide).pageSize().id(), QPageSize::A4);
}

TEST(ReportClock, PrintTimeIsTheShortDateWithTheFullYearAndTheTimeWithSeconds) {
    const QDateTime when(QDate(2026, 12, 3), QTime(9, 5, 7));
    EXPECT_EQ(generalDateTime(when, QLocale(QLocale::English, QLocale::UnitedStates)),
              "12/3/2026 9:05:07 AM");
    EXPECT_EQ(generalDateTime(when, QLocale(QLocale::German, QLocale::Germany)), "03.12.2026 09:05:07");
}

#ifdef TALLYRATE_PDFTOTEXT
// A PDF reader takes the text out of the pages in reading order: row by row, cell by cell.
TEST_F(PageRendererTest, PdfTextIsExtractedInReadingOrder) {
    const ReportDocument doc = listOf(100, {"Name", "Sales Price", "Rate (APR)", "Note"});
    rova::test::TempDir dir;
    const auto pdf = dir.path() / "list.pdf";
    rova::test::writeFile(pdf, pdfBytes(doc));
    const std::string command = std::string(TALLYRATE_PDFTOTEXT) + " -raw '" + pdf.string() + "' -";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0);

    std::size_t from = text.find("Tallyrate List Report\n");
    ASSERT_NE(from, std::string::npos);
    for (int record = 1; record <= 100; ++record) {
        char line[80];
        std::snprintf(line, sizeof line, "\nLoan %05d %d 6.5 Scenario %d\n", record, 100000 + record, record);
        const std::size_t found = text.find(line, from);
        ASSERT_NE(found, std::string::npos) << line;
        from = found;
    }
    std::size_t headers = 0;
    for (std::size_t at = text.find("Name Sales Price Rate (APR) Note\n"); at != std::string::npos;
         at = text.find("Name Sales Price Rate (APR) Note\n", at + 1))
        ++headers;
    EXPECT_EQ(static_cast<int>(headers), PageRenderer(doc).pageCount());
}
#endif

} // namespace
} // namespace rova::report::test
