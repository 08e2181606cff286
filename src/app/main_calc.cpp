// The window side of the loan engine: the six "=" buttons, the loan amount kept up to date, the
// down-type conversion, the interest-only box and the additional inputs.
#include "app/frm_additional.h"
#include "app/main_fields.h"
#include "app/main_window.h"
#include "platform/qt_text.h"
#include "ui_main_window.h"

namespace rova::app {

using platform::fromQString;
using platform::toQString;

void Main::withEngine(const std::function<void()>& work) {
    fields_ = readLoanFields(*ui);
    work();
    // Written from a copy: each write runs change handlers that read the fields again.
    const calc::LoanFields result = fields_;
    writeLoanFields(result, *ui);
}

void Main::solve(calc::Unknown unknown) {
    withEngine([this, unknown] {
        // The messages are shown before the fields are written back, as the readers met them.
        if (const calc::SolveStatus solved = engine_.solve(unknown); !solved)
            for (const calc::Refusal& refusal : solved.error().refusals)
                prompts_.inform(refusal.text);
    });
}

void Main::updatePrin() {
    fields_.txtPrice = fromQString(ui->txtPrice->text());
    fields_.txtDown = fromQString(ui->txtDown->text());
    fields_.cboDown = fromQString(ui->cboDown->currentText());
    engine_.updateLoanAmount();
    const QString prin = toQString(fields_.txtPrin);
    if (ui->txtPrin->text() != prin)
        ui->txtPrin->setText(prin);
}

void Main::cboDown_Change() {
    const std::string newType = fromQString(ui->cboDown->currentText());
    bool converted = false;
    withEngine([&] { converted = engine_.changeDownType(newType, fromQString(downTypeShown_), frmReady); });
    if (converted) {
        downTypeShown_ = ui->cboDown->currentText();
        ChangeMode("Edit");
    }
    fieldChanged(ui->cboDown->currentText(), old_.cboDown);
}

void Main::chkIntOnly_Click() {
    withEngine([this] { engine_.setInterestOnly(ui->chkIntOnly->isChecked()); });
    ui->cmdLengthCalc->setVisible(!ui->chkIntOnly->isChecked());
}

void Main::cmdAdditional_Click() {
    const std::optional<calc::LoanFields> edited = frmAdditional::edit(readLoanFields(*ui), this);
    if (!edited)
        return;
    const std::pair<QLineEdit*, const std::string*> texts[] = {
        {ui->txtTax, &edited->txtTax},
        {ui->txtTaxType, &edited->txtTaxType},
        {ui->txtIns, &edited->txtIns},
        {ui->txtInsType, &edited->txtInsType},
        {ui->txtPMI, &edited->txtPMI},
        {ui->txtPMIType, &edited->txtPMIType},
        {ui->txtPoints, &edited->txtPoints},
        {ui->txtClosing, &edited->txtClosing},
        {ui->txtClosingType, &edited->txtClosingType},
    };
    auto isPercent = [](const QString& type) { return type == QStringLiteral("%"); };
    bool changed = false;
    for (const auto& [edit, value] : texts) {
        QString shown = toQString(*value);
        const bool typeField = edit == ui->txtTaxType || edit == ui->txtInsType || edit == ui->txtPMIType ||
                               edit == ui->txtClosingType;
        // A type that is still not a percentage keeps its text ("" and "$" both mean an amount).
        if (typeField && !isPercent(shown) && !isPercent(edit->text()))
            shown = edit->text();
        if (edit->text() != shown)
            edit->setText(shown);
    }
    for (const auto& [edit, saved] :
         {std::pair{ui->txtClosingType, &OldVars::txtClosingType},
          std::pair{ui->txtTaxType, &OldVars::txtTaxType}, std::pair{ui->txtInsType, &OldVars::txtInsType},
          std::pair{ui->txtPMIType, &OldVars::txtPMIType}})
        changed = changed || isPercent(edit->text()) != isPercent(old_.*saved);
    for (const auto& [edit, saved] :
         {std::pair{ui->txtPoints, &OldVars::txtPoints}, std::pair{ui->txtClosing, &OldVars::txtClosing},
          std::pair{ui->txtTax, &OldVars::txtTax}, std::pair{ui->txtIns, &OldVars::txtIns},
          std::pair{ui->txtPMI, &OldVars::txtPMI}})
        changed = changed || edit->text() != old_.*saved;
    if (changed && frmReady)
        ChangeMode("Edit");
}

} // namespace rova::app
