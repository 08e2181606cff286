/*
 * The main window's loan form widget. It builds the generated UI and turns the "=" buttons, the
 * interest-only box and the Additional button into signals. It limits typing to the catalogue's
 * field widths and converts between the boxes and calc::LoanFields, store::LoanRecord and
 * SavedFields. amountBoxes and kAdditionalFields are the tables that both reading and writing
 * walk, so their order matters. setLoanFields depends on that order to fire the editor's change
 * handlers in sequence, with the loan amount last.
 */
#include "loan_form.h"

#include "app/file_chars.h"
#include "app/typing_filter.h"
#include "exchange/field_catalogue.h"
#include "platform/qt_text.h"
#include "ui_loan_form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QToolTip>
#include <array>
#include <utility>

namespace rova::app {

using platform::fromQString;
using platform::toQString;

namespace {

std::string text(const QLineEdit* edit) {
    return fromQString(edit->text());
}
std::string text(const QComboBox* combo) {
    return fromQString(combo->currentText());
}

// Writing only a differing text leaves an unchanged box alone, so its cursor, selection and change
// handlers are not disturbed.
void setText(QLineEdit* edit, const std::string& value) {
    const QString shown = toQString(value);
    if (edit->text() != shown)
        edit->setText(shown);
}

} // namespace

LoanForm::LoanForm(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::LoanForm>()) {
    ui_->setupUi(this);
    // Each button is paired with the unknown it solves; the lambda captures that unknown by value,
    // so every connection emits its own.
    const std::pair<QPushButton*, calc::Unknown> solveButtons[] = {
        {ui_->cmdPmtCalc, calc::Unknown::Payment},   {ui_->cmdAPRCalc, calc::Unknown::Rate},
        {ui_->cmdLengthCalc, calc::Unknown::Length}, {ui_->cmdPriceCalc, calc::Unknown::Price},
        {ui_->cmdDownCalc, calc::Unknown::Down},     {ui_->cmdBalloonCalc, calc::Unknown::Balloon}};
    for (const auto& [button, unknown] : solveButtons)
        connect(button, &QPushButton::clicked, this, [this, u = unknown] { emit solveRequested(u); });
    // Connected to clicked, which Qt emits only for user action, so setChecked calls made
    // elsewhere do not re-enter the interest-only handling.
    connect(ui_->chkIntOnly, &QCheckBox::clicked, this, &LoanForm::interestOnlyClicked);
    connect(ui_->cmdAdditional, &QPushButton::clicked, this, &LoanForm::additionalClicked);
    // The loan amount follows from the price and the amount down: it is drawn on the window's colour,
    // as a read-only box, and the Tab key passes it by (a click still selects its figure for copying).
    QPalette readOnly = ui_->txtPrin->palette();
    readOnly.setColor(QPalette::Base, readOnly.color(QPalette::Window));
    ui_->txtPrin->setPalette(readOnly);
}

LoanForm::~LoanForm() = default;

void LoanForm::setFieldWidths(const exchange::FieldCatalogue& catalogue) {
    // Catalogue rows are numbered from 1; a field name found in no row gives width 0.
    auto width = [&catalogue](const char* field) {
        for (int row = 1; row <= catalogue.fieldCount(); ++row)
            if (catalogue.fieldName(row) == field)
                return catalogue.width(row);
        return 0;
    };
    // The name box takes only characters fileCanHold accepts, up to the Name field's width, and
    // Enter moves on to the price.
    auto* name =
        new TypingFilter(ui_->txtName, width("Name"), [](QChar c) { return fileCanHold(c.unicode()); });
    name->setEnterMovesTo(ui_->txtPrice);
    // A refused character is named beside the box and in the status bar.
    auto refusal = [this](QWidget* box) {
        // The handler is made per box, so the tooltip appears at that box's bottom-left corner;
        // the same notice also goes out for the status bar.
        return [this, box](const QString& refused) {
            const QString notice = refusedCharactersNotice(refused);
            QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), notice, box);
            emit charactersRefused(notice);
        };
    };
    name->setRefusalNotice(refusal(ui_->txtName));
    ui_->txtNote->setRefusalNotice(refusal(ui_->txtNote));
    struct Amount {
        QLineEdit* edit;
        const char* field;
        QWidget* next;
    };
    // Enter walks Price, Down, APR, Length, Pmt, Balloon, then the Additional button. The loan
    // amount box is absent because it is never typed into.
    const Amount amounts[] = {
        {ui_->txtPrice, "Price", ui_->txtDown}, {ui_->txtDown, "Down", ui_->txtAPR},
        {ui_->txtAPR, "APR", ui_->txtLength},   {ui_->txtLength, "Length", ui_->txtPmt},
        {ui_->txtPmt, "Pmt", ui_->txtBalloon},  {ui_->txtBalloon, "Balloon", ui_->cmdAdditional}};
    for (const Amount& a : amounts) {
        auto* filter = new TypingFilter(a.edit, width(a.field), &TypingFilter::amountChar);
        filter->setEnterMovesTo(a.next);
    }
    ui_->txtNote->setMaxLength(width("Note"));
}

namespace {

// The additional inputs and the loan fields' members that carry them: the six of the payment's escrow
// part first, then points and the closing costs.
constexpr std::array<std::pair<QString AdditionalInputs::*, std::string calc::LoanFields::*>, 9>
    kAdditionalFields{{
        {&AdditionalInputs::tax, &calc::LoanFields::tax},
        {&AdditionalInputs::taxType, &calc::LoanFields::taxType},
        {&AdditionalInputs::insurance, &calc::LoanFields::insurance},
        {&AdditionalInputs::insuranceType, &calc::LoanFields::insuranceType},
        {&AdditionalInputs::pmi, &calc::LoanFields::pmi},
        {&AdditionalInputs::pmiType, &calc::LoanFields::pmiType},
        {&AdditionalInputs::points, &calc::LoanFields::points},
        {&AdditionalInputs::closing, &calc::LoanFields::closing},
        {&AdditionalInputs::closingType, &calc::LoanFields::closingType},
    }};
// kEscrowInputs counts the first six entries of kAdditionalFields, and kPointsInput is the index
// of points, the seventh entry. Reordering the table means changing both.
constexpr std::size_t kEscrowInputs = 6;
constexpr std::size_t kPointsInput = 6;

} // namespace

// Entry 6, the loan amount, must stay last: setLoanFields writes indices 0 to 5 in its loop and
// this one separately after everything else.
std::array<std::pair<QLineEdit*, LoanForm::LoanText>, 7> LoanForm::amountBoxes() const {
    return {{
        {ui_->txtPrice, &calc::LoanFields::price},
        {ui_->txtDown, &calc::LoanFields::down},
        {ui_->txtAPR, &calc::LoanFields::rate},
        {ui_->txtLength, &calc::LoanFields::length},
        {ui_->txtPmt, &calc::LoanFields::payment},
        {ui_->txtBalloon, &calc::LoanFields::balloon},
        {ui_->txtPrin, &calc::LoanFields::loanAmount}, // last: it follows from the others
    }};
}

calc::LoanFields LoanForm::loanFields(const AdditionalInputs& additional) const {
    calc::LoanFields f;
    for (const auto& [edit, member] : amountBoxes())
        f.*member = text(edit);
    f.downType = text(ui_->cboDown);
    f.rateConvention = text(ui_->cboAPR);
    f.lengthUnit = text(ui_->cboLength);
    f.paymentFrequency = text(ui_->cboPmt);
    // All nine additional inputs are copied, closing costs included, even though setLoanFields
    // never writes those back.
    for (const auto& [input, member] : kAdditionalFields)
        f.*member = fromQString(additional.*input);
    f.startDate = ui_->dtDate0->ymd();
    f.interestOnly = ui_->chkIntOnly->isChecked();
    return f;
}

// In the order the window's change handling expects: the escrow inputs, the amounts, points, and the loan
// amount last. The closing costs are left as they are.
void LoanForm::setLoanFields(const calc::LoanFields& f, const AdditionalSetter& setAdditional) {
    // The escrow inputs go first, through setAdditional, so the editor records them before any
    // amount box fires its handlers.
    for (std::size_t i = 0; i < kEscrowInputs; ++i)
        setAdditional(kAdditionalFields[i].first, toQString(f.*kAdditionalFields[i].second));
    const auto boxes = amountBoxes();
    // With seven boxes, i + 1 < 7 stops the loop after i = 5, leaving the loan amount out.
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i)
        setText(boxes[i].first, f.*boxes[i].second);
    // Points is written after the amounts; indices 7 and 8, closing and its type, are never
    // written here.
    setAdditional(kAdditionalFields[kPointsInput].first,
                  toQString(f.*kAdditionalFields[kPointsInput].second));
    // Writing the loan amount last keeps the engine's figure in the box. The price and down
    // handlers recompute this box when they fire, and this write comes after them.
    setText(boxes.back().first, f.*boxes.back().second);
}

store::LoanRecord LoanForm::record(const AdditionalInputs& additional) const {
    store::LoanRecord r;
    r.name = text(ui_->txtName);
    r.note = fromQString(ui_->txtNote->storedText());
    r.price = text(ui_->txtPrice);
    r.down = text(ui_->txtDown);
    r.prin = text(ui_->txtPrin);
    r.length = text(ui_->txtLength);
    r.pmt = text(ui_->txtPmt);
    r.apr = text(ui_->txtAPR);
    r.balloon = text(ui_->txtBalloon);
    r.closing = fromQString(additional.closing);
    r.points = fromQString(additional.points);
    // Tax, insurance and PMI each store their type and amount joined into one record text.
    r.tax = joinTypedAmount(fromQString(additional.taxType), fromQString(additional.tax));
    r.ins = joinTypedAmount(fromQString(additional.insuranceType), fromQString(additional.insurance));
    r.pmi = joinTypedAmount(fromQString(additional.pmiType), fromQString(additional.pmi));
    // The unit lists are stored wrapped by inParentheses, while the rate convention is stored as
    // its plain text.
    r.downType = inParentheses(text(ui_->cboDown));
    r.lengthType = inParentheses(text(ui_->cboLength));
    r.pmtType = inParentheses(text(ui_->cboPmt));
    r.uscan = text(ui_->cboAPR);
    r.closingType = inParentheses(fromQString(additional.closingType));
    r.date = fromQString(ui_->dtDate0->text());
    return r;
}

// The APR text and its convention are not kept here; the editor's APR handlers go by session
// readiness rather than by comparing against a saved value.
SavedFields LoanForm::savedFields(const AdditionalInputs& additional) const {
    SavedFields saved;
    saved.name = ui_->txtName->text();
    saved.price = ui_->txtPrice->text();
    saved.down = ui_->txtDown->text();
    saved.length = ui_->txtLength->text();
    saved.payment = ui_->txtPmt->text();
    saved.balloon = ui_->txtBalloon->text();
    saved.points = additional.points;
    saved.closing = additional.closing;
    saved.pmi = additional.pmi;
    saved.tax = additional.tax;
    saved.insurance = additional.insurance;
    saved.note = ui_->txtNote->storedText();
    saved.downType = ui_->cboDown->currentText();
    saved.lengthUnit = ui_->cboLength->currentText();
    saved.paymentFrequency = ui_->cboPmt->currentText();
    saved.closingType = additional.closingType;
    saved.taxType = additional.taxType;
    saved.insuranceType = additional.insuranceType;
    saved.pmiType = additional.pmiType;
    saved.date = ui_->dtDate0->text();
    return saved;
}

QWidget* LoanForm::lastInTabOrder() const {
    return ui_->txtNote;
}

} // namespace rova::app
