/*
 * Keeps the field's date in held_ and treats the check box and the editor as views of it. Every
 * change from the user or the program goes through setDate, which updates both with their signals
 * blocked and then emits this widget's own signals. A record's stored date text is kept in stored_
 * alongside it, so text() returns that text unchanged until held_ changes.
 */
#include "start_date_edit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>

namespace rova::app {

namespace {

constexpr const char* kDisplayFormat = "MM/dd/yyyy";

} // namespace

StartDateEdit::StartDateEdit(QWidget* parent)
    : QWidget(parent), check_(new QCheckBox(this)), edit_(new QDateEdit(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(check_);
    layout->addWidget(edit_, 1);

    check_->setObjectName(QStringLiteral("hasDate"));
    check_->setAccessibleName(tr("Date set"));
    edit_->setObjectName(QStringLiteral("date"));
    edit_->setAccessibleName(tr("Date"));
    edit_->setDisplayFormat(QString::fromLatin1(kDisplayFormat));
    edit_->setCalendarPopup(true);
    // The editor starts at today's date but is disabled while nothing is held, so ticking the box
    // first gives today.
    edit_->setDate(QDate::currentDate());
    edit_->setEnabled(false);
    edit_->installEventFilter(this);
    setFocusProxy(check_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(check_, &QCheckBox::toggled, this, &StartDateEdit::onChecked);
    connect(edit_, &QDateEdit::dateChanged, this, &StartDateEdit::onEdited);
}

QDate StartDateEdit::date() const {
    return held_;
}

bool StartDateEdit::hasDate() const {
    return held_.isValid();
}

void StartDateEdit::clear() {
    // Reset here too: when no date was held, setDate sees no change and would keep the stored
    // text.
    stored_.reset();
    setDate(QDate());
}

void StartDateEdit::setStoredText(const QString& stored,
                                  const std::optional<std::chrono::year_month_day>& shown) {
    // Dropped before setYmd so that any dateChanged it emits sees text() built from the new date,
    // not the previous record's stored text. The new stored text is kept only afterwards.
    stored_.reset();
    setYmd(shown);
    stored_ = stored;
}

void StartDateEdit::setDate(const QDate& date) {
    const QDate before = held_;
    held_ = date.isValid() ? date : QDate();
    if (held_ != before)
        stored_.reset(); // a date of the user's (or the program's) own replaces the stored text
    {
        // Blocked so that setting the check box and the editor does not call onChecked or onEdited
        // back into setDate.
        const QSignalBlocker blockCheck(check_);
        const QSignalBlocker blockEdit(edit_);
        check_->setChecked(held_.isValid());
        if (held_.isValid())
            edit_->setDate(held_);
        edit_->setEnabled(held_.isValid());
    }
    // Signals come after the blockers are released and only on a real change, so setting the same
    // date twice emits nothing.
    if (held_ != before) {
        emit dateChanged(held_);
        if (held_.isValid() != before.isValid())
            emit hasDateChanged(held_.isValid());
    }
}

std::optional<std::chrono::year_month_day> StartDateEdit::ymd() const {
    if (!held_.isValid())
        return std::nullopt;
    return std::chrono::year_month_day{std::chrono::year{held_.year()},
                                       std::chrono::month{static_cast<unsigned>(held_.month())},
                                       std::chrono::day{static_cast<unsigned>(held_.day())}};
}

void StartDateEdit::setYmd(const std::optional<std::chrono::year_month_day>& date) {
    // A date that ok() rejects, such as day 31 of month 4, empties the field just like no date.
    if (!date || !date->ok()) {
        setDate(QDate());
        return;
    }
    setDate(QDate(static_cast<int>(date->year()), static_cast<int>(static_cast<unsigned>(date->month())),
                  static_cast<int>(static_cast<unsigned>(date->day()))));
}

QString StartDateEdit::text() const {
    if (stored_)
        return *stored_;
    return held_.isValid() ? held_.toString(QString::fromLatin1(kDisplayFormat)) : QString();
}

void StartDateEdit::onChecked(bool checked) {
    // The user ticked or cleared the box: the date shown becomes the date held, or none.
    edit_->setEnabled(checked);
    // Ticking takes whatever the editor shows: the last date held, or the initial today. Clearing
    // holds no date but leaves that date shown.
    setDate(checked ? edit_->date() : QDate());
    if (checked)
        edit_->setFocus(Qt::OtherFocusReason);
}

void StartDateEdit::onEdited(const QDate& date) {
    // Ignored while the box is unchecked, when no date is held.
    if (check_->isChecked())
        setDate(date);
}

bool StartDateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The clear disables the editor, so focus moves to the check box. Returning true keeps the
        // editor from handling the key too.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            clear();
            check_->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool StartDateEdit::event(QEvent* event) {
    if (event->type() == QEvent::ToolTipChange) {
        // Both parts describe themselves with the field's tool tip, for the pointer and screen readers.
        check_->setToolTip(toolTip());
        edit_->setToolTip(toolTip());
    }
    return QWidget::event(event);
}

} // namespace rova::app
