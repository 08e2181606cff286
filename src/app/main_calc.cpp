// The window side of the loan engine: the six "=" buttons, the loan amount kept up to date, the
// down-type conversion, the interest-only box and the additional inputs.
#include "app/additional_inputs_dialog.h"
#include "app/main_fields.h"
#include "app/main_window.h"
#include "platform/qt_text.h"
#include "ui_main_window.h"

namespace rova::app {

using platform::fromQString;
using platform::toQString;

// Reads every form field and additional input into fields_, runs the work, then writes fields_
// back. The engine acts on fields_, as updateLoanAmount shows, so an engine call made outside
// withEngine sees whatever fields_ last held.
void Main::withEngine(const std::function<void()>& work) {
    fields_ = readLoanFields(*ui_, additional_);
    work();
    // Written from a copy: each write runs change handlers that read the fields again.
    const calc::LoanFields result = fields_;
    writeLoanFields(result, *ui_, [this](QString AdditionalInputs::*field, const QString& value) {
        setAdditional(field, value);
    });
}

// The fields are written back whether or not the solve succeeded. Each refusal is shown in its own
// message, in the order the engine gave them.
void Main::solve(calc::Unknown unknown) {
    withEngine([this, unknown] {
        // The messages are shown before the fields are written back, as the readers met them.
        if (const calc::SolveStatus solved = engine_.solve(unknown); !solved)
            for (const calc::Refusal& refusal : solved.error().refusals)
                prompts_.inform(refusal.text);
    });
}

// Refreshes only the three inputs the loan amount depends on; the other members of fields_ keep
// their last read values, and only txtPrin is written to the form.
void Main::updateLoanAmount() {
    fields_.txtPrice = fromQString(ui_->txtPrice->text());
    fields_.txtDown = fromQString(ui_->txtDown->text());
    fields_.cboDown = fromQString(ui_->cboDown->currentText());
    engine_.updateLoanAmount();
    const QString prin = toQString(fields_.txtPrin);
    if (ui_->txtPrin->text() != prin)
        ui_->txtPrin->setText(prin);
}

// The engine converts the down payment from the type last shown (downTypeShown_) to the new
// choice. Only when it reports a conversion does the shown type move on and the window enter edit
// mode.
void Main::onDownTypeChanged() {
    const std::string newType = fromQString(ui_->cboDown->currentText());
    bool converted = false;
    withEngine(
        [&] { converted = engine_.changeDownType(newType, fromQString(downTypeShown_), session_.ready()); });
    if (converted) {
        downTypeShown_ = ui_->cboDown->currentText();
        changeMode(EditMode::Edit);
    }
    // Runs whatever the outcome, comparing the current choice with the saved record's down type.
    fieldChanged(ui_->cboDown->currentText(), session_.saved().downType);
}

void Main::onInterestOnlyClicked() {
    // The engine learns of the box first, inside withEngine, so the fields it changes are written
    // back before the Length button's visibility follows the box.
    withEngine([this] { engine_.setInterestOnly(ui_->chkIntOnly->isChecked()); });
    ui_->cmdLengthCalc->setVisible(!ui_->chkIntOnly->isChecked());
}

void Main::onAdditionalClicked() {
    const std::optional<calc::LoanFields> edited =
        AdditionalInputsDialog::edit(readLoanFields(*ui_, additional_), this);
    // A cancelled dialog returns no value and changes nothing.
    if (!edited)
        return;
    using A = AdditionalInputs;
    const std::pair<QString A::*, const std::string*> texts[] = {
        {&A::tax, &edited->txtTax},
        {&A::taxType, &edited->txtTaxType},
        {&A::insurance, &edited->txtIns},
        {&A::insuranceType, &edited->txtInsType},
        {&A::pmi, &edited->txtPMI},
        {&A::pmiType, &edited->txtPMIType},
        {&A::points, &edited->txtPoints},
        {&A::closing, &edited->txtClosing},
        {&A::closingType, &edited->txtClosingType},
    };
    auto isPercent = [](const QString& type) { return type == QStringLiteral("%"); };
    for (const auto& [field, value] : texts) {
        QString shown = toQString(*value);
        // Only the four type fields get the rule below. Old "$" with new "" keeps "$", while old
        // "$" with new "%" becomes "%".
        const bool typeField = field == &A::taxType || field == &A::insuranceType || field == &A::pmiType ||
                               field == &A::closingType;
        // A type that is still not a percentage keeps its text ("" and "$" both mean an amount).
        if (typeField && !isPercent(shown) && !isPercent(additional_.*field))
            shown = additional_.*field;
        setAdditional(field, shown);
    }
    const SavedFields& saved = session_.saved();
    bool changed = false;
    // Types are compared only as percentage or not, so "" against a saved "$" counts as unchanged.
    for (const auto& [field, savedValue] : {std::pair{&A::closingType, &SavedFields::closingType},
                                            std::pair{&A::taxType, &SavedFields::taxType},
                                            std::pair{&A::insuranceType, &SavedFields::insuranceType},
                                            std::pair{&A::pmiType, &SavedFields::pmiType}})
        changed = changed || isPercent(additional_.*field) != isPercent(saved.*savedValue);
    // Amounts are compared as exact texts: "5" against a saved "5.0" counts as a change.
    for (const auto& [field, savedValue] :
         {std::pair{&A::points, &SavedFields::points}, std::pair{&A::closing, &SavedFields::closing},
          std::pair{&A::tax, &SavedFields::tax}, std::pair{&A::insurance, &SavedFields::insurance},
          std::pair{&A::pmi, &SavedFields::pmi}})
        changed = changed || additional_.*field != saved.*savedValue;
    // Edit mode starts only once the session is ready.
    if (changed && session_.ready())
        changeMode(EditMode::Edit);
}

} // namespace rova::app
