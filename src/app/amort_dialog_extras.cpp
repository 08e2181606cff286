// The amortization window's additions beside the table: the extra payments kept for the record, the
// overview's figures of the extras, the APR with fees and PMI's end, the charts and what the report
// takes of them.
#include "amort_dialog.h"
#include "calc/format.h"
#include "calc/loan_extras.h"
#include "exchange/exchange_messages.h"
#include "platform/qt_text.h"
#include "ui_amort_dialog.h"

#include <QBuffer>
#include <QLabel>
#include <QTabWidget>

namespace rova::app {

namespace {

using platform::fromQString;
using platform::toQString;

// The balance chart of the report: the width of Letter paper's text, half as high, laid out as a
// window of 750 x 375 would show it (its text about 8 points on paper) and drawn at twice that, about
// 230 dots to the inch.
constexpr int kReportChartWidth = 9360, kReportChartHeight = 4680;
// The layout size in logical pixels; with kReportChartScale the image is 1500 x 750 pixels, the
// same 2:1 shape as the report's width and height.
constexpr QSize kReportChartLayout{750, 375};
constexpr int kReportChartScale = 2;

} // namespace

const calc::ExtraPayments& AmortDialog::extras() const {
    // The extras live in the panel; the dialog holds no copy of them.
    return ui_->fraExtras->extras();
}

void AmortDialog::loadExtras() {
    // Without an INI file or a record key nothing is loaded, and the panel keeps whatever it
    // already holds.
    if (!services_.ini || services_.recordKey.empty())
        return;
    const std::string text = services_.ini->readIni(kExtrasSection, services_.recordKey, "");
    if (text.empty())
        return;
    auto parsed = calc::parseExtras(text);
    // On a parse failure the panel is left untouched and the stored text is not rewritten.
    if (!parsed) {
        services_.prompts.message({"Extra Payments",
                                   "The extra payments kept for this loan could not be read (" +
                                       parsed.error() + ") and are left out.",
                                   Buttons::Ok, Icon::Exclamation});
        return;
    }
    ui_->fraExtras->setExtras(*parsed);
    chartStale_ = true;
}

// Every change marks the chart stale, saves the extras when there is a record key, and rebuilds
// the table and the summary.
void AmortDialog::onExtrasChanged() {
    chartStale_ = true;
    if (services_.ini && !services_.recordKey.empty()) {
        const std::string text = calc::extrasText(extras());
        // Text that is too long is not written, so the INI file keeps the value it held before.
        if (text.size() > support::kIniValueMax)
            services_.prompts.message(
                {"Extra Payments",
                 "These extra payments are too many to keep with the loan (their text would be longer than " +
                     std::to_string(support::kIniValueMax) +
                     " characters): they apply in this window only. Remove some one-time sums to keep them.",
                 Buttons::Ok, Icon::Exclamation});
        else
            services_.ini->writeIni(kExtrasSection, services_.recordKey, text);
    }
    buildTable();
    showSummary();
    // The chart is recomputed at once only while its tab is showing; otherwise the next call to
    // chartData recomputes it.
    if (ui_->tabAmort->currentWidget() == ui_->tabChart)
        chartData();
}

std::string AmortDialog::paymentWithDate(const std::string& number) const {
    if (number.empty())
        return "-";
    // number is a decimal text from the summary; with no date available only the number is shown,
    // for example "84".
    const auto date = calc::paymentDate(terms_, inputs(), std::stoi(number));
    if (!date)
        return number;
    // Month, day and year are not zero-padded: "84 (7/1/2033)".
    return number + " (" + std::to_string(static_cast<unsigned>(date->month())) + "/" +
           std::to_string(static_cast<unsigned>(date->day())) + "/" +
           std::to_string(static_cast<int>(date->year())) + ")";
}

void AmortDialog::showSummary() {
    const calc::LoanSummary summary = calc::loanSummary(fields_, terms_, extras(), escrowMonths());
    const auto orDash = [](const std::string& text) {
        return toQString(text.empty() ? std::string("-") : text);
    };
    ui_->lblIntSaved->setText(orDash(summary.interestSaved));
    ui_->lblPmtSaved->setText(orDash(summary.paymentsSaved));
    ui_->lblAPRFees->setText(orDash(summary.aprWithFees));
    // PMI's lines only for a loan that carries PMI and has a sales price.
    const bool pmi = !summary.pmiFinalPayment.empty();
    for (QWidget* line :
         {static_cast<QWidget*>(ui_->lblPmiDetails), static_cast<QWidget*>(ui_->lblPmiRequestCaption),
          static_cast<QWidget*>(ui_->lblPmiRequest), static_cast<QWidget*>(ui_->lblPmiAutoCaption),
          static_cast<QWidget*>(ui_->lblPmiAuto), static_cast<QWidget*>(ui_->lblPmiFinalCaption),
          static_cast<QWidget*>(ui_->lblPmiFinal), static_cast<QWidget*>(ui_->lblPmiPaidCaption),
          static_cast<QWidget*>(ui_->lblPmiPaid)})
        line->setVisible(pmi);
    // An empty payment number shows as "-" through paymentWithDate.
    ui_->lblPmiRequest->setText(toQString(paymentWithDate(summary.pmiRequestPayment)));
    ui_->lblPmiAuto->setText(toQString(paymentWithDate(summary.pmiAutoPayment)));
    ui_->lblPmiFinal->setText(toQString(paymentWithDate(summary.pmiFinalPayment)));
    ui_->lblPmiPaid->setText(orDash(summary.pmiPaid));
}

const AmortChartData& AmortDialog::chartData() const {
    // chartStale_ is mutable so that this const accessor can refresh the data; it rebuilds only
    // once per change.
    if (chartStale_) {
        chartStale_ = false;
        const calc::ExtraPayments& paid = extras();
        const calc::ExtraSchedule schedule = calc::buildExtraSchedule(terms_, paid);
        std::vector<double> principal, interest, balance, baseBalance;
        principal.reserve(schedule.rows.size());
        interest.reserve(schedule.rows.size());
        balance.reserve(schedule.rows.size());
        for (const calc::ExtraRow& row : schedule.rows) {
            principal.push_back(row.principal);
            interest.push_back(row.interest);
            balance.push_back(row.endBalance);
        }
        // The baseline balance needs a second schedule built with no extras, and only when extras
        // exist; otherwise baseBalance stays empty.
        if (!paid.empty())
            for (const calc::ExtraRow& row : calc::buildExtraSchedule(terms_, {}).rows)
                baseBalance.push_back(row.endBalance);
        // The view keeps the data, and data() returns the view's copy.
        ui_->chartAmort->setData(amortChartData(terms_.loanAmount, principal, interest, balance, baseBalance,
                                                terms_.paymentsPerYear));
    }
    return ui_->chartAmort->data();
}

void AmortDialog::onSaveChartClicked() {
    const auto path = services_.prompts.saveFile(FileChoice{
        "Save Chart", services_.saveFolder,
        ui_->chartAmort->shownKind() == AmortChartKind::Balance ? "balance.png" : "principal-interest.png",
        "PNG Image (*.png);;SVG Drawing (*.svg)"});
    if (!path)
        return;
    const std::optional<ChartFileFormat> format = chartFileFormatOf(platform::pathToQString(*path));
    // The format comes only from the extension, whichever filter was picked.
    if (!format) {
        services_.prompts.message(
            {"Save Chart",
             "The chart is saved as a PNG image or an SVG drawing, so the filename must have "
             "an extension of .png or .svg.",
             Buttons::Ok, Icon::Exclamation});
        return;
    }
    // The file is always drawn at kSavedChartSize, whatever size the window shows, and chartData
    // makes sure the figures are current.
    const std::string bytes =
        amortChartFile(ui_->chartAmort->shownKind(), chartData(), *format, kSavedChartSize);
    FileWriter& writer = services_.writer ? *services_.writer : defaultFileWriter();
    // A failed write shows the export's file-open message.
    if (!writer.write(*path, bytes))
        services_.prompts.message(exchange::exportFileOpenError());
}

void AmortDialog::addExtrasAndChart(report::AmortReport& r) const {
    // The extras and what they save.
    const calc::ExtraPayments& paid = extras();
    if (!paid.empty()) {
        r.extras = "Extra Payments...\r\n";
        // The recurring line appears only for a positive amount; each one-time sum gets a line of
        // its own, and every line ends in CR LF.
        if (paid.recurring > 0)
            r.extras += "With every payment from #" + std::to_string(paid.recurringFrom) + ": " +
                        calc::format00(paid.recurring) + "\r\n";
        for (const calc::LumpSum& lump : paid.lumps)
            r.extras +=
                "With payment #" + std::to_string(lump.payment) + ": " + calc::format00(lump.amount) + "\r\n";
        // These figures are copied from the labels, so showSummary must have run first.
        r.extras += "Interest Saved: " + fromQString(ui_->lblIntSaved->text()) +
                    "\r\nPayments Saved: " + fromQString(ui_->lblPmtSaved->text()) + "\r\n";
    }
    // The balance chart, drawn apart from the window at the report's own size.
    const QImage chart =
        renderAmortChart(AmortChartKind::Balance, chartData(), kReportChartLayout, kReportChartScale);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // If encoding fails, balanceChart keeps its default value and the report carries no chart.
    if (chart.save(&buffer, "PNG"))
        r.balanceChart = {png.toStdString(), kReportChartWidth, kReportChartHeight};
}

} // namespace rova::app
