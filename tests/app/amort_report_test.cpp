// The amortization report of the amortization window: the overview as its labels read, the lists'
// texts in the table header, the grid from its heading row; the same report the command line builds
// from the same loan.
#include "amort_fixture.h"
#include "app/amort_dialog.h"
#include "calc/loan_engine.h"
#include "common/qt_app.h"
#include "common/scripted_prompts.h"
#include "common/temp_dir.h"
#include "prefs_fixture.h"
#include "report/amort_report.h"
#include "report/recording_target.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rova::test {
namespace {

using namespace std::chrono;
using app::AmortDialog;
using ::testing::ElementsAre;

class AmortReportSource : public QtAppTest {
protected:
    AmortReportSource() { env.dataFolder = dir.path(); }

    // Opens the window on the loan through the Amortize sequence and takes its report.
    report::AmortReport reportOf(const calc::LoanFields& f) {
        fields = f;
        report::AmortReport taken;
        const AmortDialog::Services services{prompts, reporter, prefs, nullptr, 2026y / December / 12d,
                                             nullptr, {}};
        (void)openAmortWindow(fields, terms, services, [&](AmortDialog& dialog) {
            taken = dialog.report();
            inputs = dialog.inputs();
        });
        return taken;
    }

    TempDir dir;
    Environment env;
    ScriptedPrompts prompts;
    support::ErrorReporter reporter{env, prompts};
    store::CdbTable prefs = prefsTable("0x00B20001,0x0000,\"escrow_tax\",\"2\",\"\",\"\",0,0,0\r\n"
                                       "0x00B20002,0x0000,\"escrow_ins\",\"12\",\"\",\"\",0,0,0\r\n");
    calc::LoanFields fields;
    calc::LoanTerms terms;
    calc::AmortInputs inputs;
};

TEST_F(AmortReportSource, ReportsWhatTheWindowShows) {
    const report::AmortReport a = reportOf(mortgageWithPmi());
    EXPECT_EQ(a.price, "200000.00");
    EXPECT_EQ(a.totalPayments, "471340.80");
    EXPECT_EQ(a.paymentPrincipalInterest, "959.28");
    EXPECT_EQ(a.closingEscrow, "1600.00");
    EXPECT_EQ(a.dateStyle, "M.YY");
    EXPECT_THAT(a.columns, ElementsAre("Prin", "Int", "Tot Prin", "Tot Int"));
    ASSERT_EQ(a.grid.size(), 361u);
    EXPECT_THAT(a.grid[0], ElementsAre("Pmt #", "M.YY ", "Prin ", "Int  ", "Tot Prin ", "Tot Int "));
    EXPECT_THAT(a.grid[1], ElementsAre("1", "7.2010", "159.28", "800.00", "159.28", "800.00"));

    report::test::RecordingTarget target;
    ASSERT_TRUE(report::buildAmortizationReport(target, a, "now"));
    EXPECT_EQ(target.ops[7],
              "para Sales Price: 200000.00\r\nLoan Amount: 160000.00\r\nAPR: 6\r\nLength: 30.00\r\n");
    // The balance chart after the closing estimate: a picture as wide as Letter paper's text.
    EXPECT_EQ(target.ops[11], "picture 9360x4680");
    EXPECT_EQ(target.ops[12], "para Amortization Table...\r\n");
    EXPECT_EQ(target.ops[13], "row >780|>1248|>1716|>1716|>1716|>1716~ Pmt #|M.YY|Prin|Int|Tot Prin|Tot Int~ "
                              "Pmt #|M.YY |Prin |Int  |Tot Prin |Tot Int |");
    const QImage chart = QImage::fromData(QByteArray::fromStdString(a.balanceChart.png), "PNG");
    EXPECT_EQ(chart.size(), QSize(1500, 750));

    // The command line computes the same report from the same loan.
    const calc::AmortTable table = calc::buildAmortTable(terms, inputs);
    const report::AmortReport computed = report::amortReport(fields, terms, inputs, table, {2, 12, 0});
    EXPECT_EQ(computed.price, a.price);
    EXPECT_EQ(computed.totalPayments, a.totalPayments);
    EXPECT_EQ(computed.totalInterest, a.totalInterest);
    EXPECT_EQ(computed.paymentTotal, a.paymentTotal);
    EXPECT_EQ(computed.paymentTax, a.paymentTax);
    EXPECT_EQ(computed.paymentInsurance, a.paymentInsurance);
    EXPECT_EQ(computed.closingTotal, a.closingTotal);
    EXPECT_EQ(computed.closingEscrow, a.closingEscrow);
    EXPECT_EQ(computed.closingFees, a.closingFees);
    EXPECT_EQ(computed.grid, a.grid);
}

TEST_F(AmortReportSource, AHiddenDateListGivesAnEmptyDateStyle) {
    calc::LoanFields f = mortgageWithPmi();
    f.paymentFrequency = "weekly";
    f.payment = "300";
    const report::AmortReport a = reportOf(f);
    EXPECT_EQ(a.dateStyle, "");
    EXPECT_EQ(report::amortTableHeader(a), "Pmt #||Prin|Int|Tot Prin|Tot Int~");
    ASSERT_GT(a.grid.size(), 1u);
    EXPECT_EQ(a.grid[1][1], "");
}

} // namespace
} // namespace rova::test
