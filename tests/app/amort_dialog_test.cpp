// The amortization window and its export dialog, driven offscreen through their object names with the
// scripted prompts. The window opens through its real opening sequence on a loan engine of its own.
#include "amort_fixture.h"
#include "app/amort_dialog.h"
#include "app/export_amort_dialog.h"
#include "calc/loan_engine.h"
#include "common/failing_writer.h"
#include "common/qt_app.h"
#include "common/scripted_prompts.h"
#include "common/temp_dir.h"
#include "exchange/amort_export.h"
#include "prefs_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace rova::test {
namespace {

using namespace std::chrono;
using app::AmortDialog;
using app::ExportAmortDialog;
namespace fs = std::filesystem;

class AmortWindow : public QtAppTest {
protected:
    AmortWindow() {
        env.dataFolder = dir.path();
        // A fixed clock, so the times the error reporter and log record do not depend on when the
        // test runs.
        env.now = [] { return local_days{2026y / December / 12d} + 14h; };
    }

    // The print handler is left unset here, which keeps cmdPrint disabled (FormAsDesigned checks
    // this). The INI file and writer are passed by address and stay owned by the fixture.
    AmortDialog::Services services() {
        return {prompts, reporter, prefs, &ini, 2026y / December / 12d, &writer, {}};
    }

    // Opens the window on fields through the Amortize sequence; inspect runs on the window while it is
    // shown, which then closes. Returns whether it opened.
    bool open(const calc::LoanFields& f, const std::function<void(AmortDialog&)>& inspect) {
        fields = f;
        return openAmortWindow(fields, terms, services(), inspect);
    }

    static QString header(AmortDialog& d, int c) {
        return child<QTableView>(&d, "gridAmort")->model()->headerData(c, Qt::Horizontal).toString();
    }
    static QString cell(AmortDialog& d, int r, int c) {
        const QAbstractItemModel* m = child<QTableView>(&d, "gridAmort")->model();
        return m->data(m->index(r, c)).toString();
    }
    static int rows(AmortDialog& d) { return child<QTableView>(&d, "gridAmort")->model()->rowCount(); }
    // The six grid columns are the payment number, the date and the four columns picked in the
    // lists.
    static QStringList headers(AmortDialog& d) {
        QStringList out;
        for (int c = 0; c < 6; ++c)
            out << header(d, c);
        return out;
    }

    // Members are built in declaration order, so reporter and ini can use env, prompts and dir,
    // which are declared above them. Reordering them would hand uninitialised objects to those
    // constructors.
    TempDir dir;
    Environment env;
    ScriptedPrompts prompts;
    support::ErrorReporter reporter{env, prompts};
    store::CdbTable prefs = prefsTable();
    support::IniFile ini{dir / "tallyrateplus.ini", prompts};
    FailingWriter writer; // fails nothing unless told
    calc::LoanFields fields;
    calc::LoanTerms terms;
};

TEST_F(AmortWindow, FormAsDesigned) {
    ASSERT_TRUE(open(mortgage(), [](AmortDialog& d) {
        EXPECT_EQ(d.windowTitle(), q("Amortization"));
        EXPECT_EQ(child<QGroupBox>(&d, "fraOverview")->title(), q("Overview:"));
        EXPECT_EQ(child<QGroupBox>(&d, "fraTable")->title(), q("Amortization Table"));
        const std::pair<const char*, const char*> captions[] = {{"lblPriceCaption", "Sales Price:"},
                                                                {"lblPrinCaption", "Loan Amount:"},
                                                                {"lblAPRCaption", "APR:"},
                                                                {"lblLengthCaption", "Length:"},
                                                                {"lblTotPmtCaption", "Total Payments:"},
                                                                {"lblTotIntCaption", "Total Interest:"},
                                                                {"lblPmtDetails", "Payment Details:"},
                                                                {"lblPmtPICaption", "P & I:"},
                                                                {"lblPmtTaxCaption", "Tax:"},
                                                                {"lblPmtInsCaption", "Insurance:"},
                                                                {"lblPmtTotCaption", "Total Payment:"},
                                                                {"lblCloseDetails", "Closing Estimate:"},
                                                                {"lblCloseDownCaption", "Down Pmt:"},
                                                                {"lblCloseFeesCaption", "Fees:"},
                                                                {"lblCloseEscCaption", "Escrow:"},
                                                                {"lblCloseTotCaption", "Total:"}};
        for (const auto& [name, text] : captions)
            EXPECT_EQ(child<QLabel>(&d, name)->text(), q(text)) << name;
        EXPECT_EQ(child<QPushButton>(&d, "cmdExport")->text(), q("&Export"));
        EXPECT_EQ(child<QPushButton>(&d, "cmdPrint")->text(), q("&Print"));
        EXPECT_FALSE(child<QPushButton>(&d, "cmdPrint")->isEnabled()) << "no print handler given";
        QStringList styles, items;
        for (int i = 0; i < child<QComboBox>(&d, "cboAmortN")->count(); ++i)
            styles << child<QComboBox>(&d, "cboAmortN")->itemText(i);
        // The date-style list's three items, in order.
        EXPECT_EQ(styles, (QStringList{q("M.YY"), q("M.D.YY"), q("D.M.YY")}));
        for (const char* list : {"cboAmort_0", "cboAmort_1", "cboAmort_2", "cboAmort_3"}) {
            items.clear();
            for (int i = 0; i < child<QComboBox>(&d, list)->count(); ++i)
                items << child<QComboBox>(&d, list)->itemText(i);
            EXPECT_EQ(items, (QStringList{q("Prin"), q("Int"), q("Tot Prin"), q("Tot Int"), q("Beg Bal"),
                                          q("End Bal")}))
                << list;
        }

        // The grid: the heading texts with their trailing blanks, every column right-aligned, a row per
        // payment read from the schedule.
        EXPECT_EQ(headers(d), (QStringList{q("Pmt #"), q("M.YY "), q("Prin "), q("Int  "), q("Tot Prin "),
                                           q("Tot Int ")}));
        const QAbstractItemModel* m = child<QTableView>(&d, "gridAmort")->model();
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(m->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                          Qt::AlignHorizontal_Mask,
                      Qt::AlignRight);
            EXPECT_EQ(m->data(m->index(0, c), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                          Qt::AlignHorizontal_Mask,
                      Qt::AlignRight);
        }
        // 30 years of monthly payments: 30 × 12 = 360 rows.
        ASSERT_EQ(rows(d), 360);
        // Interest 1000.00 is 200000 × 6% / 12. Principal 199.10 is the 1199.10 payment less that
        // interest. In the first month the running totals equal the row itself.
        const QStringList first{q("1"), q("7.2010"), q("199.10"), q("1000.00"), q("199.10"), q("1000.00")};
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(cell(d, 0, c), first[c]);
        EXPECT_EQ(cell(d, 359, 1), q("6.2040"));
        // Widths from twips (600, 1050, 1200...) at the screen's resolution, never under the heading.
        auto* grid = child<QTableView>(&d, "gridAmort");
        // A twip is 1/1440 inch. At 96 dpi, 1050 twips are 70 pixels and 1200 are 80. The number
        // column's 600 twips (40 pixels) may widen to fit its heading, hence GE.
        const int dpi = grid->logicalDpiX();
        EXPECT_GE(grid->columnWidth(0), 600 * dpi / 1440);
        EXPECT_EQ(grid->columnWidth(1), 1050 * dpi / 1440);
        EXPECT_EQ(grid->columnWidth(2), 1200 * dpi / 1440);
    }));
    // Opening a valid loan raises no message.
    EXPECT_TRUE(prompts.messages.empty());
}

// Which lists the window starts with: the payment frequency hides the date style for payments that
// fall several times a month; a preference naming an item selects it, one that names no item does not.
TEST_F(AmortWindow, PreferencesAndFrequencyPickTheLists) {
    // A case sets the frequency and the preference lines. It then names whether the date list
    // shows, plus the heading and first row the grid must start with.
    struct Case {
        const char* what;
        std::string frequency;
        std::string prefLines;
        bool dateShown;
        QStringList heading;
        QStringList firstRow;
    };
    // In the weekly cases, interest 230.77 is 200000 × 6% / 52, and the 307.44 payment less that
    // leaves 76.67 principal. The third case shows which grid column each preference sets.
    // amort_col0 picks the date style. amort_col1 would set the first list (grid column 2), but
    // "Balance" is no item there, so Prin stays. amort_col3 sets the third list (grid column 4) to
    // End Bal: 200000 less 199.10 is 199800.90.
    const Case cases[] = {
        {"monthly, no preferences",
         "monthly",
         "",
         true,
         {q("Pmt #"), q("M.YY "), q("Prin "), q("Int  "), q("Tot Prin "), q("Tot Int ")},
         {q("1"), q("7.2010"), q("199.10"), q("1000.00"), q("199.10"), q("1000.00")}},
        {"weekly: the date list hidden, nothing selected, empty dates",
         "weekly",
         "",
         false,
         {q("Pmt #"), q(" "), q("Prin "), q("Int  "), q("Tot Prin "), q("Tot Int ")},
         {q("1"), q(""), q("76.67"), q("230.77"), q("76.67"), q("230.77")}},
        {"amort_col3 End Bal shows End Bal from the start; a name that is no item is ignored",
         "monthly",
         "0x00B20001,0x0000,\"amort_col3\",\"End Bal\",\"\",\"\",0,0,0\r\n"
         "0x00B20002,0x0000,\"amort_col1\",\"Balance\",\"\",\"\",0,0,0\r\n"
         "0x00B20003,0x0000,\"amort_col0\",\"M.D.YY\",\"\",\"\",0,0,0\r\n",
         true,
         {q("Pmt #"), q("M.D.YY "), q("Prin "), q("Int  "), q("End Bal "), q("Tot Int ")},
         {q("1"), q("7.14.2010"), q("199.10"), q("1000.00"), q("199800.90"), q("1000.00")}},
        {"a date style preference dates a weekly table though its list stays hidden",
         "weekly",
         "0x00B20003,0x0000,\"amort_col0\",\"D.M.YY\",\"\",\"\",0,0,0\r\n",
         false,
         {q("Pmt #"), q("D.M.YY "), q("Prin "), q("Int  "), q("Tot Prin "), q("Tot Int ")},
         {q("1"), q("14.7.2010"), q("76.67"), q("230.77"), q("76.67"), q("230.77")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case installs its own preferences before opening, so nothing carries over from the
        // case before.
        prefs = prefsTable(c.prefLines);
        calc::LoanFields f = mortgage();
        f.paymentFrequency = c.frequency;
        if (c.frequency == "weekly")
            f.payment = "307.44"; // principal and interest of a weekly loan near the monthly one
        ASSERT_TRUE(open(f, [&](AmortDialog& d) {
            EXPECT_EQ(!child<QComboBox>(&d, "cboAmortN")->isHidden(), c.dateShown);
            EXPECT_EQ(headers(d), c.heading);
            QStringList first;
            for (int col = 0; col < 6; ++col)
                first << cell(d, 0, col);
            EXPECT_EQ(first, c.firstRow);
        }));
    }
    // gtest evaluates the streamed message only when the expectation fails, so front() is read
    // only when a message exists.
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().front();
}

TEST_F(AmortWindow, AListChangeRebuildsRowsAndHeader) {
    ASSERT_TRUE(open(mortgage(), [](AmortDialog& d) {
        auto* second = child<QComboBox>(&d, "cboAmort_1");
        // Picks the item by text, so the test does not depend on the order of items in the list.
        second->setCurrentIndex(second->findText(q("End Bal")));
        // The trailing blanks follow the column, not the item: in column 3 End Bal gets two
        // blanks, as Int did, while in column 4 it gets one.
        EXPECT_EQ(header(d, 3), q("End Bal  "));
        EXPECT_EQ(cell(d, 0, 3), q("199800.90"));
        EXPECT_EQ(rows(d), 360) << "the previous rows are gone, not added to";
        auto* style = child<QComboBox>(&d, "cboAmortN");
        // Changing the date style rebuilds the table but keeps the End Bal column chosen just
        // before.
        style->setCurrentIndex(style->findText(q("D.M.YY")));
        EXPECT_EQ(header(d, 1), q("D.M.YY "));
        EXPECT_EQ(cell(d, 0, 1), q("14.7.2010"));
        EXPECT_EQ(cell(d, 0, 3), q("199800.90"));
        EXPECT_EQ(rows(d), 360);
    }));
}

TEST_F(AmortWindow, OverviewOfALoanWithTaxInsurancePmiAndClosingCosts) {
    prefs = prefsTable("0x00B20001,0x0000,\"escrow_tax\",\"2\",\"\",\"\",0,0,0\r\n"
                       "0x00B20002,0x0000,\"escrow_ins\",\"12\",\"\",\"\",0,0,0\r\n");
    calc::LoanFields f = mortgage();
    f.down = "20";
    f.downType = "%";
    f.tax = "1.2"; // % of the price: 2400 a year
    f.taxType = "%";
    f.insurance = "1200";
    f.pmi = "600";
    f.points = "1";
    f.closing = "3000";
    f.payment = "1309.28"; // 959.28 principal and interest, 350.00 escrow
    // The loan is 160000 after 20% down on 200000. Tax is 2400 / 12 = 200.00 a month, and
    // insurance 1200 plus PMI 600 make 150.00. Total payments are 1309.28 × 360 = 471340.80; total
    // interest is 959.28 × 360 − 160000. Fees of 4600 are 1% points on the loan (1600) plus 3000.
    // Escrow of 1600 fits two months of tax plus twelve of the 100.00 insurance without PMI. The
    // closing total is 40000 + 4600 + 1600 = 46200.
    ASSERT_TRUE(open(f, [](AmortDialog& d) {
        const std::pair<const char*, const char*> values[] = {
            {"lblPrice", "200000.00"},  {"lblPrin", "160000.00"},     {"lblAPR", "6"},
            {"lblLength", "30.00"},     {"lblTotPmt", "471340.80"},   {"lblTotInt", "185340.80"},
            {"lblPmtPI", "959.28"},     {"lblPmtTax", "200.00"},      {"lblPmtIns", "150.00"},
            {"lblPmtTot", "1309.28"},   {"lblCloseDown", "40000.00"}, {"lblCloseFees", "4600.00"},
            {"lblCloseEsc", "1600.00"}, {"lblCloseTot", "46200.00"}};
        for (const auto& [name, text] : values)
            EXPECT_EQ(child<QLabel>(&d, name)->text(), q(text)) << name;
        // The schedule is of principal and interest only.
        EXPECT_EQ(cell(d, 0, 3), q("800.00"));
        EXPECT_EQ(cell(d, 0, 2), q("159.28"));
    }));
}

TEST_F(AmortWindow, ARefusedFieldStopsBeforeTheWindow) {
    calc::LoanFields f = mortgage();
    f.tax = "-5";
    f.rate = "120";
    // Each refused field gets its own message, tax first, and the window never opens.
    EXPECT_FALSE(open(f, [](AmortDialog&) {}));
    EXPECT_EQ(prompts.texts(),
              (std::vector<std::string>{"Tax cannot be negative.",
                                        "Yearly interest rate (APR) must be from 0 to 100."}));
}

TEST_F(AmortWindow, ATableThatCannotBeBuiltIsReportedAndTheWindowStillOpens) {
    calc::LoanFields f = mortgage();
    f.lengthUnit = "weeks"; // a weekly schedule needs its start date
    f.startDate.reset();
    // The window opens with an empty grid after the error has been shown.
    EXPECT_TRUE(open(f, [](AmortDialog& d) { EXPECT_EQ(rows(d), 0); }));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Error");
    EXPECT_TRUE(prompts.messages[0].text.starts_with(
        "An error occurred while building amortization table (err_status = 9.2)."))
        << prompts.messages[0].text;
}

// Print goes to the handler with the window read back: the overview's texts, the lists and the grid's
// cells as shown, heading row first.
TEST_F(AmortWindow, PrintHandlerGetsTheWindowAsShown) {
    std::optional<report::AmortReport> printed;
    AmortDialog::Services s = services();
    s.print = [&](AmortDialog& d) { printed = d.report(); };
    fields = mortgage();
    calc::LoanEngine engine(fields, terms);
    // AmortDialog::open runs the window modally, so a 5 ms timer looks for it as the active modal
    // widget and drives it from inside that loop. It stops itself first, so it acts only once.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<AmortDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        watch.stop();
        auto* print = child<QPushButton>(dialog, "cmdPrint");
        EXPECT_TRUE(print->isEnabled());
        auto* column = child<QComboBox>(dialog, "cboAmort_3");
        column->setCurrentIndex(column->findText(q("End Bal")));
        print->click();
        EXPECT_TRUE(dialog->isVisible()) << "the window stays open after printing";
        // Closing with OK ends the modal loop, and AmortDialog::open then returns.
        child<QPushButton>(dialog, "cmdOK")->click();
    });
    watch.start(5);
    // The third argument runs the window's work on the engine built above.
    AmortDialog::open(nullptr, s, [&](const auto& work) { work(engine); });
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->price, "200000.00");
    EXPECT_EQ(printed->paymentPrincipalInterest, "1199.10");
    EXPECT_EQ(printed->dateStyle, "M.YY");
    // The last column reflects the list change made just before printing.
    EXPECT_EQ(printed->columns, (std::array<std::string, 4>{"Prin", "Int", "Tot Prin", "End Bal"}));
    // One heading row plus 360 payments.
    ASSERT_EQ(printed->grid.size(), 361u);
    EXPECT_EQ(printed->grid[0],
              (std::vector<std::string>{"Pmt #", "M.YY ", "Prin ", "Int  ", "Tot Prin ", "End Bal "}));
    EXPECT_EQ(printed->grid[1],
              (std::vector<std::string>{"1", "7.2010", "199.10", "1000.00", "199.10", "199800.90"}));
}

// --- The export dialog.

class ExportAmort : public AmortWindow {
protected:
    // 1000 over three months at 12 %, starting 01/31/2011.
    static calc::AmortCells table() {
        calc::LoanFields f;
        f.price = "1000";
        f.rate = "12";
        f.length = "3";
        f.lengthUnit = "months";
        f.payment = "340.02";
        calc::LoanTerms t;
        calc::LoanEngine engine(f, t);
        (void)engine.readAmortizationTerms();
        engine.computeLoanAmount();
        calc::AmortInputs in;
        in.startDate = 2011y / January / 31d;
        in.dateStyle = "M.YY";
        // Interest 10.00 is 1% a month of 1000, and principal 330.02 is 340.02 less that. After
        // three payments, total principal reaches 999.99.
        in.columns = {"Prin", "Int", "Tot Prin", "Tot Int"};
        return calc::amortCells(t, in);
    }
    // Each call builds a new dialog, replacing the previous one, on a freshly computed table.
    void openExport() {
        dialog = std::make_unique<ExportAmortDialog>(
            table(), ExportAmortDialog::Services{prompts, reporter, &ini, writer});
        dialog->show();
    }
    template <typename T> T* find(const char* name) { return child<T>(dialog.get(), name); }
    // Queues the path the scripted file chooser will return, then clicks Select File.
    void chooseFile(const fs::path& p) {
        prompts.choosePath(p);
        find<QPushButton>("cmdGetDir")->click();
    }
    void exportNow() { find<QPushButton>("cmdExport")->click(); }
    std::string iniValue(const support::IniSetting& s) { return ini.readIni(s.section, s.key, "<none>"); }

    std::unique_ptr<ExportAmortDialog> dialog;
};

// Every field, the last included, is followed by the delimiter, and every line ends in CR LF.
constexpr const char* kCommaFile = "Pmt #,M.YY ,Prin ,Int  ,Tot Prin ,Tot Int ,\r\n"
                                   "1,1.2011,330.02,10.00,330.02,10.00,\r\n"
                                   "2,2.2011,333.32,6.70,663.34,16.70,\r\n"
                                   "3,3.2011,336.65,3.37,999.99,20.07,\r\n";

TEST_F(ExportAmort, FormAsDesignedAndRememberedChoices) {
    openExport();
    EXPECT_EQ(dialog->windowTitle(), q("Export Amortization Data"));
    EXPECT_EQ(find<QGroupBox>("fraFormat")->title(), q("Export File Format"));
    EXPECT_EQ(find<QGroupBox>("fraFile")->title(), q("Select directory and filename for exported file"));
    EXPECT_EQ(find<QRadioButton>("optDL_0")->text(), q("Comma"));
    EXPECT_EQ(find<QRadioButton>("optDL_1")->text(), q("Tab"));
    EXPECT_EQ(find<QRadioButton>("optDL_2")->text(), q("Custom"));
    EXPECT_TRUE(find<QRadioButton>("optDL_0")->isChecked());
    EXPECT_EQ(find<QLabel>("lblDelim")->text(), q("Field Delimiter:"));
    EXPECT_EQ(find<QPushButton>("cmdGetDir")->text(), q("Select File..."));
    EXPECT_EQ(find<QLabel>("lblFilenameCaption")->text(), q("Filename:"));
    EXPECT_EQ(find<QLabel>("lblFilename")->text(), q("No Filename Selected"));
    EXPECT_EQ(find<QPushButton>("cmdExport")->text(), q("&Export"));
    EXPECT_EQ(find<QPushButton>("cmdCancel")->text(), q("&Cancel"));

    // Stored choices: the file, delimiter option 2 (Custom) and its text. The next open restores
    // all three.
    ini.writeIni(support::ini::kExportAmortFile, (dir / "last.csv").string());
    ini.writeIni(support::ini::kExportAmortDelim, "2");
    ini.writeIni(support::ini::kExportAmortDelimCustom, ";");
    openExport();
    EXPECT_EQ(find<QLabel>("lblFilename")->text(), QString::fromStdString((dir / "last.csv").string()));
    EXPECT_TRUE(find<QRadioButton>("optDL_2")->isChecked());
    EXPECT_EQ(find<QLineEdit>("txtDelim")->text(), q(";"));

    // Cancelling the file chooser changes nothing and says nothing.
    prompts.choosePath(std::nullopt);
    find<QPushButton>("cmdGetDir")->click();
    EXPECT_EQ(find<QLabel>("lblFilename")->text(), QString::fromStdString((dir / "last.csv").string()));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(prompts.fileRequests.back().confirmOverwrite) << "the export asks itself, once";
}

TEST_F(ExportAmort, FileBytesForEachDelimiterAndTheChoicesStored) {
    struct Case {
        const char* option;
        const char* custom;
        std::string delimiterSetting;
        std::string expected;
    };
    const Case cases[] = {
        {"optDL_0", "", "0", kCommaFile},
        {"optDL_1", "|", "1",
         "Pmt #\tM.YY \tPrin \tInt  \tTot Prin \tTot Int \t\r\n"
         "1\t1.2011\t330.02\t10.00\t330.02\t10.00\t\r\n"
         "2\t2.2011\t333.32\t6.70\t663.34\t16.70\t\r\n"
         "3\t3.2011\t336.65\t3.37\t999.99\t20.07\t\r\n"},
        {"optDL_2", ".", "2",
         "Pmt #.M.YY .Prin .Int  .Tot Prin .Tot Int .\r\n"
         "1.1.2011.330.02.10.00.330.02.10.00.\r\n"
         "2.2.2011.333.32.6.70.663.34.16.70.\r\n"
         "3.3.2011.336.65.3.37.999.99.20.07.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        prompts.messages.clear();
        openExport();
        find<QRadioButton>(c.option)->setChecked(true);
        // The custom box is filled even for Comma and Tab. Only Custom uses it, but its text is
        // stored as given, as the Tab case's "|" shows.
        find<QLineEdit>("txtDelim")->setText(q(c.custom));
        const fs::path file = dir / (std::string(c.option) + ".csv");
        chooseFile(file);
        EXPECT_EQ(find<QLabel>("lblFilename")->text(), QString::fromStdString(file.string()));
        exportNow();
        EXPECT_EQ(readFile(file), c.expected);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].title, "Export");
        EXPECT_EQ(prompts.messages[0].text, "Export Complete");
        EXPECT_EQ(prompts.messages[0].icon, Icon::Information);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(dialog->isVisible());
        // After a successful export, the file, the option's index and the custom text are all
        // stored.
        EXPECT_EQ(iniValue(support::ini::kExportAmortFile), file.string());
        EXPECT_EQ(iniValue(support::ini::kExportAmortDelim), c.delimiterSetting);
        EXPECT_EQ(iniValue(support::ini::kExportAmortDelimCustom), c.custom);
    }
}

// The file is Windows-1252: the delimiter box takes the characters it can hold (the euro sign is byte
// 0x80 there) and drops the others as they are typed.
TEST_F(ExportAmort, TheCustomDelimiterHoldsWindows1252Characters) {
    openExport();
    find<QRadioButton>("optDL_2")->setChecked(true);
    // Each character goes in as its own key press with Key_unknown, so only the event's text
    // counts. U+0416 has no Windows-1252 byte and is dropped.
    for (const QChar ch : QString::fromUtf8("\u0416;\u20ac")) { // typed: a key press for each
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(find<QLineEdit>("txtDelim"), &press);
    }
    EXPECT_EQ(find<QLineEdit>("txtDelim")->text(), QString::fromUtf8(";\u20ac"));
    chooseFile(dir / "euro.csv");
    exportNow();
    const std::string bytes = readFile(dir / "euro.csv");
    EXPECT_TRUE(bytes.starts_with("Pmt #;\x80M.YY ;\x80Prin ;\x80")) << bytes.substr(0, 40);
    // The INI file keeps the custom delimiter as its Windows-1252 bytes.
    EXPECT_EQ(iniValue(support::ini::kExportAmortDelimCustom), ";\x80");
}

TEST_F(ExportAmort, NoFileChosenAsksForOne) {
    openExport();
    // Even when answered Yes, the question neither exports nor closes the dialog.
    prompts.answer(Answer::Yes);
    exportNow();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "File Not Selected");
    EXPECT_EQ(prompts.messages[0].text, "Please select a filename");
    EXPECT_EQ(prompts.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(prompts.messages[0].icon, Icon::Question);
    EXPECT_TRUE(dialog->isVisible());
    // The INI file is not even created.
    EXPECT_FALSE(fs::exists(dir / "tallyrateplus.ini")) << "nothing stored";
}

TEST_F(ExportAmort, OverwriteQuestionNoWritesAndStoresNothing) {
    const fs::path file = dir / "old.csv";
    writeFile(file, "the old table");
    openExport();
    chooseFile(file);
    // No leaves the old file untouched. The Yes that follows overwrites it with the comma table.
    prompts.answer(Answer::No);
    exportNow();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "File Exists");
    EXPECT_EQ(prompts.messages[0].text,
              "The filename already exists.  Would you like to overwrite the current file?");
    EXPECT_EQ(prompts.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(readFile(file), "the old table");
    EXPECT_FALSE(fs::exists(dir / "tallyrateplus.ini"));
    EXPECT_TRUE(dialog->isVisible());

    prompts.answer(Answer::Yes);
    exportNow();
    EXPECT_EQ(readFile(file), kCommaFile);
}

TEST_F(ExportAmort, AFileThatCannotBeCreatedKeepsTheDialogOpen) {
    openExport();
    // The folder does not exist, so the file cannot be created.
    chooseFile(dir / "no such folder" / "amort.csv");
    exportNow();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "File Open Error");
    EXPECT_EQ(prompts.messages[0].text,
              "The filename could not be created.  Please make sure the filename is valid.");
    EXPECT_EQ(prompts.messages[0].icon, Icon::Exclamation);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
}

// A disk that fills part-way: the file the user chose to replace stays whole, the failure is reported as
// the export's, and the dialog stays open for another try.
TEST_F(ExportAmort, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
    const fs::path file = dir / "old.csv";
    writeFile(file, "the old table");
    // Makes the writer's write step fail part-way through the export.
    writer.failAt = FailingWriter::FailAt::Write;
    writer.room = 30;
    openExport();
    chooseFile(file);
    prompts.answer(Answer::Yes);
    exportNow();
    EXPECT_EQ(readFile(file), "the old table");
    // The first message is the overwrite question, answered Yes; the second is the error.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].title, "Error");
    EXPECT_TRUE(prompts.messages[1].text.starts_with("An error occurred while exporting amortization data."))
        << prompts.messages[1].text;
    EXPECT_TRUE(dialog->isVisible());
    // Only these three entries remain, so no partial or temporary file is left beside the old one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 3)
        << "old.csv, the INI file, the error log";
}

} // namespace
} // namespace rova::test
