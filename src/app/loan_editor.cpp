#include "loan_editor.h"

#include "app/additional_inputs_dialog.h"
#include "app/loan_form.h"
#include "calc/additional_costs.h"
#include "calc/format.h"
#include "calc/units.h"
#include "exchange/field_catalogue.h"
#include "platform/qt_text.h"
#include "store/record_rules.h"
#include "ui_loan_form.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

namespace rova::app {

using platform::fromQString;
using platform::toQString;

namespace {

void selectEntry(QComboBox* combo, std::optional<std::string_view> entry) {
    if (!entry)
        return;
    const int index = combo->findText(toQString(*entry));
    if (index >= 0)
        combo->setCurrentIndex(index);
}

bool isPercent(const QString& type) {
    return type == QStringLiteral("%");
}

// A length the engine reads as 0 (blank included): the loan is interest only.
bool lengthReadsZero(const QString& length) {
    return calc::fieldValue(fromQString(length)) == 0;
}

// Reads what the escrow part of each payment rests on (price, down, tax, insurance, PMI, payments
// per year) into the engine's terms; false when a reader refused.
bool readEscrow(calc::LoanEngine& engine) {
    bool read = engine.readPrice().ok();
    read = engine.readDown().ok() && read;
    engine.computeLoanAmount();
    for (auto reader :
         {&calc::LoanEngine::readTax, &calc::LoanEngine::readInsurance, &calc::LoanEngine::readPmi})
        read = (engine.*reader)().ok() && read;
    engine.readFrequency();
    return read;
}

// The principal-and-interest part of the payment the fields hold, and the escrow part; nothing when a
// reader refuses or the payment holds no figure.
struct PaymentParts {
    double principalAndInterest;
    double escrow;
};
std::optional<PaymentParts> paymentParts(calc::LoanFields fields) {
    if (calc::fieldValue(fields.payment) <= 0)
        return std::nullopt;
    calc::LoanTerms terms;
    calc::LoanEngine engine(fields, terms);
    if (!readEscrow(engine) || !engine.readPayment())
        return std::nullopt;
    return PaymentParts{terms.payment, calc::escrowPerPayment(terms)};
}

// The escrow part of each payment the fields give; nothing when a reader refuses.
std::optional<double> escrowPart(calc::LoanFields fields) {
    calc::LoanTerms terms;
    calc::LoanEngine engine(fields, terms);
    if (!readEscrow(engine))
        return std::nullopt;
    return calc::escrowPerPayment(terms);
}

} // namespace

LoanEditor::LoanEditor(LoanForm& form, Prompts& prompts, QObject* parent)
    : QObject(parent), form_(form), prompts_(prompts), engine_(fields_, terms_) {
    connectFields();
}

void LoanEditor::connectFields() {
    Ui::LoanForm& ui = form_.widgets();
    // Change detection: a field that differs from its saved value starts an edit.
    auto compare = [this](QLineEdit* edit, QString SavedFields::*saved) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit, saved] { fieldChanged(edit->text(), session_.saved().*saved); });
    };
    compare(ui.txtName, &SavedFields::name);
    compare(ui.txtPmt, &SavedFields::payment);
    compare(ui.txtLength, &SavedFields::length);
    compare(ui.txtBalloon, &SavedFields::balloon);
    connect(ui.txtNote, &QPlainTextEdit::textChanged, this,
            [this, &ui] { fieldChanged(ui.txtNote->storedText(), session_.saved().note); });
    for (auto [edit, saved] :
         {std::pair{ui.txtPrice, &SavedFields::price}, std::pair{ui.txtDown, &SavedFields::down}}) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit, saved] {
            updateLoanAmount();
            fieldChanged(edit->text(), session_.saved().*saved);
        });
    }
    // The interest-only box follows the length: a length that reads more than 0 clears it.
    connect(ui.txtLength, &QLineEdit::textChanged, this, [this, &ui] {
        if (ui.chkIntOnly->isChecked() && !lengthReadsZero(ui.txtLength->text()))
            showInterestOnly(false);
    });
    connect(&form_, &LoanForm::charactersRefused, this, &LoanEditor::notice);
    connect(ui.txtAPR, &QLineEdit::textChanged, this, [this, &ui] {
        if (!ui.txtAPR->text().isEmpty())
            startEditIfReady();
    });
    // A click on a list entry runs the same handler as a change of the list, also when it picks the
    // entry already shown.
    auto onComboChange = [this](QComboBox* combo, auto handler) {
        connect(combo, &QComboBox::currentIndexChanged, this, handler);
        connect(combo, &QComboBox::activated, this, handler);
    };
    onComboChange(ui.cboAPR, [this] { startEditIfReady(); });
    onComboChange(ui.cboLength,
                  [this, &ui] { fieldChanged(ui.cboLength->currentText(), session_.saved().lengthUnit); });
    onComboChange(ui.cboPmt,
                  [this, &ui] { fieldChanged(ui.cboPmt->currentText(), session_.saved().paymentFrequency); });
    onComboChange(ui.cboDown, [this] { onDownTypeChanged(); });
    connect(ui.dtDate0, &StartDateEdit::dateChanged, this,
            [this, &ui] { fieldChanged(ui.dtDate0->text(), session_.saved().date); });
    connect(ui.dtDate0, &StartDateEdit::hasDateChanged, this, [this] { startEditIfReady(); });

    // Calculations.
    connect(&form_, &LoanForm::solveRequested, this, &LoanEditor::solve);
    connect(&form_, &LoanForm::interestOnlyClicked, this, &LoanEditor::onInterestOnlyClicked);
    connect(&form_, &LoanForm::additionalClicked, this, &LoanEditor::onAdditionalClicked);
}

void LoanEditor::fieldChanged(const QString& text, const QString& saved) {
    if (session_.isEdit(text, saved))
        emit editStarted();
}

void LoanEditor::startEditIfReady() {
    if (session_.ready())
        emit editStarted();
}

void LoanEditor::setAdditional(QString AdditionalInputs::*field, const QString& value) {
    if (additional_.*field == value)
        return;
    additional_.*field = value;
    if (field == &AdditionalInputs::closing)
        fieldChanged(value, session_.saved().closing);
    else if (field == &AdditionalInputs::tax)
        fieldChanged(value, session_.saved().tax);
    else if (field == &AdditionalInputs::insurance)
        fieldChanged(value, session_.saved().insurance);
}

void LoanEditor::showRecord(const store::CdbTable& loans) {
    clear();
    Ui::LoanForm& ui = form_.widgets();
    auto value = [&loans](const char* field) { return loans.value(std::string_view(field)); };
    auto setText = [](QLineEdit* edit, const std::string& text) { edit->setText(toQString(text)); };
    session_.setIdentity({value("REC_ID"), value("STATUS"), value("Key")});
    setText(ui.txtName, value("Name"));
    setText(ui.txtPrice, value("Price"));
    setText(ui.txtDown, value("Down"));
    selectEntry(ui.cboDown, entryInParentheses(value("DownType"), calc::AmountType::items));
    setText(ui.txtAPR, value("APR"));
    setText(ui.txtLength, value("Length"));
    selectEntry(ui.cboLength, entryInParentheses(value("LengthType"), calc::LengthUnit::items));
    setText(ui.txtPmt, value("Pmt"));
    selectEntry(ui.cboPmt, entryInParentheses(value("PmtType"), calc::PaymentFrequency::items));
    setText(ui.txtBalloon, value("Balloon"));
    ui.dtDate0->setStoredText(toQString(value("Date")), store::readStoredDate(value("Date")));
    auto setAdditionalText = [this](QString AdditionalInputs::*field, const std::string& text) {
        setAdditional(field, toQString(text));
    };
    setAdditionalText(&AdditionalInputs::closing, value("Closing"));
    setAdditionalText(&AdditionalInputs::closingType, closingTypeShown(value("ClosingType")));
    using Typed = std::pair<QString AdditionalInputs::*, QString AdditionalInputs::*>; // type, amount
    const std::pair<const char*, Typed> typed[] = {
        {"Tax", {&AdditionalInputs::taxType, &AdditionalInputs::tax}},
        {"Ins", {&AdditionalInputs::insuranceType, &AdditionalInputs::insurance}}};
    for (const auto& [field, members] : typed) {
        if (const auto split = splitTypedAmount(value(field))) {
            setAdditionalText(members.first, split->type);
            setAdditionalText(members.second, split->amount);
        }
    }
    ui.txtNote->setStoredText(toQString(value("Note")));
    setAdditionalText(&AdditionalInputs::points, value("Points"));
    selectEntry(ui.cboAPR, value("USCAN"));
    if (const auto split = splitTypedAmount(value("PMI"))) {
        setAdditionalText(&AdditionalInputs::pmiType, split->type);
        setAdditionalText(&AdditionalInputs::pmi, split->amount);
    }
    followLength();
}

void LoanEditor::showNewUnits() {
    Ui::LoanForm& ui = form_.widgets();
    selectEntry(ui.cboDown, calc::AmountType::Dollars);
    selectEntry(ui.cboAPR, calc::RateConvention::US);
    selectEntry(ui.cboLength, calc::LengthUnit::Years);
    selectEntry(ui.cboPmt, calc::PaymentFrequency::Monthly);
}

void LoanEditor::showInterestOnly(bool on) {
    Ui::LoanForm& ui = form_.widgets();
    ui.chkIntOnly->setChecked(on);
    ui.cmdLengthCalc->setVisible(!on);
}

void LoanEditor::followLength() {
    showInterestOnly(lengthReadsZero(form_.widgets().txtLength->text()));
}

void LoanEditor::clear() {
    Ui::LoanForm& ui = form_.widgets();
    for (QLineEdit* edit :
         {ui.txtName, ui.txtPrice, ui.txtDown, ui.txtPrin, ui.txtLength, ui.txtPmt, ui.txtBalloon})
        edit->clear();
    // The additional amounts are emptied; their types stay as they were.
    for (QString AdditionalInputs::*field :
         {&AdditionalInputs::points, &AdditionalInputs::closing, &AdditionalInputs::tax,
          &AdditionalInputs::insurance, &AdditionalInputs::pmi})
        setAdditional(field, QString());
    ui.txtNote->setStoredText(QString());
    ui.dtDate0->clear();
    // An empty form shows the units a new record starts with, so that figures typed into it mean
    // what a new record's would; nothing is read yet, so the length may still be solved.
    showNewUnits();
    showInterestOnly(false);
    session_.setIdentity(RecordIdentity{});
}

void LoanEditor::rememberShown() {
    SavedFields saved = form_.savedFields(additional_);
    saved.key = toQString(session_.identity().key);
    session_.setSaved(std::move(saved));
    downTypeShown_ = form_.widgets().cboDown->currentText();
}

void LoanEditor::prepareNew(bool copy) {
    Ui::LoanForm& ui = form_.widgets();
    session_.setIdentity(RecordIdentity{});
    if (copy) {
        // Every field counts as changed, so the copy is saved whole as a new record.
        // The name shortened as needed for " - Copy" to fit the field.
        const exchange::FieldCatalogue catalogue;
        const auto nameRow = catalogue.findCaption("Name", 1);
        ui.txtName->setText(toQString(store::copyName(
            fromQString(ui.txtName->text()),
            nameRow ? static_cast<std::size_t>(catalogue.width(*nameRow)) : std::string::npos)));
        session_.forgetSaved();
        return;
    }
    clear();
    rememberShown();
}

store::LoanRecord LoanEditor::record() const {
    store::LoanRecord r = form_.record(additional_);
    r.recId = session_.identity().recId;
    r.status = store::RecordStatus::fromText(session_.identity().status);
    r.key = fromQString(session_.saved().key);
    return r;
}

QString LoanEditor::shownName() const {
    return form_.widgets().txtName->text();
}

void LoanEditor::focusName() {
    form_.widgets().txtName->setFocus();
}

void LoanEditor::withEngine(const std::function<void()>& work) {
    fields_ = form_.loanFields(additional_);
    work();
    // Written from a copy: each write runs change handlers that read the fields again.
    const calc::LoanFields result = fields_;
    form_.setLoanFields(result, [this](QString AdditionalInputs::*field, const QString& value) {
        setAdditional(field, value);
    });
}

void LoanEditor::solve(calc::Unknown unknown) {
    withEngine([this, unknown] {
        // The messages are shown before the fields are written back, as the readers met them.
        if (const calc::SolveStatus solved = engine_.solve(unknown); !solved)
            for (const calc::Refusal& refusal : solved.error().refusals)
                prompts_.inform(refusal.text);
    });
    // A length solved (or read) as 0 is an interest-only loan; any other length is not.
    followLength();
}

void LoanEditor::updateLoanAmount() {
    const Ui::LoanForm& ui = form_.widgets();
    fields_.price = fromQString(ui.txtPrice->text());
    fields_.down = fromQString(ui.txtDown->text());
    fields_.downType = fromQString(ui.cboDown->currentText());
    engine_.updateLoanAmount();
    const QString prin = toQString(fields_.loanAmount);
    if (ui.txtPrin->text() != prin)
        ui.txtPrin->setText(prin);
}

void LoanEditor::onDownTypeChanged() {
    const QComboBox* const cboDown = form_.widgets().cboDown;
    const std::string newType = fromQString(cboDown->currentText());
    bool converted = false;
    withEngine(
        [&] { converted = engine_.changeDownType(newType, fromQString(downTypeShown_), session_.ready()); });
    if (converted) {
        downTypeShown_ = cboDown->currentText();
        emit editStarted();
    }
    fieldChanged(cboDown->currentText(), session_.saved().downType);
}

void LoanEditor::onInterestOnlyClicked() {
    Ui::LoanForm& ui = form_.widgets();
    const bool checked = ui.chkIntOnly->isChecked();
    withEngine([this, checked] { engine_.setInterestOnly(checked); });
    showInterestOnly(checked);
}

void LoanEditor::onAdditionalClicked() {
    const calc::LoanFields before = form_.loanFields(additional_);
    const std::optional<calc::LoanFields> edited = AdditionalInputsDialog::edit(before, form_.window());
    if (!edited)
        return;
    keepPrincipalAndInterest(before, *edited);
    using A = AdditionalInputs;
    const std::pair<QString A::*, const std::string*> texts[] = {
        {&A::tax, &edited->tax},
        {&A::taxType, &edited->taxType},
        {&A::insurance, &edited->insurance},
        {&A::insuranceType, &edited->insuranceType},
        {&A::pmi, &edited->pmi},
        {&A::pmiType, &edited->pmiType},
        {&A::points, &edited->points},
        {&A::closing, &edited->closing},
        {&A::closingType, &edited->closingType},
    };
    for (const auto& [field, value] : texts) {
        QString shown = toQString(*value);
        const bool typeField = field == &A::taxType || field == &A::insuranceType || field == &A::pmiType ||
                               field == &A::closingType;
        // A type that is still not a percentage keeps its text ("" and "$" both mean an amount).
        if (typeField && !isPercent(shown) && !isPercent(additional_.*field))
            shown = additional_.*field;
        setAdditional(field, shown);
    }
    const SavedFields& saved = session_.saved();
    bool changed = false;
    for (const auto& [field, savedValue] : {std::pair{&A::closingType, &SavedFields::closingType},
                                            std::pair{&A::taxType, &SavedFields::taxType},
                                            std::pair{&A::insuranceType, &SavedFields::insuranceType},
                                            std::pair{&A::pmiType, &SavedFields::pmiType}})
        changed = changed || isPercent(additional_.*field) != isPercent(saved.*savedValue);
    for (const auto& [field, savedValue] :
         {std::pair{&A::points, &SavedFields::points}, std::pair{&A::closing, &SavedFields::closing},
          std::pair{&A::tax, &SavedFields::tax}, std::pair{&A::insurance, &SavedFields::insurance},
          std::pair{&A::pmi, &SavedFields::pmi}})
        changed = changed || additional_.*field != saved.*savedValue;
    if (changed && session_.ready())
        emit editStarted();
}

void LoanEditor::keepPrincipalAndInterest(const calc::LoanFields& before, const calc::LoanFields& after) {
    // The payment field holds principal and interest plus escrow: when the escrow part changes, the
    // figure is brought up to date, or a later solve would take the old escrow for principal and
    // interest (and change the rate, say) without a word.
    const std::optional<PaymentParts> old = paymentParts(before);
    if (!old)
        return;
    const std::optional<double> newEscrow = escrowPart(after);
    if (!newEscrow)
        return;
    const double escrow = *newEscrow;
    if (std::abs(escrow - old->escrow) < 0.005)
        return;
    const QString payment = toQString(calc::formatMoney(old->principalAndInterest + escrow));
    QLineEdit* const field = form_.widgets().txtPmt;
    if (field->text() == payment)
        return;
    field->setText(payment);
    emit notice(tr("Payment (PITI) now %1: principal and interest %2 plus the new escrow part %3.")
                    .arg(payment, toQString(calc::formatMoney(old->principalAndInterest)),
                         toQString(calc::formatMoney(escrow))));
}

} // namespace rova::app
