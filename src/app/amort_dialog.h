// "Amortization": the overview of the shown loan (its terms, totals, the payment breakdown, a closing
// estimate, what extra payments save, the APR with the fees and when PMI ends) beside its
// payment-by-payment table, whose four value columns and date style the user picks from five lists,
// and a chart tab. Extra payments entered below change the table; they are kept for the record in the
// program's INI file. The table can be exported to a delimited file, the chart saved as an image;
// printing is offered once a print handler is given. The window is made afresh on each opening.
#pragma once

#include "app/amort_chart_view.h"
#include "app/amort_table_model.h"
#include "calc/additional_costs.h"
#include "calc/amort_schedule.h"
#include "calc/extra_payments.h"
#include "calc/loan_engine.h"
#include "calc/loan_terms.h"
#include "report/report_builder.h"
#include "store/cdb_table.h"
#include "support/atomic_file.h"
#include "support/error_report.h"
#include "support/ini_file.h"
#include "support/prompts.h"

#include <QDialog>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QComboBox;

namespace Ui {
class AmortDialog;
}

namespace rova::app {

class AmortDialog : public QDialog {
    Q_OBJECT
public:
    // What the window needs from the program besides the loan.
    struct Services {
        Prompts& prompts;
        const support::ErrorReporter& reporter;
        store::CdbTable& prefs; // amort_col0..4 pick the lists' first selections; escrow_* the escrow
        support::IniFile* ini;  // the export's remembered choices
        std::chrono::year_month_day today; // stands in for a missing start date
        FileWriter* writer = nullptr;      // the export's writer; none: the program's atomic writer
        // Print: opens the amortization report of this window's table. Empty: the button stays disabled.
        std::function<void(AmortDialog&)> print = {};
        // The shown record's key: its extra payments are kept under it. Empty (a record not saved
        // yet): extras apply in this window only.
        std::string recordKey = {};
        std::filesystem::path saveFolder = {}; // where the chart's save dialog starts
    };

    // Runs work on the loan engine of the main window: its fields read before, the texts the engine
    // rewrote put back after.
    using EngineRunner = std::function<void(const std::function<void(calc::LoanEngine&)>&)>;

    // The Amortize button: every reader first (their messages shown; any refusal opens nothing), then
    // the window with its lists, overview and table, shown modally over parent. A failure on the way is
    // reported naming the step reached.
    static void open(QWidget* parent, const Services& services, const EngineRunner& runEngine);

    explicit AmortDialog(const Services& services, QWidget* parent = nullptr);
    ~AmortDialog() override;

    // The date-style list: "M.YY" selected, or for payments falling several times a month ("weekly",
    // "bi-weekly", "2/month") hidden with nothing selected. The columns "Prin", "Int", "Tot Prin",
    // "Tot Int". Then each list whose preference names one of its items selects that item.
    void chooseLists(std::string_view frequency);
    // The loan the table is built from, as the readers left it.
    void setLoan(const calc::LoanFields& fields, const calc::LoanTerms& terms);
    // The overview's upper part from the loan: the terms as the fields show them, the totals and the
    // payment breakdown.
    void showPaymentDetails();
    // The closing estimate from the loan and the escrow months of the preferences, and showing it.
    calc::ClosingEstimate closingEstimate() const;
    void showClosingEstimate(const calc::ClosingEstimate& estimate);
    // Builds the table from the loan, the lists and the extra payments; a failure is reported and the
    // rows built so far stay. Any list change rebuilds it from then on.
    void buildTable();
    // The extra payments kept for the record, shown in the panel (a kept text that cannot be read is
    // told and left out).
    void loadExtras();
    const calc::ExtraPayments& extras() const;
    // The overview's figures of the extras, the APR with fees and PMI's end.
    void showSummary();
    // What the charts show, brought up to date.
    const AmortChartData& chartData() const;

    // The table as the grid shows it, heading row first.
    calc::AmortCells cells() const { return model_.cells(); }
    const AmortTableModel& model() const { return model_; }
    // What the lists select, as the schedule takes it.
    calc::AmortInputs inputs() const;
    // The window read back as the amortization report prints it: the overview's texts, the lists' texts
    // and the grid's cells, heading row first.
    report::AmortReport report() const;

private:
    void onListChanged(const QComboBox* list);
    void onExtrasChanged();
    void onExportClicked();
    void onSaveChartClicked();
    calc::EscrowMonths escrowMonths() const;
    // The report's lines of the extras and its balance chart.
    void addExtrasAndChart(report::AmortReport& r) const;
    // "84 (7/1/2033)": a payment number and its date; "-" for none.
    std::string paymentWithDate(const std::string& number) const;
    void applyColumnWidths(const std::array<int, 6>& twips);

    std::unique_ptr<Ui::AmortDialog> ui_;
    Services services_;
    AmortTableModel model_;
    calc::LoanFields fields_;
    calc::LoanTerms terms_;
    bool built_ = false;
    mutable bool chartStale_ = true;
};

} // namespace rova::app
