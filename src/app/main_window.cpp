#include "main_window.h"

#include "app/keyboard_state.h"
#include "app/typing_filter.h"
#include "store/prefs_table.h"
#include "support/failure.h"
#include "support/qt_text.h"
#include "ui_main_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <chrono>
#include <exception>

namespace rova::app {

using support::toQString;

Main::Main(Environment& env, Prompts& prompts, WindowWatch& watch, std::filesystem::path lockFolder,
           QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::Main>()), env_(env), prompts_(prompts),
      reporter_(env, prompts), lockFolder_(std::move(lockFolder)),
      loans_(store::makeLoanTable(catalogue_.loanFields())), prefs_(store::makePrefsTable()),
      engine_(fields_, terms_), syncWatch_(
                                    watch, [this] { return busy_ > 0 || dataCommand_; }, this) {
    ui_->setupUi(this);
    connect(&syncWatch_, &SyncWatch::synchronisationStarted, this, &Main::onSynchronisationStarted);
    setUpFields();
    setUpMenus();
    setUpStatusBar();
    connectSignals();
    changeMode(EditMode::None);
}

Main::~Main() {
    qApp->removeEventFilter(this);
    syncWatch_.stop();
    ui_->lstAll->setModel(nullptr); // the list model goes before the view
    clockTimer_.setParent(nullptr);
}

void Main::guarded(const char* activity, const std::function<void()>& work) {
    const int busyBefore = busy_;
    try {
        work();
    } catch (const std::exception& e) {
        while (busy_ > busyBefore)
            setBusy(false); // the operation ends here: the pointer and the watch come back
        reporter_.ReportError(activity, "", support::failureFrom(e));
    }
}

void Main::setUpFields() {
    // Input limits: the widths of the record's fields; the name box holds what the Name field holds.
    auto width = [this](const char* field) {
        for (int row = 1; row <= catalogue_.fieldCount(); ++row)
            if (catalogue_.fieldName(row) == field)
                return catalogue_.width(row);
        return 0;
    };
    auto* name = new TypingFilter(ui_->txtName, width("Name"));
    name->setEnterMovesTo(ui_->txtPrice);
    struct Amount {
        QLineEdit* edit;
        const char* field;
        QWidget* next;
    };
    const Amount amounts[] = {
        {ui_->txtPrice, "Price", ui_->txtDown}, {ui_->txtDown, "Down", ui_->txtAPR},
        {ui_->txtAPR, "APR", ui_->txtLength},   {ui_->txtLength, "Length", ui_->txtPmt},
        {ui_->txtPmt, "Pmt", ui_->txtBalloon},  {ui_->txtBalloon, "Balloon", ui_->cmdAdditional}};
    for (const Amount& a : amounts) {
        auto* filter = new TypingFilter(a.edit, width(a.field), &TypingFilter::amountChar);
        filter->setEnterMovesTo(a.next);
    }
    ui_->txtNote->setMaxLength(width("Note"));
    ui_->lstAll->setModel(&list_);
    ui_->lstAll->setUniformItemSizes(true); // one line of text each: no per-row measuring
}

void Main::setUpStatusBar() {
    auto panel = [this](const char* name, int minWidth, bool stretch) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setMinimumWidth(minWidth);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        ui_->StatusBar1->addPermanentWidget(label, stretch ? 1 : 0);
        return label;
    };
    panelRecords_ = panel("panelRecords", 140, true);
    panelMode_ = panel("panelMode", 90, false);
    panelCaps_ = panel("panelCaps", 40, false);
    panelNum_ = panel("panelNum", 40, false);
    panelIns_ = panel("panelIns", 40, false);
    panelTime_ = panel("panelTime", 50, false);
    panelDate_ = panel("panelDate", 80, false);
    panelCaps_->setText(QStringLiteral("CAPS"));
    panelNum_->setText(QStringLiteral("NUM"));
    panelIns_->setText(QStringLiteral("INS"));
    for (QLabel* l : {panelCaps_, panelNum_, panelIns_, panelTime_, panelDate_})
        l->setAlignment(Qt::AlignCenter);
    setRecordsListed(0);
    clockTimer_.setParent(this);
    clockTimer_.setInterval(1000);
    connect(&clockTimer_, &QTimer::timeout, this, [this] {
        updateClockPanels();
        updateKeyPanels();
    });
    clockTimer_.start();
    updateClockPanels();
    updateKeyPanels();
    qApp->installEventFilter(this); // the Insert key toggles the INS panel wherever the focus is
}

void Main::setRecordsListed(int count) {
    panelRecords_->setText(QStringLiteral("Records Listed: ") + QString::number(count));
}

void Main::updateClockPanels() {
    const auto now = env_.now();
    const auto day = std::chrono::floor<std::chrono::days>(now);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{now - day};
    panelTime_->setText(
        QString::asprintf("%02d:%02d", int(time.hours().count()), int(time.minutes().count())));
    panelDate_->setText(
        QString::asprintf("%02u/%02u/%04d", unsigned(date.month()), unsigned(date.day()), int(date.year())));
}

void Main::updateKeyPanels() {
    const KeyboardLocks locks = keyboardLocks();
    panelCaps_->setEnabled(locks.capsLock.value_or(false));
    panelNum_->setEnabled(locks.numLock.value_or(false));
    panelIns_->setEnabled(insertMode_);
}

bool Main::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier && !key->isAutoRepeat()) {
            insertMode_ = !insertMode_;
            updateKeyPanels();
        } else if (key->key() == Qt::Key_CapsLock || key->key() == Qt::Key_NumLock) {
            QTimer::singleShot(0, this, &Main::updateKeyPanels);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Main::changeMode(EditMode mode) {
    const bool editing = mode != EditMode::None;
    ui_->cmdNewSave->setVisible(editing);
    ui_->cmdNewCancel->setVisible(editing);
    ui_->cmdNew->setEnabled(!editing);
    ui_->cmdDelete->setEnabled(!editing);
    ui_->lstAll->setEnabled(!editing);
    ui_->mnuEdit->setEnabled(!editing);
    ui_->mnuEdit->menuAction()->setEnabled(!editing);
    // The Edit menu's shortcuts follow the menu.
    for (QAction* action :
         {ui_->mnuSelectAll, ui_->mnuAddNew, ui_->mnuDupe, ui_->mnuPreferences, ui_->mnuPassword})
        action->setEnabled(!editing);
    panelMode_->setText(editing ? QStringLiteral("EDIT MODE") : QString());
    if (editing)
        session_.begin(loans_.recordCount() == 0);
    else
        session_.end();
}

void Main::connectSignals() {
    // Record list and editing.
    connect(ui_->lstAll->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { onListSelectionChanged(); });
    connect(ui_->cmdNew, &QPushButton::clicked, this, &Main::onNewClicked);
    connect(ui_->cmdNewSave, &QPushButton::clicked, this, &Main::onSaveClicked);
    connect(ui_->cmdNewCancel, &QPushButton::clicked, this, &Main::onCancelClicked);
    connect(ui_->cmdDupe, &QPushButton::clicked, this, &Main::onDuplicateClicked);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &Main::onDeleteClicked);

    // Change detection.
    auto compare = [this](QLineEdit* edit, QString SavedFields::*saved) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit, saved] { fieldChanged(edit->text(), session_.saved().*saved); });
    };
    compare(ui_->txtName, &SavedFields::name);
    compare(ui_->txtPmt, &SavedFields::payment);
    compare(ui_->txtLength, &SavedFields::length);
    compare(ui_->txtBalloon, &SavedFields::balloon);
    connect(ui_->txtNote, &QPlainTextEdit::textChanged, this,
            [this] { fieldChanged(ui_->txtNote->storedText(), session_.saved().note); });
    for (auto [edit, saved] :
         {std::pair{ui_->txtPrice, &SavedFields::price}, std::pair{ui_->txtDown, &SavedFields::down}}) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit, saved] {
            updateLoanAmount();
            fieldChanged(edit->text(), session_.saved().*saved);
        });
    }
    connect(ui_->txtAPR, &QLineEdit::textChanged, this, [this] {
        if (session_.ready() && !ui_->txtAPR->text().isEmpty())
            changeMode(EditMode::Edit);
    });
    // A click on a list entry runs the same handler as a change of the list, also when it picks the
    // entry already shown.
    auto onComboChange = [this](QComboBox* combo, auto handler) {
        connect(combo, &QComboBox::currentIndexChanged, this, handler);
        connect(combo, &QComboBox::activated, this, handler);
    };
    onComboChange(ui_->cboAPR, [this] {
        if (session_.ready())
            changeMode(EditMode::Edit);
    });
    onComboChange(ui_->cboLength,
                  [this] { fieldChanged(ui_->cboLength->currentText(), session_.saved().lengthUnit); });
    onComboChange(ui_->cboPmt,
                  [this] { fieldChanged(ui_->cboPmt->currentText(), session_.saved().paymentFrequency); });
    onComboChange(ui_->cboDown, [this] { onDownTypeChanged(); });
    connect(ui_->dtDate0, &StartDateEdit::dateChanged, this,
            [this] { fieldChanged(ui_->dtDate0->text(), session_.saved().date); });
    connect(ui_->dtDate0, &StartDateEdit::hasDateChanged, this, [this] {
        if (session_.ready())
            changeMode(EditMode::Edit);
    });

    // Calculations.
    connect(ui_->cmdPmtCalc, &QPushButton::clicked, this, [this] { solve(calc::Unknown::Payment); });
    connect(ui_->cmdAPRCalc, &QPushButton::clicked, this, [this] { solve(calc::Unknown::Rate); });
    connect(ui_->cmdLengthCalc, &QPushButton::clicked, this, [this] { solve(calc::Unknown::Length); });
    connect(ui_->cmdPriceCalc, &QPushButton::clicked, this, [this] { solve(calc::Unknown::Price); });
    connect(ui_->cmdDownCalc, &QPushButton::clicked, this, [this] { solve(calc::Unknown::Down); });
    connect(ui_->cmdBalloonCalc, &QPushButton::clicked, this, [this] { solve(calc::Unknown::Balloon); });
    connect(ui_->chkIntOnly, &QCheckBox::clicked, this, &Main::onInterestOnlyClicked);
    connect(ui_->cmdAdditional, &QPushButton::clicked, this, &Main::onAdditionalClicked);
}

} // namespace rova::app
