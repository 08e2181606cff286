// File > Print... from the options to the preview, and the amortization report's preview: which
// report is built, of which records, in which order.
#include "app/amort_dialog.h"
#include "app/print_preview.h"
#include "app/report_printing.h"
#include "common/qt_app.h"
#include "common/scripted_prompts.h"
#include "common/temp_dir.h"
#include "exchange/field_catalogue.h"
#include "prefs_fixture.h"
#include "report/report_fixture.h"
#include "support/error_report.h"
#include "support/ini_file.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace rova;
using rova::app::AmortDialog;
using rova::app::PrintPreview;
using rova::report::ReportDocument;
namespace ini = rova::support::ini;

// The paragraphs' text and the table rows of a document, one line each.
std::vector<std::string> documentLines(const ReportDocument& document) {
    // Paragraph lines are copied as they are, and each table row becomes its cells with a '|'
    // after each, so a row of a and b reads "a|b|"; block kinds other than these two are skipped.
    std::vector<std::string> lines;
    for (const rova::report::Block& block : document.blocks()) {
        if (const auto* paragraph = std::get_if<rova::report::Paragraph>(&block)) {
            for (const std::string& line : paragraph->lines)
                lines.push_back(line);
        } else if (const auto* table = std::get_if<rova::report::Table>(&block)) {
            for (const auto& row : table->rows) {
                std::string text;
                for (const std::string& cell : row)
                    text += cell + "|";
                lines.push_back(text);
            }
        }
    }
    return lines;
}

bool contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}
// Gives lines.size() when the text is absent, so an ordering check on a missing line compares
// against the end instead of failing.
std::size_t indexOf(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), text) - lines.begin());
}

class ReportPrintingTest : public rova::test::QtAppTest {
protected:
    ReportPrintingTest() {
        env.dataFolder = dir.path();
        env.documentsFolder = dir.path();
        // A fixed clock, 20000 days after the local_seconds epoch, so any date in a report does
        // not depend on when the test runs.
        env.now = [] { return std::chrono::local_seconds{} + std::chrono::hours(24 * 20000); };
        for (const char* name : {"Adams", "Baker", "Clark"})
            rova::report::test::addRecord(
                loans, {{"Name", name}, {"Price", std::string(name) == "Baker" ? "2e5" : "150000"}});
        // A deleted record, which no report in these tests may include.
        rova::report::test::addRecord(loans, {{"Name", "Gone"}}, rova::store::kStatusDeleted);
        // Key order puts the live records in the order Adams, Baker, Clark, which the list report
        // expects.
        EXPECT_TRUE(loans.setSort(rova::store::kKeyOrder));
    }

    // Presses the named button of each modal window as it opens; the preview is kept open until its
    // document is shown and then closed with Cancel, after its document has been copied.
    void answerWindows(std::vector<const char*> buttons) {
        // An empty list registers nothing, and that is also where the chain of handlers stops.
        if (buttons.empty())
            return;
        // mutable, because each call takes the front name off its own copy of the list.
        rova::test::whenModalOpens([this, buttons](QWidget* modal) mutable {
            const char* name = buttons.front();
            buttons.erase(buttons.begin());
            if (auto* preview = qobject_cast<PrintPreview*>(modal)) {
                // A preview that is still building is given up to 30 seconds to emit documentShown
                // before its document is read.
                if (preview->isBuilding()) {
                    QSignalSpy shown(preview, &PrintPreview::documentShown);
                    shown.wait(30000);
                }
                // The document's lines and the name of the preview's parent are copied now, before
                // Cancel closes the preview.
                shown_.push_back(documentLines(preview->document()));
                owners_.push_back(preview->parentWidget() ? preview->parentWidget()->objectName()
                                                          : QString());
            }
            // The handler for the next window is registered before the click, since the click may
            // open that window and block until it closes.
            answerWindows(buttons);
            QTest::mouseClick(modal->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
        });
    }

    rova::test::TempDir dir;
    rova::Environment env;
    rova::test::ScriptedPrompts prompts;
    // Members are built in declaration order, and reporter, iniFile and printing take members
    // declared above them, so that order must be kept.
    rova::support::ErrorReporter reporter{env, prompts};
    rova::support::IniFile iniFile{dir / "tallyrateplus.ini", prompts};
    rova::exchange::FieldCatalogue catalogue;
    rova::store::CdbTable loans = rova::report::test::loanTable();
    rova::app::ReportPrinting printing{env, prompts, reporter, catalogue};
    std::vector<std::vector<std::string>> shown_;
    QStringList owners_;
};

// Print range 1 and format 0 in the ini select the detailed report of only the keys given; the
// lowercase keys still find the records, and the report follows the key order, Clark before Adams.
TEST_F(ReportPrintingTest, TheDetailedReportOfTheSelectedRecordsFollowsTheListOrder) {
    iniFile.writeIni(ini::kPrintRange, "1");
    iniFile.writeIni(ini::kPrintFormat, "0");
    // Print on the options window opens the preview, and Cancel closes the preview.
    answerWindows({"cmdPrint", "cmdCancel"});
    printing.printRecords(nullptr, iniFile, loans, {"clark", "adams"});
    ASSERT_EQ(shown_.size(), 1u);
    const auto& lines = shown_[0];
    EXPECT_EQ(lines.at(0), "Tallyrate Detailed Report");
    EXPECT_TRUE(contains(lines, "Tallyrate: Clark"));
    EXPECT_TRUE(contains(lines, "Tallyrate: Adams"));
    EXPECT_LT(indexOf(lines, "Tallyrate: Clark"), indexOf(lines, "Tallyrate: Adams"));
    EXPECT_FALSE(contains(lines, "Tallyrate: Baker"));
    EXPECT_EQ(owners_[0], QStringLiteral("frmPrintOptions")) << "the preview opens over the options";
    EXPECT_EQ(printing.settings().printRange, 1);
    EXPECT_EQ(printing.settings().reportFormat, 0);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ReportPrintingTest, TheListReportOfAllRecordsHasTheChosenColumnsAsStored) {
    // The column list is stored with ~~ after each name; "Sales Price" shows the Price field.
    iniFile.writeIni(ini::kPrintFields, "Name~~Sales Price~~");
    // Print on the options window, Print on the column chooser, then Cancel on the preview.
    answerWindows({"cmdPrint", "cmdPrint", "cmdCancel"});
    printing.printRecords(nullptr, iniFile, loans, {"baker"});
    ASSERT_EQ(shown_.size(), 1u);
    // A title line, an empty line, then one row for each record that is not deleted.
    const std::vector<std::string> want{"Tallyrate List Report", "", "Adams|150000|", "Baker|2e5|",
                                        "Clark|150000|"};
    EXPECT_EQ(shown_[0], want) << "every record but the deleted one, in table order";
    EXPECT_EQ(owners_[0], QStringLiteral("frmPrintCols")) << "the chooser stays open behind the preview";
}

TEST_F(ReportPrintingTest, TheAmortizationWindowsPrintPreviewsWhatItShowsWithoutTheDialogs) {
    using namespace std::chrono;
    calc::LoanFields fields;
    fields.price = "200000";
    fields.down = "0";
    fields.rate = "6";
    fields.length = "30";
    fields.payment = "1199.10";
    fields.startDate = 2010y / July / 14d;
    calc::LoanTerms terms;
    calc::LoanEngine engine(fields, terms);
    store::CdbTable prefs = test::prefsTable();
    const AmortDialog::Services services{
        prompts, reporter, prefs, &iniFile, 2026y / December / 12d, nullptr, printing.amortizationPrint()};
    rova::report::AmortReport shownInWindow;
    test::whenModalOpens([&](QWidget* window) {
        auto* amort = qobject_cast<AmortDialog*>(window);
        ASSERT_NE(amort, nullptr);
        shownInWindow = amort->report();
        // Registered inside the amortization window's handler, so it catches the preview that the
        // Print click opens.
        answerWindows({"cmdCancel"});
        QTest::mouseClick(amort->findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
        EXPECT_TRUE(amort->isVisible()) << "the amortization window stays open after the preview";
        // Accepting ends the amortization window, which lets open return.
        amort->accept();
    });
    AmortDialog::open(nullptr, services, [&](const auto& work) { work(engine); });

    ASSERT_EQ(shown_.size(), 1u);
    const auto& lines = shown_[0];
    EXPECT_EQ(lines.at(0), "Tallyrate Amortization Report");
    EXPECT_EQ(shownInWindow.price, "200000.00");
    EXPECT_TRUE(contains(lines, "Sales Price: 200000.00"));
    EXPECT_TRUE(contains(lines, "Total Payment (PITI): " + shownInWindow.paymentTotal));
    // Thirty years of monthly payments gives 360 rows, plus the heading row.
    EXPECT_EQ(shownInWindow.grid.size(), 361u) << "the heading row and 360 payments";
    auto joined = [](const std::vector<std::string>& row) {
        std::string text;
        for (const std::string& cell : row)
            text += cell + "|";
        return text;
    };
    const std::string heading = joined(shownInWindow.grid.front());
    EXPECT_EQ(heading.rfind("Pmt #", 0), 0u);
    // The grid fills the last 361 lines of the document, so its heading is 361 lines from the end.
    EXPECT_EQ(lines.at(lines.size() - 361), heading) << "the grid's heading row is the first body row";
    EXPECT_EQ(lines.back(), joined(shownInWindow.grid.back()));
    EXPECT_EQ(owners_[0], QStringLiteral("frmAmort"));
    // After the amortization print, both settings read 4.
    EXPECT_EQ(printing.settings().printRange, 4);
    EXPECT_EQ(printing.settings().reportFormat, 4);
}

} // namespace
