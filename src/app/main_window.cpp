#include "main_window.h"

#include "app/typing_filter.h"
#include "platform/keyboard_state.h"
#include "platform/qt_text.h"
#include "store/prefs_table.h"
#include "support/failure.h"
#include "ui_main_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <chrono>
#include <exception>

namespace rova::app {

using platform::toQString;

Main::Main(Environment& env, Prompts& prompts, platform::WindowWatch& watch, std::filesystem::path lockFolder,
           QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::Main>()), env_(env), prompts_(prompts), watch_(watch),
      reporter_(env, prompts), lockFolder_(std::move(lockFolder)),
      objDataSource1(store::makeLoanTable(catalogue_.loanFields())),
      objDataSourcePrefs1(store::makePrefsTable()), engine_(fields_, terms_) {
    ui->setupUi(this);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setParent(this);
    Timer1.setInterval(1000); // designed disabled; the start sequence enables it
    connect(&Timer1, &QTimer::timeout, this, &Main::Timer1_Timer);
    setUpFields();
    setUpMenus();
    setUpStatusBar();
    connectSignals();
    ChangeMode("");
}

Main::~Main() {
    qApp->removeEventFilter(this);
    Timer1.stop();
    Timer1.setParent(nullptr);
    clockTimer_.setParent(nullptr);
}

void Main::guarded(const char* activity, const std::function<void()>& work) {
    const int busyBefore = busy_;
    try {
        work();
    } catch (const std::exception& e) {
        while (busy_ > busyBefore)
            setBusy(false); // the operation ends here: the pointer and the watch come back
        reporter_.reportError(activity, "", support::failureFrom(e));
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
    auto* name = new TypingFilter(ui->txtName, width("Name"));
    name->setEnterMovesTo(ui->txtPrice);
    struct Amount {
        QLineEdit* edit;
        const char* field;
        QWidget* next;
    };
    const Amount amounts[] = {
        {ui->txtPrice, "Price", ui->txtDown}, {ui->txtDown, "Down", ui->txtAPR},
        {ui->txtAPR, "APR", ui->txtLength},   {ui->txtLength, "Length", ui->txtPmt},
        {ui->txtPmt, "Pmt", ui->txtBalloon},  {ui->txtBalloon, "Balloon", ui->cmdAdditional},
        {ui->txtTax, "Tax", ui->txtIns}};
    for (const Amount& a : amounts) {
        // The hidden tax field keeps its Enter rule but no limit: the additional-inputs dialog limits it.
        const int limit = a.edit == ui->txtTax ? 0 : width(a.field);
        auto* filter = new TypingFilter(a.edit, limit, &TypingFilter::amountChar);
        filter->setEnterMovesTo(a.next);
    }
    ui->txtNote->setMaxLength(width("Note"));
    ui->hiddenFields->hide();
}

void Main::setUpStatusBar() {
    auto panel = [this](const char* name, int minWidth, bool stretch) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setMinimumWidth(minWidth);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        ui->StatusBar1->addPermanentWidget(label, stretch ? 1 : 0);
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
    const platform::KeyboardLocks locks = platform::keyboardLocks();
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

void Main::ChangeMode(const std::string& mode) {
    const bool editing = mode == "Add" || mode == "Edit";
    ui->cmdNewSave->setVisible(editing);
    ui->cmdNewCancel->setVisible(editing);
    ui->cmdNew->setEnabled(!editing);
    ui->cmdDelete->setEnabled(!editing);
    ui->lstAll->setEnabled(!editing);
    ui->mnuEdit->setEnabled(!editing);
    ui->mnuEdit->menuAction()->setEnabled(!editing);
    // The Edit menu's shortcuts follow the menu.
    for (QAction* action :
         {ui->mnuSelectAll, ui->mnuAddNew, ui->mnuDupe, ui->mnuPreferences, ui->mnuPassword})
        action->setEnabled(!editing);
    panelMode_->setText(editing ? QStringLiteral("EDIT MODE") : QString());
    if (editing) {
        if (objDataSource1.recordCount() == 0)
            Mode = "Add";
    } else {
        Mode.clear();
    }
}

void Main::connectSignals() {
    // Record list and editing.
    connect(ui->lstAll, &QListWidget::itemSelectionChanged, this, [this] { lstAll_Click(); });
    connect(ui->cmdNew, &QPushButton::clicked, this, &Main::cmdNew_Click);
    connect(ui->cmdNewSave, &QPushButton::clicked, this, &Main::cmdNewSave_Click);
    connect(ui->cmdNewCancel, &QPushButton::clicked, this, &Main::cmdNewCancel_Click);
    connect(ui->cmdDupe, &QPushButton::clicked, this, &Main::cmdDupe_Click);
    connect(ui->cmdDelete, &QPushButton::clicked, this, &Main::cmdDelete_Click);

    // Change detection.
    auto compare = [this](QLineEdit* edit, QString OldVars::*saved) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit, saved] { fieldChanged(edit->text(), old_.*saved); });
    };
    compare(ui->txtName, &OldVars::txtName);
    compare(ui->txtPmt, &OldVars::txtPmt);
    compare(ui->txtLength, &OldVars::txtLength);
    compare(ui->txtBalloon, &OldVars::txtBalloon);
    compare(ui->txtClosing, &OldVars::txtClosing);
    compare(ui->txtTax, &OldVars::txtTax);
    compare(ui->txtIns, &OldVars::txtIns);
    connect(ui->txtNote, &QPlainTextEdit::textChanged, this,
            [this] { fieldChanged(ui->txtNote->storedText(), old_.txtNote); });
    for (auto [edit, saved] :
         {std::pair{ui->txtPrice, &OldVars::txtPrice}, std::pair{ui->txtDown, &OldVars::txtDown}}) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit, saved] {
            updatePrin();
            fieldChanged(edit->text(), old_.*saved);
        });
    }
    connect(ui->txtAPR, &QLineEdit::textChanged, this, [this] {
        if (frmReady && !ui->txtAPR->text().isEmpty())
            ChangeMode("Edit");
    });
    // A click on a list entry runs the same handler as a change of the list, also when it picks the
    // entry already shown.
    auto onComboChange = [this](QComboBox* combo, auto handler) {
        connect(combo, &QComboBox::currentIndexChanged, this, handler);
        connect(combo, &QComboBox::activated, this, handler);
    };
    onComboChange(ui->cboAPR, [this] {
        if (frmReady)
            ChangeMode("Edit");
    });
    onComboChange(ui->cboLength, [this] { fieldChanged(ui->cboLength->currentText(), old_.cboLength); });
    onComboChange(ui->cboPmt, [this] { fieldChanged(ui->cboPmt->currentText(), old_.cboPmt); });
    onComboChange(ui->cboDown, [this] { cboDown_Change(); });
    connect(ui->dtDate0, &StartDateEdit::dateChanged, this,
            [this] { fieldChanged(ui->dtDate0->text(), old_.date); });
    connect(ui->dtDate0, &StartDateEdit::hasDateChanged, this, [this] {
        if (frmReady)
            ChangeMode("Edit");
    });

    // Calculations.
    connect(ui->cmdPmtCalc, &QPushButton::clicked, this, [this] { solve(calc::Unknown::Payment); });
    connect(ui->cmdAPRCalc, &QPushButton::clicked, this, [this] { solve(calc::Unknown::Rate); });
    connect(ui->cmdLengthCalc, &QPushButton::clicked, this, [this] { solve(calc::Unknown::Length); });
    connect(ui->cmdPriceCalc, &QPushButton::clicked, this, [this] { solve(calc::Unknown::Price); });
    connect(ui->cmdDownCalc, &QPushButton::clicked, this, [this] { solve(calc::Unknown::Down); });
    connect(ui->cmdBalloonCalc, &QPushButton::clicked, this, [this] { solve(calc::Unknown::Balloon); });
    connect(ui->chkIntOnly, &QCheckBox::clicked, this, &Main::chkIntOnly_Click);
    connect(ui->cmdAdditional, &QPushButton::clicked, this, &Main::cmdAdditional_Click);
}

} // namespace rova::app
