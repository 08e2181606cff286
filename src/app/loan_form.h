// The loan fields of the main window: the name, the amounts with their units, the start date, the
// interest-only box, the note and the "=" buttons beside the amounts. The form exchanges its loan
// texts as calc::LoanFields, keeps the input limits of the record's fields and tells the window
// which amount the user asked for; the window owns the records, the engine and the edit session.
#pragma once

#include "app/edit_session.h"
#include "app/main_fields.h"
#include "calc/loan_engine.h"
#include "calc/loan_terms.h"
#include "store/loan_record.h"

#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <utility>

class QLineEdit;

namespace Ui {
class LoanForm;
}

namespace rova::exchange {
class FieldCatalogue;
}

namespace rova::app {

class LoanForm : public QWidget {
    Q_OBJECT
public:
    explicit LoanForm(QWidget* parent = nullptr);
    ~LoanForm() override;

    // Input limits: the widths of the record's fields in the catalogue; the name box holds what the
    // Name field holds, the amounts take amount characters only.
    void setFieldWidths(const exchange::FieldCatalogue& catalogue);

    // The loan texts, list selections, start date and interest-only box as engine text, with the
    // additional inputs the window keeps beside them.
    calc::LoanFields loanFields(const AdditionalInputs& additional) const;
    // Writes back every loan text that differs from what the form shows, the loan amount last; each
    // change runs the field's own change handling. The additional inputs go through setAdditional.
    void setLoanFields(const calc::LoanFields& fields, const AdditionalSetter& setAdditional);

    // The record's loan fields as the form and the additional inputs show them; the bookkeeping
    // fields (REC_ID, status, key) are left for the window to fill in.
    store::LoanRecord record(const AdditionalInputs& additional) const;
    // The shown values that change detection compares with (all but the key).
    SavedFields savedFields(const AdditionalInputs& additional) const;

    // The field widgets, for the window's showing, saving and change detection of a record.
    Ui::LoanForm& widgets() { return *ui_; }
    const Ui::LoanForm& widgets() const { return *ui_; }

    // The last field in the tab order, where the window's list and buttons follow.
    QWidget* lastInTabOrder() const;

signals:
    // An "=" button: the user asks for this amount.
    void solveRequested(calc::Unknown unknown);
    void interestOnlyClicked();
    void additionalClicked();
    // The name or note box left out characters the data file cannot hold; text says which and why.
    void charactersRefused(const QString& text);

private:
    using LoanText = std::string calc::LoanFields::*;
    // The amount boxes and the loan fields' members they show, the loan amount last.
    std::array<std::pair<QLineEdit*, LoanText>, 7> amountBoxes() const;

    std::unique_ptr<Ui::LoanForm> ui_;
};

} // namespace rova::app
