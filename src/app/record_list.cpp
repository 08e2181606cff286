// The record list and the display of one record: ShowRecords, the list selection, ShowFields,
// clearFields, KillDupes and Select All.
#include "app/main_fields.h"
#include "app/main_window.h"
#include "calc/units.h"
#include "platform/qt_text.h"
#include "store/record_rules.h"
#include "ui_main_window.h"

#include <QSignalBlocker>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace rova::app {

using platform::fromQString;
using platform::toQString;

namespace {

// A stored "mm/dd/yyyy" date, or nothing when the text is empty or not a valid date.
std::optional<std::chrono::year_month_day> storedDate(const std::string& text) {
    unsigned m = 0, d = 0;
    int y = 0;
    char s1 = 0, s2 = 0;
    int used = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%2u%c%2u%c%4d%n", &m, &s1, &d, &s2, &y, &used) != 5 ||
        used != 10 || s1 != '/' || s2 != '/')
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    if (!date.ok())
        return std::nullopt;
    return date;
}

void selectEntry(QComboBox* combo, std::optional<std::string_view> entry) {
    if (!entry)
        return;
    const int index = combo->findText(toQString(*entry));
    if (index >= 0)
        combo->setCurrentIndex(index);
}

} // namespace

void Main::ShowRecords() {
    setBusy(true);
    const std::string remembered = Mode;
    {
        const QSignalBlocker blockList(ui->lstAll);
        ui->lstAll->hide();
        ui->lstAll->clear();
        ui->lstKeys->clear();
        (void)objDataSource1.setFilter(recordFilter);
        (void)objDataSource1.setSort("Key ASC, Name ASC");
        setRecordsListed(int(objDataSource1.recordCount()));
        if (objDataSource1.recordCount() == 0) {
            ui->lstAll->show();
            clearFields();
        } else {
            QStringList names, keys;
            names.reserve(qsizetype(objDataSource1.recordCount()));
            keys.reserve(qsizetype(objDataSource1.recordCount()));
            const auto name = objDataSource1.fieldIndex("Name");
            const auto key = objDataSource1.fieldIndex("Key");
            for (objDataSource1.moveFirst(); !objDataSource1.eof(); objDataSource1.moveNext()) {
                names.push_back(toQString(objDataSource1.value(*name)));
                keys.push_back(toQString(objDataSource1.value(*key)));
            }
            ui->lstAll->addItems(names);
            ui->lstKeys->addItems(keys);
            ui->lstAll->show();
            ui->lstAll->setCurrentRow(0, QItemSelectionModel::NoUpdate);
            objDataSource1.moveFirst();
            if (remembered != "Add" && remembered != "Edit")
                ShowFields();
        }
    }
    setBusy(false);
    if (remembered != "Add" && remembered != "Edit") {
        ChangeMode("Clear");
        if (ui->lstAll->count() > 0) {
            {
                const QSignalBlocker blockList(ui->lstAll);
                ui->lstAll->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
            }
            lstAll_Click();
            if (isVisible())
                ui->lstAll->setFocus();
        }
    }
}

void Main::lstAll_Click() {
    guarded("listing all records", [this] {
        if (ui->lstAll->count() == 0 || no_list)
            return;
        if (ui->cmdNewSave->isVisible() && ui->lstAll->selectedItems().isEmpty())
            return;
        const bool wasReady = frmReady;
        frmReady = false;
        int row = std::max(0, ui->lstAll->currentRow());
        objDataSource1.moveFirst();
        if (!objDataSource1.findValue("Key", fromQString(ui->lstKeys->item(row)->text()))) {
            // The table changed under the list: drop the entry and show the one now in its place.
            const QSignalBlocker blockList(ui->lstAll);
            delete ui->lstKeys->takeItem(row);
            delete ui->lstAll->takeItem(row);
            if (ui->lstAll->count() > 0) {
                row = std::min(row, ui->lstAll->count() - 1);
                objDataSource1.moveFirst();
                (void)objDataSource1.findValue("Key", fromQString(ui->lstKeys->item(row)->text()));
                ui->lstAll->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            }
            setRecordsListed(ui->lstAll->count());
        }
        ShowFields();
        SaveOldVars();
        ChangeMode("Clear");
        frmReady = wasReady;
    });
}

void Main::ShowFields() {
    clearFields();
    if (ui->lstAll->count() == 0 || objDataSource1.eof())
        return;
    auto value = [this](const char* field) { return objDataSource1.value(std::string_view(field)); };
    auto setText = [](QLineEdit* edit, const std::string& text) { edit->setText(toQString(text)); };
    setText(ui->txtID, value("REC_ID"));
    setText(ui->txtStatus, value("STATUS"));
    setText(ui->txtKey, value("Key"));
    setText(ui->txtName, value("Name"));
    setText(ui->txtPrice, value("Price"));
    setText(ui->txtDown, value("Down"));
    selectEntry(ui->cboDown, entryInParentheses(value("DownType"), calc::AmountType::items));
    setText(ui->txtAPR, value("APR"));
    setText(ui->txtLength, value("Length"));
    selectEntry(ui->cboLength, entryInParentheses(value("LengthType"), calc::LengthUnit::items));
    setText(ui->txtPmt, value("Pmt"));
    selectEntry(ui->cboPmt, entryInParentheses(value("PmtType"), calc::PaymentFrequency::items));
    setText(ui->txtBalloon, value("Balloon"));
    ui->dtDate0->setYmd(storedDate(value("Date")));
    setText(ui->txtClosing, value("Closing"));
    setText(ui->txtClosingType, closingTypeShown(value("ClosingType")));
    const std::pair<const char*, std::pair<QLineEdit*, QLineEdit*>> typed[] = {
        {"Tax", {ui->txtTaxType, ui->txtTax}}, {"Ins", {ui->txtInsType, ui->txtIns}}};
    for (const auto& [field, edits] : typed) {
        if (const auto split = splitTypedAmount(value(field))) {
            setText(edits.first, split->type);
            setText(edits.second, split->amount);
        }
    }
    ui->txtNote->setStoredText(toQString(value("Note")));
    setText(ui->txtPoints, value("Points"));
    selectEntry(ui->cboAPR, value("USCAN"));
    if (const auto split = splitTypedAmount(value("PMI"))) {
        setText(ui->txtPMIType, split->type);
        setText(ui->txtPMI, split->amount);
    }
    ChangeMode("Clear");
}

void Main::clearFields() {
    for (QLineEdit* edit :
         {ui->txtName, ui->txtPrice, ui->txtDown, ui->txtPrin, ui->txtLength, ui->txtPmt, ui->txtBalloon,
          ui->txtPoints, ui->txtClosing, ui->txtTax, ui->txtIns, ui->txtPMI})
        edit->clear();
    ui->txtNote->setStoredText(QString());
    ui->dtDate0->clear();
    for (QComboBox* combo : {ui->cboDown, ui->cboAPR, ui->cboLength, ui->cboPmt})
        combo->setCurrentIndex(0);
    ui->txtID->setText(QString::fromLatin1(store::kNewRecordId));
    ui->txtStatus->setText(QString::fromLatin1(store::kStatusCreated));
    ui->txtKey->clear();
}

void Main::KillDupes() {
    setBusy(true);
    recordFilter = store::kRecordFilter;
    const auto retired = store::retireRepeatedKeys(objDataSource1);
    setBusy(false);
    if (!retired)
        throw std::runtime_error(retired.error());
}

void Main::mnuSelectAll_Click() {
    if (ui->lstAll->count() == 0)
        return;
    no_list = true;
    for (int i = 1; i < ui->lstAll->count(); ++i)
        ui->lstAll->item(i)->setSelected(true);
    no_list = false;
    {
        const QSignalBlocker blockList(ui->lstAll);
        ui->lstAll->setCurrentRow(0, QItemSelectionModel::Select);
    }
    lstAll_Click();
}

} // namespace rova::app
