#include "additional_inputs_dialog.h"

#include "calc/additional_costs.h"
#include "exchange/field_catalogue.h"
#include "platform/qt_text.h"
#include "typing_filter.h"
#include "ui_additional_inputs_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace rova::app {

namespace {

using platform::fromQString;
using platform::toQString;

constexpr int kDollarItem = 0;
constexpr int kPercentItem = 1;

// The width the field catalogue gives a stored field.
int catalogueWidth(const exchange::FieldCatalogue& catalogue, std::string_view fieldName) {
    for (int row = 1; row <= catalogue.fieldCount(); ++row) {
        if (catalogue.fieldName(row) == fieldName)
            return catalogue.width(row);
    }
    return 0;
}

// "%" selects the percent entry, anything else the dollar entry.
void selectType(QComboBox* list, const std::string& type) {
    list->setCurrentIndex(type == "%" ? kPercentItem : kDollarItem);
}

// The type text OK gives back: the list's entry, except that a type meaning dollars keeps its text (an
// empty type is the dollar type as records store it), so that OK without a change changes nothing.
std::string chosenType(const QComboBox* list, const std::string& original) {
    const std::string chosen = fromQString(list->currentText());
    if (chosen != "%" && original != "%")
        return original;
    return chosen;
}

void showEquivalent(QLabel* label, const calc::CurrencyEquivalent& eq) {
    label->setText(toQString(eq.caption));
    label->setVisible(eq.visible);
}

} // namespace

AdditionalInputsDialog::AdditionalInputsDialog(const calc::LoanFields& fields, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::AdditionalInputsDialog>()), fields_(fields) {
    ui_->setupUi(this);

    // Opening: the lists from the type fields, the amounts from the main window's fields.
    selectType(ui_->cboClosing, fields.closingType);
    selectType(ui_->cboTax, fields.taxType);
    selectType(ui_->cboIns, fields.insuranceType);
    selectType(ui_->cboPMI, fields.pmiType);
    ui_->txtTax->setText(toQString(fields.tax));
    ui_->txtIns->setText(toQString(fields.insurance));
    ui_->txtPMI->setText(toQString(fields.pmi));
    ui_->txtPoints->setText(toQString(fields.points));
    ui_->txtClosing->setText(toQString(fields.closing));

    // Keys: digits, "." and the editing keys, at most the stored field's width; Enter moves along the
    // fields to OK.
    const exchange::FieldCatalogue catalogue;
    const struct {
        QLineEdit* edit;
        const char* field;
        QWidget* next;
    } inputs[] = {
        {ui_->txtTax, "Tax", ui_->txtIns},          {ui_->txtIns, "Ins", ui_->txtPMI},
        {ui_->txtPMI, "PMI", ui_->txtPoints},       {ui_->txtPoints, "Points", ui_->txtClosing},
        {ui_->txtClosing, "Closing", ui_->cmdSave},
    };
    for (const auto& input : inputs) {
        auto* filter =
            new TypingFilter(input.edit, catalogueWidth(catalogue, input.field), TypingFilter::amountChar);
        filter->setEnterMovesTo(input.next);
        connect(input.edit, &QLineEdit::textChanged, this, &AdditionalInputsDialog::updateValues);
    }
    for (QComboBox* list : {ui_->cboTax, ui_->cboIns, ui_->cboPMI, ui_->cboClosing}) {
        connect(list, &QComboBox::currentIndexChanged, this, &AdditionalInputsDialog::updateValues);
        connect(list, &QComboBox::activated, this, &AdditionalInputsDialog::updateValues);
    }

    lineUpColumns();

    connect(ui_->cmdSave, &QPushButton::clicked, this, &AdditionalInputsDialog::onSaveClicked);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    updateValues();
    ui_->txtTax->setFocus();
}

AdditionalInputsDialog::~AdditionalInputsDialog() = default;

// The two groups' rows line up as one table: every caption as wide as the widest, every amount box and
// list as wide as each other, and the "($...)" figures in a column that keeps its room while they are
// hidden, wide enough for the largest amount a field holds, so that nothing moves when one appears.
void AdditionalInputsDialog::lineUpColumns() {
    const QList<QLabel*> captions = {ui_->lblTaxCaption, ui_->lblInsCaption, ui_->lblPMICaption,
                                     ui_->lblPointsCaption, ui_->lblClosingCaption};
    int captionWidth = 0;
    for (const QLabel* caption : captions)
        captionWidth = std::max(captionWidth, caption->sizeHint().width());
    for (QLabel* caption : captions)
        caption->setFixedWidth(captionWidth);

    for (QLineEdit* edit : {ui_->txtTax, ui_->txtIns, ui_->txtPMI, ui_->txtPoints, ui_->txtClosing})
        edit->setFixedWidth(edit->sizeHint().width());
    int listWidth = 0;
    for (const QComboBox* list : {ui_->cboTax, ui_->cboIns, ui_->cboPMI, ui_->cboClosing})
        listWidth = std::max(listWidth, list->sizeHint().width());
    for (QComboBox* list : {ui_->cboTax, ui_->cboIns, ui_->cboPMI, ui_->cboClosing})
        list->setFixedWidth(listWidth);
    // Points has no list: its row keeps the list's room empty.
    ui_->closingLayout->setColumnMinimumWidth(2, listWidth);
    ui_->annualLayout->setColumnMinimumWidth(2, listWidth);

    const int figureWidth = fontMetrics().horizontalAdvance(QStringLiteral("($99999999999.99)"));
    for (QLabel* figure : {ui_->lblTax, ui_->lblIns, ui_->lblPMI, ui_->lblPoints, ui_->lblClosing}) {
        QSizePolicy policy = figure->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        figure->setSizePolicy(policy);
        figure->setMinimumWidth(figureWidth);
    }
    for (QGridLayout* grid : {ui_->annualLayout, ui_->closingLayout})
        grid->setColumnStretch(4, 1);
}

std::optional<calc::LoanFields> AdditionalInputsDialog::edit(const calc::LoanFields& fields,
                                                             QWidget* parent) {
    AdditionalInputsDialog dialog(fields, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.fields();
}

calc::LoanFields AdditionalInputsDialog::edited() const {
    calc::LoanFields out = fields_;
    out.tax = fromQString(ui_->txtTax->text());
    out.insurance = fromQString(ui_->txtIns->text());
    out.pmi = fromQString(ui_->txtPMI->text());
    out.points = fromQString(ui_->txtPoints->text());
    out.closing = fromQString(ui_->txtClosing->text());
    out.taxType = chosenType(ui_->cboTax, fields_.taxType);
    out.insuranceType = chosenType(ui_->cboIns, fields_.insuranceType);
    out.pmiType = chosenType(ui_->cboPMI, fields_.pmiType);
    out.closingType = chosenType(ui_->cboClosing, fields_.closingType);
    return out;
}

void AdditionalInputsDialog::updateValues() {
    // The dialog's own amounts and list entries, on the main window's price and loan amount.
    calc::LoanFields shown = fields_;
    shown.tax = fromQString(ui_->txtTax->text());
    shown.insurance = fromQString(ui_->txtIns->text());
    shown.pmi = fromQString(ui_->txtPMI->text());
    shown.points = fromQString(ui_->txtPoints->text());
    shown.closing = fromQString(ui_->txtClosing->text());
    shown.taxType = fromQString(ui_->cboTax->currentText());
    shown.insuranceType = fromQString(ui_->cboIns->currentText());
    shown.pmiType = fromQString(ui_->cboPMI->currentText());
    shown.closingType = fromQString(ui_->cboClosing->currentText());
    const calc::AdditionalEquivalents eq = calc::additionalEquivalents(shown);
    showEquivalent(ui_->lblTax, eq.tax);
    showEquivalent(ui_->lblIns, eq.ins);
    showEquivalent(ui_->lblPMI, eq.pmi);
    showEquivalent(ui_->lblPoints, eq.points);
    showEquivalent(ui_->lblClosing, eq.closing);
}

void AdditionalInputsDialog::onSaveClicked() {
    fields_ = edited();
    accept();
}

} // namespace rova::app
