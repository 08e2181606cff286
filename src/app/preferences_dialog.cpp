/*
 * Shows nine preferences, one control per index of kKeys: 0 to 2 are the escrow boxes, 3 the
 * currency box, and 4 to 8 the amortization column lists. edit and combo map an index to its
 * widget, and controlText and setControlText hide which kind it is. load fills the controls from
 * the preferences table and records what they show in starting_. onSaveClicked hands each key's
 * starting and current text to putPref and closes only when all nine succeed.
 */
#include "preferences_dialog.h"

#include "platform/qt_text.h"
#include "store/prefs_table.h"
#include "support/prompts.h"
#include "typing_filter.h"
#include "ui_preferences_dialog.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

namespace rova::app {

namespace {

using platform::fromQString;
using platform::toQString;

// Index of the currency box, the position of "currency_symbol" in kKeys.
constexpr std::size_t kCurrency = 3;
constexpr int kCurrencyLength = 2;

} // namespace

PreferencesDialog::PreferencesDialog(store::CdbTable& prefs, Prompts& prompts, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PreferencesDialog>()), prefs_(prefs), prompts_(prompts) {
    ui_->setupUi(this);

    // What the user may type: the currency symbol holds 2 characters, an escrow box a whole number of
    // months from 0 to 999 (a stored value from elsewhere is shown and kept as it is).
    new TypingFilter(ui_->txtCurrency, kCurrencyLength);
    for (QLineEdit* box : {ui_->cboEscrow_0, ui_->cboEscrow_1, ui_->cboEscrow_2})
        box->setValidator(new QIntValidator(0, 999, box));

    connect(ui_->cmdSave, &QPushButton::clicked, this, &PreferencesDialog::onSaveClicked);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    load();
}

PreferencesDialog::~PreferencesDialog() = default;

QLineEdit* PreferencesDialog::edit(std::size_t i) const {
    switch (i) {
    case 0:
        return ui_->cboEscrow_0;
    case 1:
        return ui_->cboEscrow_1;
    case 2:
        return ui_->cboEscrow_2;
    case kCurrency:
        return ui_->txtCurrency;
    default:
        return nullptr;
    }
}

QComboBox* PreferencesDialog::combo(std::size_t i) const {
    switch (i) {
    case 4:
        return ui_->cboAmort_0;
    case 5:
        return ui_->cboAmort_1;
    case 6:
        return ui_->cboAmort_2;
    case 7:
        return ui_->cboAmort_3;
    case 8:
        return ui_->cboAmort_4;
    default:
        return nullptr;
    }
}

QString PreferencesDialog::controlText(std::size_t i) const {
    if (const QLineEdit* box = edit(i))
        return box->text();
    // Indices 4 to 8 reach here, and combo maps each of them to a list.
    return combo(i)->currentText();
}

void PreferencesDialog::setControlText(std::size_t i, const QString& text) {
    if (QLineEdit* box = edit(i)) {
        box->setText(text);
        return;
    }
    QComboBox* box = combo(i);
    // A column list shows only its own entries; a stored text that is none of them leaves the design
    // entry.
    const int entry = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0)
        box->setCurrentIndex(entry);
}

void PreferencesDialog::load() {
    // With an empty table, or a key getPref does not find, the control keeps its design value.
    if (prefs_.recordCount() > 0) {
        for (std::size_t i = 0; i < kKeys.size(); ++i) {
            if (const auto value = store::getPref(prefs_, kKeys[i]))
                setControlText(i, toQString(*value));
        }
    }
    // Taken after loading, so starting_ holds what the controls show, including the design entries
    // wherever nothing stored was applied.
    starting_ = values();
}

std::array<std::string, 9> PreferencesDialog::values() const {
    std::array<std::string, 9> out;
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        out[i] = fromQString(controlText(i));
    return out;
}

void PreferencesDialog::onSaveClicked() {
    const std::array<std::string, 9> now = values();
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        // Keys are stored in kKeys order, and each success moves starting_ on at once. After a
        // failure, the next Save therefore passes the already stored keys their new values as the
        // starting ones.
        const rova::Status stored = store::putPref(prefs_, kKeys[i], starting_[i], now[i]);
        if (!stored) {
            prompts_.message(
                Message{kAppTitle,
                        std::string("The preference ") + kKeys[i] + " could not be stored: " + stored.error(),
                        Buttons::Ok, Icon::Exclamation});
            return; // the dialog stays open; what was stored before stays stored
        }
        starting_[i] = now[i];
    }
    accept();
}

} // namespace rova::app
