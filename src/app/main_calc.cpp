// The window side of the loan engine: the six "=" buttons, the loan amount kept up to date, the
// down-type conversion, the interest-only box and the additional inputs.
#include "app/additional_inputs_dialog.h"
#include "app/main_fields.h"
#include "app/main_window.h"
#include "support/qt_text.h"
#include "ui_main_window.h"

namespace rova::app {

using support::fromQString;
using support::toQString;

void Main::withEngine(const std::function<void()>& work) {
    fields_ = readLoanFields(*ui_);
    work();
    // Written from a copy: each write runs change handlers that read the fields again.
    const calc::LoanFields result = fields_;
    writeLoanFields(result, *ui_);
}

void Main::solve(calc::Unknown unknown) {
    withEngine([this, unknown] {
        // The messages are shown before the fields are written back, as the readers met them.
        if (const calc::SolveStatus solved = engine_.solve(unknown); !solved)
            for (const calc::Refusal& refusal : solved.error().refusals)
                prompts_.inform(refusal.text);
    });
}

void Main::updateLoanAmount() {
    fields_.txtPrice = fromQString(ui_->txtPrice->text());
    fields_.txtDown = fromQString(ui_->txtDown->text());
    fields_.cboDown = fromQString(ui_->cboDown->currentText());
    engine_.updateLoanAmount();
    const QString prin = toQString(fields_.txtPrin);
    if (ui_->txtPrin->text() != prin)
        ui_->txtPrin->setText(prin);
}

void Main::onDownTypeChanged() {
    const std::string newType = fromQString(ui_->cboDown->currentText());
    bool converted = false;
    withEngine(
        [&] { converted = engine_.changeDownType(newType, fromQString(downTypeShown_), session_.ready()); });
    if (converted) {
        downTypeShown_ = ui_->cboDown->currentText();
        changeMode(EditMode::Edit);
    }
    fieldChanged(ui_->cboDown->currentText(), session_.saved().downType);
}

void Main::onInterestOnlyClicked() {
    withEngine([this] { engine_.setInterestOnly(ui_->chkIntOnly->isChecked()); });
    ui_->cmdLengthCalc->setVisible(!ui_->chkIntOnly->isChecked());
}

void Main::onAdditionalClicked() {
    const std::optional<calc::LoanFields> edited = AdditionalInputsDialog::edit(readLoanFields(*ui_), this);
    if (!edited)
        return;
    const std::pair<QLineEdit*, const std::string*> texts[] = {
        {ui_->txtTax, &edited->txtTax},
        {ui_->txtTaxType, &edited->txtTaxType},
        {ui_->txtIns, &edited->txtIns},
        {ui_->txtInsType, &edited->txtInsType},
        {ui_->txtPMI, &edited->txtPMI},
        {ui_->txtPMIType, &edited->txtPMIType},
        {ui_->txtPoints, &edited->txtPoints},
        {ui_->txtClosing, &edited->txtClosing},
        {ui_->txtClosingType, &edited->txtClosingType},
    };
    auto isPercent = [](const QString& type) { return type == QStringLiteral("%"); };
    bool changed = false;
    for (const auto& [edit, value] : texts) {
        QString shown = toQString(*value);
        const bool typeField = edit == ui_->txtTaxType || edit == ui_->txtInsType ||
                               edit == ui_->txtPMIType || edit == ui_->txtClosingType;
        // A type that is still not a percentage keeps its text ("" and "$" both mean an amount).
        if (typeField && !isPercent(shown) && !isPercent(edit->text()))
            shown = edit->text();
        if (edit->text() != shown)
            edit->setText(shown);
    }
    for (const auto& [edit, saved] : {std::pair{ui_->txtClosingType, &SavedFields::closingType},
                                      std::pair{ui_->txtTaxType, &SavedFields::taxType},
                                      std::pair{ui_->txtInsType, &SavedFields::insuranceType},
                                      std::pair{ui_->txtPMIType, &SavedFields::pmiType}})
        changed = changed || isPercent(edit->text()) != isPercent(session_.saved().*saved);
    for (const auto& [edit, saved] :
         {std::pair{ui_->txtPoints, &SavedFields::points}, std::pair{ui_->txtClosing, &SavedFields::closing},
          std::pair{ui_->txtTax, &SavedFields::tax}, std::pair{ui_->txtIns, &SavedFields::insurance},
          std::pair{ui_->txtPMI, &SavedFields::pmi}})
        changed = changed || edit->text() != session_.saved().*saved;
    if (changed && session_.ready())
        changeMode(EditMode::Edit);
}

} // namespace rova::app
