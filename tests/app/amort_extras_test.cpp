// The amortization window's extra payments, the overview's added figures and the chart tab, driven
// offscreen through their object names with the scripted prompts: typed extras rebuild the table and
// are kept per record in the INI file; the overview agrees with the command line's summary; the
// charts follow the schedule and save as PNG or SVG through the program's writer.
#include "amort_fixture.h"
#include "app/amort_chart_view.h"
#include "app/amort_dialog.h"
#include "calc/loan_engine.h"
#include "calc/loan_extras.h"
#include "common/failing_writer.h"
#include "common/qt_app.h"
#include "common/scripted_prompts.h"
#include "common/temp_dir.h"
#include "platform/qt_text.h"
#include "prefs_fixture.h"

#include <QBarSet>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace rova::test {
namespace {

using namespace std::chrono;
using app::AmortDialog;

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AmortExtras : public QtAppTest {
protected:
    AmortExtras() { env.dataFolder = dir.path(); }

    AmortDialog::Services services() {
        return {prompts, reporter, prefs, &ini, 2026y / December / 12d, &writer, {}, key, dir.path()};
    }

    // Opens the window on fields through the Amortize sequence; inspect runs while it is shown.
    bool open(const calc::LoanFields& f, const std::function<void(AmortDialog&)>& inspect) {
        fields = f;
        return openAmortWindow(fields, terms, services(), inspect);
    }

    static int rows(AmortDialog& d) { return child<QTableView>(&d, "gridAmort")->model()->rowCount(); }
    static QString label(AmortDialog& d, const char* name) { return child<QLabel>(&d, name)->text(); }
    // Types text into a box of the window and presses Enter.
    static void enter(AmortDialog& d, const char* box, const QString& text) {
        auto* e = child<QLineEdit>(&d, box);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    static void addLump(AmortDialog& d, const QString& payment, const QString& amount) {
        child<QLineEdit>(&d, "txtLumpPayment")->setText(payment);
        child<QLineEdit>(&d, "txtLumpAmount")->setText(amount);
        child<QPushButton>(&d, "cmdAddLump")->click();
    }
    std::string kept() const { return ini.readIni("Extra Payments", key, "<none>"); }

    TempDir dir;
    Environment env;
    ScriptedPrompts prompts;
    support::ErrorReporter reporter{env, prompts};
    store::CdbTable prefs = prefsTable();
    support::IniFile ini{dir / "tallyrateplus.ini", prompts};
    FailingWriter writer;
    std::string key = "jones";
    calc::LoanFields fields;
    calc::LoanTerms terms;
};

TEST_F(AmortExtras, FormAsDesigned) {
    ASSERT_TRUE(open(mortgage(), [](AmortDialog& d) {
        EXPECT_EQ(child<QGroupBox>(&d, "fraExtras")->title(), q("Extra Payments"));
        auto* tabs = child<QTabWidget>(&d, "tabAmort");
        EXPECT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(1), q("&Chart"));
        const std::pair<const char*, const char*> captions[] = {{"lblAPRFeesCaption", "APR with Fees:"},
                                                                {"lblIntSavedCaption", "Interest Saved:"},
                                                                {"lblPmtSavedCaption", "Payments Saved:"}};
        for (const auto& [name, text] : captions)
            EXPECT_EQ(label(d, name), q(text)) << name;
        EXPECT_EQ(child<QPushButton>(&d, "cmdSaveChart")->text(), q("Sa&ve Chart..."));
        EXPECT_FALSE(child<QPushButton>(&d, "cmdRemoveLump")->isEnabled()) << "nothing selected";
        // Tab goes from the table through the extras to the buttons.
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        child<QTableView>(&d, "gridAmort")->setFocus();
        QStringList order;
        for (int i = 0; i < 6 && QApplication::focusWidget(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        EXPECT_EQ(order, (QStringList{q("txtExtraAmount"), q("txtExtraFrom"), q("txtLumpPayment"),
                                      q("txtLumpAmount"), q("cmdAddLump"), q("gridLumps")}));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // Remove is disabled: skipped
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), q("cmdExport"));
        // Enter in an extras box takes the value (or adds the sum) and leaves the window open.
        enter(d, "txtExtraAmount", q("100"));
        child<QLineEdit>(&d, "txtLumpPayment")->setText(q("5"));
        enter(d, "txtLumpAmount", q("1000"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.extras().recurring, 100);
        EXPECT_EQ(d.extras().lumps, (std::vector<calc::LumpSum>{{5, 1000}}));
    }));
}

// Typed extras rebuild the grid and the overview's savings, and are kept under the record's key.
// The expected figures were worked out apart from the program (the balance paid down month by month
// at 0.5 %, each extra after that month's interest).
TEST_F(AmortExtras, TypedExtrasRebuildTheTableAndAreKeptForTheRecord) {
    struct Case {
        const char* what;
        const char* amount;
        const char* from;
        std::vector<std::pair<const char*, const char*>> lumps;
        int rows;
        const char* paymentsSaved;
        const char* interestSaved;
        const char* kept;
    };
    const Case cases[] = {
        {"none", "", "", {}, 360, "0", "0.00", "<none>"},
        {"the whole loan with the first payment",
         "",
         "",
         {{"1", "200000"}},
         1,
         "359",
         "230677.06",
         "1:200000"},
        {"the payment doubled", "1199.10", "1", {}, 109, "251", "172248.28", "1199.1"},
        {"200 from payment 13 and 5000 with payment 24",
         "200",
         "13",
         {{"24", "5000"}},
         247,
         "113",
         "84527.50",
         "200@13 24:5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        key = std::string("loan ") + c.what;
        ASSERT_TRUE(open(mortgage(), [&](AmortDialog& d) {
            if (*c.amount) {
                child<QLineEdit>(&d, "txtExtraFrom")->setText(q(c.from));
                enter(d, "txtExtraAmount", q(c.amount));
            }
            for (const auto& [payment, amount] : c.lumps)
                addLump(d, q(payment), q(amount));
            EXPECT_EQ(rows(d), c.rows);
            // The export and the printed report take the same rows.
            EXPECT_EQ(d.cells().rows.size(), static_cast<std::size_t>(c.rows));
            const report::AmortReport printed = d.report();
            EXPECT_EQ(printed.grid.size(), static_cast<std::size_t>(c.rows) + 1);
            if (c.lumps.empty() && !*c.amount)
                EXPECT_EQ(printed.extras, "");
            else
                EXPECT_NE(printed.extras.find(std::string("\r\nInterest Saved: ") + c.interestSaved +
                                              "\r\nPayments Saved: " + c.paymentsSaved + "\r\n"),
                          std::string::npos)
                    << printed.extras;
            EXPECT_EQ(label(d, "lblPmtSaved"), q(c.paymentsSaved));
            EXPECT_EQ(label(d, "lblIntSaved"), q(c.interestSaved));
            // The overview's own totals stay those of the loan without extras.
            EXPECT_EQ(label(d, "lblTotPmt"), q("431676.00"));
        }));
        EXPECT_EQ(kept(), c.kept);
        // Opened again for the same record, the window shows the same schedule.
        ASSERT_TRUE(open(mortgage(), [&](AmortDialog& d) {
            EXPECT_EQ(rows(d), c.rows);
            EXPECT_EQ(label(d, "lblPmtSaved"), q(c.paymentsSaved));
            EXPECT_EQ(child<QTableWidget>(&d, "gridLumps")->rowCount(), static_cast<int>(c.lumps.size()));
        }));
    }
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().front();
    // The extras live in the program's INI file only.
    const std::string iniText = fileText(dir / "tallyrateplus.ini");
    EXPECT_NE(iniText.find("[Extra Payments]\r\n"), std::string::npos);
    EXPECT_NE(iniText.find("\r\nloan 200 from payment 13 and 5000 with payment 24=200@13 24:5000\r\n"),
              std::string::npos)
        << iniText;
}

TEST_F(AmortExtras, RemovingALumpSumAndClearingTheAmountRestoreTheSchedule) {
    ASSERT_TRUE(open(mortgage(), [&](AmortDialog& d) {
        enter(d, "txtExtraAmount", q("200"));
        addLump(d, q("24"), q("5000"));
        addLump(d, q("12"), q("1000"));
        addLump(d, q("24"), q("6000")); // a second sum for a payment replaces the first
        auto* lumps = child<QTableWidget>(&d, "gridLumps");
        ASSERT_EQ(lumps->rowCount(), 2);
        EXPECT_EQ(lumps->item(0, 0)->text(), q("12"));
        EXPECT_EQ(lumps->item(1, 1)->text(), q("6000.00"));
        EXPECT_EQ(kept(), "200 12:1000 24:6000");
        lumps->selectRow(0);
        ASSERT_TRUE(child<QPushButton>(&d, "cmdRemoveLump")->isEnabled());
        child<QPushButton>(&d, "cmdRemoveLump")->click();
        EXPECT_EQ(kept(), "200 24:6000");
        lumps->selectAll();
        child<QPushButton>(&d, "cmdRemoveLump")->click();
        enter(d, "txtExtraAmount", QString());
        EXPECT_EQ(rows(d), 360);
        EXPECT_EQ(label(d, "lblIntSaved"), q("0.00"));
    }));
    EXPECT_EQ(kept(), "");
}

// A value that is no amount or no payment of the loan is named in a message; the schedule and the
// kept extras stay as they were.
TEST_F(AmortExtras, BadValuesAreRefusedWithAMessageAndChangeNothing) {
    struct Case {
        const char* what;
        const char* box;
        const char* text;
        const char* message;
    };
    const char* amountMessage = "The extra amount must be a number of 0 or more, such as 200 or 150.50.";
    const char* numberMessage = "The payment number must be a whole number from 1 to 360.";
    const char* lumpMessage = "The one-time sum must be a number above 0, such as 5000 or 2500.50.";
    const Case cases[] = {
        {"letters", "txtExtraAmount", "abc", amountMessage},
        {"a negative amount", "txtExtraAmount", "-50", amountMessage},
        {"a first payment after the last", "txtExtraFrom", "361", numberMessage},
        {"a first payment of 0", "txtExtraFrom", "0", numberMessage},
        {"a fraction of a payment", "txtLumpPayment", "2.5", numberMessage},
        {"a one-time sum of nothing", "txtLumpAmount", "0", lumpMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.messages.clear();
        ASSERT_TRUE(open(mortgage(), [&](AmortDialog& d) {
            if (std::string_view(c.box).starts_with("txtLump")) {
                child<QLineEdit>(&d, "txtLumpPayment")->setText(q("12"));
                child<QLineEdit>(&d, "txtLumpAmount")->setText(q("1000"));
                child<QLineEdit>(&d, c.box)->setText(q(c.text));
                child<QPushButton>(&d, "cmdAddLump")->click();
                EXPECT_EQ(child<QTableWidget>(&d, "gridLumps")->rowCount(), 0);
            } else {
                enter(d, c.box, q(c.text));
                // The last good value comes back.
                EXPECT_EQ(child<QLineEdit>(&d, "txtExtraAmount")->text(), QString());
                EXPECT_EQ(child<QLineEdit>(&d, "txtExtraFrom")->text(), q("1"));
            }
            EXPECT_EQ(rows(d), 360);
        }));
        ASSERT_FALSE(prompts.messages.empty());
        EXPECT_EQ(prompts.messages[0].title, "Extra Payments");
        EXPECT_EQ(prompts.messages[0].text, c.message);
        EXPECT_EQ(kept(), "<none>");
    }
}

TEST_F(AmortExtras, KeptExtrasThatCannotBeReadAreToldAndLeftOut) {
    ASSERT_EQ(ini.writeIni("Extra Payments", key, "200@x"), 1);
    ASSERT_TRUE(open(mortgage(), [](AmortDialog& d) { EXPECT_EQ(rows(d), 360); }));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(
        prompts.messages[0].text.starts_with("The extra payments kept for this loan could not be read ("))
        << prompts.messages[0].text;
    // A record without a key (not saved yet) keeps nothing.
    key.clear();
    ASSERT_TRUE(open(mortgage(), [](AmortDialog& d) { enter(d, "txtExtraAmount", q("100")); }));
    EXPECT_EQ(fileText(dir / "tallyrateplus.ini").find("=100"), std::string::npos);
}

// The INI file keeps values of up to 254 characters: extras whose text is longer are not kept (a cut
// text would read back as other sums), the user is told, and what was kept stays.
TEST_F(AmortExtras, ExtrasTooLongToKeepAreToldAndTheKeptOnesStay) {
    ASSERT_TRUE(open(mortgage(), [&](AmortDialog& d) {
        int added = 0;
        while (prompts.messages.empty() && added < 40)
            addLump(d, QString::number(100 + ++added), q("12345.67"));
        EXPECT_EQ(added, 20);
        EXPECT_EQ(rows(d), 114) << "all 20 sums apply in the window (worked out apart)";
    }));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.starts_with("These extra payments are too many to keep"))
        << prompts.messages[0].text;
    const std::string keptText = kept();
    EXPECT_LE(keptText.size(), support::kIniValueMax);
    EXPECT_TRUE(static_cast<bool>(calc::parseExtras(keptText)));
    EXPECT_TRUE(keptText.ends_with(" 119:12345.67")) << "the 19 sums kept before: " << keptText;
}

// The overview's added lines are the command line's summary texts; PMI's lines show only for a loan
// with PMI and a sales price, each payment with its date.
TEST_F(AmortExtras, OverviewShowsTheSummaryOfTheCommandLine) {
    prefs = prefsTable("0x00B20001,0x0000,\"escrow_tax\",\"2\",\"\",\"\",0,0,0\r\n");
    ASSERT_TRUE(open(mortgageWithPmi(), [&](AmortDialog& d) {
        enter(d, "txtExtraAmount", q("300"));
        const calc::LoanSummary summary = calc::loanSummary(fields, terms, d.extras(), {2, 0, 0});
        EXPECT_EQ(label(d, "lblAPRFees"), platform::toQString(summary.aprWithFees));
        EXPECT_GT(label(d, "lblAPRFees").toDouble(), 6.1) << "the points and closing costs raise it";
        EXPECT_EQ(label(d, "lblIntSaved"), platform::toQString(summary.interestSaved));
        EXPECT_EQ(label(d, "lblPmtSaved"), platform::toQString(summary.paymentsSaved));
        EXPECT_EQ(label(d, "lblPmiPaid"), platform::toQString(summary.pmiPaid));
        ASSERT_FALSE(summary.pmiAutoPayment.empty());
        EXPECT_TRUE(label(d, "lblPmiAuto").startsWith(platform::toQString(summary.pmiAutoPayment + " (")));
        // The final termination at mid-term: payment 181, fifteen years after the first.
        EXPECT_EQ(label(d, "lblPmiFinal"), q("181 (7/14/2025)"));
        EXPECT_FALSE(child<QLabel>(&d, "lblPmiDetails")->isHidden());
    }));
    // Without PMI the lines are hidden; without fees the APR with fees is the rate.
    ASSERT_TRUE(open(mortgage(), [](AmortDialog& d) {
        EXPECT_TRUE(child<QLabel>(&d, "lblPmiDetails")->isHidden());
        EXPECT_TRUE(child<QLabel>(&d, "lblPmiAuto")->isHidden());
        EXPECT_EQ(label(d, "lblAPRFees"), q("6"));
    }));
}

TEST_F(AmortExtras, ChartsFollowTheSchedule) {
    ASSERT_TRUE(open(mortgage(), [&](AmortDialog& d) {
        auto* chart = child<app::AmortChartView>(&d, "chartAmort");
        child<QTabWidget>(&d, "tabAmort")->setCurrentIndex(1);
        // Without extras: one balance line from the loan amount down, a bar pair per year.
        ASSERT_NE(chart->balanceSeries(), nullptr);
        EXPECT_EQ(chart->balanceSeries()->count(), 361);
        EXPECT_EQ(chart->balanceSeries()->at(0), QPointF(0, 200000));
        EXPECT_EQ(chart->baseBalanceSeries(), nullptr);
        ASSERT_EQ(chart->yearSeries()->barSets().size(), 2);
        EXPECT_EQ(chart->yearSeries()->barSets()[0]->count(), 30);
        // Hovering tells the payment nearest the pointer with its own balance, and a year's figures.
        emit chart->balanceSeries()->hovered(QPointF(1.2, 199000), true);
        EXPECT_EQ(QToolTip::text(), q("Payment 1\nBalance: 199800.90"));
        emit chart->yearSeries()->hovered(true, 0, chart->yearSeries()->barSets()[0]);
        EXPECT_EQ(QToolTip::text(), q("Year 1\nPrincipal: 2456.01\nInterest: 11933.19"));

        // With extras the shown chart follows at once: the balance with and without them.
        child<QLineEdit>(&d, "txtExtraFrom")->setText(q("13"));
        enter(d, "txtExtraAmount", q("200"));
        addLump(d, q("24"), q("5000"));
        EXPECT_EQ(chart->balanceSeries()->count(), 248);
        EXPECT_NEAR(chart->balanceSeries()->at(247).y(), 0, 0.005);
        ASSERT_NE(chart->baseBalanceSeries(), nullptr);
        EXPECT_EQ(chart->baseBalanceSeries()->count(), 361);
        EXPECT_EQ(chart->yearSeries()->barSets()[0]->count(), 21); // 247 payments: 21 years begun
        // A year's bars are what the table's payments of that year paid.
        const QBarSet* principal = chart->yearSeries()->barSets()[0];
        const QBarSet* interest = chart->yearSeries()->barSets()[1];
        EXPECT_NEAR(principal->at(0) + interest->at(0), 12 * 1199.10, 0.005);
    }));
}

TEST_F(AmortExtras, SaveChartWritesPngOrSvgThroughTheWriter) {
    const auto png = dir / "balance.png";
    const auto svg = dir / "years.SVG";
    prompts.choosePath(png);
    prompts.choosePath(svg);
    prompts.choosePath(dir / "chart.bmp");
    prompts.choosePath(dir / "refused.png");
    ASSERT_TRUE(open(mortgage(), [&](AmortDialog& d) {
        child<QTabWidget>(&d, "tabAmort")->setCurrentIndex(1);
        auto* save = child<QPushButton>(&d, "cmdSaveChart");
        save->click();
        auto* kind = child<QComboBox>(&d, "cboChart");
        kind->setCurrentIndex(1);
        save->click();
        save->click(); // an extension that is neither
        writer.failAt = FailingWriter::FailAt::Create;
        save->click();
    }));
    const QImage image(platform::pathToQString(png));
    EXPECT_EQ(image.size(), app::kSavedChartSize);
    const std::string drawing = fileText(svg);
    EXPECT_NE(drawing.find("<svg"), std::string::npos);
    EXPECT_NE(drawing.find("Principal"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "chart.bmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "refused.png"));
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text,
              "The chart is saved as a PNG image or an SVG drawing, so the filename "
              "must have an extension of .png or .svg.");
    EXPECT_EQ(prompts.messages[1].title, "File Open Error");
    ASSERT_EQ(prompts.fileRequests.size(), 4u);
    EXPECT_EQ(prompts.fileRequests[0].title, "Save Chart");
}

} // namespace
} // namespace rova::test
