/*
 * Converts between the loan form's widgets, the window's hidden additional inputs and the engine's
 * LoanFields, and holds the small text conversions for stored unit fields and typed amounts.
 * readLoanFields copies every shown text and combo choice, the date, the interest-only box and all
 * nine additional inputs. writeLoanFields writes back only part of that: six additional inputs,
 * points, seven line edits and the loan amount. The combo boxes, the date, the check box, closing
 * and closing type are never written back. Additional inputs go through the caller's setter so
 * that its change handling runs.
 */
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

// Returns the matching entry (a view into entries, not into stored) whose text sits between
// stored's parentheses; "(x)" with entries {"x"} gives "x". "()" matches only an empty entry, and
// a single "(" is rejected by the size check.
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

// Inverse of entryInParentheses: "x" becomes "(x)".
std::string inParentheses(std::string_view entry) {
    return "(" + std::string(entry) + ")";
}

// "%5" splits to {"%", "5"}, "5" to {"", "5"}, and a lone "%" to type "%" with an empty amount; an
// empty text has no typed amount at all.
std::optional<TypedAmount> splitTypedAmount(std::string_view stored) {
    if (stored.empty())
        return std::nullopt;
    if (stored.front() == '%')
        return TypedAmount{"%", std::string(stored.substr(1))};
    return TypedAmount{"", std::string(stored)};
}

// Any type other than "%", "$" included, stores the bare amount, so joining "$" and "5" gives "5",
// and splitting that back yields type "".
std::string joinTypedAmount(std::string_view type, std::string_view amount) {
    return type == "%" ? "%" + std::string(amount) : std::string(amount);
}

// Only the exact text "(%)" shows as "%"; every other stored value shows as nothing.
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

// An edit whose text already matches is left untouched, so writing a full set of fields back only
// sets the edits that changed.
void setText(QLineEdit* edit, const std::string& value) {
    const QString shown = toQString(value);
    if (edit->text() != shown)
        edit->setText(shown);
}

} // namespace

calc::LoanFields readLoanFields(const Ui::Main& ui, const AdditionalInputs& additional) {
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
    f.txtTax = fromQString(additional.tax);
    f.txtTaxType = fromQString(additional.taxType);
    f.txtIns = fromQString(additional.insurance);
    f.txtInsType = fromQString(additional.insuranceType);
    f.txtPMI = fromQString(additional.pmi);
    f.txtPMIType = fromQString(additional.pmiType);
    f.txtPoints = fromQString(additional.points);
    f.txtClosing = fromQString(additional.closing);
    f.txtClosingType = fromQString(additional.closingType);
    f.dtDate0 = ui.dtDate0->ymd();
    f.chkIntOnly = ui.chkIntOnly->isChecked();
    return f;
}

void writeLoanFields(const calc::LoanFields& f, Ui::Main& ui, const AdditionalSetter& setAdditional) {
    const std::array<std::pair<QString AdditionalInputs::*, const std::string*>, 6> additional{{
        {&AdditionalInputs::tax, &f.txtTax},
        {&AdditionalInputs::taxType, &f.txtTaxType},
        {&AdditionalInputs::insurance, &f.txtIns},
        {&AdditionalInputs::insuranceType, &f.txtInsType},
        {&AdditionalInputs::pmi, &f.txtPMI},
        {&AdditionalInputs::pmiType, &f.txtPMIType},
    }};
    // The additional inputs are written first, then the six edits, then points, and the loan
    // amount last.
    for (const auto& [field, value] : additional)
        setAdditional(field, toQString(*value));
    const std::array<std::pair<QLineEdit*, const std::string*>, 6> texts{{
        {ui.txtPrice, &f.txtPrice},
        {ui.txtDown, &f.txtDown},
        {ui.txtAPR, &f.txtAPR},
        {ui.txtLength, &f.txtLength},
        {ui.txtPmt, &f.txtPmt},
        {ui.txtBalloon, &f.txtBalloon},
    }};
    for (const auto& [edit, value] : texts)
        setText(edit, *value);
    setAdditional(&AdditionalInputs::points, toQString(f.txtPoints));
    setText(ui.txtPrin, f.txtPrin);
}

} // namespace rova::app
