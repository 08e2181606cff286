#include "main_fields.h"

#include "platform/qt_text.h"
#include "ui_main_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <array>
#include <utility>

namespace rova::app {

using platform::fromQString;
using platform::toQString;

std::optional<std::string_view> entryInParentheses(std::string_view stored,
                                                   std::span<const std::string_view> entries) {
    if (stored.size() < 2 || stored.front() != '(' || stored.back() != ')')
        return std::nullopt;
    const std::string_view inner = stored.substr(1, stored.size() - 2);
    for (const std::string_view e : entries)
        if (e == inner)
            return e;
    return std::nullopt;
}

std::string inParentheses(std::string_view entry) {
    return "(" + std::string(entry) + ")";
}

std::optional<TypedAmount> splitTypedAmount(std::string_view stored) {
    if (stored.empty())
        return std::nullopt;
    if (stored.front() == '%')
        return TypedAmount{"%", std::string(stored.substr(1))};
    return TypedAmount{"", std::string(stored)};
}

std::string joinTypedAmount(std::string_view type, std::string_view amount) {
    return type == "%" ? "%" + std::string(amount) : std::string(amount);
}

std::string closingTypeShown(std::string_view stored) {
    return stored == "(%)" ? "%" : "";
}

namespace {

std::string text(const QLineEdit* edit) {
    return fromQString(edit->text());
}
std::string text(const QComboBox* combo) {
    return fromQString(combo->currentText());
}

void setText(QLineEdit* edit, const std::string& value) {
    const QString shown = toQString(value);
    if (edit->text() != shown)
        edit->setText(shown);
}

} // namespace

calc::LoanFields readLoanFields(const Ui::Main& ui) {
    calc::LoanFields f;
    f.txtPrice = text(ui.txtPrice);
    f.txtDown = text(ui.txtDown);
    f.txtPrin = text(ui.txtPrin);
    f.txtAPR = text(ui.txtAPR);
    f.txtLength = text(ui.txtLength);
    f.txtPmt = text(ui.txtPmt);
    f.txtBalloon = text(ui.txtBalloon);
    f.cboDown = text(ui.cboDown);
    f.cboAPR = text(ui.cboAPR);
    f.cboLength = text(ui.cboLength);
    f.cboPmt = text(ui.cboPmt);
    f.txtTax = text(ui.txtTax);
    f.txtTaxType = text(ui.txtTaxType);
    f.txtIns = text(ui.txtIns);
    f.txtInsType = text(ui.txtInsType);
    f.txtPMI = text(ui.txtPMI);
    f.txtPMIType = text(ui.txtPMIType);
    f.txtPoints = text(ui.txtPoints);
    f.txtClosing = text(ui.txtClosing);
    f.txtClosingType = text(ui.txtClosingType);
    f.dtDate0 = ui.dtDate0->ymd();
    f.chkIntOnly = ui.chkIntOnly->isChecked();
    return f;
}

void writeLoanFields(const calc::LoanFields& f, Ui::Main& ui) {
    const std::array<std::pair<QLineEdit*, const std::string*>, 14> texts{{
        {ui.txtTax, &f.txtTax},
        {ui.txtTaxType, &f.txtTaxType},
        {ui.txtIns, &f.txtIns},
        {ui.txtInsType, &f.txtInsType},
        {ui.txtPMI, &f.txtPMI},
        {ui.txtPMIType, &f.txtPMIType},
        {ui.txtPrice, &f.txtPrice},
        {ui.txtDown, &f.txtDown},
        {ui.txtAPR, &f.txtAPR},
        {ui.txtLength, &f.txtLength},
        {ui.txtPmt, &f.txtPmt},
        {ui.txtBalloon, &f.txtBalloon},
        {ui.txtPoints, &f.txtPoints},
        {ui.txtPrin, &f.txtPrin},
    }};
    for (const auto& [edit, value] : texts)
        setText(edit, *value);
}

} // namespace rova::app
