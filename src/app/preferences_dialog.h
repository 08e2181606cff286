// "Preferences": the escrow months of tax, insurance and PMI, the currency symbol and the five default
// columns of the amortization table, read from and written to the preferences table the main window
// holds. Only the values the user changed are written (to memory; the table reaches the disk with the
// other data at Save All or exit).
#pragma once

#include "store/cdb_table.h"

#include <QDialog>
#include <array>
#include <memory>
#include <string>

class QComboBox;
class QLineEdit;
class QLineEdit;

namespace Ui {
class PreferencesDialog;
}

namespace rova {
class Prompts;
}

namespace rova::app {

class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    // The preference keys in the order the dialog reads and writes them.
    static constexpr std::array<const char*, 9> kKeys = {"escrow_tax",      "escrow_ins", "escrow_pmi",
                                                         "currency_symbol", "amort_col0", "amort_col1",
                                                         "amort_col2",      "amort_col3", "amort_col4"};

    // prefs: the main window's preferences table; prompts tells the user when a value cannot be stored.
    PreferencesDialog(store::CdbTable& prefs, Prompts& prompts, QWidget* parent = nullptr);
    ~PreferencesDialog() override;

    // The text each of the nine controls shows now, in the order of kKeys (Windows-1252).
    std::array<std::string, 9> values() const;
    // The texts the controls held when the dialog had loaded.
    const std::array<std::string, 9>& startingValues() const { return starting_; }

private:
    void load();
    void onSaveClicked();
    QLineEdit* edit(std::size_t i) const;  // the typed box of control i: an escrow box or the currency
    QComboBox* combo(std::size_t i) const; // the list of control i; none for the typed boxes
    QString controlText(std::size_t i) const;
    void setControlText(std::size_t i, const QString& text);

    std::unique_ptr<Ui::PreferencesDialog> ui_;
    store::CdbTable& prefs_;
    Prompts& prompts_;
    std::array<std::string, 9> starting_;
};

} // namespace rova::app
