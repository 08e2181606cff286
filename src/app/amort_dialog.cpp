/*
 * Builds and runs the amortization window. open drives the main window's loan engine through a
 * fixed order of steps and records each step in a status text, so a thrown exception is reported
 * naming the step reached. The constructor connects the five lists, the Export, OK and Print
 * buttons, the extras panel and the chart tab to the window's handlers. The loan that setLoan
 * stores fills the overview's labels and feeds buildTable, which sets the grid's model. report
 * reads the labels, lists and cells back as the printed report takes them.
 */
#include "amort_dialog.h"

#include "app/export_amort_dialog.h"
#include "calc/additional_costs.h"
#include "calc/format.h"
#include "calc/loan_extras.h"
#include "calc/units.h"
#include "exchange/amort_export.h"
#include "exchange/exchange_messages.h"
#include "exchange/record_fields.h"
#include "platform/qt_text.h"
#include "report/amort_report.h"
#include "store/prefs_table.h"
#include "ui_amort_dialog.h"

#include <QBuffer>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <array>
#include <optional>

namespace rova::app {

namespace {

using platform::fromQString;
using platform::toQString;

// Converts the schedule's twips column widths to pixels: at 96 dpi, 1440 twips give 96 pixels.
constexpr int kTwipsPerInch = 1440;

// For these three frequencies chooseLists hides the date-style list and leaves nothing selected in
// it.
bool paidSeveralTimesAMonth(std::string_view frequency) {
    using F = calc::PaymentFrequency;
    return frequency == F::Weekly || frequency == F::BiWeekly || frequency == F::TwicePerMonth;
}

// The list's selected item text; none when nothing is selected.
std::optional<std::string> selectedText(const QComboBox* list) {
    // Index -1 is the hidden date-style list, so inputs gets no date style rather than an empty
    // text.
    if (list->currentIndex() < 0)
        return std::nullopt;
    return fromQString(list->currentText());
}

} // namespace

AmortDialog::AmortDialog(const Services& services, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::AmortDialog>()), services_(services), model_(this) {
    ui_->setupUi(this);
    QTableView* grid = ui_->gridAmort;
    grid->setModel(&model_);
    // One line of text a row: fixed heights, so that a long table needs no measuring.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is the font's line height plus 4 pixels of padding.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->horizontalHeader()->setHighlightSections(false);

    // Each connection passes its own list so that onListChanged can skip a hidden one.
    for (QComboBox* list :
         {ui_->cboAmortN, ui_->cboAmort_0, ui_->cboAmort_1, ui_->cboAmort_2, ui_->cboAmort_3})
        connect(list, &QComboBox::currentIndexChanged, this, [this, list] { onListChanged(list); });
    connect(ui_->cmdExport, &QPushButton::clicked, this, &AmortDialog::onExportClicked);
    connect(ui_->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // Without a print handler the button stays disabled and is never connected.
    ui_->cmdPrint->setEnabled(static_cast<bool>(services_.print));
    if (services_.print)
        connect(ui_->cmdPrint, &QPushButton::clicked, this, [this] { services_.print(*this); });

    ui_->fraExtras->setPrompts(&services_.prompts);
    connect(ui_->fraExtras, &ExtraPaymentsPanel::extrasChanged, this, &AmortDialog::onExtrasChanged);
    connect(ui_->chartAmort, &AmortChartView::saveRequested, this, &AmortDialog::onSaveChartClicked);
    // Opening the chart tab refreshes the chart data, which rebuilds only when chartStale_ is set.
    connect(ui_->tabAmort, &QTabWidget::currentChanged, this, [this] {
        if (ui_->tabAmort->currentWidget() == ui_->tabChart)
            chartData();
    });
    // Tab goes from the table to the extras, then to the buttons.
    QWidget* previous = ui_->gridAmort;
    // These widgets live inside the extras panel and are looked up there by object name; each one
    // is chained after the one before it.
    for (const char* name : {"txtExtraAmount", "txtExtraFrom", "txtLumpPayment", "txtLumpAmount",
                             "cmdAddLump", "gridLumps", "cmdRemoveLump"}) {
        auto* next = ui_->fraExtras->findChild<QWidget*>(QString::fromLatin1(name));
        setTabOrder(previous, next);
        previous = next;
    }
    // The panel's last widget leads on to Export.
    setTabOrder(previous, ui_->cmdExport);
}

AmortDialog::~AmortDialog() = default;

void AmortDialog::open(QWidget* parent, const Services& services, const EngineRunner& runEngine) {
    // Any exception is reported with the last status set here.
    std::string status = "0";
    try {
        // Every reader, each message shown; any refusal stops here.
        bool refused = false;
        // A single reader pass collects every refusal, and all of their messages are shown before
        // the window is given up.
        runEngine([&](calc::LoanEngine& engine) {
            if (const auto read = engine.readAmortizationTerms(); !read) {
                refused = true;
                for (const calc::Refusal& refusal : read.error())
                    services.prompts.inform(refusal.text);
            }
        });
        // With any refusal no window is made.
        if (refused)
            return;

        status = "1";
        // Status "1" is left standing if the constructor throws.
        AmortDialog dialog(services, parent);

        status = "2";
        calc::LoanFields fields;
        runEngine([&](calc::LoanEngine& engine) { fields = engine.fields(); });
        // Only the payment frequency is needed before the loan amount is computed.
        dialog.chooseLists(fields.paymentFrequency);

        status = "3";
        runEngine([](calc::LoanEngine& engine) { engine.computeLoanAmount(); });

        status = "4";
        calc::LoanTerms terms;
        // fields is copied out of the engine again after these reads, so setLoan gets the engine's
        // state after the loan amount and these readers.
        runEngine([&](calc::LoanEngine& engine) {
            engine.readLengthUnit();
            engine.readFrequency();
            fields = engine.fields();
            terms = engine.terms();
        });
        // setLoan gives the extras panel its payment count before loadExtras fills it; buildTable
        // comes last because it reads the lists, the loan and the extras.
        dialog.setLoan(fields, terms);
        dialog.loadExtras();

        status = "5";
        dialog.showPaymentDetails();
        status = "6"; // the down payment in currency, then the escrow months and the fees
        const calc::ClosingEstimate closing = dialog.closingEstimate();
        status = "8";
        dialog.showClosingEstimate(closing);
        dialog.showSummary();

        status = "9";
        // built_ becomes true only here, so the list changes made by chooseLists did not trigger
        // any rebuild.
        dialog.buildTable();

        status = "10";
        // Runs modally; the dialog lives on this stack frame and is destroyed on return.
        dialog.exec();
        status = "11";
    } catch (const std::exception& e) {
        services.reporter.reportError("loading amortization table (err_status = " + status + ")", "",
                                      support::failureFrom(e));
    }
}

void AmortDialog::chooseLists(std::string_view frequency) {
    // Index 0 is the date-style list; indexes 1 to 4 are the four value columns, matching the
    // preference keys amort_col0 to amort_col4.
    QComboBox* const lists[] = {ui_->cboAmortN, ui_->cboAmort_0, ui_->cboAmort_1, ui_->cboAmort_2,
                                ui_->cboAmort_3};
    if (paidSeveralTimesAMonth(frequency)) {
        ui_->cboAmortN->setCurrentIndex(-1);
        ui_->cboAmortN->hide();
    } else {
        ui_->cboAmortN->setCurrentIndex(0);
    }
    // Value column j selects item j by default.
    for (int j = 0; j < 4; ++j)
        lists[1 + j]->setCurrentIndex(j);
    // With an empty preferences table the defaults stand.
    if (services_.prefs.recordCount() == 0)
        return;
    for (int n = 0; n <= 4; ++n) {
        const std::optional<std::string> pref =
            store::getPref(services_.prefs, "amort_col" + std::to_string(n));
        if (!pref)
            continue;
        // The match is exact and case-sensitive; a preference naming no item leaves that list's
        // default as it was.
        const int item = lists[n]->findText(toQString(*pref), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (item >= 0)
            lists[n]->setCurrentIndex(item);
    }
}

void AmortDialog::setLoan(const calc::LoanFields& fields, const calc::LoanTerms& terms) {
    fields_ = fields;
    terms_ = terms;
    // A new loan makes the chart data out of date.
    chartStale_ = true;
    const double payments = calc::scheduledPaymentCount(terms_);
    // The panel's payment count is capped at kMaxAmortRows, the most rows the table holds; a
    // 360-payment loan below the cap passes as 360.
    ui_->fraExtras->setPaymentCount(static_cast<int>(std::min<double>(payments, calc::kMaxAmortRows)));
}

void AmortDialog::showPaymentDetails() {
    const calc::PaymentBreakdown breakdown = calc::paymentBreakdown(fields_, terms_);
    ui_->lblPmtTax->setText(toQString(breakdown.tax));
    ui_->lblPmtIns->setText(toQString(breakdown.insurance));
    ui_->lblPmtPI->setText(toQString(breakdown.principalInterest));
    ui_->lblPmtTot->setText(toQString(breakdown.total));
    ui_->lblPrice->setText(toQString(fields_.price));
    ui_->lblPrin->setText(toQString(fields_.loanAmount));
    ui_->lblAPR->setText(toQString(fields_.rate));
    ui_->lblLength->setText(toQString(fields_.length));
    // The totals are derived from the same breakdown shown above.
    const calc::LoanTotals totals = calc::loanTotals(fields_, breakdown);
    ui_->lblTotPmt->setText(toQString(totals.totalPayments));
    ui_->lblTotInt->setText(toQString(totals.totalInterest));
}

calc::EscrowMonths AmortDialog::escrowMonths() const {
    // The escrow months are read from the preferences on every call.
    return exchange::escrowMonths(services_.prefs);
}

calc::ClosingEstimate AmortDialog::closingEstimate() const {
    return calc::closingEstimate(fields_, terms_, escrowMonths());
}

void AmortDialog::showClosingEstimate(const calc::ClosingEstimate& closing) {
    ui_->lblCloseTot->setText(toQString(closing.total));
    ui_->lblCloseDown->setText(toQString(closing.down));
    ui_->lblCloseFees->setText(toQString(closing.fees));
    ui_->lblCloseEsc->setText(toQString(closing.escrow));
}

calc::AmortInputs AmortDialog::inputs() const {
    calc::AmortInputs in;
    in.startDate = fields_.startDate;
    in.today = services_.today;
    in.lengthUnit = fields_.lengthUnit;
    // This is none when the date-style list is hidden.
    in.dateStyle = selectedText(ui_->cboAmortN);
    in.extras = extras();
    const QComboBox* const columns[] = {ui_->cboAmort_0, ui_->cboAmort_1, ui_->cboAmort_2, ui_->cboAmort_3};
    for (std::size_t j = 0; j < 4; ++j)
        in.columns[j] = selectedText(columns[j]);
    return in;
}

report::AmortReport AmortDialog::report() const {
    report::AmortReport r;
    // Each pair maps a report member to the label whose text it copies.
    const std::pair<std::string report::AmortReport::*, const QLabel*> labels[] = {
        {&report::AmortReport::price, ui_->lblPrice},
        {&report::AmortReport::loanAmount, ui_->lblPrin},
        {&report::AmortReport::apr, ui_->lblAPR},
        {&report::AmortReport::length, ui_->lblLength},
        {&report::AmortReport::totalPayments, ui_->lblTotPmt},
        {&report::AmortReport::totalInterest, ui_->lblTotInt},
        {&report::AmortReport::paymentTotal, ui_->lblPmtTot},
        {&report::AmortReport::paymentPrincipalInterest, ui_->lblPmtPI},
        {&report::AmortReport::paymentTax, ui_->lblPmtTax},
        {&report::AmortReport::paymentInsurance, ui_->lblPmtIns},
        {&report::AmortReport::closingTotal, ui_->lblCloseTot},
        {&report::AmortReport::closingDown, ui_->lblCloseDown},
        {&report::AmortReport::closingEscrow, ui_->lblCloseEsc},
        {&report::AmortReport::closingFees, ui_->lblCloseFees}};
    for (const auto& [member, label] : labels)
        r.*member = fromQString(label->text());
    r.dateStyle = selectedText(ui_->cboAmortN).value_or(std::string());
    const QComboBox* const columns[] = {ui_->cboAmort_0, ui_->cboAmort_1, ui_->cboAmort_2, ui_->cboAmort_3};
    for (std::size_t j = 0; j < 4; ++j)
        r.columns[j] = fromQString(columns[j]->currentText());
    r.grid = report::amortGrid(model_.cells());
    // This may rebuild the chart data and renders the balance chart.
    addExtrasAndChart(r);
    return r;
}

void AmortDialog::buildTable() {
    // This is set before building, so list changes rebuild the table even if this build reports a
    // failure.
    built_ = true;
    const calc::AmortInputs in = inputs();
    calc::AmortTable table = calc::buildAmortTable(terms_, in);
    // The rows are handed to the model before any failure is reported, so the rows built so far
    // stay shown.
    model_.setTable(std::move(table.rows), calc::amortHeaderCells(in));
    if (table.columnWidths)
        applyColumnWidths(*table.columnWidths);
    if (table.failure)
        services_.reporter.reportError(table.failure->activity, "", table.failure->failure);
}

void AmortDialog::applyColumnWidths(const std::array<int, 6>& twips) {
    QTableView* grid = ui_->gridAmort;
    const QHeaderView* header = grid->horizontalHeader();
    const int dpi = grid->logicalDpiX();
    // The padding is two header margins plus 2 pixels.
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
    for (int c = 0; c < 6; ++c) {
        // Multiplying before the integer division keeps the precision; at 120 dpi, 1800 twips give
        // 150 pixels.
        const int pixels = twips[static_cast<std::size_t>(c)] * dpi / kTwipsPerInch;
        // Never narrower than the heading it carries.
        const QString heading = model_.headerData(c, Qt::Horizontal).toString();
        grid->setColumnWidth(c, std::max(pixels, header->fontMetrics().horizontalAdvance(heading) + margin));
    }
}

void AmortDialog::onListChanged(const QComboBox* list) {
    // Only a list the user can see rebuilds, and only once the window has its loan.
    if (built_ && !list->isHidden())
        buildTable();
}

void AmortDialog::onExportClicked() {
    try {
        // Without a writer of its own the program's default writer is used; a thrown exception is
        // reported under the export's activity.
        ExportAmortDialog::run(model_.cells(),
                               {services_.prompts, services_.reporter, services_.ini,
                                services_.writer ? *services_.writer : defaultFileWriter()},
                               this);
    } catch (const std::exception& e) {
        services_.reporter.reportError(exchange::kOpeningAmortExportActivity, "", support::failureFrom(e));
    }
}

} // namespace rova::app
