#include "main_window.h"

#include "app/typing_filter.h"
#include "platform/keyboard_state.h"
#include "platform/qt_text.h"
#include "store/prefs_table.h"
#include "support/failure.h"
#include "ui_main_window.h"

#include <QApplication>
#include <chrono>
#include <exception>

namespace rova::app {

using platform::toQString;

Main::Main(Environment& env, Prompts& prompts, platform::WindowWatch& watch, std::filesystem::path lockFolder,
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
    panels_.reset();
    syncWatch_.stop();
    ui_->lstAll->setModel(nullptr); // the list model goes before the view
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
    panels_ = std::make_unique<StatusPanels>(*ui_->StatusBar1, *this, env_);
}

void Main::setRecordsListed(int count) {
    panels_->setRecordsListed(count);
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
    panels_->setEditing(editing);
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
