/*
 * Builds an amortization report from a window by finding its labels and lists by object name and
 * reading their texts, together with the grid's cells. A child that cannot be found gives an empty
 * text. Unlike AmortDialog::report, it leaves out the extras and the balance chart.
 */
#include "amort_report_source.h"

#include "app/amort_dialog.h"
#include "platform/qt_text.h"
#include "report/amort_report.h"

#include <QComboBox>
#include <QLabel>

namespace rova::app {

namespace {

std::string labelText(const AmortDialog& window, const char* name) {
    const auto* label = window.findChild<const QLabel*>(QString::fromLatin1(name));
    // A label that cannot be found gives an empty text.
    return label ? platform::fromQString(label->text()) : std::string();
}

// A list's text as it shows it: nothing for a list that shows no item.
std::string listText(const AmortDialog& window, const char* name) {
    const auto* list = window.findChild<const QComboBox*>(QString::fromLatin1(name));
    // A missing list, or one with no item selected (such as the hidden date-style list), gives an
    // empty text.
    return list && list->currentIndex() >= 0 ? platform::fromQString(list->currentText()) : std::string();
}

} // namespace

report::AmortReport amortReportOf(const AmortDialog& window) {
    report::AmortReport a;
    a.price = labelText(window, "lblPrice");
    a.loanAmount = labelText(window, "lblPrin");
    a.apr = labelText(window, "lblAPR");
    a.length = labelText(window, "lblLength");
    a.totalPayments = labelText(window, "lblTotPmt");
    a.totalInterest = labelText(window, "lblTotInt");
    a.paymentTotal = labelText(window, "lblPmtTot");
    a.paymentPrincipalInterest = labelText(window, "lblPmtPI");
    a.paymentTax = labelText(window, "lblPmtTax");
    a.paymentInsurance = labelText(window, "lblPmtIns");
    a.closingTotal = labelText(window, "lblCloseTot");
    a.closingDown = labelText(window, "lblCloseDown");
    a.closingEscrow = labelText(window, "lblCloseEsc");
    a.closingFees = labelText(window, "lblCloseFees");
    a.dateStyle = listText(window, "cboAmortN");
    const char* const columns[] = {"cboAmort_0", "cboAmort_1", "cboAmort_2", "cboAmort_3"};
    for (std::size_t j = 0; j < 4; ++j)
        a.columns[j] = listText(window, columns[j]);
    // The grid's cells are taken with the heading row first.
    a.grid = report::amortGrid(window.cells());
    return a;
}

} // namespace rova::app
