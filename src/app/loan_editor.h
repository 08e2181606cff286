// The loan the main window shows and its edit, without the list: fills the loan form from the record
// at the table's cursor, keeps the additional inputs beside the form, tells the window when a change
// of a field starts an edit, and runs the engine on the form's texts (the "=" buttons, the loan
// amount, the down-type conversion, the interest-only box and the Additional Inputs window).
#pragma once

#include "app/edit_session.h"
#include "app/main_fields.h"
#include "calc/loan_engine.h"
#include "calc/loan_terms.h"
#include "store/cdb_table.h"
#include "store/loan_record.h"
#include "support/prompts.h"

#include <QObject>
#include <QString>
#include <functional>

namespace rova::app {

class LoanForm;

class LoanEditor : public QObject {
    Q_OBJECT
public:
    // The form stays the window's; messages of the readers go to prompts.
    LoanEditor(LoanForm& form, Prompts& prompts, QObject* parent = nullptr);

    EditSession& session() { return session_; }
    const EditSession& session() const { return session_; }
    const AdditionalInputs& additional() const { return additional_; }

    // Shows every field of the record at the table's cursor, with the units the record stores.
    void showRecord(const store::CdbTable& loans);
    // Empties the fields; the additional inputs keep their types.
    void clear();
    // The shown values become the saved ones that change detection compares with.
    void rememberShown();
    // The form for a new record: a copy keeps the shown values under the name + " - Copy" and counts
    // every field as changed; otherwise the fields are emptied with New's unit choices.
    void prepareNew(bool copy);
    // The record as the form shows it, with the key it had when the edit began.
    store::LoanRecord record() const;
    // The name as the name box shows it.
    QString shownName() const;
    void focusName();
    // Runs work on the loan engine over the form's texts and writes the texts it changed back, as the
    // "=" buttons do (the amortization window's readers).
    void runEngine(const std::function<void(calc::LoanEngine&)>& work) {
        withEngine([&] { work(engine_); });
    }

signals:
    // The user changed a field of the shown record: the window goes into editing.
    void editStarted();
    // A word for the status bar: what the window changed or refused on its own.
    void notice(const QString& text);

private:
    void connectFields();
    void fieldChanged(const QString& text, const QString& saved);
    void startEditIfReady();
    // Sets one additional input; closing costs, taxes and insurance that change count as an edit.
    void setAdditional(QString AdditionalInputs::*field, const QString& value);
    // Reads the form into fields_, runs work on the engine and writes the changed texts back.
    void withEngine(const std::function<void()>& work);
    void solve(calc::Unknown unknown);
    void updateLoanAmount();
    void onDownTypeChanged();
    void onInterestOnlyClicked();
    void onAdditionalClicked();
    // After the additional inputs changed from before to after: a payment figure keeps its principal
    // and interest and takes the new escrow part.
    void keepPrincipalAndInterest(const calc::LoanFields& before, const calc::LoanFields& after);
    // New's units: "$", "US", "years", "monthly".
    void showNewUnits();
    // The interest-only box and, opposite to it, the length's "=" button.
    void showInterestOnly(bool on);
    // Checks the box exactly when the length reads 0 (blank included).
    void followLength();

    LoanForm& form_;
    Prompts& prompts_;
    EditSession session_;
    AdditionalInputs additional_;
    calc::LoanFields fields_;
    calc::LoanTerms terms_;
    calc::LoanEngine engine_;
    QString downTypeShown_; // the down type the shown amount is in
};

} // namespace rova::app
