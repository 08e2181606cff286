// "Additional Inputs": yearly tax, insurance and PMI (each an amount or a percentage), loan points and
// closing costs, with the currency equivalent of every percentage shown beside it. The dialog works on
// a copy of the main window's fields (the nine additional texts, the sales price and the loan amount)
// and gives back the edited copy when the user presses OK; the main window decides about edit mode.
#pragma once

#include "calc/loan_terms.h"

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class AdditionalInputsDialog;
}

namespace rova::app {

class AdditionalInputsDialog : public QDialog {
    Q_OBJECT
public:
    // fields: the main window's fields as they stand; txtPrice and txtPrin are the bases of the
    // percentages.
    explicit AdditionalInputsDialog(const calc::LoanFields& fields, QWidget* parent = nullptr);
    ~AdditionalInputsDialog() override;

    // The fields with the dialog's texts: after OK the nine additional inputs as edited; before OK, or
    // after Cancel, the fields as they were given.
    const calc::LoanFields& fields() const { return fields_; }

    // Shows the dialog modally over parent; the edited fields after OK, nothing after Cancel.
    static std::optional<calc::LoanFields> edit(const calc::LoanFields& fields, QWidget* parent);

    // Recomputes the currency equivalents beside the inputs.
    void updateValues();

private:
    void lineUpColumns();
    void onSaveClicked();
    calc::LoanFields edited() const;

    std::unique_ptr<Ui::AdditionalInputsDialog> ui_;
    calc::LoanFields fields_;
};

} // namespace rova::app
