// The amortization window's "Extra Payments" panel: an amount paid toward principal with every payment
// from a payment number on, and a list of one-time sums (payment number, amount) with Add and Remove.
// A typed value is checked when it is entered (Enter, or leaving the box): a bad one is named in a
// message and the last good value comes back. Every accepted change is announced.
#pragma once

#include "calc/extra_payments.h"
#include "support/ini_file.h"
#include "support/prompts.h"

#include <QGroupBox>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;

namespace Ui {
class ExtraPaymentsPanel;
}

namespace rova::app {

// The INI section that keeps each record's extra payments, under the record's key.
inline constexpr const char* kExtrasSection = "Extra Payments";
// A record renamed: the extras kept under its old key move to the new one.
void moveKeptExtras(support::IniFile& ini, const std::string& oldKey, const std::string& newKey);
// Records deleted: the extras kept under their keys go, so that a new record given one of the keys
// starts without them.
void forgetKeptExtras(support::IniFile& ini, const std::vector<std::string>& keys);

class ExtraPaymentsPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit ExtraPaymentsPanel(QWidget* parent = nullptr);
    ~ExtraPaymentsPanel() override;

    // Where messages go; the panel checks nothing before it has them.
    void setPrompts(Prompts* prompts) { prompts_ = prompts; }
    // The loan's number of payments: payment numbers run from 1 to it.
    void setPaymentCount(int count) { paymentCount_ = count; }

    const calc::ExtraPayments& extras() const { return extras_; }
    // Shows extras without announcing a change.
    void setExtras(const calc::ExtraPayments& extras);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void extrasChanged();

private:
    // The typed recurring amount and its first payment; false when one was refused.
    bool commitRecurring();
    void onAddClicked();
    void onRemoveClicked();
    void showRecurring();
    void showLumps();
    void refuse(const std::string& text, QLineEdit* box);
    // A typed amount: blank is 0; none when it is no amount (told to the user).
    std::optional<double> readAmount(QLineEdit* box, bool allowZero);
    std::optional<int> readPaymentNumber(QLineEdit* box, bool blankIsFirst);

    std::unique_ptr<Ui::ExtraPaymentsPanel> ui_;
    Prompts* prompts_ = nullptr;
    int paymentCount_ = 0;
    calc::ExtraPayments extras_;
    bool checking_ = false; // a check is showing its message
};

} // namespace rova::app
