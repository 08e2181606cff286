/*
 * Builds a row of sunken label panels in the status bar and keeps them current. A one-second timer
 * refreshes the time, the date and the lock-key panels. An application-wide event filter flips the
 * Insert state on the Insert key, and rereads the locks after Caps Lock or Num Lock. The CAPS, NUM
 * and INS labels keep fixed text and show their state by being enabled or disabled. The records
 * count and the edit mode are set by callers.
 */
#include "app/status_panels.h"

#include "platform/keyboard_state.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <chrono>

namespace rova::app {

StatusPanels::StatusPanels(QStatusBar& bar, QWidget& window, const Environment& env)
    : window_(window), env_(env) {
    // Each panel is parented to the window and added as a permanent widget. Only a panel built
    // with stretch gets factor 1, so the records panel takes the spare width.
    auto panel = [&](const char* name, int minWidth, bool stretch) {
        auto* label = new QLabel(&window);
        label->setObjectName(QString::fromLatin1(name));
        label->setMinimumWidth(minWidth);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        bar.addPermanentWidget(label, stretch ? 1 : 0);
        return label;
    };
    records_ = panel("panelRecords", 140, true);
    mode_ = panel("panelMode", 90, false);
    caps_ = panel("panelCaps", 40, false);
    num_ = panel("panelNum", 40, false);
    ins_ = panel("panelIns", 40, false);
    time_ = panel("panelTime", 50, false);
    date_ = panel("panelDate", 80, false);
    caps_->setText(QStringLiteral("CAPS"));
    num_->setText(QStringLiteral("NUM"));
    ins_->setText(QStringLiteral("INS"));
    for (QLabel* l : {caps_, num_, ins_, time_, date_})
        l->setAlignment(Qt::AlignCenter);
    // Fills the records panel at once, so it reads "Records Listed: 0" until a caller sets a
    // count.
    setRecordsListed(0);
    clockTimer_.setParent(this);
    clockTimer_.setInterval(1000);
    connect(&clockTimer_, &QTimer::timeout, this, [this] {
        updateClock();
        updateKeys();
    });
    clockTimer_.start();
    // The timer's first tick comes a second after start, so the clock and keys are filled in here
    // once.
    updateClock();
    updateKeys();
    qApp->installEventFilter(this); // the Insert key toggles the INS panel wherever the focus is
}

StatusPanels::~StatusPanels() {
    qApp->removeEventFilter(this);
    clockTimer_.stop();
    clockTimer_.setParent(nullptr);
}

void StatusPanels::setRecordsListed(int count) {
    records_->setText(QStringLiteral("Records Listed: ") + QString::number(count));
}

void StatusPanels::setEditing(bool editing) {
    mode_->setText(editing ? QStringLiteral("EDIT MODE") : QString());
}

void StatusPanels::updateClock() {
    const auto now = env_.now();
    // Splits the time point at midnight: the whole days give the calendar date, and the remainder
    // gives the time of day.
    const auto day = std::chrono::floor<std::chrono::days>(now);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{now - day};
    time_->setText(QString::asprintf("%02d:%02d", int(time.hours().count()), int(time.minutes().count())));
    date_->setText(
        QString::asprintf("%02u/%02u/%04d", unsigned(date.month()), unsigned(date.day()), int(date.year())));
}

void StatusPanels::updateKeys() {
    const platform::KeyboardLocks locks = platform::keyboardLocks();
    // A lock whose state the platform can't tell (an empty optional) shows as off.
    caps_->setEnabled(locks.capsLock.value_or(false));
    num_->setEnabled(locks.numLock.value_or(false));
    ins_->setEnabled(insertMode_);
}

bool StatusPanels::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == &window_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier && !key->isAutoRepeat()) {
            insertMode_ = !insertMode_;
            updateKeys();
        } else if (key->key() == Qt::Key_CapsLock || key->key() == Qt::Key_NumLock) {
            // Rereads the locks on the next event-loop pass, after this key press has been
            // handled, rather than while it is still being delivered.
            QTimer::singleShot(0, this, &StatusPanels::updateKeys);
        }
    }
    // Every event passes on: the filter only watches and never swallows a key.
    return QObject::eventFilter(watched, event);
}

} // namespace rova::app
