#include "frm_additional.h"

#include "calc/additional_costs.h"
#include "exchange/field_catalogue.h"
#include "platform/qt_text.h"
#include "typing_filter.h"
#include "ui_frm_additional.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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

frmAdditional::frmAdditional(const calc::LoanFields& fields, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmAdditional>()), fields_(fields) {
    ui->setupUi(this);

    // Opening: the lists from the type fields, the amounts from the main window's fields.
    selectType(ui->cboClosing, fields.txtClosingType);
    selectType(ui->cboTax, fields.txtTaxType);
    selectType(ui->cboIns, fields.txtInsType);
    selectType(ui->cboPMI, fields.txtPMIType);
    ui->txtTax->setText(toQString(fields.txtTax));
    ui->txtIns->setText(toQString(fields.txtIns));
    ui->txtPMI->setText(toQString(fields.txtPMI));
    ui->txtPoints->setText(toQString(fields.txtPoints));
    ui->txtClosing->setText(toQString(fields.txtClosing));

    // Keys: digits, "." and the editing keys, at most the stored field's width; Enter moves along the
    // fields to OK.
    const exchange::FieldCatalogue catalogue;
    const struct {
        QLineEdit* edit;
        const char* field;
        QWidget* next;
    } inputs[] = {
        {ui->txtTax, "Tax", ui->txtIns},          {ui->txtIns, "Ins", ui->txtPMI},
        {ui->txtPMI, "PMI", ui->txtPoints},       {ui->txtPoints, "Points", ui->txtClosing},
        {ui->txtClosing, "Closing", ui->cmdSave},
    };
    for (const auto& input : inputs) {
        auto* filter =
            new TypingFilter(input.edit, catalogueWidth(catalogue, input.field), TypingFilter::amountChar);
        filter->setEnterMovesTo(input.next);
        connect(input.edit, &QLineEdit::textChanged, this, &frmAdditional::update_vals);
    }
    for (QComboBox* list : {ui->cboTax, ui->cboIns, ui->cboPMI, ui->cboClosing}) {
        connect(list, &QComboBox::currentIndexChanged, this, &frmAdditional::update_vals);
        connect(list, &QComboBox::activated, this, &frmAdditional::update_vals);
    }

    connect(ui->cmdSave, &QPushButton::clicked, this, &frmAdditional::cmdSave_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    update_vals();
    ui->txtTax->setFocus();
}

frmAdditional::~frmAdditional() = default;

std::optional<calc::LoanFields> frmAdditional::edit(const calc::LoanFields& fields, QWidget* parent) {
    frmAdditional dialog(fields, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.fields();
}

calc::LoanFields frmAdditional::edited() const {
    calc::LoanFields out = fields_;
    out.txtTax = fromQString(ui->txtTax->text());
    out.txtIns = fromQString(ui->txtIns->text());
    out.txtPMI = fromQString(ui->txtPMI->text());
    out.txtPoints = fromQString(ui->txtPoints->text());
    out.txtClosing = fromQString(ui->txtClosing->text());
    out.txtTaxType = chosenType(ui->cboTax, fields_.txtTaxType);
    out.txtInsType = chosenType(ui->cboIns, fields_.txtInsType);
    out.txtPMIType = chosenType(ui->cboPMI, fields_.txtPMIType);
    out.txtClosingType = chosenType(ui->cboClosing, fields_.txtClosingType);
    return out;
}

void frmAdditional::update_vals() {
    // The dialog's own amounts and list entries, on the main window's price and loan amount.
    calc::LoanFields shown = fields_;
    shown.txtTax = fromQString(ui->txtTax->text());
    shown.txtIns = fromQString(ui->txtIns->text());
    shown.txtPMI = fromQString(ui->txtPMI->text());
    shown.txtPoints = fromQString(ui->txtPoints->text());
    shown.txtClosing = fromQString(ui->txtClosing->text());
    shown.txtTaxType = fromQString(ui->cboTax->currentText());
    shown.txtInsType = fromQString(ui->cboIns->currentText());
    shown.txtPMIType = fromQString(ui->cboPMI->currentText());
    shown.txtClosingType = fromQString(ui->cboClosing->currentText());
    const calc::AdditionalEquivalents eq = calc::additionalEquivalents(shown);
    showEquivalent(ui->lblTax, eq.tax);
    showEquivalent(ui->lblIns, eq.ins);
    showEquivalent(ui->lblPMI, eq.pmi);
    showEquivalent(ui->lblPoints, eq.points);
    showEquivalent(ui->lblClosing, eq.closing);
}

void frmAdditional::cmdSave_Click() {
    fields_ = edited();
    accept();
}

} // namespace rova::app
