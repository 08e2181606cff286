/*
 * Holds the amortization window's extra payments panel and two helpers that keep the INI file's
 * per-record extras in step with renamed and deleted records. The panel keeps its own copy of the
 * extras: setExtras sorts the one-time sums by payment number and shows them without a signal,
 * while commitRecurring, onAddClicked and onRemoveClicked change the copy and emit extrasChanged
 * (commitRecurring only when a value differs). Typed values pass through readAmount and
 * readPaymentNumber, which round or range-check them and, on refusal, show a message when prompts
 * are set and select the box. An event filter turns Enter in the four boxes into a commit or an
 * add.
 */
#include "extra_payments_panel.h"

#include "calc/amort_schedule.h"
#include "calc/format.h"
#include "platform/qt_text.h"
#include "ui_extra_payments_panel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>

namespace rova::app {

namespace {

// Amounts above this are refused by readAmount.
constexpr double kLargestAmount = 1e9;

QString amountText(double value) {
    return platform::toQString(calc::format00(value));
}

// Only key presses of Return or Enter count; releases and other events pass on.
bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// Nothing moves when the old key keeps nothing or the key is unchanged; the old entry is cleared
// only when writing the new one returns 1, so otherwise the extras stay under the old key.
void moveKeptExtras(support::IniFile& ini, const std::string& oldKey, const std::string& newKey) {
    const std::string kept = ini.readIni(kExtrasSection, oldKey, "");
    if (kept.empty() || oldKey == newKey)
        return;
    if (ini.writeIni(kExtrasSection, newKey, kept) == 1)
        ini.writeIni(kExtrasSection, oldKey, "");
}

void forgetKeptExtras(support::IniFile& ini, const std::vector<std::string>& keys) {
    // One read of the section, then a write only for the deleted keys that have extras (record keys are
    // lower case, as the INI file's keys of them are).
    const std::vector<std::string> kept = ini.keysIn(kExtrasSection);
    // An empty section means nothing to forget and no further reads.
    if (kept.empty())
        return;
    const std::unordered_set<std::string> keptKeys(kept.begin(), kept.end());
    // A key is cleared only when it is in the section and its value is not blank, so already blank
    // keys cause no write.
    for (const std::string& key : keys)
        if (keptKeys.contains(key) && !ini.readIni(kExtrasSection, key, "").empty())
            ini.writeIni(kExtrasSection, key, "");
}

ExtraPaymentsPanel::ExtraPaymentsPanel(QWidget* parent)
    : QGroupBox(parent), ui_(std::make_unique<Ui::ExtraPaymentsPanel>()) {
    ui_->setupUi(this);
    ui_->gridLumps->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui_->gridLumps->verticalHeader()->setDefaultSectionSize(ui_->gridLumps->fontMetrics().height() + 4);
    // Enter in a box takes its value (or adds the sum) instead of closing the window.
    for (QLineEdit* box : {ui_->txtExtraAmount, ui_->txtExtraFrom, ui_->txtLumpPayment, ui_->txtLumpAmount})
        box->installEventFilter(this);
    connect(ui_->txtExtraAmount, &QLineEdit::editingFinished, this, &ExtraPaymentsPanel::commitRecurring);
    connect(ui_->txtExtraFrom, &QLineEdit::editingFinished, this, &ExtraPaymentsPanel::commitRecurring);
    connect(ui_->cmdAddLump, &QPushButton::clicked, this, &ExtraPaymentsPanel::onAddClicked);
    connect(ui_->cmdRemoveLump, &QPushButton::clicked, this, &ExtraPaymentsPanel::onRemoveClicked);
    // Remove is enabled only while some rows are selected.
    connect(ui_->gridLumps->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ui_->cmdRemoveLump->setEnabled(ui_->gridLumps->selectionModel()->hasSelection()); });
    showRecurring();
}

ExtraPaymentsPanel::~ExtraPaymentsPanel() = default;

// Sorting by payment number lets the grid list sums in order and lets row r of the grid stand for
// lumps[r], which onRemoveClicked relies on.
void ExtraPaymentsPanel::setExtras(const calc::ExtraPayments& extras) {
    extras_ = extras;
    std::sort(extras_.lumps.begin(), extras_.lumps.end(),
              [](const calc::LumpSum& a, const calc::LumpSum& b) { return a.payment < b.payment; });
    showRecurring();
    showLumps();
}

// Enter in the one-time boxes adds the sum; in the recurring boxes it commits. Returning true
// consumes the key so it goes no further.
bool ExtraPaymentsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (isEnter(event)) {
        if (watched == ui_->txtLumpPayment || watched == ui_->txtLumpAmount)
            onAddClicked();
        else
            commitRecurring();
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

void ExtraPaymentsPanel::showRecurring() {
    // An amount of 0 or less shows as a blank box, which readAmount reads back as 0.
    ui_->txtExtraAmount->setText(extras_.recurring > 0 ? amountText(extras_.recurring) : QString());
    ui_->txtExtraFrom->setText(QString::number(extras_.recurringFrom));
}

void ExtraPaymentsPanel::showLumps() {
    QTableWidget* grid = ui_->gridLumps;
    // Every row is rebuilt from extras_.lumps; setItem takes ownership of the new items.
    grid->setRowCount(static_cast<int>(extras_.lumps.size()));
    for (int row = 0; row < grid->rowCount(); ++row) {
        const calc::LumpSum& lump = extras_.lumps[static_cast<std::size_t>(row)];
        auto* number = new QTableWidgetItem(QString::number(lump.payment));
        auto* amount = new QTableWidgetItem(amountText(lump.amount));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, 0, number);
        grid->setItem(row, 1, amount);
    }
    // Rebuilding can change the selection, so Remove's state is set again here.
    ui_->cmdRemoveLump->setEnabled(grid->selectionModel()->hasSelection());
}

void ExtraPaymentsPanel::refuse(const std::string& text, QLineEdit* box) {
    // Without prompts the message is skipped, but the box still takes the focus and is selected.
    if (prompts_)
        prompts_->message(Message{"Extra Payments", text, Buttons::Ok, Icon::Exclamation});
    box->setFocus();
    box->selectAll();
}

std::optional<double> ExtraPaymentsPanel::readAmount(QLineEdit* box, bool allowZero) {
    const QString text = box->text().trimmed();
    if (text.isEmpty() && allowZero)
        return 0.0;
    bool ok = false;
    // The C locale fixes '.' as the decimal point whatever the system locale; a blank text fails
    // here when zero is not allowed.
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value) || value < 0 || (!allowZero && value == 0) || value > kLargestAmount) {
        refuse(allowZero ? "The extra amount must be a number of 0 or more, such as 200 or 150.50."
                         : "The one-time sum must be a number above 0, such as 5000 or 2500.50.",
               box);
        return std::nullopt;
    }
    // Rounded to cents: 150.456 becomes round(15045.6) / 100 = 150.46.
    return std::round(value * 100) / 100;
}

std::optional<int> ExtraPaymentsPanel::readPaymentNumber(QLineEdit* box, bool blankIsFirst) {
    const QString text = box->text().trimmed();
    if (text.isEmpty() && blankIsFirst)
        return 1;
    // The top limit is the loan's payment count, or calc::kMaxAmortRows when none was set: with
    // 360 payments, 361 is refused.
    const int last = paymentCount_ > 0 ? paymentCount_ : calc::kMaxAmortRows;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > last) {
        refuse("The payment number must be a whole number from 1 to " + std::to_string(last) + ".", box);
        return std::nullopt;
    }
    return value;
}

bool ExtraPaymentsPanel::commitRecurring() {
    // A refusal's message moves the focus, which finishes the other box's editing too: one at a time.
    if (checking_)
        return false;
    checking_ = true;
    const std::optional<double> amount = readAmount(ui_->txtExtraAmount, true);
    // The payment number is read only when the amount passed, so at most one refusal message
    // shows.
    const std::optional<int> from = amount ? readPaymentNumber(ui_->txtExtraFrom, true) : std::nullopt;
    checking_ = false;
    if (!amount || !from) {
        // The last good values come back, the refused box selected for a new try.
        QLineEdit* refused = amount ? ui_->txtExtraFrom : ui_->txtExtraAmount;
        showRecurring();
        refused->setFocus();
        refused->selectAll();
        return false;
    }
    // Re-entering the same values shows them again, formatted, but emits nothing.
    const bool changed = *amount != extras_.recurring || *from != extras_.recurringFrom;
    extras_.recurring = *amount;
    extras_.recurringFrom = *from;
    showRecurring();
    if (changed)
        emit extrasChanged();
    return true;
}

void ExtraPaymentsPanel::onAddClicked() {
    // The payment number is checked before the amount, so only the first bad box is named.
    const std::optional<int> payment = readPaymentNumber(ui_->txtLumpPayment, false);
    if (!payment)
        return;
    const std::optional<double> amount = readAmount(ui_->txtLumpAmount, false);
    if (!amount)
        return;
    // One sum a payment: a second one for the same payment replaces the first.
    const auto same = std::find_if(extras_.lumps.begin(), extras_.lumps.end(),
                                   [&](const calc::LumpSum& lump) { return lump.payment == *payment; });
    if (same != extras_.lumps.end())
        same->amount = *amount;
    else
        extras_.lumps.push_back({*payment, *amount});
    // setExtras re-sorts and redraws both parts but emits nothing, hence the signal below.
    setExtras(extras_);
    ui_->txtLumpPayment->clear();
    ui_->txtLumpAmount->clear();
    ui_->txtLumpPayment->setFocus();
    emit extrasChanged();
}

void ExtraPaymentsPanel::onRemoveClicked() {
    std::set<int> rows;
    for (const QModelIndex& index : ui_->gridLumps->selectionModel()->selectedRows())
        rows.insert(index.row());
    if (rows.empty())
        return;
    // Rows are erased from the highest down so earlier erasures do not shift the indexes still to
    // come; the set gives them sorted and without duplicates, and rows past the list's end are
    // skipped.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if (*row < static_cast<int>(extras_.lumps.size()))
            extras_.lumps.erase(extras_.lumps.begin() + *row);
    showLumps();
    emit extrasChanged();
}

} // namespace rova::app
